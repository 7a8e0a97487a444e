// The minimum-cover method, for matrices where every client's costs vary by less than the fixed
// cost in total: the optimum then opens the fewest facilities that serve every client.
#pragma once

#include "problem.h"

namespace uflgen::exact {

/// True when the method decides the optimum of the problem: the dearest assignment of any set of
/// facilities costs less than one more facility.
[[nodiscard]] bool CoverMethodApplies(const Problem& problem) noexcept;

/// Finds the fewest facilities that serve every client, proves that no fewer can, and then finds
/// the cheapest assignment among such covers. The problem must have CoverMethodApplies.
[[nodiscard]] Outcome SolveByCover(const Problem& problem, Limits& limits);

}  // namespace uflgen::exact
