// The generation algorithm: seed, 100 warm-up draws, then per client draws of candidate facilities
// and their costs, in exactly this order (instance_draws.h), written into a matrix.
#include "uflgen/generator.h"

#include <bit>

#include "instance_draws.h"

namespace uflgen {

void CostMatrix::Fill(std::int32_t value) noexcept {
    // Sixteen entries a round: a plain fill loop spends more on its counter than on its stores.
    static_assert(kSize % 16 == 0);
    for (std::size_t k = 0; k < kSize; k += 16) {
        for (std::size_t m = 0; m < 16; ++m) m_g[k + m] = value;
    }
}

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

}  // namespace

void GenerateInstance(std::int32_t code, CostMatrix& g, RandomSource& random) noexcept {
    // Filling every entry up front equals filling each column just before its draws: a client's
    // draws only ever touch its own column.
    g.Fill(InfiniteCost);
    MatrixSink sink(g.Data());
    random.Seed(std::bit_cast<std::int32_t>(detail::DrawInstance(code, sink)));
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
