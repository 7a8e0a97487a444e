// The uncapacitated facility location model of a cost matrix: what every solver format states and
// what every reader checks. A facility i is open or not and costs the fixed cost when open; every
// client j that has a link is served by one linked facility (g[i][j] below InfiniteCost) at that
// cost. A client without any link takes no part, as in the solver.
#pragma once

#include <cstdint>

#include "uflgen/generator.h"

namespace uflgen {

class UflModel {
public:
    /// The largest fixed cost a model may have: every sum of the model stays exact in 64 bits.
    static constexpr std::int64_t kMaxFixedCost = 1000000000000;

    /// The model of g with the given fixed cost. Throws std::invalid_argument for a fixed cost
    /// outside 0..kMaxFixedCost.
    explicit UflModel(const CostMatrix& g, std::int64_t fixedCost = kFixedCost);

    [[nodiscard]] const CostMatrix& Costs() const noexcept { return m_g; }
    [[nodiscard]] std::int64_t FixedCost() const noexcept { return m_fixedCost; }

    /// Whether an entry of the matrix is a link: facility i may serve client j at that cost.
    [[nodiscard]] static constexpr bool IsLink(std::int32_t cost) noexcept { return cost < InfiniteCost; }
    [[nodiscard]] bool Linked(int i, int j) const noexcept { return IsLink(m_g(i, j)); }

    /// Whether client j has a link: only such clients take part in the model (demand rows and all).
    [[nodiscard]] bool TakesPart(int j) const noexcept;

    /// Throws std::invalid_argument unless fixedCost is in 0..kMaxFixedCost.
    static void CheckFixedCost(std::int64_t fixedCost);

    friend bool operator==(const UflModel& a, const UflModel& b) noexcept {
        return a.m_fixedCost == b.m_fixedCost && a.m_g == b.m_g;
    }
    friend bool operator!=(const UflModel& a, const UflModel& b) noexcept { return !(a == b); }

private:
    CostMatrix m_g;
    std::int64_t m_fixedCost;
};

}  // namespace uflgen
