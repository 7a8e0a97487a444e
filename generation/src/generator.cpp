// The generation algorithm: seed, 100 warm-up draws, then per client draws of candidate facilities
// and their costs, in exactly this order.
#include "uflgen/generator.h"

namespace uflgen {

void GenerateInstance(std::int32_t code, CostMatrix& g, RandomSource& random) noexcept {
    random.Seed(code);
    for (int k = 0; k < kWarmUpDraws; ++k) {
        random.Next();
    }
    // Filling every entry up front equals filling each column just before its draws: a client's
    // draws only ever touch its own column.
    g.Fill(InfiniteCost);
    std::int32_t* data = g.Data();
    for (int j = 0; j < kClients; ++j) {
        int remaining = kLinksPerClient;
        while (remaining > 0) {
            const std::uint32_t i = random.Draw(kFacilities);  // 0-based facility
            std::int32_t& entry = data[std::size_t{i} * kClients + static_cast<std::size_t>(j)];
            if (entry < InfiniteCost) {
                continue;  // already linked, a cost of 0 included: the draw is spent
            }
            entry = static_cast<std::int32_t>(random.Draw(kCostRange));
            --remaining;
        }
    }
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

CostMatrix& ProgramMatrix() noexcept {
    static CostMatrix matrix;
    return matrix;
}

RandomSource& ProgramRandomSource() noexcept {
    static RandomSource random;
    return random;
}

void GenerateInstance(std::int32_t code) noexcept { GenerateInstance(code, ProgramMatrix(), ProgramRandomSource()); }

}  // namespace uflgen
