// The free MPS model: its sections in order, the rows and columns of every link, the integer
// markers and bounds, and the entries a cost of zero leaves out.
#include "uflgen/mps_format.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "uflgen/formats.h"

namespace uflgen {
namespace {

// Splits at white space, so indentation and the width of gaps are lost; the test checks double
// spaces on the raw text instead. A blank line gives an empty entry rather than being dropped,
// which lets a caller notice it.
std::vector<std::vector<std::string>> FieldsByLine(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        lines.emplace_back();
        for (std::string field; fields >> field;) lines.back().push_back(field);
    }
    return lines;
}

// Pair("link_", 3, 7) gives "link_3_7".
std::string Pair(const char* prefix, int i, int j) { return prefix + std::to_string(i) + "_" + std::to_string(j); }

// Reads the whole text into maps first and then compares them with the matrix in both directions:
// each link must have its rows and entries, and each pair without a link must have none.
TEST(MpsText, StatesTheModelOfEveryLinkInItsSections) {
    const std::int32_t code = 332;
    const CostMatrix g = MakeInstance(code);
    std::string text;
    AppendInstanceText(InstanceFormat::Mps, code, g, text);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find("  "), std::string::npos);

    // Every entry of the text, by section: what each row, column, bound says.
    std::vector<std::string> sections;
    std::map<std::string, std::string> rowType;
    std::map<std::pair<std::string, std::string>, std::string> entry;  // (column, row) -> value
    std::map<std::string, bool> integerColumn;
    std::map<std::string, std::string> rhs;
    std::map<std::string, std::string> upper;
    // Whether the current line lies between an opening and a closing marker; every marker line
    // flips it.
    bool integer = false;
    for (const auto& fields : FieldsByLine(text)) {
        ASSERT_FALSE(fields.empty());
        if (fields[0] == "*") continue;
        if (fields[0] == "NAME" || fields[0] == "ROWS" || fields[0] == "COLUMNS" || fields[0] == "RHS" ||
            fields[0] == "BOUNDS" || fields[0] == "ENDATA") {
            sections.push_back(fields[0]);
            if (fields[0] == "NAME") {
                EXPECT_EQ(fields, (std::vector<std::string>{"NAME", "uflgen_332"}));
            }
            continue;
        }
        const std::string& section = sections.back();
        if (section == "ROWS") {
            ASSERT_EQ(fields.size(), 2u);
            // emplace reports false for a name already present, so a row declared twice fails here
            // instead of being overwritten.
            EXPECT_TRUE(rowType.emplace(fields[1], fields[0]).second) << fields[1];
        } else if (section == "COLUMNS" && fields[0] == "MARKER") {
            // Starting from false, the markers must alternate: the first opens an integer block
            // and the next closes it.
            EXPECT_EQ(fields[2], integer ? "'INTEND'" : "'INTORG'");
            integer = !integer;
        } else if (section == "COLUMNS") {
            // One or two entries a line: " COLUMN ROW VALUE [ROW VALUE]".
            ASSERT_TRUE(fields.size() == 3u || fields.size() == 5u) << fields.size();
            // Steps over the row and value pairs: with three fields only k = 1 runs, with five
            // fields k = 1 and k = 3. A pair of column and row given twice fails at the emplace.
            for (std::size_t k = 1; k + 1 < fields.size(); k += 2) {
                EXPECT_TRUE(entry.emplace(std::pair{fields[0], fields[k]}, fields[k + 1]).second);
            }
            integerColumn[fields[0]] = integer;
        } else if (section == "RHS") {
            ASSERT_EQ(fields.size(), 3u);
            // Field 0 is the name of the right-hand side, so the row is field 1. In a bound line
            // the type and the bound's name come first, which puts the column in field 2.
            rhs[fields[1]] = fields[2];
        } else if (section == "BOUNDS") {
            ASSERT_EQ(fields.size(), 4u);
            EXPECT_EQ(fields[0], "UP");
            upper[fields[2]] = fields[3];
        }
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"NAME", "ROWS", "COLUMNS", "RHS", "BOUNDS", "ENDATA"}));

    EXPECT_EQ(rowType["obj"], "N");
    std::size_t links = 0;
    int zeroCosts = 0;
    for (int i = 1; i <= 100; ++i) {
        const std::string open = "open_" + std::to_string(i);
        // operator[] creates an empty value for a name that is absent, so a missing entry fails
        // the comparison. Where absence is the expected result, the code below uses count or find,
        // which insert nothing.
        EXPECT_EQ((entry[std::pair{open, std::string("obj")}]), "3000");
        EXPECT_TRUE(integerColumn[open]);
        EXPECT_EQ(upper[open], "1");
        for (int j = 1; j <= 100; ++j) {
            const std::string link = Pair("link_", i, j);
            const std::string assign = Pair("assign_", i, j);
            if (g(i, j) >= InfiniteCost) {
                EXPECT_EQ(rowType.count(link), 0u) << link;
                EXPECT_EQ(integerColumn.count(assign), 0u) << assign;
                continue;
            }
            ++links;
            EXPECT_EQ(rowType[link], "L");
            EXPECT_EQ((entry[std::pair{open, link}]), "-1");
            EXPECT_EQ((entry[std::pair{assign, link}]), "1");
            EXPECT_EQ((entry[std::pair{assign, "demand_" + std::to_string(j)}]), "1");
            EXPECT_FALSE(integerColumn[assign]);
            const auto cost = entry.find(std::pair{assign, std::string("obj")});
            if (g(i, j) == 0) {
                ++zeroCosts;
                EXPECT_EQ(cost, entry.end()) << assign << ": a zero is no entry in MPS";
            } else {
                ASSERT_NE(cost, entry.end()) << assign;
                EXPECT_EQ(cost->second, std::to_string(g(i, j)));
            }
        }
    }
    for (int j = 1; j <= 100; ++j) {
        EXPECT_EQ(rowType["demand_" + std::to_string(j)], "E");
        EXPECT_EQ(rhs["demand_" + std::to_string(j)], "1");
    }
    EXPECT_EQ(links, 1000u);
    EXPECT_GT(zeroCosts, 0) << "code 332 has links of cost 0; they must be checked";
    // One objective, 100 demand rows and 1000 link rows make 1101. The exact size rules out rows
    // that the loops above never asked about.
    EXPECT_EQ(rowType.size(), 1u + 100u + 1000u);
    EXPECT_EQ(rhs.size(), 100u);
}

// MPS needs the entries of a column on consecutive lines. A run is counted whenever the name
// changes, so the sequence a, a, b, a gives a two runs and fails.
TEST(MpsText, GroupsEachColumnsEntriesTogether) {
    std::string text;
    // The smallest code gives the longest model name, sign included.
    AppendMpsText(-2147483647 - 1, MakeInstance(-2147483647 - 1), text);
    EXPECT_NE(text.find("NAME uflgen_-2147483648\n"), std::string::npos);
    std::map<std::string, int> runs;
    std::string previous;
    const std::size_t columns = text.find("COLUMNS\n");
    const std::size_t end = text.find("RHS\n");
    ASSERT_LT(columns, end);
    for (const auto& fields : FieldsByLine(text.substr(columns, end - columns))) {
        // The cut text begins with the COLUMNS line itself, which has one field and is skipped
        // here together with the markers.
        if (fields.size() < 3 || fields[0] == "MARKER") continue;
        if (fields[0] != previous) ++runs[fields[0]];
        previous = fields[0];
    }
    // 100 open columns and one assign column for each of the 1000 links.
    EXPECT_EQ(runs.size(), 1100u);
    for (const auto& [column, count] : runs) EXPECT_EQ(count, 1) << column << " is split";
}

}  // namespace
}  // namespace uflgen
