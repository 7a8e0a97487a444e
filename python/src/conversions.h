// Conversions between Python values and the core's: codes, formats, matrices as NumPy arrays, and
// the core's failures as Python exceptions.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "uflgen/code_text.h"
#include "uflgen/formats.h"
#include "uflgen/generator.h"

namespace uflgen::python {

namespace py = pybind11;

/// A C-ordered 100 x 100 int32 array: [i - 1, j - 1] is g(i, j).
using MatrixArray = py::array_t<std::int32_t, py::array::c_style>;

/// Registers FormatError and the translations of the core's failures: EConvertError as ValueError
/// with the window's message, EFormatError as FormatError (a ValueError) with file, line, expected
/// and found.
void RegisterExceptions(py::module_& module);

/// A code given as an int (or anything with __index__) in the 32-bit range, or as a text by the
/// window's rules. Raises (as py::error_already_set) TypeError, OverflowError or ValueError.
[[nodiscard]] std::int32_t CodeArgument(py::handle code);

/// The codes of a text ("332", "0..99") or of a range of step 1 within the code range, kept as a
/// range; nothing for any other iterable, which is read element by element.
[[nodiscard]] std::optional<CodeList> CodeListArgument(py::handle codes);

/// The format of a name the tool's --format takes; ValueError listing the names otherwise.
[[nodiscard]] InstanceFormat FormatArgument(std::string_view name);

/// A matrix from any 100 x 100 array of integers in the 32-bit range; TypeError or ValueError
/// otherwise.
[[nodiscard]] CostMatrix MatrixArgument(py::handle matrix);

/// The facilities of the 100 clients, 1-based, from a sequence of 100 integers.
[[nodiscard]] std::array<int, kClients> AssignmentArgument(py::handle assignment);

/// A new uninitialised matrix array.
[[nodiscard]] MatrixArray NewMatrixArray();
/// A new array holding a copy of g.
[[nodiscard]] MatrixArray ArrayOf(const CostMatrix& g);
/// An array over the matrix's own memory, which it keeps until the array is collected.
[[nodiscard]] MatrixArray ArrayOwning(std::unique_ptr<CostMatrix> g);

}  // namespace uflgen::python
