// The cover method, for matrices where no facility's clients vary in cost by as much as the fixed
// cost in total: the optimum is then a cover of the clients none of whose facilities can be left
// out, searched size by size from the fewest facilities that serve every client.
#pragma once

#include "problem.h"

namespace uflgen::exact {

/// True when the method decides the optimum of the problem: for every facility, the spread of its
/// clients' links adds up to less than the fixed cost, so that leaving out a facility that others
/// make unnecessary always pays.
template <int N>
[[nodiscard]] bool CoverMethodApplies(const Problem<N>& problem) noexcept;

/// Finds the fewest facilities that serve every client, proves that no fewer can, and then finds
/// the cheapest cover of that size and of each larger size that could still cost less (none where
/// the whole spread of the costs stays below the fixed cost). The problem must have
/// CoverMethodApplies.
template <int N>
[[nodiscard]] Outcome<N> SolveByCover(const Problem<N>& problem, Limits& limits);

}  // namespace uflgen::exact
