// uflgen-cli solve and check on the real executable: rows in code order matching the shipped table,
// limits, refusals with their exit status, an interrupted run, and checks of solutions given as
// facilities or as a UflLib file.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "optima_table.h"
#include "test_support.h"
#include "uflgen/family.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/solution.h"
#include "uflgen/ufllib_formats.h"

namespace uflgen {
namespace {

// The table is read on the first call and kept for the whole run of the program, so references
// into it stay valid. Its rows are indexed by code: Table()[332] has to be the row of code 332,
// which holds when the codes run from 0 upward without a gap. MatchesTable compares the row's own
// code too, so a shifted table shows up there as a difference in field 0.
const std::vector<test::OptimaRow>& Table() {
    static const std::vector<test::OptimaRow> rows = test::ReadOptima(UFLGEN_OPTIMA_CSV);
    return rows;
}

// std::getline drops the line ends and counts a last line without one like the others, and an
// empty text gives no lines. For output that starts with the header, the number of rows is
// therefore the size less one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A row of the tool's output agrees with the table's row of its code: the same status, value,
// bound and number of facilities, and facilities that cost the value (where several sets are
// optimal, another version of the solver may pick another). A code the table does not list needs a
// proven optimum whose facilities cost its value.
::testing::AssertionResult MatchesTable(const std::string& line) {
    const std::vector<std::string> fields = test::Fields(line);
    // This check has to come before the fields are indexed below. A row cut off in the middle
    // fails here with its text instead of reading past the end of the vector.
    if (fields.size() != 8) return ::testing::AssertionFailure() << "not eight fields: " << line;
    const std::int32_t code = std::stoi(fields[0]);
    // Code -6, which one of the cases solves, goes this way. Without the branch the lookup below
    // would throw for it.
    if (code < 0 || static_cast<std::size_t>(code) >= Table().size()) {
        // Outside the table: a proven optimum whose facilities cost its value.
        std::vector<int> facilities;
        std::istringstream numbers(fields[5]);
        for (int facility; numbers >> facility;) facilities.push_back(facility);
        // The order matters: SolutionCost throws for a set that is no solution, and it is reached
        // here only after the status is optimal and the value equals the bound.
        if (fields[1] != "optimal" || fields[2] != fields[3] ||
            SolutionCost(MakeInstance(code), facilities) != std::stoll(fields[2])) {
            return ::testing::AssertionFailure() << "no proven optimum of code " << code << ": " << line;
        }
        return ::testing::AssertionSuccess();
    }
    const test::OptimaRow& row = Table().at(static_cast<std::size_t>(code));
    // These are the first five columns in the order of kHeader, compared as text, so a number
    // written in another form counts as different. The facilities are judged below by their cost,
    // and nodes and seconds are not compared.
    const std::vector<std::string> expected = {std::to_string(row.code), row.status, std::to_string(row.value),
                                               std::to_string(row.bound), std::to_string(row.open)};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        if (fields[k] != expected[k]) {
            return ::testing::AssertionFailure()
                   << "field " << k << " is '" << fields[k] << "', the table has '" << expected[k] << "': " << line;
        }
    }
    std::vector<int> facilities;
    std::istringstream numbers(fields[5]);
    // Reading stops at the first thing that is not a whole number. A damaged list therefore gives
    // a shorter set, which still has to pass the cost check below.
    for (int facility; numbers >> facility;) facilities.push_back(facility);
    if (SolutionCost(MakeInstance(row.code), facilities) != row.value) {
        return ::testing::AssertionFailure() << "the facilities do not cost " << row.value << ": " << line;
    }
    return ::testing::AssertionSuccess();
}

// The fixture runs the tool for the table of cases and for the stop signal tests. The argument
// list is taken by value, so putting the program's path in front changes just the copy, and a case
// lists what a user types after the program's name.
class SolveCommand : public test::WithTempDir {
protected:
    test::ProcessResult Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), UFLGEN_CLI_PATH);
        return test::RunProcess(arguments, m_dir.Path().string());
    }
};

// One run of the tool with the exit status and output it must give. Besides "{dir}", two
// placeholders stand for the facilities of codes 332 and -5, and the test body fills them in. In
// the cases below, status 0 is an answer, 1 an output that cannot be written or a claimed cost
// that is wrong, and 2 refused input.
struct ToolCase {
    // The name becomes part of the GoogleTest name, so it must be unique among the cases and made
    // of letters and digits.
    const char* name;
    std::vector<std::string> arguments;  // "{dir}" stands for the test's folder
    int status;
    // The check runs after the status has been compared, even when that differs. An ASSERT in it
    // leaves just the check, not the test body.
    std::function<void(const test::ProcessResult&, const std::string& dir)> check;
};
// GoogleTest finds this overload by the parameter's type and prints the name; without it a failure
// would show the bytes of the struct.
void PrintTo(const ToolCase& c, std::ostream* out) { *out << c.name; }

// The checks below index the columns by position: 1 is the status, 2 the value, 3 the bound, 5 the
// facilities and 6 the nodes.
const std::string kHeader = "code,status,value,bound,open,facilities,nodes,seconds";
// Some facilities of code -5, which the table does not list.
const std::vector<int> kMinusFive = {6, 16, 17, 26, 28, 34, 41, 46, 56, 60, 81, 91};

// The facilities column as one text with its spaces. A case passes it to check as a single
// argument, while the facilities of -5 go in one by one. A code outside the table throws here.
std::string FacilitiesOf(std::int32_t code) { return Table().at(static_cast<std::size_t>(code)).facilitiesText; }

void ExpectRowsOf(const std::vector<std::string>& lines, const std::vector<std::int32_t>& codes) {
    // One line for the header and one for each code. The ASSERT returns from this helper when the
    // count is off, before a missing line is indexed.
    ASSERT_EQ(lines.size(), codes.size() + 1);
    EXPECT_EQ(lines[0], kHeader);
    for (std::size_t k = 0; k < codes.size(); ++k) {
        // MatchesTable takes the code from the row itself, so two rows that changed places would
        // both pass it. This comparison is what pins the order.
        EXPECT_EQ(test::Fields(lines[k + 1])[0], std::to_string(codes[k]));
        EXPECT_TRUE(MatchesTable(lines[k + 1]));
    }
}

const ToolCase kToolCases[] = {
    {"SolvesInCodeOrderWithSeveralThreads",
     {"solve", "-q", "-j", "3", "8", "332", "0..2"},
     0,
     [](const test::ProcessResult& r, const std::string&) {
         // With three threads the codes may be finished in any order, yet the rows follow the
         // arguments, and the range 0..2 is spread out in its place. That makes five rows under
         // the header.
         ExpectRowsOf(Lines(r.out), {8, 332, 0, 1, 2});
     }},
    {"TakesEveryCodeBeforeAndAfterDashes",
     {"solve", "-q", "8", "--", "2", "-6"},
     0,
     [](const test::ProcessResult& r, const std::string&) {
         // The dashes end the options, so -6 is read as a code, and code 8 from before them keeps
         // its place in front.
         ExpectRowsOf(Lines(r.out), {8, 2, -6});
     }},
    {"TakesOptionsAsCodesAfterDashes",
     {"solve", "-q", "--", "-q"},
     2,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, "");
         // Behind the dashes -q is no longer an option and fails as a code. The error is printed
         // although the first -q asks for quiet.
         EXPECT_EQ(r.err, "uflgen-cli: '-q' is not a valid integer value.\n");
     }},
    {"ReadsCodesFromAFileIntoAFile",
     {"solve", "-q", "--codes-from", "{dir}/codes.txt", "-o", "{dir}/rows.csv"},
     0,
     [](const test::ProcessResult& r, const std::string& dir) {
         EXPECT_EQ(r.out, "");
         // The order is the one of codes.txt, 5 before 2, and the comment line between them gives
         // no row.
         ExpectRowsOf(Lines(test::ReadFile(dir + "/rows.csv")), {5, 2});
     }},
    {"StopsAtTheNodeLimitWithABoundBelowTheValue",
     {"solve", "-q", "--node-limit", "20", "26"},
     0,
     [](const test::ProcessResult& r, const std::string&) {
         const std::vector<std::string> lines = Lines(r.out);
         // The check ends here unless there is a header and one row, since lines[1] is read next.
         ASSERT_EQ(lines.size(), 2u);
         const std::vector<std::string> fields = test::Fields(lines[1]);
         EXPECT_EQ(fields[1], "limit");
         // Strictly less, because a bound equal to the value would be a proof and the status would
         // be optimal. Stopping at the limit still counts as success, with status 0 and a usable
         // solution in the row.
         EXPECT_LT(std::stoll(fields[3]), std::stoll(fields[2]));
         EXPECT_LE(std::stoull(fields[6]), 20u);
     }},
    // The family's worked example: two facilities serve all five clients at 21 at the least (3 and
    // 6, or 3 and 7), no single one does.
    {"SolvesAFamilyNamingItBeforeTheHeader",
     {"solve", "-q", "--facilities", "7", "--clients", "5", "--links", "3", "--costs", "0..9", "332"},
     0,
     [](const test::ProcessResult& r, const std::string&) {
         const std::vector<std::string> lines = Lines(r.out);
         ASSERT_EQ(lines.size(), 3u);
         // The fixed cost is not among the arguments, yet the line names it with the value in use,
         // 3000.
         EXPECT_EQ(lines[0], "# facilities=7 clients=5 links=3 costs=0..9 fixed-cost=3000");
         EXPECT_EQ(lines[1], kHeader);
         const std::vector<std::string> fields = test::Fields(lines[2]);
         // The value is two facilities at 3000 each plus the 21 for the links, 6021. Just the
         // first five fields are compared, because either of the two optimal pairs may be printed;
         // the cost check below accepts both.
         EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 5),
                   (std::vector<std::string>{"332", "optimal", "6021", "6021", "2"}));
         const Instance instance = GenerateInstance(332, ParseFamily("facilities=7 clients=5 links=3 costs=0..9"));
         EXPECT_EQ(SolutionCost(instance, ReadOpenFacilities(fields[5], 7)), 6021);
     }},
    {"RefusesAFamilyLargerThanTheSolverTakes",
     {"solve", "--facilities", "513", "--links", "10", "0"},
     2,
     [](const test::ProcessResult& r, const std::string&) {
         // Only the facilities exceed the limit, by one. The refusal comes before any family line
         // or header is written.
         EXPECT_EQ(r.out, "");
         EXPECT_EQ(r.err, "uflgen-cli: solve takes families of up to 512 facilities and clients.\n");
     }},
    {"RefusesABadCodeBeforeWritingAnything",
     {"solve", "8", "33x"},
     2,
     [](const test::ProcessResult& r, const std::string&) {
         // Code 8 is valid and comes first, yet nothing is written: the codes are read to the end
         // before the output starts.
         EXPECT_EQ(r.out, "");
         EXPECT_EQ(r.err, "uflgen-cli: '33x' is not a valid integer value.\n");
     }},
    {"RefusesANegativeNodeLimit",
     {"solve", "--node-limit", "-1", "8"},
     2,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, "");
         // The upper end is 2^64 - 1. A conversion in the manner of strtoull would silently turn
         // -1 into exactly that number, so the sign has to be refused on its own.
         EXPECT_NE(r.err.find("'-1' is not a count from 0 to 18446744073709551615"), std::string::npos) << r.err;
     }},
    {"RefusesANodeLimitBeyondSixtyFourBits",
     {"solve", "--node-limit", "18446744073709551616", "8"},
     2,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, "");
         // This is 2^64, one more than the largest count, and must be neither wrapped to 0 nor cut
         // to the maximum.
         EXPECT_NE(r.err.find("'18446744073709551616' is not a count"), std::string::npos) << r.err;
     }},
    {"RefusesABadTimeLimit",
     {"solve", "--time-limit", "-1", "8"},
     2,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, "");
         EXPECT_NE(r.err.find("'-1' is not a number of seconds, 0 or more"), std::string::npos) << r.err;
     }},
    {"ReportsAnOutputThatCannotBeWritten",
     {"solve", "-q", "-o", "/dev/full", "8"},
     1,
     [](const test::ProcessResult& r, const std::string&) {
         // On Linux /dev/full can be opened, but writes to it fail for lack of space. The error
         // thus appears while writing, and no row may be counted as complete.
         EXPECT_EQ(r.err, "uflgen-cli: cannot write '/dev/full': No space left on device. 0 rows are complete.\n");
     }},
    {"ChecksTheFacilitiesOfATableRow",
     {"check", "332", "{facilities of 332}"},
     0,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, std::to_string(Table()[332].value) + "\n");
         EXPECT_EQ(r.err, "");
     }},
    {"ChecksFacilitiesGivenOneByOneAndANegativeCode",
     {"check", "-5", "{facilities of -5, one by one}"},
     0,
     [](const test::ProcessResult& r, const std::string&) {
         // The code comes directly after check without dashes, so -5 must be read as a number and
         // not as an option. Its twelve facilities arrive as twelve arguments.
         EXPECT_EQ(r.out, std::to_string(SolutionCost(MakeInstance(-5), kMinusFive)) + "\n");
     }},
    {"TakesEveryFacilityAfterDashes",
     {"check", "332", "{facilities of 332}", "--", "10"},
     0,
     [](const test::ProcessResult& r, const std::string&) {
         std::vector<int> open = Table()[332].facilities;
         // Facility 10 must not be in the table's set for 332, or SolutionCost would refuse it as
         // listed twice.
         open.push_back(10);
         const std::int64_t cost = SolutionCost(MakeInstance(332), open);
         // An extra facility adds 3000 and can save at most 4 on each of 100 clients, 400
         // together, so the cost has to rise. Had the tool ignored the argument behind the dashes,
         // it would print the table's value.
         EXPECT_GT(cost, Table()[332].value);
         EXPECT_EQ(r.out, std::to_string(cost) + "\n");
     }},
    {"TakesANegativeCodeAfterDashes",
     {"check", "--", "-5", "{facilities of -5, one by one}"},
     0,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, std::to_string(SolutionCost(MakeInstance(-5), kMinusFive)) + "\n");
     }},
    {"RefusesANegativeFacilityAfterDashes",
     {"check", "332", "{facilities of 332}", "--", "-3"},
     2,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, "");
         // Behind the dashes -3 is read as a facility, so it fails on its range and not as an
         // unknown option.
         EXPECT_EQ(r.err, "uflgen-cli: code 332: facility -3 is not in 1..100.\n");
     }},
    {"RefusesAFacilityGivenTwice",
     {"check", "332", "10", "10"},
     2,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, "");
         EXPECT_EQ(r.err, "uflgen-cli: code 332: facility 10 is listed twice.\n");
     }},
    {"RefusesFacilitiesThatLeaveAClientUnserved",
     {"check", "332", "10"},
     2,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_NE(r.err.find("has no open facility it is linked to"), std::string::npos) << r.err;
     }},
    {"ChecksAUflLibSolutionFile",
     {"check", "332", "--solution", "{dir}/right.sol"},
     0,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, std::to_string(Table()[332].value) + "\n");
     }},
    {"TakesAClaimedCostWrittenWithDecimals",
     {"check", "332", "--solution", "{dir}/decimal.sol"},
     0,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, std::to_string(Table()[332].value) + "\n");
         EXPECT_EQ(r.err, "");
     }},
    {"SaysWhenAUflLibFileClaimsAnotherCost",
     {"check", "332", "-s", "{dir}/wrong.sol"},
     1,
     [](const test::ProcessResult& r, const std::string& dir) {
         // The true cost is still printed. The file itself is well formed, hence status 1 and not
         // the 2 of a file that cannot be read as a solution.
         EXPECT_EQ(r.out, std::to_string(Table()[332].value) + "\n");
         EXPECT_EQ(r.err, "uflgen-cli: '" + dir + "/wrong.sol' claims the cost 36000; the solution costs " +
                              std::to_string(Table()[332].value) + ".\n");
     }},
    {"RefusesAFileThatIsNoSolution",
     {"check", "332", "-s", "{dir}/short.sol"},
     2,
     [](const test::ProcessResult& r, const std::string& dir) {
         EXPECT_EQ(r.out, "");
         EXPECT_EQ(r.err, "uflgen-cli: " + dir +
                              "/short.sol:2: expected the facility 0..99 of client 4, found the end of "
                              "the file.\n");
     }},
    {"RefusesAHexadecimalClaimedCost",
     {"check", "332", "-s", "{dir}/hex.sol"},
     2,
     [](const test::ProcessResult& r, const std::string& dir) {
         EXPECT_EQ(r.out, "");
         EXPECT_EQ(r.err, "uflgen-cli: " + dir +
                              "/hex.sol:1: expected the cost of the solution, a number such as "
                              "36154 or 36154.00, found '0x8D3A'\n");
     }},
    {"RefusesNanAsAClaimedCost",
     {"check", "332", "-s", "{dir}/nan.sol"},
     2,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, "");
         // strtod also reads nan as a number, and NaN compares unequal to everything, so it must
         // be refused as text.
         EXPECT_NE(r.err.find("found 'nan'"), std::string::npos) << r.err;
     }},
    {"RefusesAFolderAsSolutionNamingIt",
     {"check", "332", "--solution", "{dir}"},
     2,
     [](const test::ProcessResult& r, const std::string& dir) {
         EXPECT_EQ(r.out, "");
         EXPECT_EQ(r.err, "uflgen-cli: cannot read '" + dir + "': Is a directory.\n");
     }},
    {"RefusesAnEndlessSolutionFile",
     {"check", "332", "--solution", "/dev/zero"},
     2,
     [](const test::ProcessResult& r, const std::string&) {
         EXPECT_EQ(r.out, "");
         // /dev/zero never reaches an end, so a reader that waits for one would hang here. Reading
         // has to stop by itself and report the file.
         EXPECT_NE(r.err.find("cannot read '/dev/zero'"), std::string::npos) << r.err;
     }},
};

// The fixture already is a GoogleTest class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class ToolCases : public SolveCommand, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolCases, AnswerAsDocumented) {
    const std::string dir = m_dir.Path().string();
    // The input files are written anew for each case, whether it uses them or not. The cases then
    // differ just in their arguments, exit status and check.
    test::WriteFile(dir + "/codes.txt", "5\n# the first rows\n2\n");
    test::WriteFile(dir + "/short.sol", "1 2\n3\n");
    // A solution in UflLib's layout: every client served by its cheapest facility of code 332's optimum.
    const CostMatrix g = MakeInstance(332);
    UflLibSolution solution;
    for (int j = 1; j <= kClients; ++j) {
        int best = 0;
        for (const int i : Table()[332].facilities) {
            // Facilities count from 1, so 0 can mean that none is found yet. A facility without a
            // link to the client is passed over, and at equal cost the one listed first stays.
            // Because the set is optimal, these cheapest links add up to the table's value with
            // the fixed costs.
            if (g(i, j) < InfiniteCost && (best == 0 || g(i, j) < g(best, j))) best = i;
        }
        solution.assignment[static_cast<std::size_t>(j - 1)] = best;
    }
    solution.cost = Table()[332].value;
    std::string text;
    AppendUflLibSolutionText(solution, text);
    test::WriteFile(dir + "/right.sol", text);
    const std::string cost = std::to_string(Table()[332].value);
    // The cost is the last number of the text, so rfind finds it even if the same digits should
    // occur earlier. The text up to there is kept and given a new ending.
    test::WriteFile(dir + "/decimal.sol", text.substr(0, text.rfind(cost)) + cost + ".00\n");
    const std::string facilities = text.substr(0, text.rfind(cost));
    test::WriteFile(dir + "/hex.sol", facilities + "0x8D3A\n");
    test::WriteFile(dir + "/nan.sol", facilities + "nan\n");
    solution.cost = 36000;
    // The text is appended to, so it must be emptied first; otherwise wrong.sol would hold two
    // solutions one after the other.
    text.clear();
    AppendUflLibSolutionText(solution, text);
    test::WriteFile(dir + "/wrong.sol", text);

    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments) {
        if (argument == "{facilities of 332}") {
            arguments.push_back(FacilitiesOf(332));
        } else if (argument == "{facilities of -5, one by one}") {
            for (const int facility : kMinusFive) arguments.push_back(std::to_string(facility));
        } else {
            std::string replaced = argument;
            // Just the first "{dir}" of an argument is replaced; 5 is the length of the
            // placeholder.
            if (const std::size_t at = replaced.find("{dir}"); at != std::string::npos) replaced.replace(at, 5, dir);
            arguments.push_back(replaced);
        }
    }
    const test::ProcessResult result = Run(arguments);
    // EXPECT lets the case's own check run as well, and the tool's error text is added to the
    // failure.
    EXPECT_EQ(result.status, GetParam().status) << result.err;
    GetParam().check(result, dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolCases, ::testing::ValuesIn(kToolCases),
                         [](const ::testing::TestParamInfo<ToolCase>& param) { return param.param.name; });

// A stop signal ends a run soon, though the code being solved needs seconds more: the solver is
// cancelled, and the rows already complete stay. Codes 26, 13, 71 and 90 take seconds each.
TEST_F(SolveCommand, EndsSoonAfterAStopSignalKeepingTheCompleteRows) {
#ifndef UFLGEN_TIMEOUT
    // The macro decides at build time whether the test can run; without it the test is reported as
    // skipped, not as passed.
    GTEST_SKIP() << "no timeout program to send the signal";
#else
    // Code 8 takes a fraction of a second, codes 0..99 together many seconds on one thread: the
    // signal after two seconds finds some rows complete and the run far from its end.
    std::vector<std::int32_t> codes = {8};
    // Code 8 is solved twice, once in front and once in its place among 0..99, which makes 101
    // codes.
    for (std::int32_t code = 0; code < 100; ++code) codes.push_back(code);
    // With --foreground, timeout signals the command and not a whole process group, and with
    // --preserve-status it passes on the tool's exit status instead of its own 124. One thread
    // keeps the codes strictly one after another, which the check of the message below relies on.
    std::vector<std::string> arguments = {UFLGEN_TIMEOUT,
                                          "--foreground",
                                          "--preserve-status",
                                          "-s",
                                          "INT",
                                          "2",
                                          UFLGEN_CLI_PATH,
                                          "solve",
                                          "-q",
                                          "-j",
                                          "1"};
    for (const std::int32_t code : codes) arguments.push_back(std::to_string(code));
    const auto start = std::chrono::steady_clock::now();
    const test::ProcessResult result = test::RunProcess(arguments, m_dir.Path().string());
    // Two seconds pass before the signal, which leaves the tool less than two to stop, write its
    // message and end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    // 130 is 128 plus 2, the number of SIGINT.
    EXPECT_EQ(result.status, 130);
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_GE(lines.size(), 2u) << "code 8 takes a fraction of a second";
    // A full run would print 102 lines. Staying below that also keeps the index into codes in
    // range further down.
    ASSERT_LT(lines.size(), codes.size() + 1);
    const std::size_t complete = lines.size() - 1;
    // With one thread the complete rows belong to the first codes of the list, so the next code is
    // the one that was interrupted. After three rows, those of 8, 0 and 1, codes[3] is 2, and the
    // message must name code 2.
    EXPECT_EQ(result.err, "uflgen-cli: stopped by SIGINT at code " + std::to_string(codes[complete]) + ": " +
                              std::to_string(complete) + (complete == 1 ? " row is" : " rows are") + " complete.\n");
    // A row that was half written when the signal came would fail here on its number of fields.
    for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_TRUE(MatchesTable(lines[k]));
#endif
}

// A stop signal ends a code mid-run: code 0 of 400 x 400 with 10 links is far from proven after a
// minute, so only a cancelled solver ends soon. Its time limit stands behind the wait: a solver
// that ignores the cancel ends there, a minute in, and fails the test.
TEST_F(SolveCommand, EndsSoonAfterAStopSignalMidCode) {
#ifndef UFLGEN_TIMEOUT
    GTEST_SKIP() << "no timeout program to send the signal";
#else
    const auto start = std::chrono::steady_clock::now();
    const test::ProcessResult result = test::RunProcess({UFLGEN_TIMEOUT,
                                                         "--foreground",
                                                         "--preserve-status",
                                                         "-s",
                                                         "INT",
                                                         "1",
                                                         UFLGEN_CLI_PATH,
                                                         "solve",
                                                         "-q",
                                                         "-j",
                                                         "1",
                                                         "--time-limit",
                                                         "60",
                                                         "--facilities",
                                                         "400",
                                                         "--clients",
                                                         "400",
                                                         "--links",
                                                         "10",
                                                         "0"},
                                                        m_dir.Path().string());
    // Only a hang takes this long: a cancelled code stops within milliseconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(result.status, 130);
    // The family line and the header are written before the first code is solved, so they remain
    // although no row follows. The costs and the fixed cost come from the defaults.
    EXPECT_EQ(result.out, "# facilities=400 clients=400 links=10 costs=0..4 fixed-cost=3000\n" + kHeader + "\n");
    EXPECT_EQ(result.err, "uflgen-cli: stopped by SIGINT at code 0: 0 rows are complete.\n");
#endif
}

}  // namespace
}  // namespace uflgen
