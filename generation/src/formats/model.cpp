// The model's checks.
#include "uflgen/model.h"

#include <stdexcept>
#include <string>

namespace uflgen {

// Throws for a bad fixed cost, so construction here never completes with one out of range.
UflModel::UflModel(const CostMatrix& g, std::int64_t fixedCost) : m_g(g), m_fixedCost(fixedCost) {
    CheckFixedCost(fixedCost);
}

void UflModel::CheckFixedCost(std::int64_t fixedCost) {
    // Both ends are accepted: 0 passes, -1 throws.
    if (fixedCost < 0 || fixedCost > kMaxFixedCost) {
        throw std::invalid_argument("the fixed cost " + std::to_string(fixedCost) + " is outside 0.." +
                                    std::to_string(kMaxFixedCost));
    }
}

// Stops at the first linked facility; false means client j has none.
bool UflModel::TakesPart(int j) const noexcept {
    for (int i = 1; i <= kFacilities; ++i) {
        if (Linked(i, j)) return true;
    }
    return false;
}

}  // namespace uflgen
