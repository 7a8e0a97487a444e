// The solver's entry with the choice of method open, for the tests that hold both methods against
// each other; the public SolveInstance always lets the matrix decide.
#pragma once

#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/solution.h"

namespace uflgen::exact {

/// Which methods a run may use.
enum class Methods {
    Any,          ///< the minimum-cover method where the matrix permits it, else the general one
    GeneralOnly,  ///< the general branch and bound for every matrix
};

/// SolveInstance with the methods restricted; the same checks and throws.
[[nodiscard]] Solution SolveWith(const CostMatrix& g, const SolveOptions& options, Methods methods);
[[nodiscard]] Solution SolveWith(const Instance& instance, const SolveOptions& options, Methods methods);

}  // namespace uflgen::exact
