// The draws of an instance (instance_draws.h) written into a matrix, or into a link table client by
// client. From a code, each client's facilities are marked in a 100-bit mask as they are drawn and
// read out in ascending order at the client's end.
#include "instance_draws.h"

#include <bit>

#include "uflgen/links.h"

namespace uflgen {
namespace {

class MatrixSink {
public:
    explicit MatrixSink(std::int32_t* data) noexcept : m_data(data) {}
    void Take(int j, std::uint32_t i, std::uint32_t cost) noexcept {
        m_data[std::size_t{i} * kClients + static_cast<std::size_t>(j)] = static_cast<std::int32_t>(cost);
    }
    void EndClient(int) noexcept {}

private:
    std::int32_t* m_data;
};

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
        // Exactly kLinksPerClient bits are set: taking the lowest of the two words ten times leaves
        // no loop end of a varying count to mispredict, only the switch from one word to the next.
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

void GenerateInstance(std::int32_t code, CostMatrix& g, RandomSource& random) noexcept {
    // Filling every entry up front equals filling each column just before its draws: a client's
    // draws only ever touch its own column.
    g.Fill(InfiniteCost);
    MatrixSink sink(g.Data());
    random.Seed(static_cast<std::int32_t>(detail::DrawInstance(code, sink)));  // emscripten's libc++ has no bit_cast
}

void GenerateInstance(std::int32_t code, LinkTable& links, RandomSource& random) noexcept {
    TableSink sink(links.m_links.data(), links.m_count.data());
    random.Seed(static_cast<std::int32_t>(detail::DrawInstance(code, sink)));  // emscripten's libc++ has no bit_cast
}

void GenerateInstance(std::int32_t code, LinkTable& links) noexcept {
    RandomSource random;
    GenerateInstance(code, links, random);
}

}  // namespace uflgen
