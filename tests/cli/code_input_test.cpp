// Codes from lines, files, pipes and arguments: the accepted line forms, the refusals naming the
// source and the line, the order of arguments and files, lists far beyond an argument list's size,
// and a pipe read as its codes come.
#include "code_input.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "failures.h"
#include "test_support.h"
#include "uflgen/errors.h"

namespace uflgen::cli {
namespace {

std::vector<std::int32_t> Drain(CodeSource& source) {
    std::vector<std::int32_t> codes;
    while (const std::optional<std::int32_t> code = source.Next()) codes.push_back(*code);
    return codes;
}

// The UsageError's message of making a source of the arguments, or what went wrong instead.
std::string UsageMessage(const CodeArguments& arguments) {
    try {
        CodeSource source(arguments);
    } catch (const UsageError& e) {
        return e.Message();
    }
    return "no UsageError";
}

class CodeSourceTest : public test::WithTempDir {};

TEST_F(CodeSourceTest, ReadsOneCodeOrRangeALineSkippingBlanksAndComments) {
    const std::string list = m_dir.File("list");
    test::WriteFile(list,
                    "# codes for the first test set\n"
                    "332\n"
                    "\n"
                    "   \t\n"
                    "  -2..1   # a range, with blanks around it\n"
                    "$FFFFFFFF\r\n"  // a line of a Windows editor
                    "\t0x10\t\n"
                    "+7");  // no line end at the end
    CodeSource source({{}, {list}});
    EXPECT_EQ(source.Total(), 8u);
    EXPECT_TRUE(source.MoreThanOne());
    EXPECT_EQ(Drain(source), (std::vector<std::int32_t>{332, -2, -1, 0, 1, -1, 16, 7}));
}

TEST_F(CodeSourceTest, RefusesABadLineOfAFileBeforeGivingAnyCode) {
    const std::string list = m_dir.File("list");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1\n2\n33 2\n", "'" + list + "' line 3: '33 2' is not a valid integer value"},
        {"1..\n", "'" + list + "' line 1: '1..' is not a valid range of codes: '' is not a valid integer value"},
        {"\n\n5..1 # backwards\n", "'" + list + "' line 3: the range '5..1' runs backwards: 5 comes after 1"},
        {"1, 2\n", "'" + list + "' line 1: '1, 2' is not a valid integer value"},
    };
    for (const auto& [text, message] : cases) {
        test::WriteFile(list, text);
        EXPECT_TRUE(test::ThrowsConvertError([&] { CodeSource source({{"9"}, {list}}); }, message)) << text;
    }
}

TEST_F(CodeSourceTest, RefusesALineBeyondFourKibibytesQuotingItsStartOnly) {
    const std::string list = m_dir.File("list");
    const std::string longLine(kMaxCodeLineLength + 1, '7');
    test::WriteFile(list, "1\n" + longLine + "\n");
    EXPECT_EQ(UsageMessage({{}, {list}}), "cannot read codes from '" + list + "': line 2 is longer than 4096 bytes: '" +
                                              longLine.substr(0, 60) + "...'");
    test::WriteFile(list, "1\n" + longLine.substr(1) + "\n");  // 4096 bytes: a line, and a refused code
    EXPECT_TRUE(test::ThrowsConvertError(
        [&] {
            CodeSource source({{}, {list}});
        },
        "'" + list + "' line 2: '" + longLine.substr(1) + "' is not a valid integer value"));
}

TEST_F(CodeSourceTest, TakesFarMoreCodesThanAnArgumentListHolds) {
    std::string text;
    for (int k = 0; k < 300000; ++k) text += std::to_string(k * 7 - 1000000) + "\n";
    const std::string list = m_dir.File("many");
    test::WriteFile(list, text);
    CodeSource source({{}, {list}});
    EXPECT_EQ(source.Total(), 300000u);
    const std::vector<std::int32_t> codes = Drain(source);
    ASSERT_EQ(codes.size(), 300000u);
    EXPECT_EQ(codes.front(), -1000000);
    EXPECT_EQ(codes.back(), 299999 * 7 - 1000000);
}

// A file is read once, when the source is made: what it holds later, written over or emptied
// (as an output of the same name would), changes nothing of the run.
TEST_F(CodeSourceTest, KeepsTheCodesOfAFileAsItWasWhenTheSourceWasMade) {
    const std::string list = m_dir.File("list");
    std::string text = "3..4\n";
    for (int k = 0; k < 2000; ++k) text += "# " + std::string(60, 'x') + "\n";  // well beyond one read's 64 KiB
    text += "5\n-1\n";
    for (const std::string& later : {std::string("bad\n"), std::string(), std::string(text.size(), '#')}) {
        test::WriteFile(list, text);
        CodeSource source({{"9"}, {list}});
        test::WriteFile(list, later);
        EXPECT_EQ(Drain(source), (std::vector<std::int32_t>{9, 3, 4, 5, -1}));
    }
}

TEST_F(CodeSourceTest, PutsTheCommandLinesCodesFirstThenEachFileInOrder) {
    const std::string first = m_dir.File("first.txt");
    const std::string second = m_dir.File("second.txt");
    test::WriteFile(first, "10..11\n");
    test::WriteFile(second, "# nothing but\n20\n");
    CodeSource source({{"1", "2..3"}, {first, second, first}});
    EXPECT_EQ(source.Total(), 8u);
    EXPECT_EQ(Drain(source), (std::vector<std::int32_t>{1, 2, 3, 10, 11, 20, 10, 11}));
}

TEST_F(CodeSourceTest, RefusesNoCodesAndUnreadableFilesInTheSystemsWords) {
    const std::string empty = m_dir.File("empty.txt");
    test::WriteFile(empty, "# only a comment\n\n");
    EXPECT_EQ(UsageMessage({{}, {empty}}), "no codes given: name them as arguments or with --codes-from FILE");
    EXPECT_EQ(UsageMessage({{}, {}}), "no codes given: name them as arguments or with --codes-from FILE");
    const std::string missing = m_dir.File("missing.txt");
    EXPECT_EQ(UsageMessage({{"1"}, {missing}}), "cannot read codes from '" + missing + "': " + test::MissingFileText());
#ifndef _WIN32
    EXPECT_EQ(UsageMessage({{"1"}, {m_dir.Path().string()}}),
              "cannot read codes from '" + m_dir.Path().string() + "': Is a directory");
#endif
}

#ifndef _WIN32
// A pipe is read as its codes come: the first ones are given while the writer has not finished,
// and a refused line stops the source only when it comes, after the codes before it.
TEST_F(CodeSourceTest, GivesThePipesCodesAsTheyComeAndStopsAtARefusedLine) {
    const std::string fifo = m_dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<int> stage = 0;
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::string first = "5\n6..7\n";
        ASSERT_EQ(write(fd, first.data(), first.size()), static_cast<ssize_t>(first.size()));
        while (stage.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string rest = "8\nnine\n10\n";
        ASSERT_EQ(write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
        close(fd);
    });
    {
        CodeSource source({{}, {fifo}});
        EXPECT_EQ(source.Total(), std::nullopt);
        EXPECT_TRUE(source.MoreThanOne());
        EXPECT_EQ(source.Next(), 5);
        EXPECT_EQ(source.Next(), 6);
        EXPECT_EQ(source.Next(), 7);  // all before the writer goes on
        EXPECT_FALSE(source.NextReady()) << "no line has come";
        stage = 1;
        EXPECT_EQ(source.Next(), 8);
        EXPECT_TRUE(test::ThrowsConvertError([&] { (void)source.Next(); },
                                             "'" + fifo + "' line 4: 'nine' is not a valid integer value"));
    }
    writer.join();
}
#endif

}  // namespace
}  // namespace uflgen::cli
