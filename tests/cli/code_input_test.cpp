// Codes from lines, files and arguments: the accepted line forms, the refusals naming the source and
// line, the order of arguments and files, and lists far beyond an argument list's size.
#include "code_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "failures.h"
#include "test_support.h"
#include "uflgen/errors.h"

namespace uflgen::cli {
namespace {

std::vector<std::int32_t> Codes(const CodeList& list) {
    std::vector<std::int32_t> codes;
    for (std::uint64_t k = 0; k < list.Count(); ++k) codes.push_back(list.At(k));
    return codes;
}

TEST(AddCodeLines, ReadsOneCodeOrRangeALineSkippingBlanksAndComments) {
    std::istringstream in(
        "# codes for the first test set\n"
        "332\n"
        "\n"
        "   \t\n"
        "  -2..1   # a range, with blanks around it\n"
        "$FFFFFFFF\r\n"  // a line of a Windows editor
        "\t0x10\t\n"
        "+7");  // no line end at the end
    CodeList codes;
    AddCodeLines(in, "'list'", codes);
    EXPECT_EQ(Codes(codes), (std::vector<std::int32_t>{332, -2, -1, 0, 1, -1, 16, 7}));
}

TEST(AddCodeLines, RefusesABadLineNamingTheSourceAndTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1\n2\n33 2\n", "'list' line 3: '33 2' is not a valid integer value"},
        {"1..\n", "'list' line 1: '1..' is not a valid range of codes: '' is not a valid integer value"},
        {"\n\n5..1 # backwards\n", "'list' line 3: the range '5..1' runs backwards: 5 comes after 1"},
        {"1, 2\n", "'list' line 1: '1, 2' is not a valid integer value"},
    };
    for (const auto& [text, message] : cases) {
        std::istringstream in(text);
        CodeList codes;
        EXPECT_TRUE(test::ThrowsConvertError([&] { AddCodeLines(in, "'list'", codes); }, message)) << text;
    }
}

TEST(AddCodeLines, TakesFarMoreCodesThanAnArgumentListHolds) {
    std::string text;
    for (int k = 0; k < 300000; ++k) text += std::to_string(k * 7 - 1000000) + "\n";
    std::istringstream in(text);
    CodeList codes;
    AddCodeLines(in, "'many'", codes);
    ASSERT_EQ(codes.Count(), 300000u);
    EXPECT_EQ(codes.At(0), -1000000);
    EXPECT_EQ(codes.At(299999), 299999 * 7 - 1000000);
}

class ReadCodesTest : public test::WithTempDir {};

TEST_F(ReadCodesTest, PutsTheCommandLinesCodesFirstThenEachFileInOrder) {
    const std::string first = m_dir.File("first.txt");
    const std::string second = m_dir.File("second.txt");
    test::WriteFile(first, "10..11\n");
    test::WriteFile(second, "# nothing but\n20\n");
    const CodeList codes = ReadCodes({{"1", "2..3"}, {first, second, first}});
    EXPECT_EQ(Codes(codes), (std::vector<std::int32_t>{1, 2, 3, 10, 11, 20, 10, 11}));
}

TEST_F(ReadCodesTest, RefusesNoCodesAndUnreadableFilesInTheSystemsWords) {
    auto usageMessage = [](const CodeArguments& arguments) {
        try {
            (void)ReadCodes(arguments);
        } catch (const UsageError& e) {
            return e.Message();
        }
        return std::string("no UsageError");
    };
    const std::string empty = m_dir.File("empty.txt");
    test::WriteFile(empty, "# only a comment\n\n");
    EXPECT_EQ(usageMessage({{}, {empty}}), "no codes given: name them as arguments or with --codes-from FILE");
    EXPECT_EQ(usageMessage({{}, {}}), "no codes given: name them as arguments or with --codes-from FILE");
    const std::string missing = m_dir.File("missing.txt");
    EXPECT_EQ(usageMessage({{"1"}, {missing}}), "cannot read codes from '" + missing + "': No such file or directory");
#ifndef _WIN32  // Windows refuses to open a folder as "Permission denied"
    EXPECT_EQ(usageMessage({{"1"}, {m_dir.Path().string()}}),
              "cannot read codes from '" + m_dir.Path().string() + "': Is a directory");
#endif
}

}  // namespace
}  // namespace uflgen::cli
