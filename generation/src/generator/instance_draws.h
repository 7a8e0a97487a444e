// The draws of one instance, in their fixed order, handed to a sink as links: the one loop behind
// every form of GenerateInstance. Its arithmetic looks two draws ahead, which only this loop needs.
#pragma once

#include <array>
#include <cstdint>

#include "uflgen/generator.h"

namespace uflgen::detail {

inline constexpr std::uint32_t kMultiplier = RandomSource::kMultiplier;
// Two steps at once: state := state * kMultiplier2 + kIncrement2.
inline constexpr std::uint32_t kMultiplier2 = kMultiplier * kMultiplier;
inline constexpr std::uint32_t kIncrement2 = kMultiplier + 1u;

/// The state after count more draws, as count steps would leave it: the affine step composed with
/// itself by squaring, O(log count) multiplications.
constexpr std::uint32_t Advance(std::uint32_t state, std::uint64_t count) noexcept {
    std::uint32_t multiplier = kMultiplier;
    std::uint32_t increment = 1u;
    for (; count > 0; count >>= 1) {
        if (count & 1u) state = state * multiplier + increment;
        increment = increment * (multiplier + 1u);
        multiplier = multiplier * multiplier;
    }
    return state;
}

/// Draws the instance of the code and hands it to the sink: sink.Take(j, i, cost) for each accepted
/// candidate in draw order and sink.EndClient(j) after each client's last, with j and i 0-based.
/// Returns the state after the last draw.
template <class Sink>
std::uint32_t DrawInstance(std::int32_t code, Sink& sink) noexcept {
    std::uint32_t state = Advance(static_cast<std::uint32_t>(code), kWarmUpDraws);
    // taken[i] == j + 1 while client j has facility i: a byte per facility, never cleared, because
    // each client's mark is new.
    static_assert(kClients < 256);
    std::array<std::uint8_t, kFacilities> taken{};
    for (int j = 0; j < kClients; ++j) {
        const auto mark = static_cast<std::uint8_t>(j + 1);
        int remaining = kLinksPerClient;
        while (remaining > 0) {
            // The candidate's draw and the one after it, which becomes the cost when the candidate
            // is accepted, both come straight from the current state: deciding waits for one
            // multiplication, not two.
            const std::uint32_t i = RandomSource::Scale(state * kMultiplier + 1u, kFacilities);
            if (taken[i] == mark) {
                state = state * kMultiplier + 1u;  // already linked, a cost of 0 included: the draw is spent
                continue;
            }
            taken[i] = mark;
            sink.Take(j, i, RandomSource::Scale(state * kMultiplier2 + kIncrement2, kCostRange));
            state = state * kMultiplier2 + kIncrement2;
            --remaining;
        }
        sink.EndClient(j);
    }
    return state;
}

}  // namespace uflgen::detail
