// The instance text line by line: the one definition of the sparse format, written straight into
// memory or handed to a sink one line at a time. The in-memory renderer and the file writer both
// take their bytes from here.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "uflgen/instance.h"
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

/// Writes the line of a link of client j, line end included, and returns its end: from the tables
/// when the cost is in 0..9, as generated costs always are, in general form otherwise.
char* PutGeneralLine(char* out, const Link& link, int j) noexcept;

inline char* PutDataLine(char* out, const Link& link, int j) noexcept {
    if (static_cast<std::uint32_t>(link.cost) < static_cast<std::uint32_t>(kTableCosts)) [[likely]] {
        PutLine(out, kPieces.facility[static_cast<std::size_t>(link.facility)],
                kPieces.clientCost[static_cast<std::size_t>(j)][static_cast<std::size_t>(link.cost)]);
        return out + kLineSize;
    }
    // Out of line, so that the table path keeps its pointers in registers.
    return PutGeneralLine(out, link, j);
}

/// The separated form of a data line, for instances of any size: each number right-aligned in its
/// field, and one blank before a number that fills its field or is wider, so that numbers never
/// touch (facility 10000, client 10000, a cost of 1000 or more). Where a number is narrower than its
/// field, as every generated one of the default family is, both forms are the same bytes.
char* PutSeparatedLine(char* out, const Link& link, int j) noexcept;

/// The longest separated data line: three numbers of 11 characters, a blank before each, the line end.
inline constexpr std::size_t kMaxSeparatedLineSize = 3 * 12 + 2;

/// The longest separated data line of numbers up to these: what a family's text needs per link.
constexpr std::size_t SeparatedLineSize(std::int64_t facility, std::int64_t client, std::int64_t cost) noexcept {
    auto field = [](std::int64_t value, std::size_t width) {
        std::size_t digits = 1;
        for (; value >= 10; value /= 10) ++digits;
        return std::max(width, digits + 1);
    };
    return field(facility, kFacilityWidth) + field(client, kClientWidth) + field(cost, kCostWidth) + kLineEnd.size();
}

/// The separated line of a link of client j: from the tables where they hold it, else in general.
inline char* PutSeparatedDataLine(char* out, const Link& link, int j) noexcept {
    if (static_cast<std::uint32_t>(link.cost) < static_cast<std::uint32_t>(kTableCosts) &&
        link.facility <= kFacilities && j <= kClients) [[likely]] {
        PutLine(out, kPieces.facility[static_cast<std::size_t>(link.facility)],
                kPieces.clientCost[static_cast<std::size_t>(j)][static_cast<std::size_t>(link.cost)]);
        return out + kLineSize;
    }
    return PutSeparatedLine(out, link, j);
}

inline char* PutHeaderLine(char* out) noexcept {
    std::memcpy(out, kInstanceHeader.data(), kInstanceHeader.size());
    std::memcpy(out + kInstanceHeader.size(), kLineEnd.data(), kLineEnd.size());
    return out + kInstanceHeader.size() + kLineEnd.size();
}

inline char* PutLineEnd(char* out) noexcept {
    std::memcpy(out, kLineEnd.data(), kLineEnd.size());
    return out + kLineEnd.size();
}

/// Writes the whole text of links into out (kInstanceTextBufferSize bytes) and returns its end.
inline char* PutInstanceText(const LinkTable& links, char* out) noexcept {
    out = PutHeaderLine(out);
    for (int j = 1; j <= kClients; ++j) {
        for (const Link& link : links.Client(j)) out = PutDataLine(out, link, j);
    }
    return PutLineEnd(out);
}

/// Hands every line of the text of links to sink(const char* bytes, std::size_t size), line ends
/// included: the header, the data lines by client and then facility, the empty line. The sink may
/// throw; the lines after it are then not produced.
template <class Sink>
void ForEachInstanceLine(const LinkTable& links, Sink&& sink) {
    char line[kMaxLineSize];
    sink(static_cast<const char*>(line), static_cast<std::size_t>(PutHeaderLine(line) - line));
    for (int j = 1; j <= kClients; ++j) {
        for (const Link& link : links.Client(j)) {
            sink(static_cast<const char*>(line), static_cast<std::size_t>(PutDataLine(line, link, j) - line));
        }
    }
    sink(kLineEnd.data(), kLineEnd.size());
}

/// Every line of the instance's text, as ForEachInstanceLine hands those of a link table, in the
/// separated form.
template <class Sink>
void ForEachInstanceLine(const Instance& instance, Sink&& sink) {
    char line[std::max(kMaxLineSize, kMaxSeparatedLineSize)];
    sink(static_cast<const char*>(line), static_cast<std::size_t>(PutHeaderLine(line) - line));
    for (int j = 1; j <= instance.Clients(); ++j) {
        for (const Link& link : instance.Client(j)) {
            sink(static_cast<const char*>(line), static_cast<std::size_t>(PutSeparatedDataLine(line, link, j) - line));
        }
    }
    sink(kLineEnd.data(), kLineEnd.size());
}

}  // namespace uflgen::detail
