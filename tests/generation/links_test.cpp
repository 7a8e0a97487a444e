// The link table against a plain scan of each column, and the two forms of the row mask against
// each other, on generated matrices and on matrices with any entries at all.
#include "uflgen/links.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "generator/link_mask.h"

namespace uflgen {
namespace {

// Generated instances, and matrices whose entries are anything: negative, just below and above
// InfiniteCost, every client linked or none.
std::vector<CostMatrix> Matrices() {
    std::vector<CostMatrix> matrices;
    for (const std::int32_t code : {332, 0, -1, 2147483647}) matrices.push_back(MakeInstance(code));
    std::mt19937 random(7);
    const std::int32_t values[] = {0,         4, -1, -2147483647 - 1, InfiniteCost - 1, InfiniteCost, InfiniteCost + 1,
                                   2147483647};
    for (int round = 0; round < 20; ++round) {
        CostMatrix g;
        std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
        for (int i = 1; i <= kFacilities; ++i) {
            for (int j = 1; j <= kClients; ++j) g(i, j) = values[pick(random)];
        }
        matrices.push_back(g);
    }
    CostMatrix full;  // every entry a link
    matrices.push_back(full);
    CostMatrix none;
    none.Fill(InfiniteCost);
    matrices.push_back(none);
    return matrices;
}

TEST(LinkTable, HoldsEachClientsLinksInAscendingFacilityOrder) {
    LinkTable links;
    for (const CostMatrix& g : Matrices()) {
        links.Assign(g);  // reused: nothing of the previous matrix may stay
        std::size_t total = 0;
        for (int j = 1; j <= kClients; ++j) {
            std::vector<std::pair<int, std::int32_t>> scanned;
            for (int i = 1; i <= kFacilities; ++i) {
                if (g(i, j) < InfiniteCost) scanned.emplace_back(i, g(i, j));
            }
            const ClientLinks client = links.Client(j);
            ASSERT_EQ(client.size(), scanned.size()) << "client " << j;
            for (std::size_t k = 0; k < scanned.size(); ++k) {
                EXPECT_EQ(client[k].facility, scanned[k].first) << "client " << j;
                EXPECT_EQ(client[k].cost, scanned[k].second) << "client " << j;
            }
            total += scanned.size();
        }
        EXPECT_EQ(links.Total(), total);
    }
}

#ifdef UFLGEN_HAVE_SSE2
TEST(RowLinkMask, PortableFormAgreesWithTheSse2Form) {
    for (const CostMatrix& g : Matrices()) {
        for (int i = 0; i < kFacilities; ++i) {
            const std::int32_t* row = g.Data() + static_cast<std::size_t>(i) * kClients;
            ASSERT_EQ(PortableRowLinkMask(row), Sse2RowLinkMask(row)) << "row " << i + 1;
        }
    }
}
#endif

}  // namespace
}  // namespace uflgen
