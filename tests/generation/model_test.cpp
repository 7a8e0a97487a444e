// The model every format states: its fixed cost written and read back in every format, negative
// costs and clients without links stated as solvers read them, and the refusals of a fixed cost
// outside the model's range, in the model and in the readers.
#include "uflgen/model.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "format_print.h"
#include "uflgen/formats.h"
#include "uflgen/readers.h"

namespace uflgen {
namespace {

// AppendInstanceText adds to the string it is given, so the empty string here makes the result the
// text of this one model.
std::string TextOf(InstanceFormat format, const UflModel& model, std::int32_t code = 5) {
    std::string text;
    AppendInstanceText(format, code, model, text);
    return text;
}

/// Client 1 with a negative and a zero cost, client 2 without links, client 3 fully linked.
CostMatrix SmallMatrix() {
    CostMatrix g;
    // Every entry starts without a link, so the assignments below are the only links: three for
    // client 1, 100 for client 3 and one for each of clients 4 to 100, 200 together. Tests below
    // rely on these pairs by name, as in assign_2_1.
    g.Fill(InfiniteCost);
    g(2, 1) = -1;
    g(5, 1) = 0;
    g(9, 1) = -2147483647 - 1;
    // The costs cycle through 0 to 4, so facility 5 serves client 3 for nothing while facility 6
    // asks 1.
    for (int i = 1; i <= kFacilities; ++i) g(i, 3) = i % 5;
    for (int j = 4; j <= kClients; ++j) g(j, j) = 2;
    return g;
}

// Both ends of the range are accepted, and the values one step outside it, -1 and 1000000000001,
// are refused with a message that names them.
TEST(UflModel, TakesTheFixedCostsFromZeroToTenToTheTwelfthOnly) {
    const CostMatrix g = SmallMatrix();
    EXPECT_EQ(UflModel(g).FixedCost(), 3000);
    EXPECT_EQ(UflModel(g, 0).FixedCost(), 0);
    EXPECT_EQ(UflModel(g, UflModel::kMaxFixedCost).FixedCost(), 1000000000000);
    for (const std::int64_t bad : {std::int64_t{-1}, UflModel::kMaxFixedCost + 1}) {
        try {
            (void)UflModel(g, bad);
            // Reached only if the constructor accepted the value; without this line a missing
            // exception would pass unnoticed.
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "the fixed cost " + std::to_string(bad) + " is outside 0..1000000000000");
        }
    }
    EXPECT_TRUE(UflModel(g).TakesPart(1));
    EXPECT_FALSE(UflModel(g).TakesPart(2));
}

// Needs no state of its own: each TEST_P below runs once for every entry of InstanceFormats(), and
// GetParam() gives that entry.
class EveryFormatsModel : public ::testing::TestWithParam<InstanceFormatInfo> {};

TEST_P(EveryFormatsModel, ReadsBackTheFixedCostItWasWrittenWith) {
    const InstanceFormatInfo& info = GetParam();
    const CostMatrix g = SmallMatrix();
    for (const std::int64_t fixedCost :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{3000}, UflModel::kMaxFixedCost}) {
        const UflModel model(g, fixedCost);
        const std::string text = TextOf(info.format, model);
        // The name "x" has no extension to hint at a format, so the text has to be enough to tell
        // it.
        EXPECT_EQ(DetectInstanceFormat(text, "x"), info.format);
        // A format without a fixed cost gives the one the reader is told, 3000 otherwise.
        const UflModel read = ReadModelText(text, "x");
        EXPECT_TRUE(read.Costs() == g) << info.name << " " << fixedCost;
        EXPECT_EQ(read.FixedCost(), info.holdsFixedCost ? fixedCost : kFixedCost) << info.name;
        // Here the reader is told the fixed cost, so a format that cannot hold it must still give
        // back an equal model. For a format that does hold it, the told value and the written one
        // agree.
        EXPECT_TRUE(ReadModelText(text, "x", info.format, fixedCost) == model) << info.name << " " << fixedCost;
        // The format's own reader, called with no fixed cost, must give the same model as the call
        // above that had to detect the format.
        EXPECT_TRUE(info.read(text, "x", std::nullopt) == read) << info.name;
        // The matrix readers keep to the generated instances' fixed cost where the text states one.
        if (info.holdsFixedCost && fixedCost != kFixedCost) {
            EXPECT_THROW((void)ReadInstanceText(text, "x"), EFormatError) << info.name;
        }
    }
}

// The fixed cost 5 goes to the writer and to the reader, so the comparison also holds for formats
// that do not write it.
TEST_P(EveryFormatsModel, ReadsBackAMatrixWithoutAnyLink) {
    CostMatrix none;
    none.Fill(InfiniteCost);
    const UflModel model(none, 5);
    const std::string text = TextOf(GetParam().format, model);
    EXPECT_TRUE(ReadModelText(text, "x", GetParam().format, 5) == model) << GetParam().name;
}

TEST_P(EveryFormatsModel, WritesTheLongestTextOfAnyModelWhole) {
    // Every entry linked at the longest cost, the longest fixed cost and code: the writers' bounds.
    CostMatrix full;
    // The smallest 32-bit value is written as a difference because 2147483648 does not fit an int.
    // With its sign it takes 11 characters, the most a cost can need, and it stands in all 10000
    // entries.
    full.Fill(-2147483647 - 1);
    const UflModel model(full, UflModel::kMaxFixedCost);
    const std::string text = TextOf(GetParam().format, model, -2147483647 - 1);
    EXPECT_TRUE(ReadModelText(text, "x", GetParam().format, UflModel::kMaxFixedCost) == model) << GetParam().name;
}

TEST_P(EveryFormatsModel, NamesTheFixedCostInTheTextWhereTheFormatHasOne) {
    // Twelve digits, within the permitted range and longer than any cost or index in SmallMatrix,
    // so finding them in the text can only mean the fixed cost. The comparison works both ways: a
    // format without a fixed cost must not contain them.
    const std::string text = TextOf(GetParam().format, UflModel(SmallMatrix(), 987654321012));
    EXPECT_EQ(text.find("987654321012") != std::string::npos, GetParam().holdsFixedCost) << GetParam().name;
}

// The last argument names each run after its format. GoogleTest accepts only letters, digits and
// underscores there and needs the names to be distinct, so the format names must meet both rules.
INSTANTIATE_TEST_SUITE_P(Formats, EveryFormatsModel, ::testing::ValuesIn(InstanceFormats()),
                         [](const auto& format) { return std::string(format.param.name); });

TEST(LpText, SubtractsNegativeCostsAndLeavesOutTheRowOfAClientWithoutLinks) {
    const std::string text = TextOf(InstanceFormat::Lp, UflModel(SmallMatrix(), 0));
    // A fixed cost of zero is still written as a coefficient, so every open variable shows up in
    // the objective.
    EXPECT_NE(text.find(" obj: 0 open_1 + 0 open_2 "), std::string::npos);
    // The sign becomes the operator and the magnitude follows it: -1 turns into "- 1". The
    // magnitude 2147483648 is one more than a signed 32-bit integer holds, so negating the cost in
    // that type would overflow.
    EXPECT_NE(text.find(" - 1 assign_2_1 + 0 assign_5_1 - 2147483648 assign_9_1 "), std::string::npos);
    EXPECT_EQ(text.find("+ -"), std::string::npos);
    EXPECT_NE(text.find("\n demand_1: assign_2_1 + assign_5_1 + assign_9_1 = 1\n"
                        "\\ demand_2 left out: client 2 has no link and takes no part\n"
                        " demand_3: assign_1_3 + "),
              std::string::npos);
    EXPECT_EQ(text.find("demand_2:"), std::string::npos);
    // Client 2 has no assign variables, so no facility may have a link row for it either.
    for (int i = 1; i <= kFacilities; ++i) {
        std::string link = "link_";  // built piece by piece: GCC 12 warns falsely (-Wrestrict) about "_" + ...
        link += std::to_string(i);
        link += "_2:";
        EXPECT_EQ(text.find(link), std::string::npos);
    }
}

TEST(MpsText, LeavesOutTheRowOfAClientWithoutLinksAndWritesTheFixedCostOfEveryColumn) {
    const std::string text = TextOf(InstanceFormat::Mps, UflModel(SmallMatrix(), 0));
    // The note stands exactly where the row would have been, between its two neighbours.
    EXPECT_NE(text.find("\n E demand_1\n* demand_2 left out: client 2 has no link and takes no part\n E demand_3\n"),
              std::string::npos);
    EXPECT_EQ(text.find("E demand_2\n"), std::string::npos);
    EXPECT_EQ(text.find("rhs demand_2 "), std::string::npos);
    // A zero fixed cost is written out, unlike the zero cost of assign_5_1 below, which has no obj
    // entry and starts directly with its demand row.
    EXPECT_NE(text.find("\n open_1 obj 0\n"), std::string::npos);
    EXPECT_NE(text.find("\n assign_2_1 obj -1 demand_1 1\n assign_2_1 link_2_1 1\n assign_5_1 demand_1 1\n"),
              std::string::npos);
}

TEST(ReadModelText, RefusesAFixedCostOutsideTheModelOrDifferentBetweenFacilities) {
    const CostMatrix g = SmallMatrix();
    const struct {
        InstanceFormat format;
        std::string from;
        std::string to;
        std::string message;
    } cases[] = {
        {InstanceFormat::OrLib, "\n 100 10\n 100 10\n", "\n 100 10\n 100 11\n",
         "x:3: expected the fixed cost 10 of facility 2, found '11'"},
        {InstanceFormat::OrLib, "\n 100 10\n", "\n 100 -10\n",
         "x:2: expected the fixed cost of facility 1, 0..1000000000000, found '-10'"},
        {InstanceFormat::Simple, "\n1 10 ", "\n1 1000000000001 ",
         "x:3: expected the fixed cost of facility 1, 0..1000000000000, found '1000000000001'"},
        {InstanceFormat::Simple, "\n2 10 ", "\n2 9 ", "x:4: expected the fixed cost 10 of facility 2, found '9'"},
        {InstanceFormat::Lp, " 10 open_1 ", " 2000000000000 open_1 ",
         "x:4: expected the objective coefficient of open_1, 0..1000000000000, found '2000000000000'"},
        {InstanceFormat::Lp, " + 10 open_2 ", " + 11 open_2 ",
         "x:4: expected the objective coefficient 10 of open_2, found '11'"},
        {InstanceFormat::Mps, " open_2 obj 10\n", " open_2 obj 11\n",
         "x:310: expected the objective coefficient 10 of open_2, found '11'"},
    };
    for (const auto& c : cases) {
        std::string text = TextOf(c.format, UflModel(g, 10));
        const std::size_t at = text.find(c.from);
        // Stops the test when the writer's layout has changed; otherwise replace would be called
        // with npos as its position.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        try {
            (void)ReadModelText(text, "x", c.format);
            ADD_FAILURE() << c.message;
        } catch (const EFormatError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(LpText, KeepsOneRowThatHoldsAlwaysWhenNoClientHasALink) {
    CostMatrix none;
    none.Fill(InfiniteCost);
    const std::string text = TextOf(InstanceFormat::Lp, UflModel(none));
    EXPECT_NE(text.find("\nSubject To\n\\ No client has a link; this row holds for every solution and only keeps the "
                        "section\n no_client: open_1 >= 0\n"),
              std::string::npos);
    // Not in a model with a link, where a reader would take it for damage.
    EXPECT_EQ(TextOf(InstanceFormat::Lp, UflModel(SmallMatrix())).find("no_client"), std::string::npos);
    std::string damaged = TextOf(InstanceFormat::Lp, UflModel(SmallMatrix()));
    // 11 is the length of "Subject To" with its line feed, so the row goes in as the first one of
    // the section.
    damaged.insert(damaged.find("Subject To\n") + 11, " no_client: open_1 >= 0\n");
    try {
        (void)ReadModelText(damaged, "x.lp");
        ADD_FAILURE() << "read a model with links and the row no_client";
    } catch (const EFormatError& e) {
        EXPECT_EQ(e.Expected(), "the row no_client only in a model without links");
    }
}

TEST(ReadModelText, TakesAClientWithoutLinksOnlyWithoutAnyOfItsRows) {
    // demand_2's row removed while client 2 keeps a link: the link row points at the missing row.
    CostMatrix g = SmallMatrix();
    // Gives client 2 exactly one link, which makes its demand row the short text searched for
    // below.
    g(7, 2) = 1;
    std::string text = TextOf(InstanceFormat::Lp, UflModel(g));
    const std::string row = " demand_2: assign_7_2 = 1\n";
    const std::size_t at = text.find(row);
    ASSERT_NE(at, std::string::npos);
    // Only the demand row goes; link_7_2 stays. That leftover row is what tells this text from one
    // where client 2 never had a link.
    text.erase(at, row.size());
    try {
        (void)ReadModelText(text, "x.lp");
        ADD_FAILURE() << "read without its demand row";
    } catch (const EFormatError& e) {
        EXPECT_EQ(e.Expected(), "a link row only for a pair in demand_2");
        EXPECT_EQ(e.Found(), "'link_7_2'");
    }
}

}  // namespace
}  // namespace uflgen
