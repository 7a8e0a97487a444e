// The command line's code list: single codes, ranges and their order.
#include "code_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "test_support.h"

namespace uflgen::cli {
namespace {

// Checks that a code list keeps its arguments in order, counts ranges without storing them and
// refuses malformed or reversed ones. All asks for each index below Count, so it suits short
// lists; the test of the whole code space picks single indexes instead.
std::vector<std::int32_t> All(const CodeList& list) {
    std::vector<std::int32_t> codes;
    for (std::uint64_t k = 0; k < list.Count(); ++k) codes.push_back(list.At(k));
    return codes;
}

TEST(CodeList, KeepsCodesAndRangesInTheOrderGiven) {
    CodeList list;
    // Two hexadecimal prefixes meet in one range, giving 10, 11 and 12; equal ends give one code.
    for (const char* argument : {"332", "$A..x0C", "-2..0", "5..5", "7"}) list.Add(argument);
    EXPECT_EQ(All(list), (std::vector<std::int32_t>{332, 10, 11, 12, -2, -1, 0, 5, 7}));
}

TEST(CodeList, CountsTheWholeCodeSpaceWithoutStoringIt) {
    CodeList list;
    list.Add("-2147483648..2147483647");
    list.Add("1");
    EXPECT_EQ(list.Count(), 4294967297ull);
    EXPECT_EQ(list.At(0), -2147483647 - 1);
    EXPECT_EQ(list.At(4294967295ull), 2147483647);
    EXPECT_EQ(list.At(4294967296ull), 1);
    // Index k of the range stands for code k - 2147483648, so this index gives 0.
    EXPECT_EQ(list.At(2147483648ull), 0);
}

TEST(CodeList, RefusesBadEndsWithTheWindowsMessage) {
    // The first two dots split the ends, so "1...3" leaves ".3" as the second.
    const std::pair<const char*, const char*> cases[] = {
        {"1..x", "'x' is not a valid integer value"}, {"..5", "'' is not a valid integer value"},
        {"5..", "'' is not a valid integer value"},   {"1...3", "'.3' is not a valid integer value"},
        {"3 ", "'3 ' is not a valid integer value"},
    };
    for (const auto& [argument, message] : cases) {
        CodeList list;
        EXPECT_TRUE(test::ThrowsConvertError([&] { list.Add(argument); }, message)) << argument;
    }
}

TEST(CodeList, RefusesARangeThatRunsBackwards) {
    CodeList list;
    try {
        list.Add("10..$9");
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "the range '10..$9' runs backwards: 10 comes after 9");
    }
    // A refused range must leave nothing behind in the list.
    EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
}  // namespace uflgen::cli
