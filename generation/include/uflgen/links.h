// The links of an instance client by client: each client's linked facilities and costs, drawn
// straight from a code or found by one pass over a matrix. The instance text is written from them.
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

class LinkTable;

/// Fills links with the instance of the code, drawing from random (which is seeded first): the
/// same links as GenerateInstance(code, g) puts into a matrix, without making the matrix. This is
/// the fast way from a code to its instance text. Reentrant, like every form of GenerateInstance.
void GenerateInstance(std::int32_t code, LinkTable& links, RandomSource& random) noexcept;

/// Fills links with the instance of the code, using a random source of its own.
void GenerateInstance(std::int32_t code, LinkTable& links) noexcept;

/// Every client's links of an instance. Taken from a matrix, they are those the matrix held when
/// the table was made (later changes of the matrix are not seen). About 80 KB: make one per thread
/// and reuse it.
class LinkTable {
public:
    LinkTable() noexcept = default;
    explicit LinkTable(const CostMatrix& g) noexcept { Assign(g); }

    /// Takes the links of g, replacing those held.
    void Assign(const CostMatrix& g) noexcept;

    /// Writes the links held into g: each its cost, every other entry InfiniteCost.
    void FillMatrix(CostMatrix& g) const noexcept;

    /// The links of client j, for j in 1..100.
    [[nodiscard]] ClientLinks Client(int j) const noexcept {
        const auto column = static_cast<std::size_t>(j - 1);
        return ClientLinks(m_links[column].data(), m_count[column]);
    }

    /// Number of links of all clients together.
    [[nodiscard]] std::size_t Total() const noexcept;

private:
    friend void GenerateInstance(std::int32_t code, LinkTable& links, RandomSource& random) noexcept;

    std::array<std::array<Link, kFacilities>, kClients> m_links;
    std::array<std::uint8_t, kClients> m_count{};
};

}  // namespace uflgen
