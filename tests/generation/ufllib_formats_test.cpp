// UflLib's Simple instance layout and its solution layout: the bytes of a known instance, the
// layout of any matrix, the refusal of what the solution layout cannot hold.
#include "uflgen/ufllib_formats.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "uflgen/formats.h"

namespace uflgen {
namespace {

// getline drops each '\n' and adds no empty element after the last one, so a missing final newline
// would go unnoticed without the check on the last character. The text must not be empty, since
// back() needs a character.
std::vector<std::string> SplitLf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(text.back(), '\n');
    return lines;
}

TEST(SimpleText, HasTheNameTheSizesAndOneLinePerFacility) {
    const CostMatrix g = MakeInstance(332);
    std::string text;
    AppendSimpleText(332, g, text);
    const auto lines = SplitLf(text);
    // One name line, one sizes line and 100 facility lines. Facility i therefore stands at index i
    // + 1, as facility 36 does at lines[37].
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[0], "FILE: uflgen_332");
    EXPECT_EQ(lines[1], "100 100 0");
    // The worked example's first client: facilities 36 (cost 3) and 43 (cost 1) among its links.
    EXPECT_EQ(lines[37].substr(0, 10), "36 3000 3 ");
    // The trailing space in the prefix ends the number: a cost of 10 or more starting with 1 would
    // not match.
    EXPECT_EQ(lines[44].substr(0, 10), "43 3000 1 ");
    for (int i = 1; i <= 100; ++i) {
        std::ostringstream expected;
        expected << i << ' ' << 3000;
        for (int j = 1; j <= 100; ++j) expected << ' ' << g(i, j);
        EXPECT_EQ(lines[static_cast<std::size_t>(i + 1)], expected.str()) << "facility " << i;
    }
    EXPECT_EQ(text.find("  "), std::string::npos);
    EXPECT_EQ(text.find(" \n"), std::string::npos);
}

TEST(SimpleText, WritesAnyMatrixEntryAsItIsAndANegativeCodeInTheName) {
    CostMatrix g;
    g.Fill(InfiniteCost);
    g(1, 1) = -7;
    g(100, 100) = 2147483647;
    std::string text;
    // Goes through the choice by format instead of calling AppendSimpleText, so that path is
    // covered too.
    AppendInstanceText(InstanceFormat::Simple, -5, g, text);
    const auto lines = SplitLf(text);
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[0], "FILE: uflgen_-5");
    // The 18 characters end inside client 3's 50000; what matters is that -7 is followed by
    // unchanged entries.
    EXPECT_EQ(lines[2].substr(0, 18), "1 3000 -7 50000 50");
    EXPECT_EQ(lines[101].substr(lines[101].size() - 16), "50000 2147483647");
}

TEST(UflLibSolutionText, WritesTheFacilitiesZeroBasedThenTheCost) {
    UflLibSolution solution;
    // Facilities 1 and 100 are the ends of the valid range and must come out as 0 and 99.
    for (int j = 0; j < 100; ++j) solution.assignment[static_cast<std::size_t>(j)] = j % 2 == 0 ? 1 : 100;
    solution.cost = 9123;
    std::string text;
    AppendUflLibSolutionText(solution, text);
    std::string expected;
    for (int j = 0; j < 100; ++j) expected += j % 2 == 0 ? "0 " : "99 ";
    EXPECT_EQ(text, expected + "9123\n");
}

TEST(UflLibSolutionText, RefusesAClientWithoutAFacility) {
    // The nearest values outside 1..100 on both sides, and a negative one.
    for (const int facility : {0, 101, -1}) {
        UflLibSolution solution;
        solution.assignment.assign(kClients, 5);
        // The 42 clients before this one are valid, so a check made while writing would leave
        // their numbers in the text.
        solution.assignment[42] = facility;
        std::string text;
        EXPECT_THROW(AppendUflLibSolutionText(solution, text), std::invalid_argument) << facility;
        EXPECT_TRUE(text.empty()) << "nothing is written before the check";
    }
}

TEST(InstanceFormats, ListTheUflLibAndMpsFormatsAsOneInstancePerFile) {
    for (const auto& [name, extension] : {std::pair{"mps", ".mps"}, std::pair{"simple", ".simple"}}) {
        const InstanceFormatInfo* info = FindInstanceFormat(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->extension, extension);
        EXPECT_TRUE(info->oneInstancePerFile);
        // Compares addresses: lookup by name and lookup by format must reach the same entry, not
        // two equal ones.
        EXPECT_EQ(&InstanceFormatInfoOf(info->format), info);
    }
}

}  // namespace
}  // namespace uflgen
