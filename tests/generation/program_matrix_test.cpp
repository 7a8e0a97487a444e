// The window program's one matrix and random source. A program of its own, so that the first test
// sees them as the program starts, before anything has generated into them.
#include "uflgen/program_matrix.h"

#include <gtest/gtest.h>

namespace uflgen {
namespace {

TEST(ProgramMatrix, StartsAtZeroAndKeepsTheLastGeneration) {
    for (int i = 1; i <= kFacilities; ++i) {
        for (int j = 1; j <= kClients; ++j) ASSERT_EQ(ProgramMatrix()(i, j), 0);
    }
    EXPECT_EQ(ProgramRandomSource().State(), 0u);

    GenerateInstance(332);
    EXPECT_EQ(ProgramMatrix(), MakeInstance(332));
    RandomSource alone;
    CostMatrix g;
    GenerateInstance(332, g, alone);
    EXPECT_EQ(ProgramRandomSource().State(), alone.State()) << "the state lasts between generations";
}

}  // namespace
}  // namespace uflgen
