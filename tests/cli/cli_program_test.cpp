// The real uflgen-cli executable: outputs byte for byte, file names, refusals, failures, and the
// solver formats read back against the matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "uflgen/generator.h"
#include "uflgen/instance_text.h"

namespace uflgen {
namespace {

using test::ReadFile;
using test::WithTempDir;

class CliProgram : public WithTempDir {
protected:
    test::ProcessResult Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), UFLGEN_CLI_PATH);
        return test::RunProcess(arguments, m_dir.Path().string());
    }
};

TEST_F(CliProgram, WritesOneInstanceByteForByteToAFileAndToStandardOutput) {
    const std::string expected = RenderInstanceText(MakeInstance(332));
    const auto toStdout = Run({"332"});
    EXPECT_EQ(toStdout.status, 0);
    EXPECT_EQ(toStdout.out, expected);
    EXPECT_EQ(toStdout.err, "");

    const std::string path = m_dir.File("332.txt");
    const auto toFile = Run({"-o", path, "$14C"});
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(ReadFile(path), expected);

    EXPECT_EQ(Run({"-o", "-", "332"}).out, expected);
}

TEST_F(CliProgram, WritesARangeAsTheSingleInstancesOneAfterAnother) {
    const auto range = Run({"-j", "3", "--", "-3..4", "9"});
    ASSERT_EQ(range.status, 0) << range.err;
    std::string expected;
    for (const std::int32_t code : {-3, -2, -1, 0, 1, 2, 3, 4, 9}) {
        const auto single = Run({"-j", "1", "--", std::to_string(code)});
        expected += single.out;
    }
    EXPECT_EQ(range.out.size(), 9 * kGeneratedInstanceTextSize);
    EXPECT_EQ(range.out, expected);
}

TEST_F(CliProgram, NamesOneFilePerCodeInTheFolder) {
    const std::string folder = m_dir.File("out");
    const auto result = Run({"-d", folder, "-n", "ufl-{code}.dat", "--", "-1..1", "$10"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ufl--1.dat", "ufl-0.dat", "ufl-1.dat", "ufl-16.dat"}));
    EXPECT_EQ(ReadFile(folder + "/ufl--1.dat"), RenderInstanceText(MakeInstance(-1)));

    const auto defaults = Run({"-d", folder, "332"});
    EXPECT_EQ(defaults.status, 0);
    EXPECT_EQ(ReadFile(folder + "/332.txt"), RenderInstanceText(MakeInstance(332)));
}

TEST_F(CliProgram, RefusesABadCodeWithTheWindowsMessageAndWritesNothing) {
    const std::string path = m_dir.File("never.txt");
    const auto result = Run({"-o", path, "1", "33 2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "uflgen-cli: '33 2' is not a valid integer value.\n");
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CliProgram, RefusesBadUsageWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},                                                 // no code
        {"9..3"},                                           // backwards
        {"-f", "mps", "1"},                                 // unknown format
        {"-j", "0", "1"},                                   // no jobs
        {"-o", "a", "-d", "b", "1"},                        // two kinds of output
        {"-n", "x{code}", "1"},                             // a name without a folder
        {"-d", m_dir.File("d"), "-n", "same.txt", "1..2"},  // every code into one name
    };
    for (const auto& arguments : cases) {
        const auto result = Run(arguments);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(result.err.empty());
        EXPECT_EQ(result.out, "");
    }
    EXPECT_NE(Run({"9..3"}).err.find("runs backwards"), std::string::npos);
}

TEST_F(CliProgram, ReportsAFullDiskWithItsCodeThePathAndTheFailingCode) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const auto result = Run({"-o", "/dev/full", "332", "333"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("I/O error 112."), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("/dev/full"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("code 332"), std::string::npos) << result.err;
}

TEST_F(CliProgram, KeepsTheFilesWrittenBeforeAFailureAndNamesTheFailingCode) {
    const std::string folder = m_dir.File("out");
    std::filesystem::create_directories(folder + "/3.txt");  // a folder where the third file should go
    const auto result = Run({"-j", "2", "-d", folder, "1..5"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("File access denied."), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("code 3"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(folder + "/2.txt"), RenderInstanceText(MakeInstance(2)));
    EXPECT_FALSE(std::filesystem::exists(folder + "/4.txt"));
}

TEST_F(CliProgram, AnswersHelpAndVersion) {
    const auto help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* text : {"--output", "--dir", "--name", "--format", "--jobs", "--quiet", "sparse", "orlib", "lp"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    }
    const auto version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    const std::string prefix = "uflgen-cli ";
    ASSERT_EQ(version.out.rfind(prefix, 0), 0u) << version.out;
    const std::string number = version.out.substr(prefix.size());
    EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << number;
    EXPECT_EQ(number.find_first_not_of("0123456789.\n"), std::string::npos) << number;
    EXPECT_EQ(number.back(), '\n');
}

TEST_F(CliProgram, DrawsAProgressBarOnATerminalUnlessQuiet) {
    if (!std::filesystem::exists("/usr/bin/script")) GTEST_SKIP() << "no script(1) to give the tool a terminal";
    auto onTerminal = [this](const std::string& options) {
        const std::string command = std::string(UFLGEN_CLI_PATH) + " -j 1 -o /dev/null " + options + " 0..199999";
        return test::RunProcess({"/usr/bin/script", "-qfec", command, "/dev/null"}, m_dir.Path().string());
    };
    const auto shown = onTerminal("");
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("] 100%  200000/200000"), std::string::npos) << shown.out.substr(0, 300);
    EXPECT_NE(shown.out.find("[#"), std::string::npos);
    const auto quiet = onTerminal("-q");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out.find('['), std::string::npos) << quiet.out.substr(0, 300);
    EXPECT_EQ(Run({"-j", "1", "-o", "/dev/null", "0..199999"}).err, "") << "no bar when standard error is no terminal";
}

std::vector<long long> Numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<long long> numbers;
    for (long long value = 0; in >> value;) numbers.push_back(value);
    EXPECT_TRUE(in.eof()) << "only numbers expected";
    return numbers;
}

TEST_F(CliProgram, WritesTheOrLibLayoutOfTheMatrix) {
    for (const std::int32_t code : {332, -7}) {
        const auto result = Run({"-f", "orlib", "--", std::to_string(code)});
        ASSERT_EQ(result.status, 0);
        const auto numbers = Numbers(result.out);
        const CostMatrix g = MakeInstance(code);
        ASSERT_EQ(numbers.size(), 2u + 100 * 2 + 100 * 101);
        EXPECT_EQ(numbers[0], 100);
        EXPECT_EQ(numbers[1], 100);
        std::size_t k = 2;
        for (int i = 1; i <= 100; ++i) {
            EXPECT_EQ(numbers[k++], 0) << "capacity";
            EXPECT_EQ(numbers[k++], 3000) << "fixed cost";
        }
        for (int j = 1; j <= 100; ++j) {
            EXPECT_EQ(numbers[k++], 0) << "demand of client " << j;
            for (int i = 1; i <= 100; ++i) ASSERT_EQ(numbers[k++], g(i, j)) << "client " << j << " facility " << i;
        }
    }
}

#ifdef UFLGEN_GLPSOL
TEST_F(CliProgram, WritesAnLpModelThatGlpkReadsAndSolves) {
    const std::string model = m_dir.File("332.lp");
    ASSERT_EQ(Run({"-f", "lp", "-o", model, "332"}).status, 0);
    const std::string report = m_dir.File("332.sol");
    const auto solved =
        test::RunProcess({UFLGEN_GLPSOL, "--lp", model, "--nomip", "-o", report}, m_dir.Path().string());
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
    // 100 demand rows and 1000 linking rows; 100 opening and 1000 assignment columns.
    EXPECT_NE(solved.out.find("1100 rows, 1100 columns, 3000 non-zeros"), std::string::npos) << solved.out;
    EXPECT_NE(solved.out.find("100 integer variables, all of which are binary"), std::string::npos) << solved.out;
    EXPECT_NE(solved.out.find("OPTIMAL LP SOLUTION FOUND"), std::string::npos);
    const std::string text = ReadFile(report);
    const std::string label = "obj = ";
    const std::size_t at = text.find(label, text.find("Objective:"));
    ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
    const double bound = std::stod(text.substr(at + label.size()));
    // A lower bound of the instance: above the cheapest possible assignment and one opened
    // facility, below opening every facility.
    EXPECT_GT(bound, 3000.0);
    EXPECT_LT(bound, 100 * 3000.0 + 100 * 4.0);
}
#endif

}  // namespace
}  // namespace uflgen
