// The solver against CBC and GLPK, independent solvers reading the library's LP and MPS texts, on
// generated instances cut to fewer clients or given a small fixed cost, so that they prove them in
// seconds, and on matrices of negative costs and clients without links; both methods are covered.
// Whole generated instances take CBC minutes each: bench/solver_vs_cbc.sh compares those.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "cbc_run.h"
#include "test_support.h"
#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/model.h"
#include "uflgen/solution.h"

namespace uflgen {
namespace {

struct CbcCase {
    const char* name;
    std::int32_t code;
    int clients;  // the first ones kept; the others lose their links
    std::int64_t fixedCost;
    Solution::Method method;
};

void PrintTo(const CbcCase& c, std::ostream* out) { *out << c.name; }

const CbcCase kCbcCases[] = {
    {"Code332First40Clients", 332, 40, kFixedCost, Solution::Method::Cover},
    {"Code0First50Clients", 0, 50, kFixedCost, Solution::Method::Cover},
    {"Code7First40ClientsFixedCost60", 7, 40, 60, Solution::Method::Cover},
    {"Code332FixedCost10", 332, kClients, 10, Solution::Method::General},
};

#if defined(UFLGEN_CBC) || defined(UFLGEN_GLPSOL)
std::string ModelText(InstanceFormat format, std::int32_t code, const CostMatrix& g, std::int64_t fixedCost) {
    std::string text;
    AppendInstanceText(format, code, UflModel(g, fixedCost), text);
    return text;
}

#endif

class AgainstCbc : public ::testing::TestWithParam<CbcCase> {};

TEST_P(AgainstCbc, FindsTheOptimumCbcProves) {
#ifndef UFLGEN_CBC
    GTEST_SKIP() << "cbc is not installed";
#else
    const CbcCase& c = GetParam();
    CostMatrix g = MakeInstance(c.code);
    for (int j = c.clients + 1; j <= kClients; ++j) {
        for (int i = 1; i <= kFacilities; ++i) g(i, j) = InfiniteCost;
    }
    SolveOptions options;
    options.fixedCost = c.fixedCost;
    const Solution ours = SolveInstance(g, options);
    EXPECT_EQ(ours.method, c.method);
    EXPECT_EQ(ours.status, Solution::Status::Optimal);
    EXPECT_EQ(SolutionCost(g, ours.openFacilities, c.fixedCost), ours.value);

    const test::TempDir dir;
    test::WriteFile(dir.File("model.lp"), ModelText(InstanceFormat::Lp, c.code, g, c.fixedCost));
    EXPECT_EQ(test::CbcOptimumOfFile(UFLGEN_CBC, dir.File("model.lp")), ours.value);
#endif
}

INSTANTIATE_TEST_SUITE_P(Cases, AgainstCbc, ::testing::ValuesIn(kCbcCases),
                         [](const ::testing::TestParamInfo<CbcCase>& param) { return param.param.name; });

// The LP and MPS texts of matrices the generator never makes, read by GLPK and by CBC: negative
// costs, clients without links, and the extreme fixed costs.

/// Code 332 cut to 15 clients, client 3 without links, a third of the costs made negative.
CostMatrix CutWithNegativeCosts() {
    CostMatrix g = MakeInstance(332);
    for (int j = 1; j <= kClients; ++j) {
        for (int i = 1; i <= kFacilities; ++i) {
            std::int32_t& cost = g(i, j);
            if (j > 15 || j == 3) cost = InfiniteCost;
            if (cost < InfiniteCost && (i + j) % 3 == 0) cost = -cost - 1;
        }
    }
    return g;
}

/// Twelve clients in four groups of three, each group served together only by its own facility
/// (1..4); facilities 5..28 serve one client each, cheaper and mostly at a negative cost. The other
/// clients have no links. The fewest facilities that serve all are facilities 1..4 and no others.
CostMatrix GroupsWithCheapSingles() {
    CostMatrix g;
    g.Fill(InfiniteCost);
    for (int j = 1; j <= 12; ++j) {
        g((j - 1) / 3 + 1, j) = 4 - j % 5;
        g(4 + j, j) = -1 - j % 4;
        g(16 + j, j) = j % 3 - 1;
    }
    return g;
}

CostMatrix WithoutLinks() {
    CostMatrix g;
    g.Fill(InfiniteCost);
    return g;
}

struct SolverCase {
    const char* name;
    CostMatrix (*matrix)();
    std::int64_t fixedCost;
};

void PrintTo(const SolverCase& c, std::ostream* out) { *out << c.name; }

// GLPK drops a node whose bound is within 1e-7 of the incumbent, relative to the objective: at the
// fixed cost 10^12 that is some 10^5, far more than the assignment costs, so among solutions of the
// fewest facilities it keeps the first it meets. The matrix of that fixed cost therefore has one
// such solution only, and its optimum is then the exact one for GLPK too.
const SolverCase kSolverCases[] = {
    {"NegativeCostsFixedCost0", &CutWithNegativeCosts, 0},
    {"NegativeCostsFixedCost60", &CutWithNegativeCosts, 60},
    {"GroupsFixedCost0", &GroupsWithCheapSingles, 0},
    {"GroupsFixedCostTenToTheTwelfth", &GroupsWithCheapSingles, UflModel::kMaxFixedCost},
    {"NoLinksFixedCost5", &WithoutLinks, 5},
};

class GlpkAndCbc : public ::testing::TestWithParam<SolverCase> {};

TEST_P(GlpkAndCbc, ReadTheLpAndMpsTextsAndFindTheSolversOptimum) {
#if !defined(UFLGEN_CBC) || !defined(UFLGEN_GLPSOL)
    GTEST_SKIP() << "cbc or glpsol is not installed";
#else
    const SolverCase& c = GetParam();
    const CostMatrix g = c.matrix();
    SolveOptions options;
    options.fixedCost = c.fixedCost;
    const Solution ours = SolveInstance(g, options);
    ASSERT_EQ(ours.status, Solution::Status::Optimal);

    const test::TempDir dir;
    for (const auto& [format, glpkOption] :
         {std::pair{InstanceFormat::Lp, "--lp"}, {InstanceFormat::Mps, "--freemps"}}) {
        const std::string model = dir.File("model" + std::string(InstanceFormatInfoOf(format).extension));
        test::WriteFile(model, ModelText(format, 7, g, c.fixedCost));
        EXPECT_EQ(test::CbcOptimumOfFile(UFLGEN_CBC, model), ours.value) << model;

        const std::string solution = dir.File("glpk.sol");
        const test::ProcessResult glpk =
            test::RunProcess({UFLGEN_GLPSOL, glpkOption, model, "-w", solution}, dir.Path().string());
        ASSERT_EQ(glpk.status, 0) << glpk.out << glpk.err;
        // The solution file's line "s mip ROWS COLUMNS STATUS OBJECTIVE"; status o: optimal.
        const std::string text = test::ReadFile(solution);
        const std::size_t at = text.find("\ns mip ");
        ASSERT_NE(at, std::string::npos) << text;
        std::istringstream line(text.substr(at + std::string_view("\ns mip ").size()));
        std::int64_t rows = 0;
        std::int64_t columns = 0;
        std::string status;
        double objective = 0;
        line >> rows >> columns >> status >> objective;
        EXPECT_EQ(status, "o") << model;
        EXPECT_EQ(std::llround(objective), ours.value) << model;
    }
#endif
}

TEST(Cbc, ReadsTheMpsTextOfGeneratedCodesWithoutAnError) {
#ifndef UFLGEN_CBC
    GTEST_SKIP() << "cbc is not installed";
#else
    // CBC takes some short one-entry lines for fixed-column MPS; the writer must never make one.
    const test::TempDir dir;
    for (std::int32_t code = 0; code < 20; ++code) {
        const std::string model = dir.File(std::to_string(code) + ".mps");
        test::WriteFile(model, ModelText(InstanceFormat::Mps, code, MakeInstance(code), kFixedCost));
        const test::ProcessResult cbc = test::RunProcess({UFLGEN_CBC, model, "quit"}, dir.Path().string());
        EXPECT_NE(cbc.out.find("read with 0 errors"), std::string::npos) << "code " << code << "\n" << cbc.out;
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Cases, GlpkAndCbc, ::testing::ValuesIn(kSolverCases),
                         [](const ::testing::TestParamInfo<SolverCase>& param) { return param.param.name; });

}  // namespace
}  // namespace uflgen
