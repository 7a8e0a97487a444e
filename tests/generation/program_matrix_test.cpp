// The window program's one matrix and random source. A program of its own, so that the first test
// sees them as the program starts, before anything has generated into them.
#include "uflgen/program_matrix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "uflgen/instance_text.h"

namespace uflgen {
namespace {

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProgramMatrix, StartsAtZeroAndKeepsTheLastGeneration) {
    for (int i = 1; i <= kFacilities; ++i) {
        for (int j = 1; j <= kClients; ++j) ASSERT_EQ(ProgramMatrix()(i, j), 0);
    }
    EXPECT_EQ(ProgramRandomSource().State(), 0u);
    // Before any generation the file holds what the matrix holds: every entry, each a link of cost 0.
    const auto path = std::filesystem::path(::testing::TempDir()) / "program_matrix_zero.txt";
    WriteInstanceFile(path.string());
    EXPECT_EQ(FileText(path), RenderInstanceText(ProgramMatrix()));
    EXPECT_EQ(FileText(path).size(), 62u + 10000u * 16u + 2u);

    GenerateInstance(332);
    EXPECT_EQ(ProgramMatrix(), MakeInstance(332));
    RandomSource alone;
    CostMatrix g;
    GenerateInstance(332, g, alone);
    EXPECT_EQ(ProgramRandomSource().State(), alone.State()) << "the state lasts between generations";
    std::filesystem::remove(path);
}

TEST(ProgramMatrix, HoldsTheLastCodesInstanceWhateverCameBefore) {
    for (const std::int32_t code : {0, -1, 2147483647, -2147483647 - 1}) {
        GenerateInstance(5);
        GenerateInstance(code);
        ASSERT_EQ(ProgramMatrix(), MakeInstance(code)) << "5 then " << code;
        const auto path = std::filesystem::path(::testing::TempDir()) / "program_matrix.txt";
        WriteInstanceFile(path.string());
        ASSERT_EQ(FileText(path), RenderInstanceText(MakeInstance(code))) << "5 then " << code;
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace uflgen
