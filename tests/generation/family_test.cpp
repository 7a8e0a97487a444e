// Families of instances: the worked example, the default family against the fixed-size generator,
// other families against a literal reading of the rules, the exact wide draw, the ranges and the
// text form, and the sized instance's own checks.
#include "uflgen/family.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "generator/family_draws.h"
#include "test_support.h"
#include "uflgen/instance.h"
#include "uflgen/links.h"

namespace uflgen {
namespace {

using Pairs = std::vector<std::pair<int, std::int32_t>>;  // (facility, cost) of one client

// Keeps the order in which the client lists its links, so comparing two results also checks that
// the facilities come in the same order. A client without links gives an empty list.
Pairs PairsOf(ClientLinks links) {
    Pairs pairs;
    for (const Link& link : links) pairs.emplace_back(link.facility, link.cost);
    return pairs;
}

// floor(state * range / 2^32) from 16-bit halves of the state, without a 64-bit product that could
// overflow: state * range = high * range * 2^16 + low * range.
std::uint64_t ExactScale(std::uint32_t state, std::uint64_t range) {
    // Both halves are held in 64 bits. With a range of up to 2^32 each product stays below 2^48,
    // so the sum cannot overflow. For state 0xFFFFFFFF and range 5 both halves are 65535: 327675 +
    // (327675 >> 16) = 327679, and shifting that right by 16 gives 4, the highest value in 0..4.
    const std::uint64_t high = state >> 16;
    const std::uint64_t low = state & 0xFFFFu;
    return (high * range + ((low * range) >> 16)) >> 16;
}

// The rules read literally: a dense column per client, filled before its draws.
struct ReferenceResult {
    // Client j is at index j - 1, with its pairs in ascending facility order.
    std::vector<Pairs> clients;
    // The generator's state after the last draw. Comparing it shows that the tested code made as
    // many draws, even where the links alone would not tell.
    std::uint32_t lastState = 0;
};

// Works through the clients in order on one running state, so an extra or missing draw for one
// client shifts the draws of those after it. The family must have links <= facilities: with more,
// the loop would look forever for a facility that is still free.
ReferenceResult ReferenceGenerate(std::int32_t code, const Family& f) {
    // A negative code goes in as its 32-bit pattern, so -1 starts from 4294967295.
    std::uint64_t state = static_cast<std::uint32_t>(code);
    auto next = [&state]() {
        // The state stays below 2^32 and the multiplier below 2^28, so the product fits in 64 bits
        // and the remainder is exact.
        state = (state * 134775813ull + 1ull) % 4294967296ull;
        return static_cast<std::uint32_t>(state);
    };
    // The first 100 states are thrown away before anything is drawn from the sequence.
    for (int w = 0; w < 100; ++w) next();
    ReferenceResult r;
    // Both ends of the cost range count: 0..9 has 10 values and 7..7 has one.
    const std::uint64_t values = std::uint64_t(f.costHigh - f.costLow) + 1;
    for (int j = 1; j <= f.clients; ++j) {
        // Slot 0 stays unused so that facilities index the column from 1. InfiniteCost marks a
        // facility without a link, which works because real costs lie below it.
        std::vector<std::int32_t> column(static_cast<std::size_t>(f.facilities) + 1, InfiniteCost);
        for (int remaining = f.links; remaining > 0;) {
            // The scaled draw is in 0..n-1; adding 1 makes it a facility number in 1..n.
            const auto i = static_cast<std::size_t>(ExactScale(next(), static_cast<std::uint64_t>(f.facilities))) + 1;
            // A facility drawn again uses up its own draw but draws no cost and does not count as
            // a link.
            if (column[i] < InfiniteCost) continue;
            // The cost comes from the draw right after its facility's. It is made even when the
            // range holds a single value, as the sequence has to advance all the same.
            column[i] = f.costLow + static_cast<std::int32_t>(ExactScale(next(), values));
            --remaining;
        }
        // Reading the column from facility 1 upwards sorts the links, whatever order they were
        // drawn in.
        Pairs pairs;
        for (int i = 1; i <= f.facilities; ++i) {
            if (column[static_cast<std::size_t>(i)] < InfiniteCost)
                pairs.emplace_back(i, column[static_cast<std::size_t>(i)]);
        }
        r.clients.push_back(std::move(pairs));
    }
    r.lastState = static_cast<std::uint32_t>(state);
    return r;
}

// The arguments are facilities, clients, links per client, lowest cost, highest cost and fixed
// cost. Nothing is checked here, so the tests can also build families that must be refused.
Family MakeFamily(int n, int m, int k, std::int32_t lo, std::int32_t hi, std::int64_t f = kFixedCost) {
    return Family{n, m, k, lo, hi, f};
}

TEST(FamilyGeneration, GivesTheWorkedExampleOfSevenFacilitiesAndFiveClients) {
    const Instance instance = GenerateInstance(332, MakeFamily(7, 5, 3, 0, 9));
    const std::vector<Pairs> expected = {
        {{5, 7}, {6, 2}, {7, 8}}, {{4, 3}, {6, 8}, {7, 2}}, {{2, 7}, {3, 7}, {4, 2}},
        {{1, 7}, {2, 8}, {3, 4}}, {{3, 0}, {5, 5}, {7, 4}},
    };
    ASSERT_EQ(instance.Facilities(), 7);
    ASSERT_EQ(instance.Clients(), 5);
    EXPECT_EQ(instance.TotalLinks(), 15u);
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(PairsOf(instance.Client(j)), expected[static_cast<std::size_t>(j) - 1]) << j;
}

// The loop that serves every size, called directly: the public functions hand the default family's
// matrix to the fixed-size generator.
std::vector<Pairs> DrawnByTheGeneralLoop(std::int32_t code, const Family& family, RandomSource& random) {
    std::vector<Pairs> clients;
    detail::DrawFamilyInstance(code, family, random, [&clients](int j, const Link* links, std::size_t count) {
        // Clients must arrive one by one from 1 without gaps, since their position in the list is
        // all that later tells them apart.
        EXPECT_EQ(static_cast<std::size_t>(j), clients.size() + 1);
        // The pairs are copied during the call, so the result does not depend on the links pointer
        // afterwards.
        clients.push_back(PairsOf(ClientLinks(links, count)));
    });
    return clients;
}

TEST(FamilyGeneration, DrawsTheDefaultFamilyInTheGeneralLoopExactlyAsTheFixedSizeGenerator) {
    LinkTable table;
    for (std::int32_t code = -150; code < 150; ++code) {
        // Spreads the codes over both signs: -150 becomes -2187850, 0 stays 0 and 149 becomes
        // 1179931.
        const std::int32_t c = code * 7919 + (code < 0 ? -1000000 : 0);
        RandomSource familySource;
        RandomSource fixedSource;
        const std::vector<Pairs> drawn = DrawnByTheGeneralLoop(c, kDefaultFamily, familySource);
        GenerateInstance(c, table, fixedSource);
        // Must stop the test on a mismatch, because the loop below indexes one entry per client.
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(kClients));
        for (int j = 1; j <= kClients; ++j) {
            ASSERT_EQ(drawn[static_cast<std::size_t>(j) - 1], PairsOf(table.Client(j))) << c;
        }
        EXPECT_EQ(familySource.State(), fixedSource.State()) << c;
    }
}

TEST(FamilyGeneration, GivesTheDefaultFamilyExactlyTheFixedSizeLinks) {
    // One instance reused across sizes: a larger family's storage must not leak into the default one.
    Instance instance;
    LinkTable table;
    const std::vector<std::int32_t> codes = {0, 1, -1, 332, 2147483647, -2147483647 - 1, 99, 123456789, -5};
    for (std::int32_t code = 0; code < 300; ++code) {
        // The first nine rounds take the listed codes, among them both ends of the 32-bit range;
        // the others are computed, from -928729 in round 9 to 1367781 in round 299.
        const std::int32_t c = code < static_cast<std::int32_t>(codes.size()) ? codes[static_cast<std::size_t>(code)]
                                                                              : code * 7919 - 1000000;
        // Leaves 50 clients with 40 links each, 2000 in all, so the default family's 1000 must
        // fully replace a larger content.
        GenerateInstance(c, MakeFamily(300, 50, 40, 0, 49999), instance);
        RandomSource familySource;
        RandomSource fixedSource;
        GenerateInstance(c, kDefaultFamily, instance, familySource);
        GenerateInstance(c, table, fixedSource);
        ASSERT_EQ(instance.TotalLinks(), 1000u) << c;
        for (int j = 1; j <= kClients; ++j) ASSERT_EQ(PairsOf(instance.Client(j)), PairsOf(table.Client(j))) << c;
        EXPECT_EQ(familySource.State(), fixedSource.State()) << c;
        EXPECT_EQ(instance.FixedCost(), kFixedCost);
        EXPECT_EQ(instance, Instance(table));
    }
}

TEST(FamilyGeneration, AgreesWithALiteralReadingOfTheRulesForOtherFamilies) {
    // Single-value cost ranges are here because their draw must still be made; k = n and k near n
    // read the links out by the marks, small k by sorting.
    const Family families[] = {
        MakeFamily(1, 1, 1, 0, 0),          MakeFamily(7, 5, 3, 0, 9),         MakeFamily(1, 10000, 1, 7, 7),
        MakeFamily(10000, 1, 10, 0, 4),     MakeFamily(300, 50, 50, 0, 49999), MakeFamily(40, 30, 40, 49999, 49999),
        MakeFamily(64, 20, 33, 100, 49999), MakeFamily(2, 3, 1, 0, 1),         MakeFamily(100, 100, 10, 0, 4, 0),
    };
    for (const Family& family : families) {
        for (const std::int32_t code : {332, 0, -1, 2147483647}) {
            const ReferenceResult expected = ReferenceGenerate(code, family);
            RandomSource loopSource;
            // Each family is checked on two paths, the general loop here and the public function
            // below, against the same reference.
            EXPECT_EQ(DrawnByTheGeneralLoop(code, family, loopSource), expected.clients) << FamilyText(family);
            EXPECT_EQ(loopSource.State(), expected.lastState) << FamilyText(family);
            RandomSource random;
            // The overload that takes a random source fills an existing instance; the lambda wraps
            // it so that the result can be const.
            const Instance got = [&] {
                Instance instance;
                GenerateInstance(code, family, instance, random);
                return instance;
            }();
            ASSERT_EQ(got.Clients(), family.clients);
            for (int j = 1; j <= family.clients; ++j) {
                ASSERT_EQ(PairsOf(got.Client(j)), expected.clients[static_cast<std::size_t>(j) - 1])
                    << FamilyText(family) << " code " << code << " client " << j;
            }
            // For one facility, one link and costs 7..7 the links are the same whatever is drawn,
            // so only the state can show a skipped draw. With 10,000 clients it must have advanced
            // 100 + 20,000 times.
            EXPECT_EQ(random.State(), expected.lastState) << FamilyText(family) << " code " << code;
            EXPECT_EQ(got.FixedCost(), family.fixedCost);
        }
    }
}

TEST(FamilyGeneration, RefusesAFamilyOutOfRangeAndKeepsTheInstance) {
    Instance instance = GenerateInstance(5, MakeFamily(7, 5, 3, 0, 9));
    // A full copy taken before the refused call, so the comparison covers sizes, links and fixed
    // cost alike.
    const Instance before = instance;
    EXPECT_TRUE(test::ThrowsConvertError([&] { GenerateInstance(5, MakeFamily(7, 5, 8, 0, 9), instance); },
                                         "the number of links per client must be in 1..7 (at most the number of "
                                         "facilities), not 8"));
    EXPECT_EQ(instance, before);
}

TEST(RandomSource, ScalesExactlyForEveryRangeUpTo2To32) {
    const std::uint64_t ranges[] = {1, 2, 5, 100, 10000, 50000, 65537, 2147483648u, 4294967295u, 4294967296u};
    // The fixed states sit at the edges of the 16-bit halves and around the top bit; 500 drawn
    // states are added to them.
    std::vector<std::uint32_t> states = {0, 1, 0xFFFFu, 0x10000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    RandomSource random;
    random.Seed(332);
    for (int k = 0; k < 500; ++k) states.push_back(random.Next());
    for (const std::uint64_t range : ranges) {
        for (const std::uint32_t state : states) {
            const std::uint32_t scaled = RandomSource::ScaleWide(state, range);
            ASSERT_EQ(scaled, ExactScale(state, range)) << state << " * " << range;
            ASSERT_LT(scaled, range);
            // Scale takes a 32-bit range, and 2^32 would turn into 0 in the cast, so that range is
            // checked for ScaleWide alone.
            if (range < 4294967296u) {
                ASSERT_EQ(scaled, RandomSource::Scale(state, static_cast<std::uint32_t>(range)));
            }
        }
    }
    // A range of 2^32 gives the state back unchanged. One less gives (2^32 - 1)^2 / 2^32, which
    // rounds down to 2^32 - 2.
    EXPECT_EQ(RandomSource::ScaleWide(0xFFFFFFFFu, 4294967296u), 0xFFFFFFFFu);
    EXPECT_EQ(RandomSource::ScaleWide(0xFFFFFFFFu, 4294967295u), 0xFFFFFFFEu);
}

struct Refusal {
    Family family;
    const char* message;
};

// Shared by the tests of CheckFamily and of ParseFamily, which must use the same words. The first
// entry also fixes an order: with 0 facilities no number of links could be valid, yet the
// facilities are what the message names.
const Refusal kRefusals[] = {
    {MakeFamily(0, 100, 1, 0, 4), "the number of facilities must be in 1..10000, not 0"},
    {MakeFamily(10001, 100, 10, 0, 4), "the number of facilities must be in 1..10000, not 10001"},
    {MakeFamily(100, 0, 10, 0, 4), "the number of clients must be in 1..10000, not 0"},
    {MakeFamily(100, 10001, 10, 0, 4), "the number of clients must be in 1..10000, not 10001"},
    {MakeFamily(7, 5, 8, 0, 9),
     "the number of links per client must be in 1..7 (at most the number of facilities), not 8"},
    {MakeFamily(7, 5, 0, 0, 9),
     "the number of links per client must be in 1..7 (at most the number of facilities), not 0"},
    {MakeFamily(100, 100, 10, 5, 3), "the cost range 5..3 runs backwards: its low end is above its high end"},
    {MakeFamily(100, 100, 10, 0, 50000), "the costs must be in 0..49999 (50000 marks no link), not 0..50000"},
    {MakeFamily(100, 100, 10, -1, 4), "the costs must be in 0..49999 (50000 marks no link), not -1..4"},
    {MakeFamily(100, 100, 10, 0, 4, 1000000000001), "the fixed cost must be in 0..1000000000000, not 1000000000001"},
    {MakeFamily(100, 100, 10, 0, 4, -1), "the fixed cost must be in 0..1000000000000, not -1"},
};

TEST(CheckFamily, NamesTheParameterItsRangeAndTheValueRefused) {
    for (const Refusal& refusal : kRefusals) {
        EXPECT_TRUE(test::ThrowsConvertError([&] { CheckFamily(refusal.family); }, refusal.message));
    }
    // The extreme values themselves are accepted, so the ranges include both ends.
    for (const Family& fine :
         {kDefaultFamily, MakeFamily(1, 1, 1, 0, 0, 0), MakeFamily(10000, 10000, 10000, 0, 49999, 1000000000000)}) {
        EXPECT_NO_THROW(CheckFamily(fine)) << FamilyText(fine);
    }
}

TEST(FamilyText, ReadsBackEveryFamilyItWrites) {
    EXPECT_EQ(FamilyText(kDefaultFamily), "facilities=100 clients=100 links=10 costs=0..4 fixed-cost=3000");
    for (const Family& family : {kDefaultFamily, MakeFamily(7, 5, 3, 0, 9), MakeFamily(1, 1, 1, 0, 0, 0),
                                 MakeFamily(10000, 10000, 10000, 49999, 49999, 1000000000000)}) {
        EXPECT_EQ(ParseFamily(FamilyText(family)), family) << FamilyText(family);
    }
    // Refused families are refused with CheckFamily's words when read as text.
    for (const Refusal& refusal : kRefusals) {
        if (refusal.family.costLow < 0 || refusal.family.fixedCost < 0) continue;  // no sign in the text form
        // ParseFamily must check ranges itself: these texts are well formed, and only their values
        // are refused.
        EXPECT_TRUE(test::ThrowsConvertError([&] { (void)ParseFamily(FamilyText(refusal.family)); }, refusal.message));
    }
}

TEST(ParseFamily, TakesTheDefaultForWhatItLeavesOutInAnyOrder) {
    EXPECT_EQ(ParseFamily(""), kDefaultFamily);
    EXPECT_EQ(ParseFamily("  \t "), kDefaultFamily);
    // Blanks and tabs, single or repeated, separate the parameters. The fixed cost is left out and
    // keeps its default.
    EXPECT_EQ(ParseFamily("costs=0..9 links=3\tclients=5  facilities=7"), MakeFamily(7, 5, 3, 0, 9));
    EXPECT_EQ(ParseFamily("fixed-cost=0"), MakeFamily(100, 100, 10, 0, 4, 0));
}

// A malformed text is quoted whole as not being a family, while a well-formed value out of range
// gets the range message alone. Numbers too long for 64 bits are reported digit for digit:
// 18446744073709551616 is 2^64, which would wrap to a valid fixed cost of 0. The last case gives
// the links before the facilities and still names 1..7, so the links are judged once the whole
// text is read.
TEST(ParseFamily, RefusesMalformedTextsNamingWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"facilities", "'facilities' is not a family: 'facilities' is not of the form name=value"},
        {"size=3",
         "'size=3' is not a family: unknown parameter 'size' (known: facilities, clients, links, costs, "
         "fixed-cost)"},
        {"facilities=3 facilities=4", "'facilities=3 facilities=4' is not a family: 'facilities' is given twice"},
        {"clients=", "'clients=' is not a family: 'clients' has no value"},
        {"clients=+5", "'clients=+5' is not a family: '+5' is not a whole number (clients)"},
        {"links=1e3", "'links=1e3' is not a family: '1e3' is not a whole number (links)"},
        {"costs=4", "'costs=4' is not a family: '4' is not a range LO..HI (costs)"},
        {"costs=0..x", "'costs=0..x' is not a family: 'x' is not a whole number (costs)"},
        {"facilities=99999999999999999999999",
         "the number of facilities must be in 1..10000, not 99999999999999999999999"},
        {"costs=60000..3", "the costs must be in 0..49999 (50000 marks no link), not 60000..3"},
        {"fixed-cost=18446744073709551616", "the fixed cost must be in 0..1000000000000, not 18446744073709551616"},
        {"facilities=7", "the number of links per client must be in 1..7 (at most the number of facilities), not 10"},
        {"links=99999999999999999999 facilities=7",
         "the number of links per client must be in 1..7 (at most the number of facilities), not 99999999999999999999"},
    };
    for (const auto& [text, message] : cases) {
        const auto& family = text;  // a lambda cannot take a structured binding in clang 14
        EXPECT_TRUE(test::ThrowsConvertError([&] { (void)ParseFamily(family); }, message)) << text;
    }
}

TEST(Instance, ConvertsToAndFromTheFixedSizeMatrix) {
    const CostMatrix g = MakeInstance(332);
    const Instance instance(g, 1234);
    EXPECT_EQ(instance.FixedCost(), 1234);
    EXPECT_EQ(instance.TotalLinks(), 1000u);
    // The matrix carries no fixed cost, so it equals g although the instance was built with 1234;
    // the model below keeps it.
    EXPECT_EQ(instance.ToCostMatrix(), g);
    EXPECT_EQ(instance.ToModel(), UflModel(g, 1234));
    EXPECT_NE(instance, Instance(g));  // the fixed cost is part of it
    EXPECT_EQ(Instance(UflModel(g, 1234)), instance);
    // The matrix has fixed sizes, so an instance with 99 clients instead of 100 cannot be
    // converted.
    EXPECT_THROW((void)GenerateInstance(1, MakeFamily(100, 99, 10, 0, 4)).ToCostMatrix(), std::invalid_argument);
}

TEST(Instance, AppendsClientsInOrderAndRefusesLinksOutOfOrderOrRange) {
    Instance instance(4, 3, 0);
    // A negative cost is accepted here, though CheckFamily refuses one in a family: an instance
    // only needs costs below InfiniteCost.
    const Link first[] = {{1, 0}, {4, -3}};
    instance.AppendClient(ClientLinks(first, 2));
    EXPECT_EQ(instance.AppendedClients(), 1);
    EXPECT_TRUE(instance.Client(2).empty());  // not appended yet
    // In turn: a repeated facility, a descending order, a facility above 4, facility 0, and the
    // cost that means no link.
    const std::vector<std::vector<Link>> refused = {
        {{2, 1}, {2, 1}}, {{3, 1}, {1, 1}}, {{5, 1}}, {{0, 1}}, {{1, InfiniteCost}}};
    for (const auto& links : refused) {
        EXPECT_THROW(instance.AppendClient(ClientLinks(links.data(), links.size())), std::invalid_argument);
        // A refused client must leave nothing behind, neither a counted client nor some of its
        // links; otherwise the next append would land in the wrong place.
        EXPECT_EQ(instance.AppendedClients(), 1);
        EXPECT_EQ(instance.TotalLinks(), 2u);
    }
    // An empty list still takes a client's place, so the next append is client 3.
    instance.AppendClient(ClientLinks(nullptr, 0));
    const Link third[] = {{2, 49999}};
    instance.AppendClient(ClientLinks(third, 1));
    // These links were valid a moment ago; they are refused now because all three clients have
    // been appended.
    EXPECT_THROW(instance.AppendClient(ClientLinks(third, 1)), std::invalid_argument);
    EXPECT_EQ(PairsOf(instance.Client(1)), (Pairs{{1, 0}, {4, -3}}));
    EXPECT_TRUE(instance.Client(2).empty());
    EXPECT_EQ(PairsOf(instance.Client(3)), (Pairs{{2, 49999}}));
    // One bad value at a time: no facilities, one client too many, and a negative fixed cost.
    for (const auto& [n, m, f] : {std::tuple{0, 1, 0}, std::tuple{1, 10001, 0}, std::tuple{1, 1, -1}}) {
        EXPECT_THROW(Instance(n, m, f), std::invalid_argument);
    }
}

}  // namespace
}  // namespace uflgen
