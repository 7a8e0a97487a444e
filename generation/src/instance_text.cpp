// Table-driven renderer of the instance text. A data line is 16 bytes (facility 0..4, client 5..9,
// cost 10..13, CR LF 14..15) and is put together by OR-ing two prepared 16-byte pieces, one for
// the facility and one for the client and cost; costs outside 0..9 fall back to general formatting.
#include "uflgen/instance_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace uflgen {
namespace {

constexpr int kLineSize = 16;
constexpr int kTableCosts = 10;  // costs 0..9 come from the table

using Piece = std::array<char, kLineSize>;

constexpr void PutRight(Piece& piece, int end, int value) {
    // Right-aligns a non-negative value so that its last digit lands at piece[end - 1].
    int pos = end;
    do {
        piece[static_cast<std::size_t>(--pos)] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
}

struct Pieces {
    std::array<Piece, kFacilities + 1> facility{};  // bytes 0..4 and the line end
    // bytes 5..13: the client's field and the cost's, for every client and every cost in the table
    std::array<std::array<Piece, kTableCosts>, kClients + 1> clientCost{};

    constexpr Pieces() {
        for (int i = 1; i <= kFacilities; ++i) {
            Piece& p = facility[static_cast<std::size_t>(i)];
            for (int k = 0; k < kFacilityWidth; ++k) p[static_cast<std::size_t>(k)] = ' ';
            PutRight(p, kFacilityWidth, i);
            p[14] = '\r';
            p[15] = '\n';
        }
        for (int j = 1; j <= kClients; ++j) {
            for (int v = 0; v < kTableCosts; ++v) {
                Piece& p = clientCost[static_cast<std::size_t>(j)][static_cast<std::size_t>(v)];
                for (int k = kFacilityWidth; k < 14; ++k) p[static_cast<std::size_t>(k)] = ' ';
                PutRight(p, kFacilityWidth + kClientWidth, j);
                PutRight(p, 14, v);
            }
        }
    }
};

constexpr Pieces kPieces;

// One line from its two pieces; OR-ing bytes is the same on every byte order.
inline char* PutLine(char* out, const Piece& a, const Piece& b) noexcept {
    std::uint64_t a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    std::memcpy(&a0, a.data(), 8);
    std::memcpy(&a1, a.data() + 8, 8);
    std::memcpy(&b0, b.data(), 8);
    std::memcpy(&b1, b.data() + 8, 8);
    const std::uint64_t lo = a0 | b0;
    const std::uint64_t hi = a1 | b1;
    std::memcpy(out, &lo, 8);
    std::memcpy(out + 8, &hi, 8);
    return out + kLineSize;
}

// Writes value right-aligned in width, in full when longer; returns the end.
char* PutField(char* out, std::int32_t value, int width) noexcept {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<int>(result.ptr - digits);
    for (int k = length; k < width; ++k) *out++ = ' ';
    std::memcpy(out, digits, static_cast<std::size_t>(length));
    return out + length;
}

// The linked entries of every client in ascending facility order, found by one pass over the
// matrix in storage order: each row's link mask is taken sixteen entries at a time, and the set bits
// are appended to their clients' lists. Only the linked entries cost more than a compare.
struct Link {
    std::int32_t cost;
    std::int32_t facility;  // 1-based
};

struct Links {
    std::array<std::array<Link, kFacilities>, kClients> link;
    std::array<std::uint8_t, kClients> count{};
};

inline void AppendRowLinks(Links& links, const std::int32_t* row, std::uint64_t mask, int firstClient,
                           std::int32_t facility) noexcept {
    while (mask != 0) {
        const auto j = static_cast<std::size_t>(firstClient + std::countr_zero(mask));
        links.link[j][links.count[j]++] = Link{row[j], facility};
        mask &= mask - 1;
    }
}

void FindLinks(const std::int32_t* data, Links& links) noexcept {
    static_assert(kClients == 100, "the link masks are laid out for 100 clients");
    for (int i = 0; i < kFacilities; ++i) {
        const std::int32_t* row = data + static_cast<std::size_t>(i) * kClients;
        std::uint64_t low = 0;   // clients 0..63
        std::uint64_t high = 0;  // clients 64..99
#if defined(__SSE2__) || defined(_M_X64)
        // Sixteen entries at a time: four compares packed down to one byte per entry.
        const __m128i limit = _mm_set1_epi32(InfiniteCost);
        auto below = [&limit](const std::int32_t* p) {
            return _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), limit);
        };
        auto sixteen = [&below](const std::int32_t* p) {
            const __m128i low8 = _mm_packs_epi32(below(p), below(p + 4));
            const __m128i high8 = _mm_packs_epi32(below(p + 8), below(p + 12));
            return static_cast<std::uint64_t>(
                static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low8, high8))));
        };
        low = sixteen(row) | sixteen(row + 16) << 16 | sixteen(row + 32) << 32 | sixteen(row + 48) << 48;
        const auto lastFour =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(below(row + 96)))));
        high = sixteen(row + 64) | sixteen(row + 80) << 16 | lastFour << 32;
#else
        for (int j = 0; j < kClients; ++j) {
            const auto bit = static_cast<std::uint64_t>(row[j] < InfiniteCost);
            if (j < 64) {
                low |= bit << j;
            } else {
                high |= bit << (j - 64);
            }
        }
#endif
        AppendRowLinks(links, row, low, 0, i + 1);
        AppendRowLinks(links, row, high, 64, i + 1);
    }
}

}  // namespace

std::size_t RenderInstanceText(const CostMatrix& g, char* out) noexcept {
    char* const begin = out;
    std::memcpy(out, kInstanceHeader.data(), kInstanceHeader.size());
    out += kInstanceHeader.size();
    std::memcpy(out, kLineEnd.data(), kLineEnd.size());
    out += kLineEnd.size();

    const std::int32_t* data = g.Data();
    Links links;
    FindLinks(data, links);
    for (int j = 1; j <= kClients; ++j) {
        const auto column = static_cast<std::size_t>(j - 1);
        const auto& clientCost = kPieces.clientCost[static_cast<std::size_t>(j)];
        for (std::size_t k = 0; k < links.count[column]; ++k) {
            const int i = links.link[column][k].facility;
            const std::int32_t v = links.link[column][k].cost;
            if (static_cast<std::uint32_t>(v) < static_cast<std::uint32_t>(kTableCosts)) {
                out = PutLine(out, kPieces.facility[static_cast<std::size_t>(i)],
                              clientCost[static_cast<std::size_t>(v)]);
            } else {
                out = PutField(out, i, kFacilityWidth);
                out = PutField(out, j, kClientWidth);
                out = PutField(out, v, kCostWidth);
                *out++ = '\r';
                *out++ = '\n';
            }
        }
    }
    std::memcpy(out, kLineEnd.data(), kLineEnd.size());
    out += kLineEnd.size();
    return static_cast<std::size_t>(out - begin);
}

void RenderInstanceText(const CostMatrix& g, std::string& text) {
    // Rendering straight into the string would need it sized for the worst case, zero-filled on
    // every call; a scratch buffer per thread and one copy of the real size is cheaper.
    thread_local const std::unique_ptr<char[]> scratch(new char[kInstanceTextBufferSize]);
    text.assign(scratch.get(), RenderInstanceText(g, scratch.get()));
}

std::string RenderInstanceText(const CostMatrix& g) {
    std::string text;
    RenderInstanceText(g, text);
    return text;
}

}  // namespace uflgen
