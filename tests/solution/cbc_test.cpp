// The solver against CBC, an independent solver, on generated instances cut to fewer clients or
// given a small fixed cost, so that CBC proves them in seconds; both methods are covered. Whole
// generated instances take CBC minutes each: bench/solver_vs_cbc.sh compares those.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "test_support.h"
#include "uflgen/generator.h"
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

const CbcCase kCbcCases[] = {
    {"Code332First40Clients", 332, 40, kFixedCost, Solution::Method::Cover},
    {"Code0First50Clients", 0, 50, kFixedCost, Solution::Method::Cover},
    {"Code7First40ClientsFixedCost60", 7, 40, 60, Solution::Method::General},
    {"Code332FixedCost10", 332, kClients, 10, Solution::Method::General},
};

#ifdef UFLGEN_CBC
// The strong formulation of the matrix in CPLEX LP format with any fixed cost; clients without
// links are left out.
std::string LpModel(const CostMatrix& g, std::int64_t fixedCost) {
    auto name = [](char letter, int i, int j) {
        std::string text(1, letter);
        text += std::to_string(i);
        if (j > 0) text += '_' + std::to_string(j);
        return text;
    };
    std::string objective = "Minimize\n obj:";
    std::string rows = "Subject To\n";
    std::string links;
    std::string binaries = "Binary\n";
    for (int i = 1; i <= kFacilities; ++i) {
        objective += " + " + std::to_string(fixedCost) + ' ' + name('y', i, 0);
        binaries += ' ' + name('y', i, 0) + '\n';
    }
    for (int j = 1; j <= kClients; ++j) {
        std::string row;
        for (int i = 1; i <= kFacilities; ++i) {
            if (g(i, j) >= InfiniteCost) continue;
            objective += "\n + " + std::to_string(g(i, j)) + ' ' + name('x', i, j);
            row += " + " + name('x', i, j);
            links += ' ' + name('l', i, j) + ": " + name('x', i, j) + " - " + name('y', i, 0) + " <= 0\n";
        }
        if (!row.empty()) rows += ' ' + name('d', j, 0) + ':' + row + " = 1\n";
    }
    return objective + '\n' + rows + links + binaries + "End\n";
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

    test::TempDir dir;
    test::WriteFile(dir.File("model.lp"), LpModel(g, c.fixedCost));
    const test::ProcessResult cbc =
        test::RunProcess({UFLGEN_CBC, dir.File("model.lp"), "threads", "1", "solve"}, dir.Path().string());
    ASSERT_EQ(cbc.status, 0) << cbc.err;
    ASSERT_NE(cbc.out.find("Optimal solution found"), std::string::npos) << cbc.out;
    const std::string label = "Objective value:";
    const std::size_t at = cbc.out.find(label);
    ASSERT_NE(at, std::string::npos) << cbc.out;
    EXPECT_EQ(ours.value, std::llround(std::stod(cbc.out.substr(at + label.size()))));
#endif
}

INSTANTIATE_TEST_SUITE_P(Cases, AgainstCbc, ::testing::ValuesIn(kCbcCases),
                         [](const ::testing::TestParamInfo<CbcCase>& param) { return param.param.name; });

}  // namespace
}  // namespace uflgen
