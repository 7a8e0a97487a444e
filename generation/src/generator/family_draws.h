// The draws of one instance of a family, in the generator's order, handed to a sink client by
// client in facility order: the one loop behind generating a family into an instance or its text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "uflgen/family.h"
#include "uflgen/generator.h"
#include "uflgen/links.h"

namespace uflgen::detail {

/// Draws the code's instance of a checked family from random (seeded here) and calls
/// sink(j, links, count) for j = 1..m with client j's links, ascending facility.
template <class Sink>
void DrawFamilyInstance(std::int32_t code, const Family& family, RandomSource& random, Sink&& sink) {
    const auto n = static_cast<std::size_t>(family.facilities);
    const auto k = static_cast<std::size_t>(family.links);
    const std::uint64_t costValues = std::uint64_t(family.costHigh - family.costLow) + 1;
    random.Seed(code);
    for (int w = 0; w < kWarmUpDraws; ++w) random.Next();

    // taken[i] == j while client j has facility i: never cleared, each client's mark is new. Few
    // links among many facilities are sorted; many are read out by a pass over the marks.
    static_assert(kMaxFamilySize < 65536);
    std::vector<std::uint16_t> taken(n, 0);
    std::vector<std::int32_t> costOf(n);
    std::vector<std::uint32_t> drawn(k);
    std::vector<Link> links(k);
    const bool sortDrawn = k * 16 < n;
    for (int j = 1; j <= family.clients; ++j) {
        const auto mark = static_cast<std::uint16_t>(j);
        std::size_t count = 0;
        while (count < k) {
            const std::uint32_t i = RandomSource::ScaleWide(random.Next(), n);
            if (taken[i] == mark) continue;  // already linked, a cost of 0 included: the draw is spent
            taken[i] = mark;
            // Drawn even when the range holds one value: the draws after it depend on it.
            costOf[i] = family.costLow + static_cast<std::int32_t>(RandomSource::ScaleWide(random.Next(), costValues));
            drawn[count++] = i;
        }
        std::size_t out = 0;
        if (sortDrawn) {
            std::sort(drawn.begin(), drawn.end());
            for (const std::uint32_t i : drawn) links[out++] = Link{static_cast<std::int32_t>(i) + 1, costOf[i]};
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                if (taken[i] == mark) links[out++] = Link{static_cast<std::int32_t>(i) + 1, costOf[i]};
            }
        }
        sink(j, static_cast<const Link*>(links.data()), k);
    }
}

}  // namespace uflgen::detail
