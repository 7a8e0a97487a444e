// The readers: every format read back into the matrix it was written from, the format told from
// the text's start, and each kind of damage reported with the file, the line and what was expected.
#include "uflgen/readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "format_print.h"
#include "test_support.h"
#include "uflgen/instance_text.h"
#include "uflgen/solver_formats.h"

namespace uflgen {
namespace {

// Round trips and refusals check the instance and solution readers. A matrix is written as text in
// each format and must come back equal, with the format detected or given. A table of single edits
// to the text of code 332 then pins the exact message and line for each kind of damage, through
// one parameterised test that every format's case list feeds. The solution tests do the same for
// facility assignments and costs, at the default size and at sizes given by the caller. Messages
// are compared whole, so rewording one in a reader means changing its case here.
const std::vector<std::int32_t> kCodes = {332, 0, -1, 1, 2147483647, -2147483647 - 1, 123456789, -98765};

// The writer appends, so the text starts empty. The code goes along with the matrix because a
// format may name it: the simple format's first line for code 332 contains uflgen_332.
std::string TextOf(InstanceFormat format, std::int32_t code, const CostMatrix& g) {
    std::string text;
    AppendInstanceText(format, code, g, text);
    return text;
}

// Takes the whole table entry as its parameter, so a test has the format, name and extension at
// hand. PrintTo from format_print.h makes gtest show the name.
class EveryFormat : public ::testing::TestWithParam<InstanceFormatInfo> {};

// Detection is checked by itself first, then reading with the format detected, then with it given.
// A failure of only the last two points at the reader, not at the detection. The matrices are
// compared inside EXPECT_TRUE, so a failure prints the name and code, not two matrices.
TEST_P(EveryFormat, ReadsBackTheMatrixOfEveryCode) {
    const InstanceFormatInfo& info = GetParam();
    for (const std::int32_t code : kCodes) {
        const CostMatrix g = MakeInstance(code);
        const std::string text = TextOf(info.format, code, g);
        EXPECT_EQ(DetectInstanceFormat(text, "x"), info.format) << code;
        EXPECT_TRUE(ReadInstanceText(text, "x") == g) << info.name << " " << code;
        EXPECT_TRUE(ReadInstanceText(text, "x", info.format) == g) << info.name << " " << code;
    }
}

TEST_P(EveryFormat, ReadsBackAMatrixNoGenerationMakes) {
    // Negative and large costs, a fully linked client, a client without links, a fully linked facility.
    CostMatrix g;
    // Starts from no links at all, so a client that the next lines leave alone has none. An entry
    // is a link only while its cost is below InfiniteCost.
    g.Fill(InfiniteCost);
    // Client 7 gets costs from -49 at facility 1 through 0 at facility 50 to 50 at facility 100,
    // so a reader that took zero or a negative cost for "no link" would fail.
    for (int i = 1; i <= 100; ++i) g(i, 7) = i - 50;
    // 49999 is the largest cost that still counts as a link. This row must skip client 9 to leave
    // it without links, and it runs after the column above, so g(3, 7) ends as 49999 and not -47.
    for (int j = 1; j <= 100; ++j) g(3, j) = j == 9 ? InfiniteCost : 49999;
    // The smallest 32-bit value, whose magnitude does not fit a positive 32-bit integer: a reader
    // that parsed the digits first and negated afterwards in 32 bits would overflow.
    g(100, 100) = -2147483647 - 1;
    // Guards the set-up itself: if a later change to the lines above linked client 9, the case of
    // a client without links would silently vanish from this test.
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(g(i, 9), InfiniteCost);
    const std::string text = TextOf(GetParam().format, 5, g);
    EXPECT_TRUE(ReadInstanceText(text, "x") == g) << GetParam().name;
}

// Goes through the file system with the format's own extension. No format is passed to
// ReadInstanceFile, so it has to find it out by itself.
TEST_P(EveryFormat, ReadsTheFileItWasWrittenTo) {
    const test::TempDir dir;
    const CostMatrix g = MakeInstance(4711);
    const std::string path = dir.File(std::string("instance") + std::string(GetParam().extension));
    test::WriteFile(path, TextOf(GetParam().format, 4711, g));
    EXPECT_TRUE(ReadInstanceFile(path) == g);
}

// Takes the formats from the table, so a format added there is tested here without a change. gtest
// accepts only letters, digits and underscores in these names, and no duplicates, so a format's
// name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, ::testing::ValuesIn(InstanceFormats()),
                         [](const auto& format) { return std::string(format.param.name); });

// The OR-Library layout has carried capacity 0 and demand 0 as well as capacity 100 and demand 1:
// files of both stay readable.
TEST(ReadInstanceText, ReadsOrLibraryFilesOfAnyCapacityAndDemand) {
    const CostMatrix g = MakeInstance(332);
    for (const auto& [capacity, demand] : {std::pair{0, 0}, std::pair{100, 1}, std::pair{5000, 17}}) {
        // Appended piece by piece: GCC 12 warns falsely about " " + std::to_string(...).
        std::string text = " 100 100\n";
        // Puts a space before each number, so numbers never run together and lines start with a
        // space, as the size line does.
        auto number = [&text](int value) {
            text += ' ';
            text += std::to_string(value);
        };
        // One line for each facility: its capacity, which varies between the rounds, and the fixed
        // cost 3000, which the reader insists on.
        for (int i = 1; i <= 100; ++i) {
            number(capacity);
            number(3000);
            text += '\n';
        }
        // For each client its demand on a line, then 100 costs in ten lines of ten. Pairs that are
        // not linked are written too, with the matrix's own value of InfiniteCost, since the
        // layout has a place for every facility.
        for (int j = 1; j <= 100; ++j) {
            number(demand);
            text += '\n';
            for (int i = 1; i <= 100; ++i) {
                number(g(i, j));
                if (i % 10 == 0) text += '\n';
            }
        }
        EXPECT_TRUE(ReadInstanceText(text, "x.orlib") == g) << capacity << " " << demand;
    }
}

// Works in both directions: the sparse text is written with CR LF and loses its CRs, the LP text
// is written with LF and gains them. Both must give the same matrix as before, as files change
// line ends when they move between systems.
TEST(ReadInstanceText, TakesLineFeedsForCarriageReturnLineFeedsAndBack) {
    const CostMatrix g = MakeInstance(99);
    std::string sparse = RenderInstanceText(g);
    std::string lf;
    for (const char c : sparse) {
        if (c != '\r') lf += c;
    }
    EXPECT_TRUE(ReadInstanceText(lf, "x", InstanceFormat::Sparse) == g);
    std::string crlf;
    // Both arms build a std::string because the conditional needs one common type; one line feed
    // becomes two characters, and every other character stays one.
    for (const char c : TextOf(InstanceFormat::Lp, 99, g)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(ReadInstanceText(crlf, "x") == g);
}

// Counts from 1 and looks only at the characters before the position, so a line feed belongs to
// the line it ends. At the end of a text that closes with a line feed this gives the line after
// the last: 1003 for a sparse text of 1002 lines.
std::size_t LineOf(const std::string& text, std::size_t position) {
    std::size_t line = 1;
    for (std::size_t k = 0; k < position; ++k) line += text[k] == '\n' ? 1 : 0;
    return line;
}

// Negative, so that neither can be mistaken for a line number or for 0, which stands for no line.
// They spare a case from carrying a number that would have to be counted by hand in a long text.
constexpr int kLineOfFrom = -1;
constexpr int kLineBeforeFrom = -2;  // where a file that ends early ends

/// One kind of damage: in the text of code 332 in the format, the first `from` after `after` is
/// replaced by `to` (with everything after it when cut is set; an empty `from` is the end of the
/// text); the reader names `file:LINE` and the rest of the message. line is the line number, 0 for
/// none, or one of the two line constants.
struct Damage {
    InstanceFormat format;
    std::string after;
    std::string from;
    std::string to;
    int line;
    std::string message;
    // Last and with a default, so a case can leave it out. With it set, the text ends right after
    // `to`.
    bool cut = false;
};

// gtest prints a failing case's parameter with this, so the edit itself can be read in the output.
std::ostream& operator<<(std::ostream& out, const Damage& damage) {
    return out << InstanceFormatInfoOf(damage.format).name << ": '" << damage.from << "' -> '" << damage.to << "'";
}

/// A case's name from what the reader expected: "TheTypeEOfDemand1_1" (the index keeps names apart).
std::string DamageName(const ::testing::TestParamInfo<Damage>& info) {
    std::string name;
    bool upper = true;
    const std::string& message = info.param.message;
    const std::size_t start = message.rfind("expected ", 0) == 0 ? 9 : 0;
    // A message without ", found" gives npos here, which min turns into the message's length.
    const std::size_t end = std::min(message.find(", found"), message.size());
    for (std::size_t k = start; k < end && name.size() < 40; ++k) {
        const char c = message[k];
        // The cast matters: passing a negative char to isalnum or toupper is undefined behaviour.
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name + "_" + std::to_string(info.index);
}

// One fixture serves the case lists of all formats, each instantiated under its format's name. A
// case inserted in the middle of a list shifts the index in the names of those after it.
class DamagedFile : public ::testing::TestWithParam<Damage> {};

// Finds the place, works out the expected line, applies the edit, and then compares the whole
// message as well as the file name and line the exception carries.
TEST_P(DamagedFile, IsRefusedNamingTheLineAndWhatWasExpected) {
    const Damage& damage = GetParam();
    std::string text = TextOf(damage.format, 332, MakeInstance(332));
    // An empty `after` is found at 0. The search for `from` begins where `after` begins, not
    // behind it, so the two may overlap: the OR-Library case with " 50000 50000" edits the first
    // number of that very pair.
    const std::size_t start = text.find(damage.after);
    // If a writer changes its layout, the case stops here or at the next check, instead of editing
    // the wrong place or nothing.
    ASSERT_NE(start, std::string::npos) << damage.after;
    const std::size_t at = damage.from.empty() ? text.size() : text.find(damage.from, start);
    ASSERT_NE(at, std::string::npos) << damage.from;
    // A negative constant turns into a huge number in this cast; the next two lines replace it
    // before it is used.
    std::size_t line = static_cast<std::size_t>(damage.line);
    // The line is counted in the text before the edit, as `at` is a position there and the edit
    // may add or remove line feeds.
    if (damage.line == kLineOfFrom) line = LineOf(text, at);
    if (damage.line == kLineBeforeFrom) line = LineOf(text, at) - 1;
    text.replace(at, damage.cut ? std::string::npos : damage.from.size(), damage.to);
    const std::string file = "332" + std::string(InstanceFormatInfoOf(damage.format).extension);
    const std::string expected = file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + damage.message;
    try {
        (void)ReadInstanceText(text, file, damage.format);
        // Reached only if the damaged text was read without an exception. An exception of another
        // type is not caught below and fails the test through gtest.
        ADD_FAILURE() << "read without a complaint; expected " << expected;
    } catch (const EFormatError& e) {
        EXPECT_EQ(e.Message(), expected);
        EXPECT_EQ(e.FileName(), file);
        EXPECT_EQ(e.Line(), static_cast<int>(line));
        EXPECT_EQ(e.Message(), std::string(e.what()));
    }
}

const std::string kEnd = "the end of the file";

INSTANTIATE_TEST_SUITE_P(
    Sparse, DamagedFile,
    ::testing::Values(
        Damage{InstanceFormat::Sparse, "", "g[ij]", "g[i]", 1,
               "expected the header line '    i    j  g[ij]  -  Facility,  Client, Transportation cost', found '    i  "
               "  j  g[i]  -  Facility,  Client, ...'"},
        Damage{InstanceFormat::Sparse, "", "   36    1   3\r", "   36    1   x\r", 2,
               "expected a line 'facility client cost' in columns of 5, 5 and 4 characters (facility and client "
               "1..100, cost "
               "below 50000), found '   36 "
               "   1   x'"},
        Damage{InstanceFormat::Sparse, "", "   36    1   3\r", "  101    1   3\r", 2,
               "expected a line 'facility client cost' in columns of 5, 5 and 4 characters (facility and client "
               "1..100, cost "
               "below 50000), found '  101 "
               "   1   3'"},
        Damage{InstanceFormat::Sparse, "", "   36    1   3\r", "   36\r", 2,
               "expected a line 'facility client cost' in columns of 5, 5 and 4 characters (facility and client "
               "1..100, cost below 50000), found '   36'"},
        Damage{InstanceFormat::Sparse, "", "   43    1   1", "   36    1   1", 3,
               "expected each pair once, but facility 36 and client 1 are on line 2 already, found '   36    1   1'"},
        Damage{InstanceFormat::Sparse, "", "   36    1   3\r", "   36    1 50000\r", 2,
               "expected a line 'facility client cost' in columns of 5, 5 and 4 characters (facility and client "
               "1..100, cost "
               "below 50000), found '   36 "
               "   1 50000'"},
        Damage{InstanceFormat::Sparse, "", "\r\n\r\n", "\r\n", 1001,
               "expected the empty line that ends the instance, found the end of the file"},
        Damage{InstanceFormat::Sparse, "", "", "ok\r\n", 1003,
               "expected the end of the file after the instance's empty line (one instance a file), found 'ok'"}),
    DamageName);

INSTANTIATE_TEST_SUITE_P(OrLib, DamagedFile,
                         ::testing::Values(Damage{InstanceFormat::OrLib, "", " 100\n", " 99\n", 1,
                                                  "expected the number of clients 100, found '99'"},
                                           Damage{InstanceFormat::OrLib, "\n", " 3000\n", " 3001\n", 2,
                                                  "expected the fixed cost 3000 of facility 1, found '3001'"},
                                           Damage{InstanceFormat::OrLib, " 50000 50000", " 50000", " 5e4", kLineOfFrom,
                                                  "expected the cost of facility 1 for client 1, found '5e4'"},
                                           Damage{InstanceFormat::OrLib, "", "", " 7", 1202,
                                                  "expected the end of the file after the costs of client 100, "
                                                  "found '7'"}),
                         DamageName);

INSTANTIATE_TEST_SUITE_P(
    Simple, DamagedFile,
    ::testing::Values(Damage{InstanceFormat::Simple, "", "FILE:", "FILE", 1,
                             "expected 'FILE: ' and a name, found 'FILE uflgen_332'"},
                      Damage{InstanceFormat::Simple, "", "100 100 0", "100 100 1", 2,
                             "expected the line '100 100 0', found '100 100 1'"},
                      Damage{InstanceFormat::Simple, "\n100 100 0\n", "1 3000", "2 3000", 3,
                             "expected the number 1 of facility 1, found '2'"},
                      Damage{InstanceFormat::Simple, "\n100 100 0\n", "1 3000", "1 300", 3,
                             "expected the fixed cost 3000 of facility 1, found '300'"},
                      Damage{InstanceFormat::Simple, "\n100 100 0\n", "\n2 3000", " 9\n2 3000", 3,
                             "expected the end of the line after the cost for client 100, found '9'"},
                      Damage{InstanceFormat::Simple, "\n100 100 0\n", "1 3000 ", "1 3000 x ", 3,
                             "expected the cost of facility 1 for client 1, found 'x'"},
                      Damage{InstanceFormat::Simple, "\n99 ", "\n100 3000", "\n", 101,
                             "expected the line of facility 100, found the end of the file", true}),
    DamageName);

INSTANTIATE_TEST_SUITE_P(
    Lp, DamagedFile,
    ::testing::Values(Damage{InstanceFormat::Lp, "", "Minimize", "Maximize", 3,
                             "expected 'Minimize', found 'Maximize'"},
                      Damage{InstanceFormat::Lp, "", "3000 open_5 ", "2999 open_5 ", kLineOfFrom,
                             "expected the objective coefficient 3000 of open_5, found '2999'"},
                      Damage{InstanceFormat::Lp, "", "3000 open_5 ", "3000 open_101 ", kLineOfFrom,
                             "expected a variable open_I or assign_I_J (I, J in 1..100), found 'open_101'"},
                      Damage{InstanceFormat::Lp, "", "3000 open_5 ", "3000 open_5 3000 ", kLineOfFrom,
                             "expected '+' or '-' before the next term, found '3000'"},
                      Damage{InstanceFormat::Lp, "demand_1:", " + assign_43_1", " + assign_43_2", kLineOfFrom,
                             "expected in demand_1 only variables assign_I_1, found 'assign_43_2'"},
                      Damage{InstanceFormat::Lp, "demand_1:", " + assign_43_1", " + 2 assign_43_1", kLineOfFrom,
                             "expected the coefficient 1 of assign_43_1 in demand_1, found '2'"},
                      Damage{InstanceFormat::Lp, "demand_1:", " = 1\n", " = 2\n", kLineOfFrom,
                             "expected the right-hand side 1 of demand_1, found '2'"},
                      Damage{InstanceFormat::Lp, "Subject To", " link_36_1: assign_36_1 - open_36 <= 0\n", "", 143,
                             "expected the row link_36_1 for assign_36_1 of this row, found none"},
                      Damage{InstanceFormat::Lp, "link_36_1:", "<= 0", ">= 0", kLineOfFrom,
                             "expected the row link_36_1 as a '<=' constraint, found another sense"},
                      Damage{InstanceFormat::Lp, "link_36_1:", "- open_36", "- open_37", kLineOfFrom,
                             "expected in link_36_1 only assign_36_1 and open_36, found 'open_37'"},
                      Damage{InstanceFormat::Lp, "Binary", " open_7 ", " ", 0,
                             "expected open_7 among the binary (integer) variables, found none"},
                      Damage{InstanceFormat::Lp, "Binary", "End\n", "", kLineBeforeFrom,
                             "expected 'End', found the end of the file"}),
    DamageName);

INSTANTIATE_TEST_SUITE_P(
    Mps, DamagedFile,
    ::testing::Values(
        Damage{InstanceFormat::Mps, "", "ROWS", "ROW", kLineOfFrom, "expected the section 'ROWS', found 'ROW'"},
        Damage{InstanceFormat::Mps, "", " E demand_1\n", " L demand_1\n", kLineOfFrom,
               "expected the type E of demand_1, found 'L'"},
        Damage{InstanceFormat::Mps, "", " open_1 obj 3000", " open_1 obj 30", kLineOfFrom,
               "expected the objective coefficient 3000 of open_1, found '30'"},
        Damage{InstanceFormat::Mps, "'INTEND'", " demand_1 1", " demand_0 1", kLineOfFrom,
               "expected a row obj, demand_J or link_I_J (I, J in 1..100), found 'demand_0'"},
        Damage{InstanceFormat::Mps, "'INTEND'", " link_36_1 1", " link_36_1 1 demand_1 1", 2210,
               "expected each variable once in demand_1 (assign_36_1 is on line 2209 already), found 'assign_36_1'"},
        Damage{InstanceFormat::Mps, "RHS", " rhs demand_1 1", " rhs demand_1 2", kLineOfFrom,
               "expected the right-hand side 1 of demand_1, found '2'"},
        Damage{InstanceFormat::Mps, "BOUNDS", " UP bnd open_1 1", " UP bnd open_1 2", kLineOfFrom,
               "expected the upper bound 1 of open_1, found '2'"},
        Damage{InstanceFormat::Mps, "", " MARKER 'MARKER' 'INTEND'\n", "", kLineOfFrom,
               "expected only open_I columns between the markers 'INTORG' and 'INTEND', found 'assign_36_1'"},
        Damage{InstanceFormat::Mps, "BOUNDS", "ENDATA\n", "", kLineBeforeFrom,
               "expected the section 'ENDATA', found the end of the file"}),
    DamageName);

TEST(ReadInstanceText, RefusesATextOfNoKnownFormat) {
    for (const auto& [text, found] :
         {std::pair{"hello\n", "'hello'"}, std::pair{"", "the end of the file"}, std::pair{"\n1 2", "an empty line"}}) {
        try {
            (void)ReadInstanceText(text, "a.txt");
            ADD_FAILURE() << text;
        } catch (const EFormatError& e) {
            EXPECT_EQ(e.Message(),
                      std::string("a.txt:1: expected the start of an instance in one of the formats sparse, orlib, "
                                  "lp, mps, simple, found ") +
                          found);
        }
    }
}

// A missing file must carry the error code 2 along with the system's own words, while a directory,
// which exists but cannot be read as a file, gives EReadError.
TEST(ReadInstanceFile, RefusesAFileThatCannotBeReadNamingItAndTheSystemsReason) {
    const test::TempDir dir;
    const std::string missing = dir.File("missing.txt");
    EXPECT_TRUE(test::ThrowsInOutError([&] { (void)ReadInstanceFile(missing); }, 2,
                                       "cannot read '" + missing + "': " + test::MissingFileText()));
    EXPECT_THROW((void)ReadInstanceFile(dir.Path().string()), EReadError);
#ifndef _WIN32
    // /dev/zero delivers bytes without end, so the call returns only because reading stops at the
    // limit. Instances and solutions have limits of their own, 64 MiB and 1 MiB, and both give the
    // code 223.
    EXPECT_TRUE(test::ThrowsInOutError([] { (void)ReadInstanceFile("/dev/zero"); }, 223,
                                       "cannot read '/dev/zero': the file is larger than the limit of 64 MiB"));
    EXPECT_TRUE(test::ThrowsInOutError([] { (void)ReadUflLibSolutionFile("/dev/zero"); }, 223,
                                       "cannot read '/dev/zero': the file is larger than the limit of 1 MiB"));
#endif
}

UflLibSolution SomeSolution() {
    UflLibSolution solution;
    // Since 37 and 100 have no common factor, each facility from 1 to 100 occurs exactly once: 1,
    // 38, 75 and so on to 64. A swapped or shifted entry therefore shows. The loop assigns by
    // index, so it needs a new UflLibSolution to hold at least 100 entries.
    for (int j = 0; j < 100; ++j) solution.assignment[static_cast<std::size_t>(j)] = (j * 37) % 100 + 1;
    solution.cost = 12345;
    return solution;
}

// The text is one line with facilities counted from 0, one less than in the assignment, then the
// cost: it starts "0 37 74" and ends "63 12345".
std::string TextOf(const UflLibSolution& solution) {
    std::string text;
    AppendUflLibSolutionText(solution, text);
    return text;
}

TEST(UflLibSolution, ReadsBackWhatWasWrittenAndTheCostsSolversWrite) {
    const UflLibSolution solution = SomeSolution();
    const std::string text = TextOf(solution);
    // Keeps the space after the last facility, so a test can append a cost directly.
    const std::string facilities = text.substr(0, text.size() - 6);  // without "12345\n"
    EXPECT_TRUE(ReadUflLibSolutionText(text, "s.opt") == solution);
    // Checked by itself because SomeSolution sets no costText.
    EXPECT_EQ(ReadUflLibSolutionText(text, "s.opt").costText, "12345");

    // The reader keeps the cost three ways: the whole part, whether the fraction was zero, and the
    // text as it stood. So 12345.5 gives 12345 with wholeCost false, while 12345.00 gives the same
    // number with wholeCost true.
    const struct {
        std::string cost;
        std::int64_t whole;
        bool wholeCost;
    } cases[] = {
        {"12345.00", 12345, true}, {"+12345", 12345, true}, {"12345.5", 12345, false},
        {"-7", -7, true},          {"0.000", 0, true},      {"9223372036854775807", INT64_MAX, true},
    };
    for (const auto& c : cases) {
        // The appended CR LF must end the number without getting into costText.
        const UflLibSolution read = ReadUflLibSolutionText(facilities + c.cost + "\r\n", "s.opt");
        EXPECT_EQ(read.assignment, solution.assignment) << c.cost;
        EXPECT_EQ(read.cost, c.whole) << c.cost;
        EXPECT_EQ(read.wholeCost, c.wholeCost) << c.cost;
        EXPECT_EQ(read.costText, c.cost);
    }
    // Any white space between the numbers, as solvers lay them out.
    std::string spread = text;
    for (char& c : spread) c = c == ' ' ? '\n' : c;
    EXPECT_TRUE(ReadUflLibSolutionText("\n\t" + spread, "s.opt") == solution);
}

TEST(UflLibSolution, RefusesWhatCannotBeASolution) {
    const std::string text = TextOf(SomeSolution());
    const std::string facilities = text.substr(0, text.size() - 6);
    // The first number with its space, here "0 ", so the cases can put another in its place and
    // leave the 99 others as they are.
    const std::string first = text.substr(0, text.find(' ') + 1);
    const std::string badCost =
        "s.opt:1: expected the cost of the solution, a number such as 36154 or 36154.00, found ";
    // With the first facility gone, the others move up by one and the cost 12345 is taken for
    // client 100, which is where the error shows. The refused costs include forms that strtod
    // would accept: 0x8D3A is 36154 in hexadecimal, and 1e5, nan, inf, "12345." and ".5" are
    // refused as well. 9223372036854775808 is one more than a signed 64-bit integer holds. An
    // empty text is reported without a line.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"100 " + text.substr(first.size()), "s.opt:1: expected the facility 0..99 of client 1, found '100'"},
        {"-1 " + text.substr(first.size()), "s.opt:1: expected the facility 0..99 of client 1, found '-1'"},
        {"+-0 " + text.substr(first.size()), "s.opt:1: expected the facility 0..99 of client 1, found '+-0'"},
        {text.substr(first.size()), "s.opt:1: expected the facility 0..99 of client 100, found '12345'"},
        {text + "1\n", "s.opt:2: expected the end of the file after the cost, found '1'"},
        {facilities,
         "s.opt:1: expected the cost of the solution, a number such as 36154 or 36154.00, found the end "
         "of the file"},
        {facilities + "0x8D3A", badCost + "'0x8D3A'"},
        {facilities + "nan", badCost + "'nan'"},
        {facilities + "inf", badCost + "'inf'"},
        {facilities + "1e5", badCost + "'1e5'"},
        {facilities + "12345.", badCost + "'12345.'"},
        {facilities + ".5", badCost + "'.5'"},
        {facilities + "-", badCost + "'-'"},
        {facilities + "1.2.3", badCost + "'1.2.3'"},
        {facilities + "9223372036854775808", badCost + "'9223372036854775808'"},
        {"", "s.opt: expected the facility 0..99 of client 1, found the end of the file"},
    };
    for (const auto& c : cases) {
        try {
            (void)ReadUflLibSolutionText(c.text, "s.opt");
            ADD_FAILURE() << c.message;
        } catch (const EFormatError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// A solution of any size: the highest facility of each size written and read back, and what
// does not fit the sizes given refused with the size's own range.
TEST(UflLibSolution, ReadsASolutionOfTheSizesGiven) {
    // The smallest size possible, one with more facilities than clients, and one whose facility
    // numbers go beyond the default 100.
    const struct {
        int facilities;
        int clients;
    } sizes[] = {{1, 1}, {7, 5}, {300, 50}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.facilities) + " x " + std::to_string(size.clients));
        UflLibSolution solution;
        // A new solution comes with entries for the default size, which must go before others are
        // pushed.
        solution.assignment.clear();
        for (int j = 1; j <= size.clients; ++j) solution.assignment.push_back((j * 37) % size.facilities + 1);
        // Puts the highest facility last, so the upper end of the range is tested. For 7 by 5 the
        // assignment is 3, 5, 7, 2, 7 and the text "2 4 6 1 6 98765".
        solution.assignment.back() = size.facilities;
        solution.cost = 98765;
        std::string text;
        AppendUflLibSolutionText(solution, text, size.facilities);
        const std::string end = std::to_string(size.facilities - 1) + " 98765\n";
        EXPECT_EQ(text.substr(text.size() - end.size()), end);
        EXPECT_TRUE(ReadUflLibSolutionText(text, "s.opt", size.facilities, size.clients) == solution);

        const std::string range = "0.." + std::to_string(size.facilities - 1);
        const std::string last = "client " + std::to_string(size.clients);
        const std::string facilities = text.substr(0, text.size() - 6);  // without "98765\n"
        // The search starts before the trailing space and so finds the one in front of the last
        // facility. With a single client there is none: npos + 1 wraps to 0 and the result is
        // empty, which is right, as nothing precedes the last facility.
        const std::string allButLast = facilities.substr(0, facilities.rfind(' ', facilities.size() - 2) + 1);
        // The numbers are told apart only by their position. One facility too few makes the cost
        // 98765 a facility out of range; one too many makes the extra 0 the cost and 98765
        // something after the end.
        const struct {
            std::string text;
            std::string message;
        } refused[] = {
            {allButLast + std::to_string(size.facilities) + " 98765", "s.opt:1: expected the facility " + range +
                                                                          " of " + last + ", found '" +
                                                                          std::to_string(size.facilities) + "'"},
            {allButLast + "98765", "s.opt:1: expected the facility " + range + " of " + last + ", found '98765'"},
            {allButLast + "0",
             "s.opt:1: expected the cost of the solution, a number such as 36154 or 36154.00, "
             "found the end of the file"},
            {facilities + "0 98765", "s.opt:1: expected the end of the file after the cost, found '98765'"},
        };
        for (const auto& c : refused) {
            try {
                (void)ReadUflLibSolutionText(c.text, "s.opt", size.facilities, size.clients);
                ADD_FAILURE() << c.message;
            } catch (const EFormatError& e) {
                EXPECT_EQ(e.Message(), c.message);
            }
        }
        // The writer checks the facilities against the size it is given.
        solution.assignment.front() = size.facilities + 1;
        std::string more;
        EXPECT_THROW(AppendUflLibSolutionText(solution, more, size.facilities), std::invalid_argument);
        // The check comes before any output, so a refused solution leaves the caller's text as it
        // was.
        EXPECT_TRUE(more.empty());
    }
    // The default family's solution is no solution of another size, nor is one of the default family
    // read without sizes.
    const std::string text = TextOf(SomeSolution());
    // With 99 clients the 100th facility, 63, is read as the cost and 12345 is left over. With 50
    // facilities the third number, 74, is already out of range.
    EXPECT_THROW((void)ReadUflLibSolutionText(text, "s.opt", 100, 99), EFormatError);
    EXPECT_THROW((void)ReadUflLibSolutionText(text, "s.opt", 50, 100), EFormatError);
    EXPECT_TRUE(ReadUflLibSolutionText(text, "s.opt", 100, 100) == SomeSolution());
    // Impossible sizes are the caller's mistake and not the file's, so they give invalid_argument
    // and not EFormatError. 10001 facilities are already too many.
    for (const auto& [facilities, clients] :
         {std::pair{0, 5}, std::pair{5, 0}, std::pair{10001, 5}, std::pair{5, -1}}) {
        EXPECT_THROW((void)ReadUflLibSolutionText("0 1", "s.opt", facilities, clients), std::invalid_argument)
            << facilities << " x " << clients;
    }
}

TEST(UflLibSolution, IsReadFromAFile) {
    const test::TempDir dir;
    const std::string path = dir.File("332.sol");
    test::WriteFile(path, TextOf(SomeSolution()));
    EXPECT_TRUE(ReadUflLibSolutionFile(path) == SomeSolution());
    const std::string small = dir.File("small.sol");
    // Facility 6 in the file is facility 7 in the assignment, so the file fits 7 facilities, but
    // with 6 the range ends at 5 and it is refused. The cost on a line of its own is as good as
    // one after a space.
    test::WriteFile(small, "6 0 2 1\n17\n");
    EXPECT_EQ(ReadUflLibSolutionFile(small, 7, 4).assignment, (std::vector<int>{7, 1, 3, 2}));
    EXPECT_THROW((void)ReadUflLibSolutionFile(small, 6, 4), EFormatError);
    const std::string missing = dir.File("none.sol");
    EXPECT_TRUE(test::ThrowsInOutError([&] { (void)ReadUflLibSolutionFile(missing); }, 2,
                                       "cannot read '" + missing + "': " + test::MissingFileText()));
}

}  // namespace
}  // namespace uflgen
