// The instance text line by line: the one definition of the sparse format, handed to a sink one
// line at a time. The in-memory renderer and the file writer both take their bytes from here.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "uflgen/instance_text.h"
#include "uflgen/links.h"

namespace uflgen::detail {

// A data line is 16 bytes (facility 0..4, client 5..9, cost 10..13, CR LF 14..15), put together by
// OR-ing two prepared pieces, one for the facility and one for the client and cost; costs outside
// 0..9 fall back to general formatting.
inline constexpr int kLineSize = 16;
inline constexpr int kTableCosts = 10;  // costs 0..9 come from the table
/// Longest line: the header, or a data line with three numbers of 11 characters at most.
inline constexpr std::size_t kMaxLineSize = std::max(kInstanceHeader.size(), std::size_t{3 * 11}) + kLineEnd.size();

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

inline constexpr Pieces kPieces;

// One line from its two pieces; OR-ing bytes is the same on every byte order.
inline void PutLine(char* out, const Piece& a, const Piece& b) noexcept {
    std::uint64_t a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    std::memcpy(&a0, a.data(), 8);
    std::memcpy(&a1, a.data() + 8, 8);
    std::memcpy(&b0, b.data(), 8);
    std::memcpy(&b1, b.data() + 8, 8);
    const std::uint64_t lo = a0 | b0;
    const std::uint64_t hi = a1 | b1;
    std::memcpy(out, &lo, 8);
    std::memcpy(out + 8, &hi, 8);
}

// Writes value right-aligned in width, in full when longer; returns the end.
inline char* PutField(char* out, std::int32_t value, int width) noexcept {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<int>(result.ptr - digits);
    for (int k = length; k < width; ++k) *out++ = ' ';
    std::memcpy(out, digits, static_cast<std::size_t>(length));
    return out + length;
}

/// Hands every line of the text of links to sink(const char* bytes, std::size_t size), line ends
/// included: the header, the data lines by client and then facility, the empty line. The sink may
/// throw; the lines after it are then not produced.
template <class Sink>
void ForEachInstanceLine(const LinkTable& links, Sink&& sink) {
    char line[kMaxLineSize];
    std::memcpy(line, kInstanceHeader.data(), kInstanceHeader.size());
    std::memcpy(line + kInstanceHeader.size(), kLineEnd.data(), kLineEnd.size());
    sink(static_cast<const char*>(line), kInstanceHeader.size() + kLineEnd.size());

    for (int j = 1; j <= kClients; ++j) {
        const auto& clientCost = kPieces.clientCost[static_cast<std::size_t>(j)];
        for (const Link& link : links.Client(j)) {
            if (static_cast<std::uint32_t>(link.cost) < static_cast<std::uint32_t>(kTableCosts)) {
                PutLine(line, kPieces.facility[static_cast<std::size_t>(link.facility)],
                        clientCost[static_cast<std::size_t>(link.cost)]);
                sink(static_cast<const char*>(line), std::size_t{kLineSize});
            } else {
                char* end = PutField(line, link.facility, kFacilityWidth);
                end = PutField(end, j, kClientWidth);
                end = PutField(end, link.cost, kCostWidth);
                *end++ = '\r';
                *end++ = '\n';
                sink(static_cast<const char*>(line), static_cast<std::size_t>(end - line));
            }
        }
    }
    sink(kLineEnd.data(), kLineEnd.size());
}

}  // namespace uflgen::detail
