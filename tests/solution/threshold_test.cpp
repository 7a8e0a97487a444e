// Fixed costs just below the point where the whole spread of a generated code's costs stays below
// the fixed cost (300 to 380 against about 400): the cover method still decides them, size by
// size, where each facility's own clients spread by far less. Held against CBC and against the
// general branch and bound on the codes cut to 40 clients, which both prove in seconds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "cbc_run.h"
#include "solve_methods.h"
#include "uflgen/generator.h"
#include "uflgen/model.h"
#include "uflgen/solution.h"
#include "uflgen/solver_formats.h"

namespace uflgen {
namespace {

struct ThresholdCase {
    std::int32_t code;
    std::int64_t fixedCost;
};
// Cases are listed by what they are, not as bytes.
void PrintTo(const ThresholdCase& c, std::ostream* out) { *out << "code " << c.code << ", fixed cost " << c.fixedCost; }

const ThresholdCase kThresholdCases[] = {{0, 300}, {3, 380}, {5, 350}, {9, 380}, {4, 300}, {7, 350}};

CostMatrix FirstClients(std::int32_t code, int clients) {
    CostMatrix g = MakeInstance(code);
    for (int j = clients + 1; j <= kClients; ++j) {
        for (int i = 1; i <= kFacilities; ++i) g(i, j) = InfiniteCost;
    }
    return g;
}

class NearCoverThreshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(NearCoverThreshold, CoverMethodFindsTheOptimumOfCbcAndOfTheGeneralMethod) {
    const ThresholdCase& c = GetParam();
    const CostMatrix g = FirstClients(c.code, 40);
    SolveOptions options;
    options.fixedCost = c.fixedCost;
    const Solution ours = SolveInstance(g, options);
    EXPECT_EQ(ours.method, Solution::Method::Cover);
    EXPECT_EQ(ours.status, Solution::Status::Optimal);
    EXPECT_EQ(SolutionCost(g, ours.openFacilities, c.fixedCost), ours.value);
    const Solution general = exact::SolveWith(g, options, exact::Methods::GeneralOnly);
    EXPECT_EQ(general.status, Solution::Status::Optimal);
    EXPECT_EQ(general.value, ours.value);
#ifndef UFLGEN_CBC
    GTEST_SKIP() << "cbc is not installed";
#else
    std::string lp;
    AppendLpText(c.code, UflModel(g, c.fixedCost), lp);
    EXPECT_EQ(ours.value, test::CbcOptimum(UFLGEN_CBC, lp));
#endif
}

INSTANTIATE_TEST_SUITE_P(Cases, NearCoverThreshold, ::testing::ValuesIn(kThresholdCases),
                         [](const ::testing::TestParamInfo<ThresholdCase>& param) {
                             return "Code" + std::to_string(param.param.code) + "FixedCost" +
                                    std::to_string(param.param.fixedCost);
                         });

// Whole codes at those fixed costs: on these the cheapest cover of the fewest facilities still
// costs less than any larger cover can, so the optimum keeps the size it has at 3000 and its
// assignment cost.
TEST(NearCoverThreshold, WholeCodesKeepTheOptimumOfTheFewestFacilities) {
    for (const std::int32_t code : {2, 5, 8}) {
        const Solution at3000 = SolveInstance(MakeInstance(code));
        for (const std::int64_t fixedCost : {300, 380}) {
            SolveOptions options;
            options.fixedCost = fixedCost;
            const Solution s = SolveInstance(MakeInstance(code), options);
            SCOPED_TRACE("code " + std::to_string(code) + ", fixed cost " + std::to_string(fixedCost));
            EXPECT_EQ(s.method, Solution::Method::Cover);
            EXPECT_EQ(s.status, Solution::Status::Optimal);
            EXPECT_EQ(s.openFacilities.size(), at3000.openFacilities.size());
            EXPECT_EQ(s.value - fixedCost * static_cast<std::int64_t>(s.openFacilities.size()),
                      at3000.value - kFixedCost * static_cast<std::int64_t>(at3000.openFacilities.size()));
        }
    }
}

}  // namespace
}  // namespace uflgen
