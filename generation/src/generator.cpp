// The generation algorithm: seed, 100 warm-up draws, then per client draws of candidate facilities
// and their costs, in exactly this order.
#include "uflgen/generator.h"

namespace uflgen {

void RandomSource::Discard(std::uint64_t count) noexcept {
    // Composes the affine step x -> a x + c with itself by squaring: O(log count) multiplications.
    std::uint32_t multiplier = kMultiplier;
    std::uint32_t increment = 1u;
    for (; count > 0; count >>= 1) {
        if (count & 1u) m_state = m_state * multiplier + increment;
        increment = increment * (multiplier + 1u);
        multiplier = multiplier * multiplier;
    }
}

void GenerateInstance(std::int32_t code, CostMatrix& g, RandomSource& random) noexcept {
    // A local copy keeps the state in a register; the caller's source gets it back at the end.
    RandomSource source;
    source.Seed(code);
    source.Discard(kWarmUpDraws);
    // Filling every entry up front equals filling each column just before its draws: a client's
    // draws only ever touch its own column.
    g.Fill(InfiniteCost);
    std::int32_t* data = g.Data();

    // The candidate's draw and the one after it, which becomes the cost when the candidate is
    // accepted, are both looked at from the current state.
    for (int j = 0; j < kClients; ++j) {
        int remaining = kLinksPerClient;
        while (remaining > 0) {
            const std::size_t i = source.PeekFirst(kFacilities);
            std::int32_t& entry = data[i * kClients + static_cast<std::size_t>(j)];
            if (entry < InfiniteCost) {
                source.SkipOne();  // already linked, a cost of 0 included: the draw is spent
                continue;
            }
            entry = static_cast<std::int32_t>(source.PeekSecond(kCostRange));
            source.SkipTwo();
            --remaining;
        }
    }
    random = source;
}

void GenerateInstance(std::int32_t code, CostMatrix& g) noexcept {
    RandomSource random;
    GenerateInstance(code, g, random);
}

CostMatrix MakeInstance(std::int32_t code) noexcept {
    CostMatrix g;
    GenerateInstance(code, g);
    return g;
}

}  // namespace uflgen
