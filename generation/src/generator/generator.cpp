// The cost matrix and the forms of generating that build on the one that draws (instance_draws.cpp).
#include "uflgen/generator.h"

namespace uflgen {

void CostMatrix::Fill(std::int32_t value) noexcept {
    // Sixteen entries a round: a plain fill loop spends more on its counter than on its stores.
    static_assert(kSize % 16 == 0);
    for (std::size_t k = 0; k < kSize; k += 16) {
        for (std::size_t m = 0; m < 16; ++m) m_g[k + m] = value;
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

}  // namespace uflgen
