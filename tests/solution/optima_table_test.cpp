// The shipped table of optima, docs/optima.csv: codes 0..9,999 in order, all proven, every row's
// facilities really cost its value, and the solver finds a few rows again.
#include "optima_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "uflgen/generator.h"
#include "uflgen/solution.h"

namespace uflgen {
namespace {

const std::vector<test::OptimaRow>& Table() {
    static const std::vector<test::OptimaRow> rows = test::ReadOptima(UFLGEN_OPTIMA_CSV);
    return rows;
}

TEST(OptimaTable, HasTheSolveHeaderAndCodes0To9999InOrder) {
    EXPECT_EQ(test::OptimaHeader(UFLGEN_OPTIMA_CSV), "code,status,value,bound,open,facilities,nodes,seconds");
    ASSERT_EQ(Table().size(), 10000u);
    for (std::size_t k = 0; k < Table().size(); ++k) EXPECT_EQ(Table()[k].code, static_cast<std::int32_t>(k));
}

TEST(OptimaTable, EveryRowsFacilitiesCostItsValue) {
    for (const test::OptimaRow& row : Table()) {
        SCOPED_TRACE("code " + std::to_string(row.code));
        EXPECT_EQ(row.open, static_cast<int>(row.facilities.size()));
        EXPECT_TRUE(std::is_sorted(row.facilities.begin(), row.facilities.end()));
        EXPECT_EQ(SolutionCost(MakeInstance(row.code), row.facilities), row.value);
        // Clients cost 0..4 each: 3000 per facility and at most 400 more.
        EXPECT_GE(row.value - kFixedCost * row.open, 0);
        EXPECT_LE(row.value - kFixedCost * row.open, 4 * kClients);
    }
}

TEST(OptimaTable, EveryRowIsProven) {
    for (const test::OptimaRow& row : Table()) {
        SCOPED_TRACE("code " + std::to_string(row.code));
        EXPECT_EQ(row.status, "optimal");
        EXPECT_EQ(row.bound, row.value);
    }
}

TEST(OptimaTable, TheSolverFindsTheFirstRowsAndCode332Again) {
    for (const std::int32_t code : {0, 1, 2, 332}) {
        const test::OptimaRow& row = Table()[static_cast<std::size_t>(code)];
        const Solution s = SolveInstance(MakeInstance(code));
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_EQ(s.status, Solution::Status::Optimal);
        EXPECT_EQ(s.value, row.value);
        EXPECT_EQ(row.status, "optimal");
    }
}

}  // namespace
}  // namespace uflgen
