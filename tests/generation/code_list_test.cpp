// Ranges of codes and the code list: order, the whole code space, and refusals naming the whole text.
#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"
#include "uflgen/code_text.h"

namespace uflgen {
namespace {

// Checks how a list of codes is built from text arguments and read back by index. The helper reads
// every index from zero up to the count, so it suits short lists; the test of the whole code space
// asks for single indices instead. Ranges are parsed both on their own and through the list, where
// a refused text must leave the count at zero.
std::vector<std::int32_t> All(const CodeList& list) {
    std::vector<std::int32_t> codes;
    for (std::uint64_t k = 0; k < list.Count(); ++k) codes.push_back(list.At(k));
    return codes;
}

TEST(CodeList, KeepsCodesAndRangesInTheOrderGiven) {
    CodeList list;
    // "$A..x0C" mixes two hexadecimal prefixes and gives 10, 11 and 12; "5..5" is a range of one
    // code; " 1.. 2" has a leading blank at each end.
    for (const char* argument : {"332", "$A..x0C", "-2..0", "5..5", "7", " 1.. 2"}) list.Add(argument);
    EXPECT_EQ(All(list), (std::vector<std::int32_t>{332, 10, 11, 12, -2, -1, 0, 5, 7, 1, 2}));
}

TEST(CodeList, CountsTheWholeCodeSpaceWithoutStoringIt) {
    CodeList list;
    list.Add("-2147483648..2147483647");
    // The first range fills indices 0 to 4294967295, so this code lands at 4294967296, beyond 32
    // bits. It is already in the range, and duplicates are kept.
    list.Add("1");
    EXPECT_EQ(list.Count(), 4294967297ull);
    EXPECT_EQ(list.At(0), -2147483647 - 1);
    EXPECT_EQ(list.At(4294967295ull), 2147483647);
    EXPECT_EQ(list.At(4294967296ull), 1);
    EXPECT_EQ(list.At(2147483648ull), 0);
}

TEST(ParseCodeRange, ReadsHexadecimalEndsAsTheirSignedPattern) {
    // $FFFFFFFE is -2 as a signed pattern, so the range is -2, -1, 0, 1. Read as unsigned it would
    // run backwards.
    const CodeRange range = ParseCodeRange("$FFFFFFFE..$1");
    EXPECT_EQ(range.first, -2);
    EXPECT_EQ(range.last, 1);
    EXPECT_EQ(range.Count(), 4u);
}

TEST(ParseCodeRange, RefusesBadRangesQuotingTheWholeText) {
    // The first ".." splits the text: "1...3" leaves ".3" and "1..2..3" leaves "2..3" as the bad
    // end.
    const std::pair<const char*, const char*> cases[] = {
        {"1..x", "'1..x' is not a valid range of codes: 'x' is not a valid integer value"},
        {"..5", "'..5' is not a valid range of codes: '' is not a valid integer value"},
        {"1..", "'1..' is not a valid range of codes: '' is not a valid integer value"},
        {"..", "'..' is not a valid range of codes: '' is not a valid integer value"},
        {"1...3", "'1...3' is not a valid range of codes: '.3' is not a valid integer value"},
        {"1..2..3", "'1..2..3' is not a valid range of codes: '2..3' is not a valid integer value"},
        {"1 ..3", "'1 ..3' is not a valid range of codes: '1 ' is not a valid integer value"},
        {"3 ", "'3 ' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"10..$9", "the range '10..$9' runs backwards: 10 comes after 9"},
        {"$7FFFFFFF..$80000000", "the range '$7FFFFFFF..$80000000' runs backwards: 2147483647 comes after -2147483648"},
    };
    for (const auto& c : cases) {
        CodeList list;
        EXPECT_TRUE(test::ThrowsConvertError([&] { list.Add(c.first); }, c.second)) << c.first;
        EXPECT_EQ(list.Count(), 0u) << "a refused text adds nothing: " << c.first;
    }
}

}  // namespace
}  // namespace uflgen
