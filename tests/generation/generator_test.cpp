// The generator: the worked example, the invariants over many codes, reproducibility, and a
// cross-check against an independent reading of the rules.
#include "uflgen/generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "generator/instance_draws.h"
#include "reference.h"
#include "uflgen/instance_text.h"
#include "uflgen/links.h"

namespace uflgen {
namespace {

std::vector<std::int32_t> SpreadOfCodes() {
    // Negative codes among them: the reference takes the pattern as an unsigned 64-bit state, never
    // as a signed number.
    std::vector<std::int32_t> codes = {0,          1,  -1,   332, -332, 2147483647, -2147483647 - 1,
                                       1000000007, 42, 1234, -99, 7,    65536,      -123456789};
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    for (int k = 0; k < 200; ++k) codes.push_back(any(random));
    return codes;
}

TEST(RandomSource, GivesTheWorkedExampleStatesAfterSeeding332) {
    RandomSource random;
    random.Seed(332);
    EXPECT_EQ(random.Next(), 1795896957u);
    EXPECT_EQ(random.Next(), 2067301490u);
    EXPECT_EQ(random.Next(), 1073045051u);
}

TEST(RandomSource, SeedsANegativeCodeWithItsUnsignedPattern) {
    RandomSource random;
    random.Seed(-1);
    EXPECT_EQ(random.State(), 4294967295u);
    random.Seed(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(random.State(), 2147483648u);
}

TEST(RandomSource, ScalesDrawsExactlyAtTheEdgesOfTheState) {
    // States just below a multiple of 2^32 / R are where a rounded floating-point product goes wrong.
    struct Case {
        std::uint32_t stateBefore;
        std::uint32_t range;
    };
    const Case cases[] = {{0xFFFFFFFFu, 100}, {0xFFFFFFFFu, 5}, {0u, 100}, {0x33333333u, 5}, {0x028F5C28u, 100}};
    for (const Case& c : cases) {
        RandomSource random;
        random.Seed(static_cast<std::int32_t>(c.stateBefore));
        const std::uint32_t drawn = random.Draw(c.range);
        const std::uint64_t state = random.State();
        EXPECT_EQ(drawn, (state * c.range) >> 32) << c.stateBefore;
        EXPECT_LT(drawn, c.range);
        EXPECT_LE(std::uint64_t{drawn} << 32, state * c.range);
        EXPECT_GT((std::uint64_t{drawn} + 1) << 32, state * c.range);
    }
}

struct Link {
    int facility;
    std::int32_t cost;
};

std::vector<Link> LinksOf(const CostMatrix& g, int j) {
    std::vector<Link> links;
    for (int i = 1; i <= kFacilities; ++i) {
        if (g(i, j) < InfiniteCost) links.push_back({i, g(i, j)});
    }
    return links;
}

TEST(GenerateInstance, GivesTheWorkedExampleForCode332) {
    const CostMatrix g = MakeInstance(332);
    const std::vector<int> facilities1 = {36, 43, 45, 51, 59, 62, 77, 85, 90, 95};
    const std::vector<std::int32_t> costs1 = {3, 1, 1, 1, 2, 3, 4, 1, 1, 4};
    const std::vector<int> facilities2 = {7, 40, 42, 54, 56, 71, 78, 81, 90, 99};
    const std::vector<std::int32_t> costs2 = {0, 0, 3, 0, 3, 1, 0, 1, 2, 2};
    auto check = [&](int j, const std::vector<int>& facilities, const std::vector<std::int32_t>& costs) {
        const auto links = LinksOf(g, j);
        ASSERT_EQ(links.size(), facilities.size());
        for (std::size_t k = 0; k < links.size(); ++k) {
            EXPECT_EQ(links[k].facility, facilities[k]) << "client " << j;
            EXPECT_EQ(links[k].cost, costs[k]) << "client " << j << " facility " << facilities[k];
        }
    };
    check(1, facilities1, costs1);
    check(2, facilities2, costs2);
}

TEST(GenerateInstance, LinksEveryClientToExactlyTenFacilitiesAtCostsZeroToFour) {
    CostMatrix g;
    for (const std::int32_t code : SpreadOfCodes()) {
        GenerateInstance(code, g);
        for (int j = 1; j <= kClients; ++j) {
            int linked = 0;
            int infinite = 0;
            for (int i = 1; i <= kFacilities; ++i) {
                const std::int32_t v = g(i, j);
                if (v == InfiniteCost) {
                    ++infinite;
                } else {
                    ASSERT_GE(v, 0) << "code " << code;
                    ASSERT_LE(v, 4) << "code " << code;
                    ++linked;
                }
            }
            ASSERT_EQ(linked, 10) << "code " << code << " client " << j;
            ASSERT_EQ(infinite, 90) << "code " << code << " client " << j;
        }
    }
}

TEST(GenerateInstance, AgreesWithAnIndependentReadingOfTheRules) {
    for (const std::int32_t code : SpreadOfCodes()) {
        const CostMatrix g = MakeInstance(code);
        const auto reference = test::ReferenceGenerate(code);
        for (int i = 1; i <= kFacilities; ++i) {
            for (int j = 1; j <= kClients; ++j) {
                ASSERT_EQ(g(i, j), reference.g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)])
                    << "code " << code << " g[" << i << "][" << j << "]";
            }
        }
    }
}

TEST(GenerateInstance, LeavesTheSourceInTheStateOfTheLastDraw) {
    // The draw order (rejected candidates included) shows in the final state, of both forms.
    for (const std::int32_t code : {332, 0, -1}) {
        const auto reference = test::ReferenceGenerate(code);
        RandomSource random;
        CostMatrix g;
        GenerateInstance(code, g, random);
        EXPECT_EQ(random.State(), reference.states.back()) << code;
        LinkTable links;
        GenerateInstance(code, links, random);
        EXPECT_EQ(random.State(), reference.states.back()) << code;
        random.Seed(1);
        std::string text(kGeneratedInstanceTextSize, ' ');
        GenerateInstanceText(code, text.data(), random);
        EXPECT_EQ(random.State(), reference.states.back()) << code;
    }
}

TEST(GenerateInstance, IsReproducibleAndIndependentOfEarlierGenerations) {
    const auto codes = SpreadOfCodes();
    CostMatrix g;
    for (std::size_t k = 0; k + 1 < codes.size(); ++k) {
        const CostMatrix bAlone = MakeInstance(codes[k + 1]);
        GenerateInstance(codes[k], g);
        GenerateInstance(codes[k + 1], g);
        ASSERT_EQ(g, bAlone) << codes[k] << " then " << codes[k + 1];
    }
}

TEST(GenerateInstance, DrawsTheSameLinksAsItPutsIntoAMatrix) {
    // The table is reused from code to code: nothing of the previous instance may stay.
    LinkTable drawn;
    CostMatrix filled;
    std::string text(kGeneratedInstanceTextSize, '\x7f');
    for (const std::int32_t code : SpreadOfCodes()) {
        const CostMatrix g = MakeInstance(code);
        GenerateInstance(code, drawn);
        const LinkTable found(g);
        ASSERT_EQ(drawn.Total(), std::size_t{kClients} * kLinksPerClient) << "code " << code;
        for (int j = 1; j <= kClients; ++j) {
            const ClientLinks a = drawn.Client(j);
            const ClientLinks b = found.Client(j);
            ASSERT_EQ(a.size(), b.size()) << "code " << code << " client " << j;
            for (std::size_t k = 0; k < a.size(); ++k) {
                ASSERT_EQ(a[k].facility, b[k].facility) << "code " << code << " client " << j;
                ASSERT_EQ(a[k].cost, b[k].cost) << "code " << code << " client " << j;
            }
        }
        filled.Fill(-7);  // every entry is written: nothing of what was there may stay
        drawn.FillMatrix(filled);
        ASSERT_EQ(filled, g) << "code " << code;
        // The matrix's text is pinned by digests; the fast paths must write the same bytes, the one
        // that writes each client's lines as it draws them too, over what the last code left.
        const std::string expected = RenderInstanceText(g);
        ASSERT_EQ(RenderInstanceText(drawn), expected) << "code " << code;
        ASSERT_EQ(GenerateInstanceText(code, text.data()), expected.size()) << "code " << code;
        ASSERT_EQ(text, expected) << "code " << code;
    }
}

TEST(RandomSource, AdvancesManyDrawsAtOnceAsStepByStep) {
    for (const std::uint64_t count : {0u, 1u, 2u, 3u, 100u, 1000u, 65537u}) {
        RandomSource stepwise;
        stepwise.Seed(332);
        for (std::uint64_t k = 0; k < count; ++k) stepwise.Next();
        EXPECT_EQ(detail::Advance(332u, count), stepwise.State()) << count << " draws";
    }
    // A full period returns to the start: the step is a permutation of the 2^32 states.
    EXPECT_EQ(detail::Advance(332u, std::uint64_t{1} << 32), 332u);
}

TEST(GenerateInstance, TreatsACostOfZeroAsALink) {
    // Code 332 gives client 2 cost 0 at facility 7; a zero entry must never be overwritten, so
    // every column keeps exactly ten links even when zeros are drawn again.
    const CostMatrix g = MakeInstance(332);
    EXPECT_EQ(g(7, 2), 0);
    int zeros = 0;
    for (int j = 1; j <= kClients; ++j) {
        for (int i = 1; i <= kFacilities; ++i) zeros += (g(i, j) == 0) ? 1 : 0;
    }
    EXPECT_GT(zeros, 100);
}

}  // namespace
}  // namespace uflgen
