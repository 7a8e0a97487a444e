// Conversions between Python values and the core's: codes, formats, matrices as NumPy arrays, and
// the core's failures as Python exceptions.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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

/// The UTF-8 text of a str argument; TypeError naming the argument for anything else. Characters
/// without a UTF-8 form come as backslash escapes.
[[nodiscard]] std::string TextArgument(py::handle text, const char* argument);

/// A fixed cost as the library takes it: an int in 0..10^12; TypeError or ValueError otherwise.
[[nodiscard]] std::int64_t FixedCostArgument(py::handle fixedCost);

/// The format of a name the tool's --format takes; ValueError listing the names otherwise.
[[nodiscard]] InstanceFormat FormatArgument(std::string_view name);

/// Imports NumPy when the module is imported. Without it the module still loads: the text and
/// solve functions work, and the array functions raise ImportError.
void ImportNumpy();
[[nodiscard]] bool NumpyAvailable() noexcept;
/// Raises ImportError saying that the named function needs NumPy, when it cannot be imported.
void RequireNumpy(const char* function);
/// Whether the value is a NumPy array (never, without NumPy).
[[nodiscard]] bool IsArray(py::handle value);

/// A matrix from a 100 x 100 NumPy array of integers or from 100 sequences of 100 ints (read
/// without NumPy). Costs are -2147483648..49999, and 50000 (InfiniteCost) is no link. Raises
/// TypeError or ValueError naming the argument and the entry otherwise.
[[nodiscard]] CostMatrix MatrixArgument(py::handle matrix, const char* argument);

/// The facilities of the 100 clients, 1-based, from an array or a sequence of 100 integers.
[[nodiscard]] std::array<int, kClients> AssignmentArgument(py::handle assignment, const char* argument);

/// A new uninitialised matrix array.
[[nodiscard]] MatrixArray NewMatrixArray();
/// A new array holding a copy of g.
[[nodiscard]] MatrixArray ArrayOf(const CostMatrix& g);
/// An array over the matrix's own memory, which it keeps until the array is collected.
[[nodiscard]] MatrixArray ArrayOwning(std::unique_ptr<CostMatrix> g);

}  // namespace uflgen::python
