// The draws of an instance (instance_draws.h) written into a matrix, into a link table client by
// client, or straight into its text. For the last two, each client's facilities are marked in a
// 100-bit mask as they are drawn and read out in ascending order at the client's end.
#include "instance_draws.h"

#include <bit>

#include "formats/instance_lines.h"
#include "uflgen/instance_text.h"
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

// The client being drawn as a mask of its facilities and their costs, read out in facility order
// once it has all of them.
class ClientMask {
public:
    void Take(std::uint32_t i, std::uint32_t cost) noexcept {
        // Without a branch: which word a facility falls in is as random as the facility.
        const std::uint64_t bit = std::uint64_t{1} << (i & 63u);
        const std::uint64_t upper = std::uint64_t{0} - (i >> 6);
        m_low |= bit & ~upper;
        m_high |= bit & upper;
        m_cost[i] = static_cast<std::uint8_t>(cost);
    }

    /// Calls put(k, i, cost) for the client's k-th link in facility order, i 0-based, and empties
    /// the mask for the next client.
    template <class Put>
    void TakeOut(Put&& put) noexcept {
        // Exactly kLinksPerClient bits are set: taking the lowest of the two words ten times leaves
        // no loop end of a varying count to mispredict, only the switch from one word to the next.
        std::uint64_t low = m_low;
        std::uint64_t high = m_high;
        for (int k = 0; k < kLinksPerClient; ++k) {
            const bool inLow = low != 0;
            const std::uint64_t word = inLow ? low : high;
            const auto i = static_cast<std::size_t>(std::countr_zero(word) + (inLow ? 0 : 64));
            put(k, i, m_cost[i]);
            const std::uint64_t rest = word & (word - 1);
            low = inLow ? rest : low;
            high = inLow ? high : rest;
        }
        m_low = 0;
        m_high = 0;
    }

private:
    std::uint64_t m_low = 0;
    std::uint64_t m_high = 0;
    std::array<std::uint8_t, kFacilities> m_cost{};
};

// Each client's links into its list of the table.
class TableSink {
public:
    TableSink(std::array<Link, kFacilities>* links, std::uint8_t* count) noexcept : m_links(links), m_count(count) {}

    void Take(int, std::uint32_t i, std::uint32_t cost) noexcept { m_mask.Take(i, cost); }

    void EndClient(int j) noexcept {
        Link* out = m_links[j].data();
        m_mask.TakeOut([out](int k, std::size_t i, std::uint8_t cost) {
            out[k] = Link{static_cast<std::int32_t>(i) + 1, cost};
        });
        m_count[j] = static_cast<std::uint8_t>(kLinksPerClient);
    }

private:
    std::array<Link, kFacilities>* m_links;
    std::uint8_t* m_count;
    ClientMask m_mask;
};

// Each client's lines straight into the text: no table between draws and text.
class TextSink {
public:
    explicit TextSink(char* out) noexcept : m_out(out) {}

    void Take(int, std::uint32_t i, std::uint32_t cost) noexcept { m_mask.Take(i, cost); }

    void EndClient(int j) noexcept {
        // Generated costs are below kCostRange, always in the line table.
        static_assert(kCostRange <= detail::kTableCosts);
        const auto& row = detail::kPieces.clientCost[static_cast<std::size_t>(j) + 1];
        char* const out = m_out;
        m_mask.TakeOut([out, &row](int k, std::size_t i, std::uint8_t cost) {
            detail::PutLine(out + k * detail::kLineSize, detail::kPieces.facility[i + 1], row[cost]);
        });
        m_out += kLinksPerClient * detail::kLineSize;
    }

    [[nodiscard]] char* End() const noexcept { return m_out; }

private:
    char* m_out;
    ClientMask m_mask;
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

std::size_t GenerateInstanceText(std::int32_t code, char* out, RandomSource& random) noexcept {
    TextSink sink(detail::PutHeaderLine(out));
    random.Seed(static_cast<std::int32_t>(detail::DrawInstance(code, sink)));  // emscripten's libc++ has no bit_cast
    return static_cast<std::size_t>(detail::PutLineEnd(sink.End()) - out);
}

std::size_t GenerateInstanceText(std::int32_t code, char* out) noexcept {
    RandomSource random;
    return GenerateInstanceText(code, out, random);
}

}  // namespace uflgen
