// uflgen.solve and the Solution it returns.
#pragma once

#include <pybind11/pybind11.h>

namespace uflgen::python {

/// Adds Solution and solve to the module.
void BindSolver(pybind11::module_& module);

}  // namespace uflgen::python
