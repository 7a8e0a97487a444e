// The instance text: byte layout, order, and general formatting of contents no generation makes.
#include "uflgen/instance_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "reference.h"

namespace uflgen {
namespace {

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
    return lines;
}

// The text built from its definition with a string stream, independent of the table renderer.
std::string SlowText(const CostMatrix& g) {
    std::ostringstream out;
    out << "    i    j  g[ij]  -  Facility,  Client, Transportation cost\r\n";
    for (int j = 1; j <= 100; ++j) {
        for (int i = 1; i <= 100; ++i) {
            if (g(i, j) >= 50000) continue;
            out.width(5);
            out << i;
            out.width(5);
            out << j;
            out.width(4);
            out << g(i, j) << "\r\n";
        }
    }
    out << "\r\n";
    return out.str();
}

TEST(InstanceText, HasTheExactLayoutForCode332) {
    const std::string text = RenderInstanceText(MakeInstance(332));
    EXPECT_EQ(text.size(), 16064u);
    const auto lines = SplitCrLf(text);
    ASSERT_EQ(lines.size(), 1002u);
    EXPECT_EQ(lines[0], "    i    j  g[ij]  -  Facility,  Client, Transportation cost");
    EXPECT_EQ(lines[0].size(), 60u);
    EXPECT_EQ(lines[0][4], 'i');
    EXPECT_EQ(lines[0][9], 'j');
    EXPECT_EQ(lines[1], "   36    1   3");
    EXPECT_EQ(lines[2], "   43    1   1");
    EXPECT_EQ(lines[3], "   45    1   1");
    EXPECT_EQ(lines[10], "   95    1   4");
    EXPECT_EQ(lines[11], "    7    2   0");
    EXPECT_EQ(lines[1001], "");
    for (std::size_t k = 1; k <= 1000; ++k) ASSERT_EQ(lines[k].size(), 14u) << k;
}

TEST(InstanceText, OrdersLinesByClientThenFacility) {
    for (const std::int32_t code : {332, 0, -1, 2147483647, -2147483647 - 1, 98765}) {
        const auto lines = SplitCrLf(RenderInstanceText(MakeInstance(code)));
        ASSERT_EQ(lines.size(), 1002u);
        int lastClient = 0;
        int lastFacility = 0;
        for (std::size_t k = 1; k <= 1000; ++k) {
            const int facility = std::stoi(lines[k].substr(0, 5));
            const int client = std::stoi(lines[k].substr(5, 5));
            ASSERT_TRUE(client > lastClient || (client == lastClient && facility > lastFacility))
                << "code " << code << " line " << k << ": " << lines[k];
            lastClient = client;
            lastFacility = facility;
        }
        EXPECT_EQ(lastClient, 100);
    }
}

TEST(InstanceText, EqualsTheTextBuiltFromItsDefinition) {
    for (const std::int32_t code : {332, 1, -5, 31337, 2147483647}) {
        const CostMatrix g = MakeInstance(code);
        EXPECT_EQ(RenderInstanceText(g), SlowText(g)) << code;
    }
}

TEST(InstanceText, WritesNumbersLongerThanTheirFieldInFull) {
    CostMatrix g;
    g.Fill(InfiniteCost);
    g(1, 1) = -1;
    g(2, 1) = 12345;
    g(100, 1) = 49999;
    g(3, 2) = -2147483647 - 1;
    g(4, 2) = 9;
    g(5, 2) = 10;
    g(6, 3) = 7;      // a column without long numbers next to ones with them
    g(7, 4) = 50001;  // above InfiniteCost: no link
    const auto lines = SplitCrLf(RenderInstanceText(g));
    const std::vector<std::string> expected = {std::string(kInstanceHeader),
                                               "    1    1  -1",
                                               "    2    112345",
                                               "  100    149999",
                                               "    3    2-2147483648",
                                               "    4    2   9",
                                               "    5    2  10",
                                               "    6    3   7",
                                               ""};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(RenderInstanceText(g), SlowText(g));
}

TEST(InstanceText, HandlesAMatrixThatIsLinkedEverywhere) {
    CostMatrix full;  // all zeros: every entry is a link
    EXPECT_EQ(RenderInstanceText(full).size(), 62u + 10000u * 16u + 2u);
    full.Fill(-2147483647 - 1);  // the longest numbers everywhere fill the worst-case bound
    const std::string text = RenderInstanceText(full);
    EXPECT_EQ(text.size(), kMaxInstanceTextSize);
    EXPECT_EQ(text, SlowText(full));
}

TEST(InstanceText, KeepsNoLinesForAMatrixWithoutLinks) {
    CostMatrix empty;
    empty.Fill(InfiniteCost);
    EXPECT_EQ(RenderInstanceText(empty), std::string(kInstanceHeader) + "\r\n\r\n");
}

// FNV-1a over the text of a code: these digests pin the bytes of each instance for good, on every
// system the tests run on.
std::uint64_t Digest(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

TEST(InstanceText, KeepsTheBytesOfEveryCodeForGood) {
    // The reference generator and the slow text builder give the expected bytes on this system;
    // the digests below were taken from them and must never change.
    struct Case {
        std::int32_t code;
        std::uint64_t digest;
    };
    const Case cases[] = {
#include "instance_digests.inc"
    };
    for (const Case& c : cases) {
        const CostMatrix g = MakeInstance(c.code);
        EXPECT_EQ(Digest(RenderInstanceText(g)), c.digest) << "code " << c.code;
    }
}

}  // namespace
}  // namespace uflgen
