// The writers over instances of any family: the instance text's separated fields, its three ways
// (rendered, streamed from the code, written to a file) agreeing, and every format's bytes for a
// small instance with an unlinked client, a cost of 0 and the highest cost.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "format_print.h"
#include "test_support.h"
#include "uflgen/family.h"
#include "uflgen/formats.h"
#include "uflgen/instance.h"
#include "uflgen/instance_file.h"
#include "uflgen/instance_text.h"
#include "uflgen/readers.h"

namespace uflgen {
namespace {

// The header constant carries no line end of its own. The instance text ends its lines with CR LF,
// so that is added here once for the expected texts built below.
const std::string kHeader = std::string(kInstanceHeader) + "\r\n";

// Clients are numbered by the order they are appended: the entry at index k becomes client k + 1.
// An empty entry is still appended, since skipping it would shift the numbers of the clients after
// it. Each link is a facility number counted from 1, then its cost.
Instance MakeInstance(int n, int m, std::int64_t fixedCost, const std::vector<std::vector<Link>>& clients) {
    Instance instance(n, m, fixedCost);
    for (const auto& links : clients) instance.AppendClient(ClientLinks(links.data(), links.size()));
    return instance;
}

// Five clients with three links each give 15 data lines, ordered by client and then by facility.
// The links and costs come from the generator, so a change in what it draws for code 332 fails
// here as well as a change of layout.
TEST(FamilyInstanceText, WritesTheWorkedExampleInTheFixedColumns) {
    const Instance instance = GenerateInstance(332, Family{7, 5, 3, 0, 9, kFixedCost});
    const std::string expected = kHeader +
                                 "    5    1   7\r\n    6    1   2\r\n    7    1   8\r\n"
                                 "    4    2   3\r\n    6    2   8\r\n    7    2   2\r\n"
                                 "    2    3   7\r\n    3    3   7\r\n    4    3   2\r\n"
                                 "    1    4   7\r\n    2    4   8\r\n    3    4   4\r\n"
                                 "    3    5   0\r\n    5    5   5\r\n    7    5   4\r\n"
                                 "\r\n";
    EXPECT_EQ(RenderInstanceText(instance), expected);
}

// The fields are 5, 5 and 4 characters wide. Facility 9999 still has a blank within its five, but
// 10000 fills them and gets one more in front, making six characters. Costs behave alike: 999 fits
// as " 999", while 1000 and 49999 get an extra blank. Without it neighbouring numbers would run
// together.
TEST(FamilyInstanceText, PutsABlankBeforeEveryNumberThatFillsItsField) {
    std::vector<std::vector<Link>> clients(10000);
    clients[0] = {{1, 999}, {9999, 1000}, {10000, 49999}};
    // Index 99 is client 100. The clients left empty print no line, so 10000 clients yield just
    // five data lines.
    clients[99] = {{100, 0}};
    clients[9999] = {{5, 12}};
    const Instance instance = MakeInstance(10000, 10000, 0, clients);
    const std::string expected = kHeader +
                                 "    1    1 999\r\n"
                                 " 9999    1 1000\r\n"
                                 " 10000    1 49999\r\n"
                                 "  100  100   0\r\n"
                                 "    5 10000  12\r\n"
                                 "\r\n";
    const std::string text = RenderInstanceText(instance);
    EXPECT_EQ(text, expected);
    // The bound has to allow for the widened fields too, because the next test sizes a raw buffer
    // with its family counterpart.
    EXPECT_LE(text.size(), InstanceTextBound(instance));
}

TEST(FamilyInstanceText, IsTheSameRenderedStreamedAndWrittenToAFile) {
    const test::TempDir dir;
    // The sizes reach the edges: a single facility and client, 10000 of either, five-digit costs,
    // and 10000 links out of 10000 facilities at the one cost 1000, where both facility 10000 and
    // the cost need the extra blank.
    const Family families[] = {
        {1, 1, 1, 0, 0, 0},         {7, 5, 3, 0, 9, 3000},         {1, 10000, 1, 0, 4, 3000},
        {10000, 1, 10, 0, 4, 3000}, {300, 50, 30, 0, 49999, 3000}, {10000, 3, 10000, 1000, 1000, 5},
        {150, 150, 15, 0, 4, 3000},
    };
    for (const Family& family : families) {
        const Instance instance = GenerateInstance(-77, family);
        const std::string rendered = RenderInstanceText(instance);
        // The streaming call gets a bare pointer and no capacity, so the buffer must hold the
        // family's bound before anything is generated. The string is then built from the returned
        // size, not from a terminator.
        std::vector<char> buffer(InstanceTextBound(family));
        const std::size_t size = GenerateInstanceText(-77, family, buffer.data());
        EXPECT_EQ(std::string(buffer.data(), size), rendered) << FamilyText(family);
        EXPECT_LE(rendered.size(), InstanceTextBound(instance));
        // The starting "x" shows that the writer adds to the string and does not clear it.
        std::string appended = "x";
        AppendInstanceText(InstanceFormat::Sparse, -77, instance, appended);
        EXPECT_EQ(appended, "x" + rendered);
        // Every round writes to the same name. The ten lines of the fourth family follow the 10000
        // of the third, so leftovers of a longer text would show up in the comparison.
        const std::string file = dir.File("family.txt");
        WriteInstanceFile(file, instance);
        EXPECT_EQ(test::ReadFile(file), rendered) << FamilyText(family);
    }
}

TEST(FamilyInstanceText, RefusesToStreamAFamilyOutOfRange) {
    std::string buffer(64, '#');
    EXPECT_TRUE(test::ThrowsConvertError(
        [&] {
            (void)GenerateInstanceText(1, Family{5, 5, 3, 4, 2, 0}, buffer.data());
        },
        "the cost range 4..2 runs backwards: its low end is above its high end"));
    // An untouched buffer shows that the family is checked before the first byte is written. The
    // 64 characters could not hold this family's text anyway.
    EXPECT_EQ(buffer, std::string(64, '#'));
}

// A 2 x 3 instance: client 1 linked at the costs 0 and 49999, client 2 without links, client 3 once.
Instance SmallInstance() { return MakeInstance(2, 3, 250, {{{1, 0}, {2, 49999}}, {}, {{2, 7}}}); }

struct Pinned {
    InstanceFormat format;
    const char* text;
};

// A missing link is written as 50000, one above the highest cost 49999, in the OrLib and Simple
// texts, and is left out of the others. A cost of 0 is a real link: Lp keeps its term "0
// assign_1_1", while Mps drops only the obj entry and keeps the column's demand and link rows.
const Pinned kSmallTexts[] = {
    {InstanceFormat::OrLib, " 2 3\n 3 250\n 3 250\n 1\n 0 49999\n 1\n 50000 50000\n 1\n 50000 7\n"},
    {InstanceFormat::Lp,
     "\\ Uncapacitated facility location, code 41: 2 facilities, 3 clients, fixed cost 250\n"
     "\\ open_i: facility i is opened; assign_i_j: share of client j served by facility i\n"
     "Minimize\n"
     " obj: 250 open_1 + 250 open_2 + 0 assign_1_1 + 49999 assign_2_1 + 7 assign_2_3\n"
     "Subject To\n"
     " demand_1: assign_1_1 + assign_2_1 = 1\n"
     "\\ demand_2 left out: client 2 has no link and takes no part\n"
     " demand_3: assign_2_3 = 1\n"
     " link_1_1: assign_1_1 - open_1 <= 0\n"
     " link_2_1: assign_2_1 - open_2 <= 0\n"
     " link_2_3: assign_2_3 - open_2 <= 0\n"
     "Binary\n"
     " open_1 open_2\n"
     "End\n"},
    {InstanceFormat::Mps,
     "* Uncapacitated facility location, code 41: 2 facilities, 3 clients, fixed cost 250\n"
     "* open_i: facility i is opened; assign_i_j: share of client j served by facility i\n"
     "NAME uflgen_41\n"
     "ROWS\n N obj\n E demand_1\n* demand_2 left out: client 2 has no link and takes no part\n E demand_3\n"
     " L link_1_1\n L link_2_1\n L link_2_3\n"
     "COLUMNS\n MARKER 'MARKER' 'INTORG'\n"
     " open_1 obj 250\n open_1 link_1_1 -1\n open_2 obj 250\n open_2 link_2_1 -1\n open_2 link_2_3 -1\n"
     " MARKER 'MARKER' 'INTEND'\n"
     " assign_1_1 demand_1 1\n assign_1_1 link_1_1 1\n"
     " assign_2_1 obj 49999 demand_1 1\n assign_2_1 link_2_1 1\n"
     " assign_2_3 obj 7 demand_3 1\n assign_2_3 link_2_3 1\n"
     "RHS\n rhs demand_1 1\n rhs demand_3 1\n"
     "BOUNDS\n UP bnd open_1 1\n UP bnd open_2 1\n"
     "ENDATA\n"},
    {InstanceFormat::Simple, "FILE: uflgen_41\n2 3 0\n1 250 0 50000 50000\n2 250 49999 50000 7\n"},
    {InstanceFormat::Sparse,
     "    i    j  g[ij]  -  Facility,  Client, Transportation cost\r\n"
     "    1    1   0\r\n    2    1 49999\r\n    2    3   7\r\n\r\n"},
};

TEST(FamilyFormats, WriteASmallInstanceWithItsOwnSizesInEveryFormat) {
    const Instance instance = SmallInstance();
    for (const Pinned& pinned : kSmallTexts) {
        std::string text;
        AppendInstanceText(pinned.format, 41, instance, text);
        EXPECT_EQ(text, pinned.text) << InstanceFormatInfoOf(pinned.format).name;
    }
}

TEST(FamilyFormats, BreakTheOrLibCostsTenALineForAnyNumberOfFacilities) {
    const Instance instance = GenerateInstance(5, Family{23, 2, 4, 0, 4, 3000});
    std::string text;
    AppendInstanceText(InstanceFormat::OrLib, 5, instance, text);
    // " 23 2", 23 facility lines, then per client its demand and 10 + 10 + 3 costs.
    std::vector<std::size_t> fields;
    std::size_t start = 0;
    // Each step moves start past the line end just found before searching again, so a line is
    // counted only if it ends with LF.
    for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        std::size_t count = 0;
        // Every number has one blank before it, the first on a line included, so the blanks count
        // the numbers: " 23 2" gives 2.
        for (std::size_t k = start; k < end; ++k) count += text[k] == ' ' ? 1 : 0;
        fields.push_back(count);
    }
    std::vector<std::size_t> expected = {2};
    // The arguments are a count and then a value: 23 lines of two numbers. With the size line and
    // four lines for each of two clients, 32 lines are expected.
    expected.insert(expected.end(), 23, 2);
    for (int j = 0; j < 2; ++j) expected.insert(expected.end(), {1, 10, 10, 3});
    EXPECT_EQ(fields, expected);
}

// A generated instance written with its family: the formats with a comment line name the family
// in its text form there and are otherwise the bytes of the instance alone, which the readers take
// the sizes from; the default family, at any fixed cost, keeps its bytes.
TEST(FamilyFormats, NameTheFamilyInTheCommentLine) {
    const Family family{7, 5, 3, 0, 9, 3000};
    const Instance instance = GenerateInstance(332, family);
    for (const InstanceFormatInfo& format : InstanceFormats()) {
        SCOPED_TRACE(format.name);
        std::string named;
        AppendInstanceText(format.format, 332, instance, named, family);
        std::string plain;
        AppendInstanceText(format.format, 332, instance, plain);
        // Only these two formats have a comment line to hold the family.
        const bool commented = format.format == InstanceFormat::Lp || format.format == InstanceFormat::Mps;
        if (!commented) {
            EXPECT_TRUE(named == plain);
            continue;
        }
        const std::string summary = std::string(format.format == InstanceFormat::Lp ? "\\" : "*") +
                                    " Uncapacitated facility location, code 332: ";
        EXPECT_EQ(named.substr(0, named.find('\n') + 1),
                  summary + "facilities=7 clients=5 links=3 costs=0..9 fixed-cost=3000\n");
        EXPECT_EQ(plain.substr(0, plain.find('\n') + 1), summary + "7 facilities, 5 clients, fixed cost 3000\n");
        // From the first line end on, the two texts must match, so the family changes nothing but
        // the comment line.
        EXPECT_TRUE(named.substr(named.find('\n')) == plain.substr(plain.find('\n')));

        EXPECT_TRUE(ReadSizedInstanceText(named, "x", format.format) == instance);
        InstanceReadOptions wider;
        // Only the facilities are set. The 5 clients in the message below come from the text, and
        // the 8 contradicts its 7.
        wider.facilities = 8;
        try {
            (void)ReadSizedInstanceText(named, "x", format.format, wider);
            ADD_FAILURE() << "read as 8 facilities";
        } catch (const EFormatError& e) {
            EXPECT_EQ(e.Message(),
                      "x:1: expected a model of 8 facilities and 5 clients, found 'facilities=7 clients=5'");
        }
        std::string refused = named;
        // The replacement has the same 12 characters and hits the first occurrence, which is in
        // the comment line.
        refused.replace(refused.find("facilities=7"), 12, "facilities=0");
        try {
            (void)ReadSizedInstanceText(refused, "x", format.format);
            ADD_FAILURE() << "a family of no facilities read";
        } catch (const EFormatError& e) {
            // The quoted text is cut after 40 characters, at "costs=0..", and three dots are
            // added, hence five in a row.
            EXPECT_EQ(e.Message(),
                      "x:1: expected a family in its text form (the number of facilities must be in 1..10000, not "
                      "0), found 'facilities=0 clients=5 links=3 costs=0.....'");
        }
    }
    Family dearer = kDefaultFamily;
    dearer.fixedCost = 4500;
    for (const Family& unnamed : {kDefaultFamily, dearer}) {
        const Instance g = GenerateInstance(-5, unnamed);
        for (const InstanceFormatInfo& format : InstanceFormats()) {
            std::string named;
            AppendInstanceText(format.format, -5, g, named, unnamed);
            std::string plain;
            AppendInstanceText(format.format, -5, g, plain);
            EXPECT_TRUE(named == plain) << FamilyText(unnamed) << " " << format.name;
        }
    }
    // A family the instance is not of: another fixed cost, another size.
    for (const Family& other : {Family{7, 5, 3, 0, 9, 2999}, Family{7, 6, 3, 0, 9, 3000}}) {
        // The first family differs in fixed cost, 2999 against 3000, the second in clients, 6
        // against 5.
        std::string text = "kept";
        EXPECT_THROW(AppendInstanceText(InstanceFormat::Lp, 332, instance, text, other), std::invalid_argument)
            << FamilyText(other);
        // The refusal must come before anything is appended, so the caller's string keeps its
        // contents.
        EXPECT_EQ(text, "kept");
    }
}

}  // namespace
}  // namespace uflgen
