// The links of a matrix client by client: each client's linked facilities and costs, found by one
// pass over the matrix, so that callers need not scan a column of 100 rows per client.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "uflgen/generator.h"

namespace uflgen {

/// One linked entry of a client: a facility (1-based) and its cost, below InfiniteCost.
struct Link {
    std::int32_t facility;
    std::int32_t cost;
};

/// The links of one client, in ascending facility order.
class ClientLinks {
public:
    ClientLinks(const Link* first, std::size_t count) noexcept : m_first(first), m_count(count) {}
    [[nodiscard]] const Link* begin() const noexcept { return m_first; }
    [[nodiscard]] const Link* end() const noexcept { return m_first + m_count; }
    [[nodiscard]] std::size_t size() const noexcept { return m_count; }
    [[nodiscard]] bool empty() const noexcept { return m_count == 0; }
    [[nodiscard]] const Link& operator[](std::size_t k) const noexcept { return m_first[k]; }

private:
    const Link* m_first;
    std::size_t m_count;
};

/// Every client's links of a matrix, taken when the table is made (later changes of the matrix are
/// not seen). About 80 KB: make one per thread and reuse it with Assign.
class LinkTable {
public:
    LinkTable() noexcept = default;
    explicit LinkTable(const CostMatrix& g) noexcept { Assign(g); }

    /// Takes the links of g, replacing those held.
    void Assign(const CostMatrix& g) noexcept;

    /// The links of client j, for j in 1..100.
    [[nodiscard]] ClientLinks Client(int j) const noexcept {
        const auto column = static_cast<std::size_t>(j - 1);
        return ClientLinks(m_links[column].data(), m_count[column]);
    }

    /// Number of links of all clients together.
    [[nodiscard]] std::size_t Total() const noexcept;

private:
    std::array<std::array<Link, kFacilities>, kClients> m_links;
    std::array<std::uint8_t, kClients> m_count{};
};

}  // namespace uflgen
