// The link table, drawn from a code or found in a matrix. From a code, each client's facilities
// are marked in a 100-bit mask as they are drawn and read out in ascending order at the client's
// end. From a matrix, each row's link mask is taken sixteen entries at a time and its set bits are
// appended to their clients' lists, so only linked entries cost more than a compare.
#include "uflgen/links.h"

#include <bit>
#include <numeric>

#include "instance_draws.h"
#include "link_mask.h"

namespace uflgen {
namespace {

inline void AppendRowLinks(std::array<std::array<Link, kFacilities>, kClients>& links,
                           std::array<std::uint8_t, kClients>& count, const std::int32_t* row, std::uint64_t mask,
                           int firstClient, std::int32_t facility) noexcept {
    while (mask != 0) {
        const auto j = static_cast<std::size_t>(firstClient + std::countr_zero(mask));
        links[j][count[j]++] = Link{facility, row[j]};
        mask &= mask - 1;
    }
}

// Keeps the client being drawn as a mask of its facilities and their costs, and writes its links
// out in facility order once it has all of them.
class TableSink {
public:
    TableSink(std::array<Link, kFacilities>* links, std::uint8_t* count) noexcept : m_links(links), m_count(count) {}

    void Take(int, std::uint32_t i, std::uint32_t cost) noexcept {
        // Without a branch: which word a facility falls in is as random as the facility.
        const std::uint64_t bit = std::uint64_t{1} << (i & 63u);
        const std::uint64_t upper = std::uint64_t{0} - (i >> 6);
        m_low |= bit & ~upper;
        m_high |= bit & upper;
        m_cost[i] = static_cast<std::uint8_t>(cost);
    }

    void EndClient(int j) noexcept {
        // Exactly kLinksPerClient bits are set: taking the lowest of the two words ten times, with
        // selects rather than a loop per word, leaves no loop end to mispredict.
        Link* out = m_links[j].data();
        std::uint64_t low = m_low;
        std::uint64_t high = m_high;
        for (int k = 0; k < kLinksPerClient; ++k) {
            const bool inLow = low != 0;
            const std::uint64_t word = inLow ? low : high;
            const int i = std::countr_zero(word) + (inLow ? 0 : 64);
            out[k] = Link{i + 1, m_cost[static_cast<std::size_t>(i)]};
            const std::uint64_t rest = word & (word - 1);
            low = inLow ? rest : low;
            high = inLow ? high : rest;
        }
        m_count[j] = static_cast<std::uint8_t>(kLinksPerClient);
        m_low = 0;
        m_high = 0;
    }

private:
    std::array<Link, kFacilities>* m_links;
    std::uint8_t* m_count;
    std::uint64_t m_low = 0;
    std::uint64_t m_high = 0;
    std::array<std::uint8_t, kFacilities> m_cost{};
};

}  // namespace

void GenerateInstance(std::int32_t code, LinkTable& links, RandomSource& random) noexcept {
    TableSink sink(links.m_links.data(), links.m_count.data());
    random.Seed(std::bit_cast<std::int32_t>(detail::DrawInstance(code, sink)));
}

void GenerateInstance(std::int32_t code, LinkTable& links) noexcept {
    RandomSource random;
    GenerateInstance(code, links, random);
}

void LinkTable::FillMatrix(CostMatrix& g) const noexcept {
    g.Fill(InfiniteCost);
    for (int j = 1; j <= kClients; ++j) {
        for (const Link& link : Client(j)) g(link.facility, j) = link.cost;
    }
}

void LinkTable::Assign(const CostMatrix& g) noexcept {
    m_count.fill(0);
    const std::int32_t* data = g.Data();
    for (int i = 0; i < kFacilities; ++i) {
        const std::int32_t* row = data + static_cast<std::size_t>(i) * kClients;
        const RowMask mask = RowLinkMask(row);
        AppendRowLinks(m_links, m_count, row, mask.low, 0, i + 1);
        AppendRowLinks(m_links, m_count, row, mask.high, 64, i + 1);
    }
}

std::size_t LinkTable::Total() const noexcept {
    return std::accumulate(m_count.begin(), m_count.end(), std::size_t{0});
}

}  // namespace uflgen
