// The general branch and bound, exact for any matrix and fixed cost: facilities are opened or
// closed one by one, each node bounded by a dual ascent of the linear programming relaxation.
#pragma once

#include "problem.h"

namespace uflgen::exact {

/// Finds the optimum of the problem, or the best solution and bound within the limits.
template <int N>
[[nodiscard]] Outcome<N> SolveByBranchAndBound(const Problem<N>& problem, Limits& limits);

}  // namespace uflgen::exact
