// The yardstick generator: per client a 128-bit mask of the facilities drawn and a cost byte each,
// a one-byte stamp marking a facility taken, and each 16-byte line written straight from the mask
// as the OR of a facility piece and a client-and-cost piece.
#include "mask_generator.h"

#include <array>
#include <bit>
#include <cstring>

namespace bench {
namespace {

constexpr std::uint32_t kA = 134775813u;

using Line = std::array<char, 16>;

struct Tables {
    std::array<Line, 100> facility{};                   // "    i" and CR LF, the rest zero
    std::array<std::array<Line, 5>, 100> clientCost{};  // "    j   c", the rest zero

    Tables() {
        for (int i = 0; i < 100; ++i) {
            Line& p = facility[static_cast<std::size_t>(i)];
            const int n = i + 1;
            p[0] = p[1] = p[2] = ' ';
            p[2] = n >= 100 ? '1' : ' ';
            p[3] = n >= 10 ? static_cast<char>('0' + n / 10 % 10) : ' ';
            p[4] = static_cast<char>('0' + n % 10);
            p[14] = '\r';
            p[15] = '\n';
        }
        for (int j = 0; j < 100; ++j) {
            for (int c = 0; c < 5; ++c) {
                Line& p = clientCost[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)];
                const int n = j + 1;
                for (int k = 5; k < 14; ++k) p[static_cast<std::size_t>(k)] = ' ';
                p[7] = n >= 100 ? '1' : ' ';
                p[8] = n >= 10 ? static_cast<char>('0' + n / 10 % 10) : ' ';
                p[9] = static_cast<char>('0' + n % 10);
                p[13] = static_cast<char>('0' + c);
            }
        }
    }
};

const Tables kTables;

inline void Put(char* out, const Line& a, const Line& b) noexcept {
    std::uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a.data(), 8);
    std::memcpy(&a1, a.data() + 8, 8);
    std::memcpy(&b0, b.data(), 8);
    std::memcpy(&b1, b.data() + 8, 8);
    a0 |= b0;
    a1 |= b1;
    std::memcpy(out, &a0, 8);
    std::memcpy(out + 8, &a1, 8);
}

}  // namespace

std::size_t MaskInstanceText(std::int32_t code, char* out) noexcept {
    static constexpr char kHeader[] = "    i    j  g[ij]  -  Facility,  Client, Transportation cost\r\n";
    char* const begin = out;
    std::memcpy(out, kHeader, sizeof kHeader - 1);
    out += sizeof kHeader - 1;

    std::uint32_t state = static_cast<std::uint32_t>(code);
    for (int k = 0; k < 100; ++k) state = state * kA + 1u;
    std::array<std::uint8_t, 100> stamp{};
    std::array<std::uint8_t, 100> cost{};
    for (int j = 0; j < 100; ++j) {
        const auto mark = static_cast<std::uint8_t>(j + 1);
        std::uint64_t low = 0, high = 0;
        for (int left = 10; left > 0;) {
            state = state * kA + 1u;
            const auto i = static_cast<std::uint32_t>((std::uint64_t{state} * 100u) >> 32);
            if (stamp[i] == mark) continue;
            stamp[i] = mark;
            state = state * kA + 1u;
            cost[i] = static_cast<std::uint8_t>((std::uint64_t{state} * 5u) >> 32);
            // Without a branch: which word a facility falls in is as random as the facility.
            const std::uint64_t bit = std::uint64_t{1} << (i & 63u);
            const std::uint64_t upper = std::uint64_t{0} - (i >> 6);
            low |= bit & ~upper;
            high |= bit & upper;
            --left;
        }
        const auto& row = kTables.clientCost[static_cast<std::size_t>(j)];
        for (; low != 0; low &= low - 1, out += 16) {
            const auto i = static_cast<std::size_t>(std::countr_zero(low));
            Put(out, kTables.facility[i], row[cost[i]]);
        }
        for (; high != 0; high &= high - 1, out += 16) {
            const auto i = static_cast<std::size_t>(64 + std::countr_zero(high));
            Put(out, kTables.facility[i], row[cost[i]]);
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    return static_cast<std::size_t>(out - begin);
}

}  // namespace bench
