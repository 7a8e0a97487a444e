// The shipped tables of optima: docs/optima.csv, codes 0..9,999 of the default family in order, all
// proven, every row's facilities really cost its value, and the solver finds a few rows again; and the
// tables of other families, codes 0..999 each.
#include "optima_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "uflgen/family.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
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

// The tables of other families, as solve writes them: the family on the first line, then the
// default table's columns, codes 0..999 all proven, every row's facilities costing its value.
class FamilyTable : public ::testing::TestWithParam<const char*> {};

TEST_P(FamilyTable, HasCodes0To999ProvenEachRowsFacilitiesCostingItsValue) {
    const std::string path = GetParam();
    const Family family = ParseFamily(test::OptimaFamily(path));
    EXPECT_NE(family, kDefaultFamily);
    EXPECT_EQ(test::OptimaHeader(path), "code,status,value,bound,open,facilities,nodes,seconds");
    const std::vector<test::OptimaRow> rows = test::ReadOptima(path);
    ASSERT_EQ(rows.size(), 1000u);
    Instance instance;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const test::OptimaRow& row = rows[k];
        SCOPED_TRACE("code " + std::to_string(row.code));
        ASSERT_EQ(row.code, static_cast<std::int32_t>(k));
        EXPECT_EQ(row.status, "optimal");
        EXPECT_EQ(row.bound, row.value);
        EXPECT_EQ(row.open, static_cast<int>(row.facilities.size()));
        EXPECT_TRUE(std::is_sorted(row.facilities.begin(), row.facilities.end()));
        GenerateInstance(row.code, family, instance);
        EXPECT_EQ(SolutionCost(instance, row.facilities), row.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, FamilyTable, ::testing::Values(UFLGEN_OPTIMA_150_CSV),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             const std::string path = param.param;
                             std::string name;
                             for (const char c : path.substr(path.rfind('/') + 1)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace uflgen
