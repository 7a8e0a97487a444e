// Table-driven renderer of the instance text. A data line is 16 bytes (facility 0..4, client 5..9,
// cost 10..13, CR LF 14..15) and is put together by OR-ing three prepared 16-byte pieces; costs
// outside 0..9 fall back to general formatting.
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
constexpr std::int32_t kTableCosts = 10;  // costs 0..9 come from the table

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
    std::array<Piece, kFacilities + 1> facility{};  // bytes 0..4
    std::array<Piece, kClients + 1> client{};       // bytes 5..9, and the line end
    std::array<Piece, kTableCosts + 1> cost{};      // bytes 10..13; the last one is empty

    constexpr Pieces() {
        for (int i = 1; i <= kFacilities; ++i) {
            Piece& p = facility[static_cast<std::size_t>(i)];
            for (int k = 0; k < kFacilityWidth; ++k) p[static_cast<std::size_t>(k)] = ' ';
            PutRight(p, kFacilityWidth, i);
        }
        for (int j = 1; j <= kClients; ++j) {
            Piece& p = client[static_cast<std::size_t>(j)];
            for (int k = kFacilityWidth; k < kFacilityWidth + kClientWidth; ++k) p[static_cast<std::size_t>(k)] = ' ';
            PutRight(p, kFacilityWidth + kClientWidth, j);
            p[14] = '\r';
            p[15] = '\n';
        }
        for (int v = 0; v < kTableCosts; ++v) {
            Piece& p = cost[static_cast<std::size_t>(v)];
            for (int k = 10; k < 14; ++k) p[static_cast<std::size_t>(k)] = ' ';
            PutRight(p, 14, v);
        }
    }
};

constexpr Pieces kPieces;

inline void LoadWords(const Piece& piece, std::uint64_t& lo, std::uint64_t& hi) noexcept {
    std::memcpy(&lo, piece.data(), 8);
    std::memcpy(&hi, piece.data() + 8, 8);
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
// matrix in storage order: each row's link mask is taken four entries at a time, and the set bits
// are appended to their clients' lists. Only the linked entries cost more than a compare.
struct Links {
    std::array<std::array<std::uint8_t, kFacilities>, kClients> facility;  // 0-based facility
    std::array<std::uint8_t, kClients> count{};
};

inline void AppendRowLinks(Links& links, std::uint64_t mask, int firstClient, std::uint8_t row) noexcept {
    while (mask != 0) {
        const int j = firstClient + std::countr_zero(mask);
        links.facility[static_cast<std::size_t>(j)][links.count[static_cast<std::size_t>(j)]++] = row;
        mask &= mask - 1;
    }
}

void FindLinks(const std::int32_t* data, Links& links) noexcept {
    static_assert(kClients > 64 && kClients <= 128 && kClients % 4 == 0);
    for (int i = 0; i < kFacilities; ++i) {
        const std::int32_t* row = data + static_cast<std::size_t>(i) * kClients;
        std::uint64_t low = 0;   // clients 0..63
        std::uint64_t high = 0;  // clients 64..99
#if defined(__SSE2__) || defined(_M_X64)
        const __m128i limit = _mm_set1_epi32(InfiniteCost);
        for (int j = 0; j < kClients; j += 4) {
            const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j));
            const auto bits = static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(values, limit))));
            if (j < 64) {
                low |= bits << j;
            } else {
                high |= bits << (j - 64);
            }
        }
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
        AppendRowLinks(links, low, 0, static_cast<std::uint8_t>(i));
        AppendRowLinks(links, high, 64, static_cast<std::uint8_t>(i));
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
        std::uint64_t clientLo = 0;
        std::uint64_t clientHi = 0;
        LoadWords(kPieces.client[static_cast<std::size_t>(j)], clientLo, clientHi);
        for (std::size_t k = 0; k < links.count[column]; ++k) {
            const int i = links.facility[column][k] + 1;
            const std::int32_t v = data[static_cast<std::size_t>(i - 1) * kClients + column];
            if (static_cast<std::uint32_t>(v) < static_cast<std::uint32_t>(kTableCosts)) {
                std::uint64_t facilityLo = 0;
                std::uint64_t facilityHi = 0;
                std::uint64_t costLo = 0;
                std::uint64_t costHi = 0;
                LoadWords(kPieces.facility[static_cast<std::size_t>(i)], facilityLo, facilityHi);
                LoadWords(kPieces.cost[static_cast<std::size_t>(v)], costLo, costHi);
                const std::uint64_t lo = facilityLo | clientLo | costLo;
                const std::uint64_t hi = facilityHi | clientHi | costHi;
                std::memcpy(out, &lo, 8);
                std::memcpy(out + 8, &hi, 8);
                out += kLineSize;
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
