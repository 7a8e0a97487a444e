// The link table found in a matrix: each row's link mask is taken sixteen entries at a time and its
// set bits are appended to their clients' lists, so only linked entries cost more than a compare.
// Drawn from a code, the table is filled by instance_draws.cpp.
#include "uflgen/links.h"

#include <bit>
#include <numeric>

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

}  // namespace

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
