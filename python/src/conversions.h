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
#include <vector>

#include "uflgen/code_text.h"
#include "uflgen/family.h"
#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"

namespace uflgen::python {

namespace py = pybind11;

/// A C-ordered n x m int32 array (100 x 100 for the default family): [i - 1, j - 1] is g(i, j).
using MatrixArray = py::array_t<std::int32_t, py::array::c_style>;

/// Registers FormatError and the translations of the core's failures: EConvertError as ValueError
/// with the window's message, EFormatError as FormatError (a ValueError) with file, line, expected
/// and found.
void RegisterExceptions(py::module_& module);

// Every argument follows one rule: an int is a Python int or anything with __index__ (a NumPy
// integer), never a bool and never a float; a failure names the argument, as TypeError for a value
// of another type and ValueError (OverflowError for a code) for one out of its range. Each raises
// as py::error_already_set.

/// A code given as an int in the 32-bit range, or as a text by the window's rules. argument is how
/// the message names it ("code", "element 3 of codes").
[[nodiscard]] std::int32_t CodeArgument(py::handle code, const std::string& argument);

/// The codes of a text ("332", "0..99") or of a range of step 1 within the code range, kept as a
/// range; nothing for any other iterable, which is read element by element. Bytes, which iterate
/// as their values, are refused.
[[nodiscard]] std::optional<CodeList> CodeListArgument(py::handle codes);

/// The UTF-8 text of a str argument. Characters without a UTF-8 form come as backslash escapes.
[[nodiscard]] std::string TextArgument(py::handle text, const char* argument);

/// The bytes of a bytes argument, viewed in place: the caller keeps the object alive.
[[nodiscard]] std::string_view BytesArgument(py::handle data, const char* argument);

/// A file name as the system takes it: a str (encoded as the interpreter encodes file names),
/// bytes, or an os.PathLike giving one of them. Not a file descriptor.
[[nodiscard]] std::string PathArgument(py::handle path, const char* argument);

/// Any int of 64 bits (a cost a solution claims).
[[nodiscard]] std::int64_t Int64Argument(py::handle value, const char* argument);

/// A count as the tool's --node-limit takes it: an int in 0..2^64 - 1.
[[nodiscard]] std::uint64_t CountArgument(py::handle count, const char* argument);

/// A number of seconds as the tool's --time-limit takes it: an int or a float, 0 or more, not NaN;
/// infinity is no limit.
[[nodiscard]] double SecondsArgument(py::handle seconds, const char* argument);

/// The jobs of instances(): None for the tool's default, else 1..kMaxJobs as the tool takes -j.
[[nodiscard]] unsigned JobsArgument(py::handle jobs);

/// The format a name stands for, as the tool's --format takes it; None gives nothing (the format
/// is told from the text), where the caller allows it.
[[nodiscard]] std::optional<InstanceFormat> FormatArgument(py::handle name, bool noneAllowed);

/// The keywords facilities, clients, links, costs (a pair lo, hi) and fixed_cost of a function
/// that makes, reads or solves an instance, as given; a null handle is one the function lacks.
struct FamilyKeywords {
    py::handle facilities;
    py::handle clients;
    py::handle links;
    py::handle costs;
    py::handle fixedCost;
};

// The family keywords of a function, after its own arguments: None for the default family's value.
#define FAMILY_KEYWORDS                                                                                 \
    py::arg("facilities") = py::none(), py::arg("clients") = py::none(), py::arg("links") = py::none(), \
    py::arg("costs") = py::none(), py::arg("fixed_cost") = py::none()

/// The family of the keywords: each an int by the one rule (TypeError naming the keyword), the
/// whole family within its ranges (ValueError in CheckFamily's words, with the value given).
/// A keyword not given (or None) takes base's value.
[[nodiscard]] Family FamilyArgument(const FamilyKeywords& keywords, const Family& base = kDefaultFamily);

/// The base family of keywords that give sizes without links (a reader's, a matrix's): the default
/// family with one link per client, which fits any number of facilities.
[[nodiscard]] constexpr Family SizesBase() noexcept {
    Family family = kDefaultFamily;
    family.links = 1;
    return family;
}

/// The family of a text in its one form (ParseFamily); ValueError in its words otherwise.
[[nodiscard]] Family FamilyTextArgument(py::handle text, const char* argument);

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

/// The shape of a matrix argument: (facilities, clients).
struct MatrixShape {
    py::ssize_t facilities = 0;
    py::ssize_t clients = 0;
};

/// The shape of a 2-D NumPy array, or of a sequence of rows by its length and its first row's:
/// each of 1..kMaxFamilySize. Raises TypeError or ValueError naming the argument otherwise.
[[nodiscard]] MatrixShape MatrixShapeOf(py::handle matrix, const char* argument);

/// A matrix of the shape (an array or nested sequences, each entry as MatrixArgument takes it) as
/// an instance with the fixed cost: the entries other than InfiniteCost are its links.
[[nodiscard]] Instance MatrixInstance(py::handle matrix, const char* argument, MatrixShape shape,
                                      std::int64_t fixedCost);

/// The facilities of the 100 clients, 1-based, from an array or a sequence of 100 integers.
[[nodiscard]] std::array<int, kClients> AssignmentArgument(py::handle assignment, const char* argument);

/// A new uninitialised matrix array.
[[nodiscard]] MatrixArray NewMatrixArray();
/// A new uninitialised facilities x clients array.
[[nodiscard]] MatrixArray NewMatrixArray(int facilities, int clients);
/// An array over a facilities x clients matrix's own memory, kept until the array is collected.
[[nodiscard]] MatrixArray ArrayOwning(std::unique_ptr<std::vector<std::int32_t>> costs, int facilities, int clients);
/// A new array holding a copy of g.
[[nodiscard]] MatrixArray ArrayOf(const CostMatrix& g);
/// An array over the matrix's own memory, which it keeps until the array is collected.
[[nodiscard]] MatrixArray ArrayOwning(std::unique_ptr<CostMatrix> g);

}  // namespace uflgen::python
