// The real uflgen-cli executable: outputs byte for byte, file names per format, refusals, faults on
// real full disks, size limits and signals with exactly what each leaves on disk, codes from files,
// help, and the solver formats read back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "tool_process.h"
#include "uflgen/family.h"
#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/instance_text.h"
#include "uflgen/readers.h"
#include "uflgen/solver_formats.h"
#include "uflgen/ufllib_formats.h"

namespace uflgen {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// The expected bytes are made in the test's own process, so the tool's output is held against a
// text that did not pass through its options, its threads or its writes.
std::string Sparse(std::int32_t code) { return RenderInstanceText(MakeInstance(code)); }

// Appends to an empty string, so the result is exactly one instance of the default family in the
// given format. The tests use it where the format varies, and Sparse where a run takes the tool's
// default format.
std::string TextOf(const InstanceFormatInfo& format, std::int32_t code) {
    std::string text;
    AppendInstanceText(format.format, code, MakeInstance(code), text);
    return text;
}

// Joins the instances with nothing between them, which is what one output stream must hold. No
// codes give an empty text, so a run that wrote nothing can be compared in the same way.
std::string Stream(const std::vector<std::int32_t>& codes) {
    std::string text;
    for (const std::int32_t code : codes) text += Sparse(code);
    return text;
}

// Both ends are included: -1 and 1 give three codes. A last code below the first gives an empty
// list, which the thread test uses for zero instances as 0..-1. The last code must stay below the
// greatest 32-bit value, since the loop steps once past it.
std::vector<std::int32_t> CodesFromTo(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> codes;
    for (std::int32_t code = first; code <= last; ++code) codes.push_back(code);
    return codes;
}

// Everything below a folder, hidden files included: relative path -> contents ("name/" for a folder).
using Tree = std::map<std::string, std::string>;

// A link to a folder is entered under its name but not walked into, as the iterator does not
// follow such links by default. The order in which the system lists entries does not matter,
// because the map sorts them.
Tree TreeOf(const fs::path& folder) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // The generic form separates names with "/", so the expected trees can be written as plain
        // literals.
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_directory()) {
            // The slash at the end keeps an empty folder apart from an empty file of the same
            // name: "out/3.txt/" is a folder where a run wanted to write the file "out/3.txt".
            tree[name + "/"] = "";
        } else {
            // What is no folder ends up here, a dangling link too: the fault case that gives one
            // as the folder expects it listed with empty contents.
            tree[name] = ReadFile(entry.path().string());
        }
    }
    return tree;
}

// Names only, for messages: a tree of instance files is too long to print.
std::string Names(const Tree& tree) {
    // The size beside each name is often enough to tell a file cut short from a whole one: 16064
    // bytes is a complete default instance in the sparse format, 40000 bytes is two and a part.
    std::string names;
    for (const auto& [name, contents] : tree) names += name + " (" + std::to_string(contents.size()) + " bytes)\n";
    return names;
}

// A macro, so that a failure is reported at the place of the test that used it. Each argument is
// evaluated once, into a local. An expected tree written with commas inside braces needs
// parentheses of its own, as in (Tree{{"a", "b"}}), or the preprocessor takes it for several
// arguments; Tree{} needs none. It compares whole trees, so a leftover temporary file fails it
// just as a missing or altered file does.
#define EXPECT_TREE(folder, expected)                                                 \
    do {                                                                              \
        const Tree actualTree = TreeOf(folder);                                       \
        const Tree expectedTree = (expected);                                         \
        EXPECT_TRUE(actualTree == expectedTree) << "left:\n"                          \
                                                << Names(actualTree) << "expected:\n" \
                                                << Names(expectedTree);               \
    } while (false)

// Each test gets a fresh object and so two fresh folders. They are kept apart because the tests
// compare the whole of m_dir with an expected tree: a captured stream or an input file placed
// there would show up as something the tool left.
class CliProgram : public ::testing::Test {
protected:
    // Runs the tool to its end and gives its status, output and messages. A tool ended by a signal
    // shows as 128 plus the signal's number, so SIGPIPE gives 141. Tests that must act while the
    // tool is running use test::ToolProcess instead.
    test::ProcessResult Run(const std::vector<std::string>& arguments, const test::ToolSetup& setup = {}) {
        return test::RunTool(arguments, m_capture.Path().string(), setup);
    }
    // Gives a path and makes nothing there. The refusal tests rely on this: they name files and
    // folders through it and then expect the folder to be empty.
    std::string In(const std::string& name) const { return m_dir.File(name); }

    test::TempDir m_dir;      // where the tool writes: checked for exactly what it left
    test::TempDir m_capture;  // the tool's standard streams and the tests' input files
};

TEST_F(CliProgram, WritesOneInstanceByteForByteToAFileAndToStandardOutput) {
    const auto toStdout = Run({"332"});
    EXPECT_EQ(toStdout.status, 0);
    EXPECT_TRUE(toStdout.out == Sparse(332));
    EXPECT_EQ(toStdout.err, "");

    // $14C is the same code in hexadecimal: 1*256 + 4*16 + 12 = 332. Comparing the folder below,
    // and not just the file, also shows that no temporary file stayed behind.
    const auto toFile = Run({"-o", In("332.txt"), "$14C"});
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out, "");
    EXPECT_TREE(m_dir.Path(), (Tree{{"332.txt", Sparse(332)}}));

    EXPECT_TRUE(Run({"-o", "-", "332"}).out == Sparse(332));
}

TEST_F(CliProgram, WritesCodesAndRangesAsTheInstancesOneAfterAnother) {
    const std::string expected = Stream({-3, -2, -1, 0, 1, 2, 3, 4, 9});
    // All three argument lists name the same nine codes, the eight of -3..4 and then 9. $FFFFFFFD
    // is 4294967293 without a sign and -3 as a signed 32-bit value. The job counts differ, so the
    // order of the output must not depend on them.
    for (const std::vector<std::string>& arguments : {
             std::vector<std::string>{"-j", "3", "-3..4", "9"},  // a negative code needs no "--"
             std::vector<std::string>{"-j", "1", "--", "-3..4", "9"},
             std::vector<std::string>{"-q", "$FFFFFFFD..4", "0x9"},  // hexadecimal ends are signed
         }) {
        const auto result = Run(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(result.out == expected)
            << ::testing::PrintToString(arguments) << ": " << result.out.size() << " bytes";
    }
}

TEST_F(CliProgram, NamesEachFileByItsFormatsExtension) {
    for (const InstanceFormatInfo& format : InstanceFormats()) {
        // A folder for each format keeps the tree compared below to the three files of one run.
        const std::string folder = In(std::string(format.name));
        const auto result = Run({"-d", folder, "-f", std::string(format.name), "-1..1"});
        ASSERT_EQ(result.status, 0) << format.name << ": " << result.err;
        Tree expected;
        for (const std::int32_t code : {-1, 0, 1}) {
            expected[std::to_string(code) + std::string(format.extension)] = TextOf(format, code);
        }
        EXPECT_TREE(folder, expected);
    }
}

TEST_F(CliProgram, NamesFilesByThePatternAndMakesItsFolders) {
    // {code} is replaced wherever it stands, in folder names as well as in the file name. Code -1
    // gives "ufl--1.dat": the first dash is the pattern's, the second the minus sign. $10 is 16,
    // and the slash after the folder's name must change nothing.
    const auto result = Run({"-d", In("out") + "/", "-n", "set{code}/ufl-{code}.dat", "--", "-1..0", "$10"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TREE(m_dir.Path(), (Tree{{"out/", ""},
                                    {"out/set-1/", ""},
                                    {"out/set-1/ufl--1.dat", Sparse(-1)},
                                    {"out/set0/", ""},
                                    {"out/set0/ufl-0.dat", Sparse(0)},
                                    {"out/set16/", ""},
                                    {"out/set16/ufl-16.dat", Sparse(16)}}));
    // One code needs no {code}; an existing file of that name is replaced.
    ASSERT_EQ(Run({"-d", In("out"), "-n", "one.txt", "332"}).status, 0);
    ASSERT_EQ(Run({"-d", In("out"), "-n", "one.txt", "333"}).status, 0);
    EXPECT_TRUE(ReadFile(In("out/one.txt")) == Sparse(333));
}

// Links planted in the folder at the names a run into it may use: the files' own names and the
// temporary names of the scheme before, which took the process id. A run must replace the links
// at its files' names by its files and leave every other link, and what they lead to, alone.
TEST_F(CliProgram, WritesNothingThroughALinkPlantedAtAnyNameItUses) {
    const std::string victim = m_capture.File("victim");
    test::WriteFile(victim, "victim");
    const fs::path folder = In("sl");
    fs::create_directory(folder);
    std::vector<std::string> planted;
    // Notes each name it plants, so that the links left after the run can be counted against the
    // list.
    const auto plant = [&](const std::string& name, const fs::path& target) {
        fs::create_symlink(target, folder / name);
        planted.push_back(name);
    };
    plant("7.txt", victim);
    plant("8.txt", m_capture.File("missing"));  // dangling: the file would be made where it leads
    // The kernel gives here the last process id it handed out, so the tool's own id is likely
    // among the next ones. Where the file cannot be read, these links are left out and the test
    // covers the two file names alone.
    std::ifstream lastPid("/proc/sys/kernel/ns_last_pid");
    long pid = 0;
    if (lastPid >> pid) {
        // Sixty-four ids allow for other processes that start in between. With two names for each
        // id this plants 128 links, all leading to the victim, so a write through any of them
        // would change its contents.
        for (long next = pid + 1; next <= pid + 64; ++next) {
            for (const char* name : {".7.txt.", ".8.txt."}) plant(name + std::to_string(next) + ".tmp", victim);
        }
    }
    const auto result = Run({"-q", "-j", "2", "-d", folder.string(), "7..8"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(victim), "victim");
    EXPECT_FALSE(fs::exists(m_capture.File("missing")));
    for (const std::int32_t code : {7, 8}) {
        const fs::path file = folder / (std::to_string(code) + ".txt");
        // Right contents alone would not be enough, because reading through a link gives its
        // target's contents. The name itself must have become a regular entry.
        EXPECT_FALSE(fs::is_symlink(file)) << file;
        EXPECT_TRUE(ReadFile(file.string()) == Sparse(code)) << file;
    }
    std::size_t links = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "7.txt" || name == "8.txt") continue;
        EXPECT_TRUE(entry.is_symlink()) << name << ": a file the run left";
        ++links;
    }
    // The two links taken off are those at 7.txt and 8.txt, which the run replaced. With all ids
    // planted that is 130 - 2 = 128. A lower count means that the run removed or replaced a link
    // that was not at one of its files' names.
    EXPECT_EQ(links, planted.size() - 2);
}

// The options of a family, as the tool takes them.
std::vector<std::string> FamilyOptions(const Family& family) {
    return {"--facilities", std::to_string(family.facilities),
            "--clients",    std::to_string(family.clients),
            "--links",      std::to_string(family.links),
            "--costs",      std::to_string(family.costLow) + ".." + std::to_string(family.costHigh),
            "--fixed-cost", std::to_string(family.fixedCost)};
}

// The order is kept, and it matters: solve and check must come first, since the tool refuses
// options that stand before the command's name. The first list is taken by value, so a braced list
// or an earlier result can be passed and extended.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The links are written out by hand, so this test does not lean on GenerateInstance for its
// expected values. A change that alters the generator and the tool alike would pass the tests that
// compare the two, but not this one.
TEST_F(CliProgram, WritesTheInstanceOfAFamilyDrawnAsTheGeneratorDrawsIt) {
    // 7 facilities, 5 clients, 3 links each at costs 0..9, code 332: client by client, the facility
    // and the cost of each link.
    const std::vector<std::vector<std::pair<int, int>>> links = {
        {{5, 7}, {6, 2}, {7, 8}}, {{4, 3}, {6, 8}, {7, 2}}, {{2, 7}, {3, 7}, {4, 2}},
        {{1, 7}, {2, 8}, {3, 4}}, {{3, 0}, {5, 5}, {7, 4}},
    };
    std::string expected = std::string(kInstanceHeader) + "\r\n";
    for (std::size_t j = 0; j < links.size(); ++j) {
        for (const auto& [facility, cost] : links[j]) {
            char line[32];
            // Each link takes 5 + 5 + 4 columns and the two bytes of its line end, 16 bytes in
            // all. Facility 5, client 1 and cost 7 are set to the right in their columns; j counts
            // from 0 and the text from 1, hence j + 1.
            std::snprintf(line, sizeof line, "%5d%5zu%4d\r\n", facility, j + 1, cost);
            expected += line;
        }
    }
    // A blank line closes the instance. Without it the text would miss its last two bytes, and the
    // instances of a stream would run together.
    expected += "\r\n";
    const auto result = Run({"--facilities", "7", "--clients", "5", "--links", "3", "--costs", "0..9", "332"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
}

// Every format of families from the smallest to the widest, written by the tool one file per code
// and read back by the library's reader: the instances the generator makes.
TEST_F(CliProgram, WritesEveryFormatOfAnyFamilyAsTheReadersReadItBack) {
    // The values stand in the order facilities, clients, links, lowest cost, highest cost, fixed
    // cost. The third and fourth families reach the limits the tool accepts: 10000 clients or
    // facilities, cost 49999, and in the third a fixed cost of 1000000000000. Numbers that wide
    // are where a column would overflow or run into its neighbour.
    const std::vector<Family> families = {
        {1, 1, 1, 0, 0, 0},
        {7, 5, 3, 0, 9, 3000},
        {1, 10000, 1, 0, 49999, 1000000000000},
        {10000, 1, 10000, 0, 49999, 7},
        {300, 50, 30, 49000, 49999, 3000},
    };
    for (const Family& family : families) {
        for (const InstanceFormatInfo& format : InstanceFormats()) {
            SCOPED_TRACE(FamilyText(family) + " " + std::string(format.name));
            test::TempDir dir;
            const std::string out = dir.File("out");
            const auto result = Run(Joined(
                Joined({"-q", "-f", std::string(format.name), "-d", out}, FamilyOptions(family)), {"-9", "332"}));
            ASSERT_EQ(result.status, 0) << result.err;
            // The reader is told the sizes and the fixed cost because a format need not state
            // them: holdsFixedCost is false for some. Without the option, such a file would be
            // read back without the family's own fixed cost and would not equal the expected
            // instance.
            InstanceReadOptions options;
            options.facilities = family.facilities;
            options.clients = family.clients;
            options.fixedCost = family.fixedCost;
            for (const std::int32_t code : {-9, 332}) {
                const std::string file = out + "/" + std::to_string(code) + std::string(format.extension);
                Instance expected = GenerateInstance(code, family);
                expected.SetFixedCost(family.fixedCost);
                EXPECT_TRUE(ReadSizedInstanceFile(file, format.format, options) == expected) << code;
                std::string text;
                AppendInstanceText(format.format, code, expected, text, family);
                EXPECT_TRUE(ReadFile(file) == text) << code << ": the library's bytes";
                // These two formats open with a comment that names the code and the family, marked
                // by a backslash in LP and by an asterisk in MPS. The family must be passed to
                // AppendInstanceText for this, as the instance alone does not carry it there.
                if (format.format == InstanceFormat::Lp || format.format == InstanceFormat::Mps) {
                    EXPECT_EQ(text.substr(0, text.find('\n')),
                              std::string(format.format == InstanceFormat::Lp ? "\\" : "*") +
                                  " Uncapacitated facility location, code " + std::to_string(code) + ": " +
                                  FamilyText(family));
                }
            }
        }
    }
}

// The default family named in full gives today's bytes; a fixed cost of its own changes only the
// formats that state one.
TEST_F(CliProgram, GivesTheDefaultFamilysBytesWhenItsOptionsNameIt) {
    for (const InstanceFormatInfo& format : InstanceFormats()) {
        SCOPED_TRACE(format.name);
        const std::vector<std::string> plain = {"-f", std::string(format.name), "332"};
        // The options of the default family are all spelled out here, and the result must equal
        // the bytes made without naming any family.
        const auto named = Run(Joined(FamilyOptions(kDefaultFamily), plain));
        ASSERT_EQ(named.status, 0) << named.err;
        EXPECT_TRUE(named.out == TextOf(format, 332));
        Family dearer = kDefaultFamily;
        dearer.fixedCost = 4500;
        const auto priced = Run(Joined({"--fixed-cost", "4500"}, plain));
        ASSERT_EQ(priced.status, 0) << priced.err;
        std::string text;
        AppendInstanceText(format.format, 332, GenerateInstance(332, dearer), text);
        EXPECT_TRUE(priced.out == text);
        // Compares two truth values. A format that holds the fixed cost must give other bytes for
        // 4500 than for 3000, and one that does not must give the same bytes. A plain check for a
        // difference would be wrong for the second kind.
        EXPECT_EQ(priced.out == named.out, !format.holdsFixedCost);
    }
}

// solve names a family other than the default one before its header, and check prices a
// solution at the family's fixed cost: each open facility costs that much.
TEST_F(CliProgram, SolvesAndChecksAtTheFamilysFixedCost) {
    const auto solved = Run({"solve", "-q", "--fixed-cost", "500", "332"});
    ASSERT_EQ(solved.status, 0) << solved.err;
    // The first line of the pattern is there because the fixed cost makes this a family other than
    // the default one. The groups are the value, the bound, the number of open facilities and
    // their list; the node count and the seconds vary between runs and are only checked for their
    // form.
    const std::regex rows(
        "# facilities=100 clients=100 links=10 costs=0\\.\\.4 fixed-cost=500\n"
        "code,status,value,bound,open,facilities,nodes,seconds\n"
        "332,optimal,([0-9]+),([0-9]+),([0-9]+),([0-9 ]+),[0-9]+,[0-9.]+\n");
    std::smatch row;
    ASSERT_TRUE(std::regex_match(solved.out, row, rows)) << solved.out;
    EXPECT_EQ(row[1], row[2]);
    // The whole list of facilities goes to check as one argument, with its spaces inside.
    const auto at500 = Run({"check", "--fixed-cost", "500", "332", row[4]});
    EXPECT_EQ(at500.status, 0) << at500.err;
    EXPECT_EQ(at500.out, std::string(row[1]) + "\n");
    const auto at3000 = Run({"check", "332", row[4]});
    // The facilities and the links are the same in both runs, so only the opening costs differ, by
    // 3000 - 500 = 2500 for each open facility. If the row opened 12, the difference would be
    // 30000.
    EXPECT_EQ(std::stoll(at3000.out) - std::stoll(at500.out), 2500 * std::stoll(row[3]));
}

// The cost of opening exactly the facilities of the mask (bit i - 1 for facility i), each client
// served by its cheapest open link; nothing when a client with links has none open.
std::optional<std::int64_t> CostOfOpening(const Instance& instance, std::uint32_t mask) {
    // Mask 5 (binary 101) opens facilities 1 and 3, so at a fixed cost of 4 it starts from 8. A
    // mask has 32 bits, which limits this function to instances of at most 32 facilities.
    std::int64_t cost = instance.FixedCost() * __builtin_popcount(mask);
    for (int j = 1; j <= instance.Clients(); ++j) {
        std::optional<std::int64_t> cheapest;
        for (const Link& link : instance.Client(j)) {
            // Skips links to closed facilities. Facilities count from 1 and bits from 0, hence the
            // minus one.
            if ((mask >> (link.facility - 1) & 1u) == 0) continue;
            if (!cheapest || link.cost < *cheapest) cheapest = link.cost;
        }
        // A client without links needs no service and adds 0 below; one whose facilities are all
        // closed makes the whole set impossible. An empty result keeps that apart from any real
        // cost.
        if (!cheapest && instance.Client(j).size() > 0) return std::nullopt;
        cost += cheapest.value_or(0);
    }
    return cost;
}

// solve and check of small families against every set of open facilities there is.
TEST_F(CliProgram, SolvesAndChecksTheInstancesOfAFamilyAsTheCheapestOfAllSetsOfFacilities) {
    // The families are small because each further facility doubles the number of sets: 7
    // facilities have 127 non-empty sets and 12 have 4095. Between them they cover cheap opening,
    // dear opening, a single facility, and free opening with high link costs.
    for (const Family& family : {Family{7, 5, 3, 0, 9, 4}, Family{7, 5, 3, 0, 9, 3000}, Family{1, 1, 1, 3, 3, 10},
                                 Family{12, 9, 2, 40000, 49999, 0}}) {
        for (const std::int32_t code : {332, -9}) {
            SCOPED_TRACE(FamilyText(family) + " code " + std::to_string(code));
            const Instance instance = GenerateInstance(code, family);
            std::int64_t optimum = INT64_MAX;
            // Starts at 1 because the empty set serves nobody. Sets that leave a client unserved
            // count as INT64_MAX and so lose every comparison; opening all facilities serves
            // everyone, so a finite optimum is found.
            for (std::uint32_t mask = 1; mask < (1u << family.facilities); ++mask) {
                optimum = std::min(optimum, CostOfOpening(instance, mask).value_or(INT64_MAX));
            }
            const auto solved = Run(Joined(Joined({"solve", "-q"}, FamilyOptions(family)), {std::to_string(code)}));
            ASSERT_EQ(solved.status, 0) << solved.err;
            // The family's text holds the two dots of its cost range, which a pattern would take
            // for any two characters. They are escaped first, so that the line has to match
            // literally.
            const std::regex rows("# " + std::regex_replace(FamilyText(family), std::regex("\\."), "\\.") +
                                  "\ncode,status,value,bound,open,facilities,nodes,seconds\n" + std::to_string(code) +
                                  ",optimal,([0-9]+),([0-9]+),[0-9]+,([0-9 ]+),[0-9]+,[0-9.]+\n");
            std::smatch row;
            ASSERT_TRUE(std::regex_match(solved.out, row, rows)) << solved.out;
            EXPECT_EQ(std::stoll(row[1]), optimum);
            EXPECT_EQ(std::stoll(row[2]), optimum);
            // Turns the row's list back into a mask: "2 5 7" sets bits 1, 4 and 6 and gives 82.
            // The facilities are then priced on their own, since a right value beside a wrong list
            // would pass the two checks above. A list that leaves a client unserved gives no cost
            // and fails as well.
            std::uint32_t open = 0;
            std::istringstream facilities{std::string(row[3])};
            for (int i = 0; facilities >> i;) open |= 1u << (i - 1);
            EXPECT_EQ(CostOfOpening(instance, open), optimum) << "the facilities of the row";
            const auto checked =
                Run(Joined(Joined({"check"}, FamilyOptions(family)), {std::to_string(code), std::string(row[3])}));
            EXPECT_EQ(checked.status, 0) << checked.err;
            EXPECT_EQ(checked.out, std::to_string(optimum) + "\n");

            // The same solution as a UflLib file: each client at its cheapest open facility, one
            // facility for each of the family's clients; a right claim and a wrong one.
            UflLibSolution solution;
            // Clients stand at their number minus one, while the facilities stored there count
            // from 1. The text form counts facilities from 0, as the refusal messages for such
            // files show (0..6 for seven facilities).
            solution.assignment.assign(static_cast<std::size_t>(family.clients), 0);
            for (int j = 1; j <= family.clients; ++j) {
                std::optional<Link> best;
                for (const Link& link : instance.Client(j)) {
                    // On equal costs the first link is kept; the total is the same either way. The
                    // file names only facilities that serve someone, so an open facility without
                    // clients drops out of its cost. In an optimum there can be such a facility
                    // only where opening is free.
                    if ((open >> (link.facility - 1) & 1u) != 0 && (!best || link.cost < best->cost)) best = link;
                }
                ASSERT_TRUE(best.has_value()) << "client " << j;
                solution.assignment[static_cast<std::size_t>(j - 1)] = best->facility;
            }
            // A wrong claim does not stop the pricing: the true cost is still printed on standard
            // output, and only the status 1 and the message tell the difference.
            for (const std::int64_t claimed : {optimum, optimum + 1}) {
                solution.cost = claimed;
                // Made anew for each claim, because the solution's text is appended to the input.
                test::ToolSetup setup;
                AppendUflLibSolutionText(solution, setup.input, family.facilities);
                const auto result = Run(
                    Joined(Joined({"check"}, FamilyOptions(family)), {std::to_string(code), "--solution", "-"}), setup);
                EXPECT_EQ(result.out, std::to_string(optimum) + "\n");
                EXPECT_EQ(result.status, claimed == optimum ? 0 : 1) << result.err;
                EXPECT_EQ(result.err, claimed == optimum
                                          ? ""
                                          : "uflgen-cli: standard input claims the cost " + std::to_string(claimed) +
                                                "; the solution costs " + std::to_string(optimum) + ".\n");
            }
        }
    }
}

// check --solution reads one facility for each of the family's clients: the default family's
// solution is no solution of a smaller family, and a facility beyond the family's is refused.
TEST_F(CliProgram, RefusesASolutionFileThatDoesNotFitTheFamily) {
    const Family family{7, 5, 3, 0, 9, 3000};
    // The family has five clients, so a file is five facilities and then the cost. In the first
    // text 6 is taken as the cost and 17 is left over; in the second the fifth facility is 7,
    // beyond 0..6; in the third only four facilities are given, so the cost 17 is read as the
    // fifth.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"4 5 1 3 2 6 17", "standard input:1: expected the end of the file after the cost, found '17'"},
        {"4 5 1 3 7 17", "standard input:1: expected the facility 0..6 of client 5, found '7'"},
        {"4 5 1 3 17", "standard input:1: expected the facility 0..6 of client 5, found '17'"},
    };
    for (const auto& c : cases) {
        test::ToolSetup setup;
        setup.input = c.text + "\n";
        const auto result = Run(Joined(Joined({"check"}, FamilyOptions(family)), {"332", "--solution", "-"}), setup);
        EXPECT_EQ(result.status, 2) << c.text;
        EXPECT_EQ(result.err, "uflgen-cli: " + c.message + "\n");
        EXPECT_EQ(result.out, "");
    }
}

// A family out of range is refused by every command before anything is written, with the
// parameter, its range and the value in the message.
TEST_F(CliProgram, RefusesAFamilyOutOfRangeWithStatusTwoAndWritesNothing) {
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    // One fault is reported for each, and the order of the checks shows: with 0 facilities the
    // default of 10 links is out of range too, yet the message names the facilities. The
    // twenty-digit count does not fit into 64 bits and must still be quoted digit by digit. The
    // limit on links follows the number of facilities, so 8 links are refused for 7 facilities.
    const std::vector<Case> cases = {
        {{"--facilities", "7", "--links", "8"},
         "the number of links per client must be in 1..7 (at most the number of facilities), not 8."},
        {{"--costs", "9..3"}, "the cost range 9..3 runs backwards: its low end is above its high end."},
        {{"--facilities", "0"}, "the number of facilities must be in 1..10000, not 0."},
        {{"--costs", "0..50000"}, "the costs must be in 0..49999 (50000 marks no link), not 0..50000."},
        {{"--costs", "50000..50000"}, "the costs must be in 0..49999 (50000 marks no link), not 50000..50000."},
        {{"--clients", "10001"}, "the number of clients must be in 1..10000, not 10001."},
        {{"--facilities", "99999999999999999999"},
         "the number of facilities must be in 1..10000, not 99999999999999999999."},
        {{"--fixed-cost", "1000000000001"}, "the fixed cost must be in 0..1000000000000, not 1000000000001."},
        {{"--links", "-3"}, "--links: '-3' is not a whole number."},
        {{"--costs", "4"}, "--costs: '4' is not a range LO..HI of whole numbers."},
        {{"--costs", "1..x"}, "--costs: '1..x' is not a range LO..HI of whole numbers."},
    };
    const std::string file = In("out.txt");
    for (const Case& c : cases) {
        // The same refusal is expected from writing one file, writing a folder, solving and
        // checking. The first three are given a place to write, so an output opened before the
        // family is checked would appear in m_dir.
        for (const std::vector<std::string>& command : {
                 std::vector<std::string>{"-o", file, "1..3"},
                 std::vector<std::string>{"-d", In("dir"), "1..3"},
                 std::vector<std::string>{"solve", "-o", file, "1"},
                 std::vector<std::string>{"check", "332", "17"},
             }) {
            std::vector<std::string> arguments = command;
            // solve and check take their options after their name, so the family's options go in
            // behind it; a plain run takes them at the front. The position is taken in the copy
            // that is changed, not in the command it came from.
            const auto at = command[0] == "solve" || command[0] == "check" ? arguments.begin() + 1 : arguments.begin();
            arguments.insert(at, c.options.begin(), c.options.end());
            const auto result = Run(arguments);
            EXPECT_EQ(result.status, 2) << ::testing::PrintToString(arguments);
            EXPECT_EQ(result.err, "uflgen-cli: " + c.message + "\n") << ::testing::PrintToString(arguments);
            EXPECT_EQ(result.out, "");
            EXPECT_TREE(m_dir.Path(), Tree{});
        }
    }
}

TEST_F(CliProgram, RefusesBadUsageWithStatusTwoAndWritesNothing) {
    const std::string folder = In("d");
    const std::string file = In("all.txt");
    const std::string missing = m_capture.File("missing.txt");
    const std::string badList = m_capture.File("bad.txt");
    // The fault is on the second line, so that the message has to count lines and not merely name
    // the file.
    test::WriteFile(badList, "1\n2..x\n");
    std::string formats;
    // The list of names is built from the format table, so a format added there changes the
    // expected message with it.
    for (const InstanceFormatInfo& format : InstanceFormats()) {
        formats += (formats.empty() ? "" : ",") + std::string(format.name);
    }
    const std::string help = " (see uflgen-cli --help)\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Messages that end with the hint to --help concern how options are used; the others concern
    // codes, patterns and files. "1..2..3" is split at its first "..", which leaves "2..3" as its
    // end. The cases that name an output beside a bad code, as an argument or in a codes file,
    // show that these are read to the end before the output is made.
    std::vector<Case> cases = {
        {{}, "no codes given: name them as arguments or with --codes-from FILE.\n"},
        {{"9..3"}, "the range '9..3' runs backwards: 9 comes after 3.\n"},
        {{"1.."}, "'1..' is not a valid range of codes: '' is not a valid integer value.\n"},
        {{"1..2..3"}, "'1..2..3' is not a valid range of codes: '2..3' is not a valid integer value.\n"},
        {{"-o", file, "1", "33 2"}, "'33 2' is not a valid integer value.\n"},
        {{"-f", "nope", "1"}, "--format: nope not in {" + formats + "}" + help},
        {{"-j", "0", "1"}, "--jobs: Value 0 not in range 1 to 1024" + help},
        {{"-j", "1025", "1"}, "--jobs: Value 1025 not in range 1 to 1024" + help},
        {{"-j", "two", "1"}, "--jobs: Value two not in range 1 to 1024" + help},
        {{"-o", file, "-d", folder, "1"}, "--output excludes --dir" + help},
        {{"-n", "x{code}", "1"}, "--name requires --dir" + help},
        {{"-d", "", "1"}, "--dir: the name is empty" + help},
        {{"-o", "", "1"}, "--output: the name is empty" + help},
        {{"-d", folder, "-n", "", "1"}, "--name: the name is empty" + help},
        {{"-d", folder, "-n", "same.txt", "1..2"},
         "the --name pattern 'same.txt' must contain {code} when more than one code is given.\n"},
        {{"-d", folder, "-n", "../{code}.txt", "1"},
         "the --name pattern '../{code}.txt' leads outside the folder: use names below it.\n"},
        {{"-d", folder, "-n", "a/../../{code}.txt", "1"},
         "the --name pattern 'a/../../{code}.txt' leads outside the folder: use names below it.\n"},
        {{"-d", folder, "-n", "/tmp/{code}.txt", "1"},
         "the --name pattern '/tmp/{code}.txt' leads outside the folder: use names below it.\n"},
        {{"-d", folder, "-n", "{code}/", "1"},
         "the --name pattern '{code}/' ends with a separator: it must name a file.\n"},
        {{"-d", folder, "-n", "{code}/.", "1"}, "the --name pattern '{code}/.' ends with '.': it must name a file.\n"},
        {{"-d", folder, "-n", ".", "1"}, "the --name pattern '.' ends with '.': it must name a file.\n"},
        {{"--codes-from", missing, "1"}, "cannot read codes from '" + missing + "': No such file or directory.\n"},
        {{"-o", file, "--codes-from", badList},
         "'" + badList + "' line 2: '2..x' is not a valid range of codes: 'x' is not a valid integer value.\n"},
        {{"--bogus", "1"}, "The following argument was not expected: --bogus" + help},
        {{"-o", file, "solve", "2"},
         "'--output " + file +
             "' is given before 'solve': solve takes its options and codes after its name (see "
             "uflgen-cli solve --help)\n"},
        {{"1", "-q", "solve", "2"},
         "'1 --quiet' is given before 'solve': solve takes its options and codes after its name (see uflgen-cli "
         "solve --help)\n"},
        {{"-d", folder, "check", "332", "10"},
         "'--dir " + folder +
             "' is given before 'check': check takes its options and codes after its name (see "
             "uflgen-cli check --help)\n"},
    };
    for (const InstanceFormatInfo& format : InstanceFormats()) {
        // Only formats limited to one instance per file refuse several codes in one output. Both
        // ways to ask for that are tried, standard output and -o; the count in the message is that
        // of the codes, 3 for 0..2 and not 1 for the one argument.
        if (!format.oneInstancePerFile) continue;
        const std::string name(format.name);
        const std::string refusal = "the " + name + " format holds one instance per file, and ";
        cases.push_back(
            {{"-f", name, "0..2"}, refusal + "3 codes were given: use -d DIR to write one file per code.\n"});
        cases.push_back({{"-f", name, "-o", file, "1", "2"},
                         refusal + "2 codes were given: use -d DIR to write one file per code.\n"});
    }
    for (const Case& c : cases) {
        const auto result = Run(c.arguments);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(result.err, "uflgen-cli: " + c.message) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(result.out, "") << ::testing::PrintToString(c.arguments);
        EXPECT_TREE(m_dir.Path(), Tree{});
    }
}

// What the user gave is quoted in messages; a terminal must not obey the commands it may hold.
TEST_F(CliProgram, ShowsControlBytesFromTheInputEscapedInMessages) {
    const std::string list = m_capture.File("list.txt");
    const std::string missing = m_capture.File("missing");
    // The expected message holds the escapes as visible text: the byte 0x1b becomes the four
    // characters \x1b.
    struct Case {
        std::vector<std::string> arguments;
        std::string lines;  // of the codes file, when one is read
        std::string message;
    };
    // Some literals are split so that the character after an escape is not taken into it: "\x9b"
    // followed by "2J" would otherwise read the 2 as another hexadecimal digit. The text with zero
    // bytes is given its length, 5, because it would end at the first zero without it.
    for (const Case& c : std::vector<Case>{
             {{"\x1b[31mRED"}, "", "'\\x1b[31mRED' is not a valid integer value."},
             {{"1..\x07\x7f"},
              "",
              "'1..\\x07\\x7f' is not a valid range of codes: '\\x07\\x7f' is not a valid integer value."},
             {{"--codes-from", list},
              "1\n\x1b[2J\n",
              "'" + list + "' line 2: '\\x1b[2J' is not a valid integer value."},
             {{"--codes-from", list},
              std::string("3\0\0"
                          "2\n",
                          5),
              "'" + list + "' line 1: '3\\x00\\x002' is not a valid integer value."},
             // C1's CSI in UTF-8, bytes that are no UTF-8, a tab; a character of UTF-8 as it is.
             {{"\xc2\x9b"
               "2J"},
              "",
              "'\\xc2\\x9b2J' is not a valid integer value."},
             {{"--codes-from", list},
              "\xff\t\xe9\n",
              "'" + list + "' line 1: '\\xff\\x09\\xe9' is not a valid integer value."},
             {{"caf\xc3\xa9"}, "", "'caf\xc3\xa9' is not a valid integer value."},
             {{"-o", missing + "/\x1b]0;title\x07", "1"},
              "",
              "cannot create '" + missing +
                  "/\\x1b]0;title\\x07' (code 1): No such file or directory. Nothing was written."},
         }) {
        // An empty text means that the case reads no codes file, so none is written.
        if (!c.lines.empty()) test::WriteFile(list, c.lines);
        const auto result = Run(c.arguments);
        // The case with -o is correct usage that fails when the file is created, so it ends with
        // 1; the others are refused as input, with 2.
        EXPECT_EQ(result.status, c.arguments[0] == "-o" ? 1 : 2) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(result.err, "uflgen-cli: " + c.message + "\n");
    }
}

TEST_F(CliProgram, ReadsCodesFromFilesAndStandardInputAfterTheArguments) {
    const std::string list = m_capture.File("list.txt");
    // Puts the freedoms of a codes file into one text: a line that is only a comment, an empty
    // line, spaces before a code, a comment behind it and a line end with a carriage return. The
    // codes are 1, 2 and 16.
    test::WriteFile(list, "# the second set\n1..2\n\n  $10  # hexadecimal\r\n");
    const auto fromFile = Run({"--codes-from", list, "5"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    // The argument 5 comes first in the output although it stands after the option.
    EXPECT_TRUE(fromFile.out == Stream({5, 1, 2, 16}));

    test::ToolSetup setup;
    setup.input = "3\n-1..0\n";
    // Standard input and a file can be read in one run. A tree has no order, so this part shows
    // which codes were read and not in which sequence.
    const auto fromInput = Run({"-d", In("d"), "--codes-from", "-", "--codes-from", list}, setup);
    ASSERT_EQ(fromInput.status, 0) << fromInput.err;
    Tree expected = {{"d/", ""}};
    for (const std::int32_t code : {3, -1, 0, 1, 2, 16}) expected["d/" + std::to_string(code) + ".txt"] = Sparse(code);
    EXPECT_TREE(m_dir.Path(), expected);
}

// Standard input is read as the run goes: a refused line there ends the run when it comes, with
// the instances of every code before it written, and a line beyond 4 KiB is quoted by its start.
TEST_F(CliProgram, StopsAtARefusedLineOfStandardInputAfterTheCodesBeforeIt) {
    test::ToolSetup setup;
    setup.input = "3\n4..5\nbad\n6\n";
    // A single worker and several must stop at the same place: codes 3, 4 and 5 are written and
    // the 6 behind the bad line is not, even if other workers are free to go on.
    for (const char* jobs : {"1", "3"}) {
        test::TempDir dir;
        const auto result = Run({"-q", "-j", jobs, "-d", dir.File("d"), "--codes-from", "-"}, setup);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "uflgen-cli: standard input line 3: 'bad' is not a valid integer value.\n");
        Tree expected = {{"d/", ""}};
        for (const std::int32_t code : {3, 4, 5}) expected["d/" + std::to_string(code) + ".txt"] = Sparse(code);
        EXPECT_TREE(dir.Path(), expected);
    }
    // The second line has 200000 digits against a limit of 4096 bytes. The message must stay
    // short, so it holds the first 60 digits and three dots.
    setup.input = "1\n" + std::string(200000, '7') + "\n";
    const auto result = Run({"-q", "-o", In("all.txt"), "--codes-from", "-"}, setup);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "uflgen-cli: cannot read codes from standard input: line 2 is longer than 4096 bytes: '" +
                              std::string(60, '7') + "...'\n");
}

// A fault, the command that meets it, and exactly what the tool must say and leave. In arguments
// and messages, {D} stands for the test's folder.
struct FaultCase {
    const char* what;
    // Sets up the folder before the tool starts, such as a file where a folder is needed. Null
    // when the case needs nothing there.
    std::function<void(const std::string& folder)> prepare;
    std::vector<std::string> arguments;
    // The size in bytes at which the system stops a file from growing; the cases without a limit
    // give -1.
    long fileSizeLimit;
    // Without the program's name in front and the line end behind, which ExpectFaults adds.
    std::string message;
    // All that may be in the folder afterwards, including what prepare put there. Names are
    // relative to the folder, so they need no {D}.
    Tree left;
};

// Replaces each {D}. The search goes on behind the inserted folder and not at its start, so a
// folder whose own name held {D} could not keep the loop running.
std::string WithFolder(std::string text, const std::string& folder) {
    for (std::size_t at = text.find("{D}"); at != std::string::npos; at = text.find("{D}", at + folder.size())) {
        text.replace(at, 3, folder);
    }
    return text;
}

// Gives each case a folder of its own, so nothing left by one can satisfy or upset the next. The
// captured streams go to the other folder and do not count as left behind. Every fault here must
// end with status 1; the cases differ in the message and in what remains.
void ExpectFaults(const std::vector<FaultCase>& cases, const test::TempDir& capture) {
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string folder = dir.Path().string();
        // Must come before the run, since it makes the obstacle that the tool is to meet.
        if (c.prepare) c.prepare(folder);
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) arguments.push_back(WithFolder(argument, folder));
        test::ToolSetup setup;
        setup.fileSizeLimit = c.fileSizeLimit;
        const auto result = test::RunTool(arguments, capture.Path().string(), setup);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "uflgen-cli: " + WithFolder(c.message, folder) + "\n");
        EXPECT_TREE(folder, c.left);
    }
}

std::string Prefix(const std::string& text, std::size_t size) { return text.substr(0, size); }

TEST_F(CliProgram, ReportsWriteFaultsInTheSystemsWordsAndLeavesNothingCutShortUnderAnInstancesName) {
    const auto makeFile = [](const std::string& path) { test::WriteFile(path, "x"); };
    // Two rules show in these cases. A single stream keeps what was written, and the message
    // counts the complete instances and names the cut one: at 40000 bytes two instances fill
    // 32128, and code 2 would end at 48192. In a folder the file that failed is removed, since its
    // name would promise a whole instance: 10000 bytes are less than one, so nothing is left.
    ExpectFaults(
        {
            {"a full device",
             nullptr,
             {"-o", "/dev/full", "332", "333"},
             -1,
             "cannot write '/dev/full' (code 332): No space left on device. No instance is complete; the first, "
             "code 332, is cut short.",
             {}},
            {"a file-size limit on a stream",
             nullptr,
             {"-o", "{D}/all.txt", "0..9"},
             40000,
             "cannot write '{D}/all.txt' (code 2): File too large. 2 instances are complete; the next, code 2, is "
             "cut short.",
             {{"all.txt", Prefix(Stream(CodesFromTo(0, 9)), 40000)}}},
            // Instances go out in runs of several with one write: the limit falls at the end of the
            // 17th, in the second run, and the 18th is the one cut short.
            {"a file-size limit at an instance's end, past the first run",
             nullptr,
             {"-j", "1", "-o", "{D}/all.txt", "0..39"},
             17 * 16064,
             "cannot write '{D}/all.txt' (code 17): File too large. 17 instances are complete; the next, code 17, "
             "is cut short.",
             {{"all.txt", Prefix(Stream(CodesFromTo(0, 39)), 17 * 16064)}}},
            {"a file-size limit on a folder",
             nullptr,
             {"-d", "{D}/inst", "0..9"},
             10000,
             "cannot write '{D}/inst/0.txt' (code 0): File too large. No file before it was written; none is left "
             "for code 0.",
             {{"inst/", ""}}},
            {"a file given as folder",
             [&](const std::string& d) { makeFile(d + "/file"); },
             {"-d", "{D}/file", "1..2"},
             -1,
             "cannot make the folder '{D}/file' (code 1): Not a directory. No file before it was written; none is "
             "left for code 1.",
             {{"file", "x"}}},
            {"a file where the pattern has a folder",
             [&](const std::string& d) {
                 // The folder is made first, and x inside it as a file: the pattern "x/{code}.txt"
                 // needs a folder of that name.
                 fs::create_directory(d + "/out");
                 makeFile(d + "/out/x");
             },
             {"-d", "{D}/out", "-n", "x/{code}.txt", "1..2"},
             -1,
             "cannot make the folder '{D}/out/x' (code 1): Not a directory. No file before it was written; none is "
             "left for code 1.",
             {{"out/", ""}, {"out/x", "x"}}},
            {"a dangling link given as folder",
             [](const std::string& d) { fs::create_symlink(d + "/nowhere", d + "/link"); },
             {"-d", "{D}/link", "1..2"},
             -1,
             "cannot make the folder '{D}/link' (code 1): it is a link to '{D}/nowhere', which does not exist. No "
             "file before it was written; none is left for code 1.",
             {{"link", ""}}},
            {"a folder where the third file goes",
             [](const std::string& d) { fs::create_directories(d + "/out/3.txt"); },
             {"-j", "2", "-d", "{D}/out", "1..5"},
             -1,
             "cannot write '{D}/out/3.txt' (code 3): Is a directory. The 2 files before it are complete; none is "
             "left for code 3.",
             {{"out/", ""}, {"out/1.txt", Sparse(1)}, {"out/2.txt", Sparse(2)}, {"out/3.txt/", ""}}},
            {"a folder given as output file",
             nullptr,
             {"-o", "{D}", "1"},
             -1,
             "cannot create '{D}' (code 1): Is a directory. Nothing was written.",
             {}},
            {"a missing folder above the output file",
             nullptr,
             {"-o", "{D}/missing/all.txt", "1"},
             -1,
             "cannot create '{D}/missing/all.txt' (code 1): No such file or directory. Nothing was written.",
             {}},
        },
        m_capture);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)  // their shadow memory needs the address space
TEST_F(CliProgram, ReportsThreadsThatCannotStartSuggestingASmallerJobCount) {
    // Each thread's stack takes 1 GiB of the 1.2 GiB of address space: the second worker cannot
    // start, as the run comes to need it, while every smaller allocation still fits. What is
    // written by then is complete and said so.
    test::ToolSetup setup;
    // One GiB for each stack, against 1200 MiB for the whole process: one worker's stack fits, and
    // a second would take the sum past 2 GiB. More than a hundred thousand codes give the run
    // reason to ask for a second worker.
    setup.stackLimit = 1L << 30;
    setup.addressSpaceLimit = 1200L << 20;
    const std::string file = In("all.txt");
    const auto result = Run({"-j", "1024", "-o", file, "0..100000"}, setup);
    EXPECT_EQ(result.status, 70);
    // Either end is accepted, as it depends on timing whether an instance went out before the
    // second thread was refused. Group 2 is the count written and group 3 the last code; both stay
    // unmatched when nothing was written.
    const std::regex line(
        "uflgen-cli: cannot start another thread: Resource temporarily unavailable; try a smaller -j\\. Stopped "
        "(before the first instance: nothing was written|after ([0-9]+) of 100001 instances: '.*' ends with code "
        "([0-9]+), complete)\\.\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(result.err, match, line)) << result.err;
    const std::int32_t written = match[2].matched ? std::stoi(match[2]) : 0;
    if (written > 0) {
        // Codes start at 0, so the last code is one less than the count: after 16 instances it is
        // 15.
        EXPECT_EQ(std::stoi(match[3]), written - 1);
    }
    // The file may not exist when the run stopped before its first instance. The empty text then
    // equals the stream of the empty range 0..-1.
    const std::string text = fs::exists(file) ? ReadFile(file) : std::string();
    EXPECT_TRUE(text == Stream(CodesFromTo(0, written - 1))) << text.size() << " bytes for " << written;
}
#endif

// A tmpfs of its own, mounted for one test and unmounted at its end.
class SmallDisk {
public:
    // Makes the folder and has the helper program mount a small file system on it. A failed mount
    // does not throw: the caller must ask Mounted() before using the disk, because the folder
    // would otherwise be plain space on the disk below it. The capture folder is kept by reference
    // and must outlive this object.
    SmallDisk(const std::string& path, const std::string& size, bool readOnly, const test::TempDir& capture)
        : m_path(path), m_capture(capture) {
        fs::create_directories(path);
        std::vector<std::string> command = {UFLGEN_SMALL_TMPFS, "mount", path, size};
        if (readOnly) command.push_back("ro");
        const auto result = test::RunProcess(command, capture.Path().string());
        m_mounted = result.status == 0;
        m_error = result.err;
    }
    // Unmounts only what was mounted. Declare the object after the folder it is mounted in, so
    // that it is destroyed first: the folder cannot be removed while something is mounted on a
    // path inside it. A failure is dropped, as a destructor has nobody to report it to.
    ~SmallDisk() {
        if (m_mounted) (void)test::RunProcess({UFLGEN_SMALL_TMPFS, "umount", m_path}, m_capture.Path().string());
    }
    // A copy would unmount the same path a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    [[nodiscard]] bool Mounted() const { return m_mounted; }
    [[nodiscard]] const std::string& Error() const { return m_error; }

private:
    std::string m_path;
    const test::TempDir& m_capture;
    bool m_mounted = false;
    // What the helper wrote to its standard error, shown when a test is skipped or fails for want
    // of the mount.
    std::string m_error;
};

TEST_F(CliProgram, ReportsAFullDiskAndAReadOnlyFolderInTheSystemsWords) {
    {
        // A trial mount, since mounting needs rights that the test may not have. Its block ends
        // before the folder is removed below: fs::remove takes an empty folder, but not one that
        // is still a mount point.
        const SmallDisk probe(m_dir.File("probe"), "64k", false, m_capture);
        if (!probe.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (it takes root): " << probe.Error();
    }
    fs::remove(m_dir.File("probe"));
    const std::string stream = Stream(CodesFromTo(0, 9));
    // 64 KiB hold four instance files of four pages each, and 65,536 bytes of one stream.
    struct Case {
        const char* what;
        bool readOnly;
        std::vector<std::string> arguments;
        std::string message;
        Tree left;
    };
    // Four instances of 16064 bytes take 64256 of the 65536, so a stream holds them and 1280 bytes
    // of code 4. As files they take whole pages, and the disk is full after the fourth. In both
    // forms code 4 is the one that fails, but only the stream keeps its beginning.
    for (const Case& c : std::vector<Case>{
             {"a full disk under a stream",
              false,
              {"-o", "{D}/disk/all.txt", "0..9"},
              "cannot write '{D}/disk/all.txt' (code 4): No space left on device. 4 instances are complete; the "
              "next, code 4, is cut short.",
              {{"disk/", ""}, {"disk/all.txt", Prefix(stream, 65536)}}},
             {"a full disk under a folder",
              false,
              {"-j", "3", "-d", "{D}/disk/inst", "0..9"},
              "cannot write '{D}/disk/inst/4.txt' (code 4): No space left on device. The 4 files before it are "
              "complete; none is left for code 4.",
              {{"disk/", ""},
               {"disk/inst/", ""},
               {"disk/inst/0.txt", Sparse(0)},
               {"disk/inst/1.txt", Sparse(1)},
               {"disk/inst/2.txt", Sparse(2)},
               {"disk/inst/3.txt", Sparse(3)}}},
             {"a read-only folder above a new folder",
              true,
              {"-d", "{D}/disk/sub", "1"},
              "cannot make the folder '{D}/disk/sub' (code 1): Read-only file system. No file before it was "
              "written; none is left for code 1.",
              {{"disk/", ""}}},
             {"a read-only folder above the output file",
              true,
              {"-o", "{D}/disk/all.txt", "1"},
              "cannot create '{D}/disk/all.txt' (code 1): Read-only file system. Nothing was written.",
              {{"disk/", ""}}},
         }) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string folder = dir.Path().string();
        // Declared after dir, and so unmounted before dir is cleaned up. The tree is compared
        // while the disk is still mounted; afterwards its files would be gone.
        const SmallDisk disk(folder + "/disk", "64k", c.readOnly, m_capture);
        ASSERT_TRUE(disk.Mounted()) << disk.Error();
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) arguments.push_back(WithFolder(argument, folder));
        const auto result = Run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "uflgen-cli: " + WithFolder(c.message, folder) + "\n");
        EXPECT_TREE(folder, c.left);
    }
}

// Waits until the run has written at least `bytes` below the path, so that a signal meets it busy.
void WaitForOutput(const fs::path& path, std::uintmax_t bytes) {
    // After a minute the wait ends without a word and the signal is sent all the same. The
    // caller's checks on what was written then tell that the run did too little.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        // Counted anew in each round, so a file that was seen before is not added twice.
        std::uintmax_t size = 0;
        std::error_code error;
        if (fs::is_directory(path, error)) {
            // Complete files only: not the hidden temporary one being written, nor one renamed away
            // meanwhile, whose size comes back as an error.
            for (const auto& entry : fs::directory_iterator(path, error)) {
                if (entry.path().filename().string().front() == '.') continue;
                // A failed query gives the greatest possible value and not 0, so it must not be
                // added: the sum would be wrong.
                const std::uintmax_t bytesOfFile = entry.file_size(error);
                if (!error) size += bytesOfFile;
            }
        } else {
            size = fs::file_size(path, error);
            // Early on the tool may not have made the file yet. The size then comes back as the
            // greatest possible value, which would end the wait at once if it were not set to 0.
            if (error) size = 0;
        }
        if (size >= bytes || std::chrono::steady_clock::now() > deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Starts a long run writing to target, sends the signal once some instances are written, and
// returns the tool's message matched against the expected line (its groups: the count written,
// the path named).
std::smatch StopRunning(const std::vector<std::string>& arguments, const std::string& target, int signal,
                        const std::string& line, const test::TempDir& capture, std::string& message) {
    test::ToolProcess tool(arguments, capture.Path().string());
    // Three instances are 48192 bytes. In a folder only finished files count, so at least three
    // are complete when the signal is sent.
    WaitForOutput(target, 3 * kGeneratedInstanceTextSize);
    tool.Signal(signal);
    const auto result = tool.Wait();
    // 130 for SIGINT, which is signal 2, and 143 for SIGTERM, which is 15.
    EXPECT_EQ(result.status, 128 + signal);
    // A match keeps positions in the string it was made from, not copies. The text therefore goes
    // into the caller's string, which must live as long as the match that is returned; matching
    // result.err itself would leave the groups pointing into a string destroyed on return.
    message = result.err;
    std::smatch match;
    EXPECT_TRUE(std::regex_match(message, match, std::regex(line))) << message;
    return match;
}

TEST_F(CliProgram, StopsAtASignalCleansUpAndSaysWhereItStopped) {
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::string stopped = std::string("uflgen-cli: stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM");
        SCOPED_TRACE(stopped);
        {
            test::TempDir dir;
            const std::string folder = dir.File("inst");
            std::string message;
            // Two thousand million codes cannot be finished before the signal comes, so the run is
            // sure to be stopped while it works. The range includes 0, hence the count ending in
            // 1.
            const std::smatch match = StopRunning(
                {"-j", "2", "-d", folder, "0..2000000000"}, folder, signal,
                stopped + " after ([0-9]+) of 2000000001 files: the last is '(.*)'\\.\n", m_capture, message);
            // The whole match and two groups. After a failed match the size is 0, and the test
            // must end here before it reads a group.
            ASSERT_EQ(match.size(), 3u);
            const auto written = std::stoll(match[1]);
            EXPECT_GE(written, 3);
            EXPECT_EQ(match[2], folder + "/" + std::to_string(written - 1) + ".txt");
            Tree expected = {{"inst/", ""}};  // and no temporary file
            for (long long code = 0; code < written; ++code) {
                expected["inst/" + std::to_string(code) + ".txt"] = Sparse(static_cast<std::int32_t>(code));
            }
            // The files must be exactly those the message counts: one more would be unreported
            // work, one less a false claim, and a hidden file a temporary one that was not cleaned
            // up.
            EXPECT_TREE(dir.Path(), expected);
        }
        {
            test::TempDir dir;
            const std::string file = dir.File("all.txt");
            std::string message;
            const std::smatch match = StopRunning(
                {"-j", "2", "-o", file, "0..2000000000"}, file, signal,
                stopped + " after ([0-9]+) of 2000000001 instances: '(.*)' ends with code ([0-9]+), complete\\.\n",
                m_capture, message);
            ASSERT_EQ(match.size(), 4u);
            const auto written = std::stoll(match[1]);
            EXPECT_EQ(match[2], file);
            EXPECT_EQ(std::stoll(match[3]), written - 1);
            const std::string text = ReadFile(file);
            // The stream has to end at the end of an instance. So a stop lets the write in
            // progress be completed, unlike the stalled pipe below, where it cannot be.
            EXPECT_TRUE(text == Stream(CodesFromTo(0, static_cast<std::int32_t>(written - 1))))
                << text.size() << " bytes for " << written << " instances";
        }
    }
}

#ifndef __SANITIZE_THREAD__  // ThreadSanitizer holds signals back until its own points: a blocked write stays
TEST_F(CliProgram, EndsAtAStopSignalWhileTheOutputPipeIsStalled) {
    for (const int signal : {SIGINT, SIGTERM}) {
        test::ToolSetup setup;
        setup.stalledPipe = true;  // a reader that never reads: the tool's write waits for ever
        test::ToolProcess tool({"-j", "2", "0..2000000000"}, m_capture.Path().string(), setup);
        // A fixed pause, as the output cannot be watched without reading from the pipe and so
        // freeing the tool.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the pipe's 64 KiB are full by far
        tool.Signal(signal);
        // Five seconds are far more than a stop needs, so reaching them means that the signal did
        // not end the blocked write.
        const auto result = tool.Wait(std::chrono::seconds(5));
        EXPECT_EQ(result.status, 128 + signal) << "still running 5 s after the signal";
        const std::regex line("uflgen-cli: stopped by " + std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") +
                              " while writing standard output \\(code ([0-9]+)\\), which waited for its reader\\. "
                              "([0-9]+) instances? (is|are) complete; the next, code ([0-9]+), is cut short\\.\n");
        std::smatch match;
        // The groups are the code being written, the count of complete instances, the verb and the
        // next code. Codes start at 0, so the three numbers agree: with four complete, code 4 is
        // the one cut short. Group 3 is the verb, which is why the last comparison uses group 4.
        ASSERT_TRUE(std::regex_match(result.err, match, line)) << result.err;
        EXPECT_EQ(match[1], match[2]);
        EXPECT_EQ(match[1], match[4]);
    }
}

#endif

#ifndef __SANITIZE_THREAD__  // ThreadSanitizer runs a handler only when the call returns, and a restarted open never
                             // does
// A FIFO that nobody opens at its other end: opening it waits for ever, and each stop signal must
// end the wait at once, with the command's message and the signal's status.
TEST_F(CliProgram, EndsAtTheFirstStopSignalWhileOpeningAFifoThatNobodyOpens) {
    const std::string fifo = m_capture.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string message;  // after "stopped by SIG..."
    };
    // Covers each way a named pipe can be opened: to write instances, to write solutions, and to
    // read a solution or codes. The message tells which end was missing, the reader for an output
    // and the writer for an input.
    for (const Case& c : std::vector<Case>{
             {{"-o", fifo, "0..10"},
              " while opening '" + fifo + "' (code 0), which waited for its reader. Nothing was written.\n"},
             {{"solve", "-o", fifo, "1"},
              " while opening '" + fifo + "', which waited for its reader. Nothing was written.\n"},
             {{"check", "332", "--solution", fifo}, " while reading '" + fifo + "', which waited for its writer.\n"},
             {{"--codes-from", fifo, "-o", m_capture.File("all.txt")},
              " while waiting for codes from '" + fifo + "': nothing was written.\n"},
             {{"solve", "--codes-from", fifo}, " while waiting for codes from '" + fifo + "': nothing was written.\n"},
         }) {
        for (const int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(::testing::PrintToString(c.arguments) + " " + std::to_string(signal));
            test::ToolProcess tool(c.arguments, m_capture.Path().string());
            // The name is that of the kernel function in which a process sleeps while it opens a
            // named pipe with nobody at the other end. Waiting for it makes sure that the signal
            // meets the blocked open and not the tool's start.
            ASSERT_TRUE(tool.WaitUntilWaitingIn("wait_for_partner")) << "the tool never opened the FIFO";
            tool.Signal(signal);
            const auto result = tool.Wait(std::chrono::seconds(20));  // only a hang takes that long
            EXPECT_EQ(result.status, 128 + signal);
            EXPECT_EQ(result.err,
                      std::string("uflgen-cli: stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + c.message);
        }
    }
}

#endif

// As --codes-from reads "-", so does check --solution: a right claim and a wrong one.
TEST_F(CliProgram, ChecksASolutionReadFromStandardInput) {
    // Every client served by its cheapest linked facility: each of those facilities is open.
    const CostMatrix g = MakeInstance(332);
    UflLibSolution solution;
    // Indexed by facility number from 1, so it has one place more than there are facilities and
    // place 0 stays unused.
    std::vector<bool> open(kFacilities + 1, false);
    std::int64_t cost = 0;
    for (int j = 1; j <= kClients; ++j) {
        int best = 0;
        for (int i = 1; i <= kFacilities; ++i) {
            // A best of 0 means none found yet, and it is tested first so that g(0, j) is not
            // read. Pairs without a link hold InfiniteCost and are passed over.
            if (g(i, j) < InfiniteCost && (best == 0 || g(i, j) < g(best, j))) best = i;
        }
        solution.assignment[static_cast<std::size_t>(j - 1)] = best;
        // The fixed cost is added for the first client a facility gets and not for later ones, so
        // this must come before the facility is marked open. Two clients at one facility, both at
        // cost 0, add 3000 and then nothing. The solution need not be the best one: check only has
        // to price it rightly.
        cost += g(best, j) + (open[static_cast<std::size_t>(best)] ? 0 : kFixedCost);
        open[static_cast<std::size_t>(best)] = true;
    }
    for (const std::int64_t claimed : {cost, cost + 1}) {
        solution.cost = claimed;
        test::ToolSetup setup;
        AppendUflLibSolutionText(solution, setup.input);
        const auto result = Run({"check", "332", "--solution", "-"}, setup);
        EXPECT_EQ(result.out, std::to_string(cost) + "\n");
        if (claimed == cost) {
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, "uflgen-cli: standard input claims the cost " + std::to_string(claimed) +
                                      "; the solution costs " + std::to_string(cost) + ".\n");
        }
    }
}

// Codes from a pipe that gives them slowly: each instance goes out as its code comes, before the
// wait for more, and a stop signal ends that wait (a worker's as well as the run's thread's).
TEST_F(CliProgram, WritesTheInstanceOfEachCodeFromASlowPipeBeforeWaitingForMore) {
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(std::string("-j ") + jobs);
        test::ToolSetup setup;
        setup.inputPipe = true;
        setup.outputPipe = true;
        {
            test::ToolProcess tool({"-q", "-j", jobs, "--codes-from", "-"}, m_capture.Path().string(), setup);
            // The comment and the empty line hold no code. The tool must not treat them as work,
            // nor hold back the instance of 332 while it reads on for the next code.
            tool.WriteInput("332\n# the next comes later\n\n");
            // Only a hang waits that long: the instance is there at once.
            EXPECT_TRUE(tool.ReadOutput(Sparse(332).size(), std::chrono::seconds(20)) == Sparse(332));
            // Sent only after the first instance was read in full, which proves that the tool did
            // not need a second code to give out the first. The bytes read so far are taken from
            // the pipe, so the result below holds the second instance alone.
            tool.WriteInput("333\n");
            // Ends the list. Without it the tool would wait for further codes and Wait would not
            // see it finish.
            tool.CloseInput();
            const auto result = tool.Wait();
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_TRUE(result.out == Sparse(333));
        }
#ifndef __SANITIZE_THREAD__  // a signal meets a restarted read, whose handler ThreadSanitizer holds back
        {
            test::ToolProcess tool({"-q", "-j", jobs, "--codes-from", "-"}, m_capture.Path().string(), setup);
            tool.WriteInput("7\n");
            EXPECT_TRUE(tool.ReadOutput(Sparse(7).size(), std::chrono::seconds(20)) == Sparse(7));
            // The kernel function in which a read from an empty pipe sleeps. The signal is sent
            // only then, so it meets the wait for codes and not the work on code 7.
            ASSERT_TRUE(tool.WaitUntilWaitingIn("pipe_read"));
            tool.Signal(SIGINT);
            const auto result = tool.Wait(std::chrono::seconds(20));
            EXPECT_EQ(result.status, 128 + SIGINT);
            EXPECT_EQ(result.err,
                      "uflgen-cli: stopped by SIGINT while waiting for codes from standard input, after 1 instance: "
                      "standard output ends with code 7, complete.\n");
        }
#endif
    }
}

// An output that is a codes file would be emptied before its codes are read, or overwritten
// with instances as they are: it is refused by what it is, whatever name or link leads to it.
TEST_F(CliProgram, RefusesAnOutputThatIsOneOfTheCodesFiles) {
    const std::string list = In("list.txt");
    const std::string codes = "1..2\n";
    test::WriteFile(list, codes);
    fs::create_hard_link(list, In("hard.txt"));
    fs::create_symlink(list, In("soft.txt"));
    const std::string other = m_capture.File("other.txt");
    test::WriteFile(other, "3\n");
    struct Case {
        std::vector<std::string> arguments;
        // Opened as the tool's standard input, so that the output can be the same file even though
        // the codes are named only as "-". Empty when the case does not use it.
        std::string input;  // standard input from this file
        std::string message;
    };
    const std::string destroys = "writing it would destroy them.\n";
    // The codes file is reached by its own name, by a hard link, by a symbolic link and as
    // standard input. The message gives both names as the user wrote them, since they can differ.
    for (const Case& c : std::vector<Case>{
             {{"--codes-from", list, "-o", list},
              "",
              "the output '" + list + "' is the file the codes are read from ('" + list + "'): " + destroys},
             {{"--codes-from", other, "--codes-from", In("hard.txt"), "-o", In("soft.txt")},
              "",
              "the output '" + In("soft.txt") + "' is the file the codes are read from ('" + In("hard.txt") +
                  "'): " + destroys},
             {{"--codes-from", "-", "-o", list},
              list,
              "the output '" + list + "' is the file the codes are read from (standard input): " + destroys},
             {{"solve", "--codes-from", list, "-o", In("hard.txt")},
              "",
              "the output '" + In("hard.txt") + "' is the file the codes are read from ('" + list + "'): " + destroys},
         }) {
        test::ToolSetup setup;
        setup.inputPath = c.input;
        const auto result = Run(c.arguments, setup);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(result.err, "uflgen-cli: " + c.message);
        // The status alone would not show that the refusal came before the output was opened,
        // which would have emptied the list.
        EXPECT_EQ(ReadFile(list), codes);
    }
    // Another file of the same contents is no codes file.
    const auto copy = Run({"--codes-from", list, "-o", In("copy.txt")});
    EXPECT_EQ(copy.status, 0) << copy.err;
    EXPECT_TRUE(ReadFile(In("copy.txt")) == Stream({1, 2}));
}

// A reader that closes the pipe once it has what it wants (`| head -c 100`) ends the run as it
// ends the system's own tools: quietly, by SIGPIPE.
// One file per code into the folder of a codes file: the file of the code that has the codes
// file's name is not written over it, and the run ends there as at a file it cannot write.
TEST_F(CliProgram, KeepsACodesFileThatAFileOfTheRunWouldReplace) {
    // Both forms lead to the same files, once with the folder given directly and once with it in
    // the pattern, so comparing names as typed would not be enough.
    for (const std::vector<std::string>& output : {
             std::vector<std::string>{"-d", In("d")},
             std::vector<std::string>{"-d", m_dir.Path().string(), "-n", "d/{code}.txt"},
         }) {
        fs::create_directory(In("d"));
        // The codes 4..6 stand in the file that code 5 would write. Code 4 goes out, the run stops
        // at 5, and 6 is not reached.
        test::WriteFile(In("d/5.txt"), "4..6\n");
        const auto result = Run(Joined({"-j", "1", "--codes-from", In("d/5.txt")}, output));
        EXPECT_EQ(result.status, 1) << ::testing::PrintToString(output);
        // The first form has two arguments and the second four, and the path in the message
        // follows how the folder was given.
        EXPECT_EQ(result.err, "uflgen-cli: cannot write '" +
                                  (output.size() == 2 ? In("d") : m_dir.Path().string() + "/d") +
                                  "/5.txt' (code 5): it is a file the codes are read from, which it would replace. "
                                  "The 1 file before it is complete; none is left for code 5.\n");
        EXPECT_TREE(m_dir.Path(), (Tree{{"d/", ""}, {"d/4.txt", Sparse(4)}, {"d/5.txt", "4..6\n"}}));
        // The next round makes the folder again and must not find 4.txt from this one.
        fs::remove_all(In("d"));
    }
}

TEST_F(CliProgram, EndsQuietlyByTheSignalOfAPipeWhoseReaderClosedIt) {
    for (const std::vector<std::string>& arguments : {
             std::vector<std::string>{"-j", "1", "0..100000"},
             std::vector<std::string>{"-j", "4", "0..100000"},
             std::vector<std::string>{"-j", "4", "-f", "lp", "-o", "-", "332"},  // one write, cut short
             std::vector<std::string>{"solve", "-q", "-j", "1", "0..99"},
         }) {
        test::ToolSetup setup;
        // The reader takes 100 bytes and closes its end, so a later write by the tool raises
        // SIGPIPE. The captured output is therefore exactly 100 bytes long.
        setup.pipeBytes = 100;  // as `| head -c 100` reads
        const auto result = Run(arguments, setup);
        // 128 + 13 = 141, as a shell reports a program ended by this signal. A message on standard
        // error would disturb a user who only wanted the beginning.
        EXPECT_EQ(result.status, 128 + SIGPIPE) << ::testing::PrintToString(arguments);
        EXPECT_EQ(result.err, "") << ::testing::PrintToString(arguments);
        EXPECT_EQ(result.out.size(), 100u);
    }
}

TEST_F(CliProgram, AnswersHelpAndVersionAndReportsThemFailingToBeWritten) {
    const auto help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* text :
         {"--output", "--dir", "--name", "--format", "--jobs", "--quiet", "--codes-from", "$FFFFFFFE..$1 is -2..1"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    }
    for (const InstanceFormatInfo& format : InstanceFormats()) {
        // The two spaces in front and the one behind tie the match to the table of formats, so a
        // name that merely occurs in some sentence or begins a longer word does not pass.
        const std::string line = "  " + std::string(format.name) + " ";
        EXPECT_NE(help.out.find(line), std::string::npos) << format.name;
        // Appended, not prefixed: GCC 12 warns falsely (-Wrestrict) about "(" + std::string inlined here.
        EXPECT_NE(help.out.find(std::string("(").append(format.extension).append(")")), std::string::npos)
            << format.extension;
    }
    EXPECT_EQ(help.out.find("after --"), std::string::npos) << "negative codes need no --";

    const auto version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("uflgen-cli [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;

    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* option : {"--help", "--version"}) {
        test::ToolSetup setup;
        // Every write to this device fails for lack of space. Text held in a buffer fails only
        // when it is flushed, so the tool has to check that too before it reports success.
        setup.outputPath = "/dev/full";
        const auto full = Run({option}, setup);
        EXPECT_EQ(full.status, 1) << option;
        EXPECT_EQ(full.err, "uflgen-cli: cannot write standard output: No space left on device.\n") << option;
    }
}

TEST_F(CliProgram, DrawsAProgressBarOnATerminalAndEndsItsLineBeforeAMessage) {
    if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "no script(1) to give the tool a terminal";
    auto onTerminal = [this](const std::string& command) {
        // script runs the command on a pseudo-terminal and -e passes on its status. The terminal
        // joins standard output and standard error, so the bar and the messages are both found in
        // out. The command is one string because a shell reads it.
        return test::RunProcess({"/usr/bin/script", "-qfec", command, "/dev/null"}, m_capture.Path().string());
    };
    const std::string tool = UFLGEN_CLI_PATH;
    const auto shown = onTerminal(tool + " -j 1 -o /dev/null 0..199999");
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("] 100%  200000/200000"), std::string::npos) << shown.out.substr(0, 300);
    EXPECT_NE(shown.out.find("[#"), std::string::npos);
    const auto quiet = onTerminal(tool + " -q -j 1 -o /dev/null 0..199999");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out.find('['), std::string::npos) << quiet.out.substr(0, 300);
    EXPECT_EQ(Run({"-j", "1", "-o", "/dev/null", "0..199999"}).err, "") << "no bar when standard error is no terminal";

    // Stopped while the bar is shown: the message starts a line of its own.
    const auto stopped =
        onTerminal(tool + " -j 1 -o /dev/null 0..2000000000 & sleep 1.5; kill -INT $!; wait $!; echo status $?");
    const std::size_t message = stopped.out.find("uflgen-cli: stopped by SIGINT");
    ASSERT_NE(message, std::string::npos) << stopped.out.substr(0, 300);
    // The bar returns to the start of its line for each drawing, so a carriage return and a
    // bracket before the message mean that it was on the screen. The line end just before the
    // message shows that the bar's line was closed first.
    EXPECT_NE(stopped.out.rfind("\r[", message), std::string::npos) << "the bar was drawn first";
    EXPECT_EQ(stopped.out[message - 1], '\n');
    EXPECT_NE(stopped.out.find("status 130"), std::string::npos);
}

// Reading stops at the first thing that is no number. Only at the end of the text does that also
// set eof, so "12 x" gives the one number 12 and a failed expectation.
std::vector<long long> Numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<long long> numbers;
    for (long long value = 0; in >> value;) numbers.push_back(value);
    EXPECT_TRUE(in.eof()) << "only numbers expected";
    return numbers;
}

TEST_F(CliProgram, WritesTheOrLibLayoutWithUnitDemandsAndCapacitiesForAllClients) {
    for (const std::int32_t code : {332, -7}) {
        const auto result = Run({"-f", "orlib", std::to_string(code)});
        ASSERT_EQ(result.status, 0);
        const auto numbers = Numbers(result.out);
        const CostMatrix g = MakeInstance(code);
        // Two counts, then capacity and fixed cost for each of 100 facilities, then a demand and
        // 100 costs for each of 100 clients: 2 + 200 + 10100 = 10302. It must hold before the
        // numbers are read by position below.
        ASSERT_EQ(numbers.size(), 2u + 100 * 2 + 100 * 101);
        EXPECT_EQ(numbers[0], 100);
        EXPECT_EQ(numbers[1], 100);
        std::size_t k = 2;
        for (int i = 1; i <= 100; ++i) {
            EXPECT_EQ(numbers[k++], 100) << "capacity: the total demand";
            EXPECT_EQ(numbers[k++], 3000) << "fixed cost";
        }
        // The layout goes client by client, so the facility is the inner loop; the two exchanged
        // would read the matrix transposed. Pairs without a link are written too, with the
        // matrix's own value for them.
        for (int j = 1; j <= 100; ++j) {
            EXPECT_EQ(numbers[k++], 1) << "demand of client " << j;
            for (int i = 1; i <= 100; ++i) ASSERT_EQ(numbers[k++], g(i, j)) << "client " << j << " facility " << i;
        }
    }
}

#ifdef UFLGEN_GLPSOL
TEST_F(CliProgram, WritesModelsUnderTheirDefaultNamesThatGlpkReadsAndSolves) {
    // GLPK reads a model by its format: the extension must say which one a file is.
    const std::map<std::string, std::string> glpkOptions = {{".lp", "--lp"}, {".mps", "--freemps"}};
    for (const InstanceFormatInfo& format : InstanceFormats()) {
        const auto option = glpkOptions.find(std::string(format.extension));
        // Formats whose extension is not in the map are no models for this solver and are passed
        // over.
        if (option == glpkOptions.end()) continue;
        SCOPED_TRACE(format.name);
        const std::string folder = In(std::string(format.name));
        ASSERT_EQ(Run({"-d", folder, "-f", std::string(format.name), "331..332"}).status, 0);
        const std::string model = folder + "/332" + std::string(format.extension);
        const std::string report = m_capture.File("332.sol");
        // With --nomip the solver stops at the linear relaxation, where facilities may be opened
        // in part. That is quick and enough to show that the model was read as meant; its value is
        // a bound and not the optimum.
        const auto solved = test::RunProcess({UFLGEN_GLPSOL, option->second, model, "--nomip", "-o", report},
                                             m_capture.Path().string());
        ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
        // 100 demand rows and 1000 linking rows; 100 opening and 1000 assignment columns.
        EXPECT_NE(solved.out.find("1100 rows, 1100 columns, 3000 non-zeros"), std::string::npos) << solved.out;
        // The 3000 non-zeros above are one for each of the 1000 links in the demand rows and two
        // in each of the 1000 linking rows. A facility column not declared binary would leave this
        // count below 100.
        EXPECT_NE(solved.out.find("100 integer variables, all of which are binary"), std::string::npos) << solved.out;
        EXPECT_NE(solved.out.find("OPTIMAL LP SOLUTION FOUND"), std::string::npos);
        const std::string text = ReadFile(report);
        const std::string label = "obj = ";
        // Starts the search at the objective's line. If that is missing, the search starts past
        // the end and finds nothing, and the check below ends the test.
        const std::size_t at = text.find(label, text.find("Objective:"));
        ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
        const double bound = std::stod(text.substr(at + label.size()));
        // A lower bound of the instance: above one opened facility, below opening every facility.
        EXPECT_GT(bound, 3000.0);
        // Opening all 100 facilities costs 300000, and serving 100 clients at the highest cost of
        // 4 adds 400 at most, so the bound must lie below 300400.
        EXPECT_LT(bound, 100 * 3000.0 + 100 * 4.0);
    }
}
#endif

}  // namespace
}  // namespace uflgen
