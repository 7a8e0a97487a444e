// Conversions between Python values and the core's, and the translation of the core's failures.
#include "conversions.h"

#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "instance_stream.h"
#include "uflgen/errors.h"
#include "uflgen/readers.h"

namespace uflgen::python {
namespace {

PyObject* formatErrorType = nullptr;  // owned by the module for the interpreter's lifetime

/// A message as a Python str. Its parts quote files, which need not be UTF-8: such bytes show as
/// escapes rather than failing the error that reports them.
py::str MessageText(const std::string& message) {
    PyObject* text = PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "backslashreplace");
    if (text == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
}

[[noreturn]] void Raise(PyObject* type, const std::string& message) {
    PyErr_SetObject(type, MessageText(message).ptr());
    throw py::error_already_set();
}

std::string TypeName(py::handle value) { return py::str(py::type::handle_of(value).attr("__name__")); }

/// The value of a Python integer object; OverflowError beyond 64 bits.
long long IntegerValue(py::handle integer, int& overflow) {
    const long long value = PyLong_AsLongLongAndOverflow(integer.ptr(), &overflow);
    if (value == -1 && PyErr_Occurred()) throw py::error_already_set();
    return value;
}

bool IsCode(long long value) noexcept {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void RegisterExceptions(py::module_& module) {
    formatErrorType = PyErr_NewExceptionWithDoc(
        "uflgen.FormatError",
        "A file that is not what uflgen writes in its format. Attributes: file, line (0 when the fault is not\n"
        "on one line), expected, found.",
        PyExc_ValueError, nullptr);
    if (formatErrorType == nullptr) throw py::error_already_set();
    module.attr("FormatError") = py::handle(formatErrorType);

    py::register_exception_translator([](std::exception_ptr failure) {
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const EFormatError& e) {
            py::object error = py::handle(formatErrorType)(MessageText(e.Message()));
            error.attr("file") = MessageText(e.FileName());
            error.attr("line") = e.Line();
            error.attr("expected") = MessageText(e.Expected());
            error.attr("found") = MessageText(e.Found());
            PyErr_SetObject(formatErrorType, error.ptr());
        } catch (const EConvertError& e) {
            PyErr_SetObject(PyExc_ValueError, MessageText(MessageWithPeriod(e.Message())).ptr());
        }
    });
}

std::int32_t CodeArgument(py::handle code) {
    if (PyUnicode_Check(code.ptr())) {
        const auto text = code.cast<std::string>();
        try {
            return ParseCode(text);
        } catch (const EConvertError& e) {
            Raise(PyExc_ValueError, MessageWithPeriod(e.Message()));
        }
    }
    if (!PyIndex_Check(code.ptr())) Raise(PyExc_TypeError, "a code is an int or a str, not " + TypeName(code));
    const auto integer = py::reinterpret_steal<py::object>(PyNumber_Index(code.ptr()));
    if (!integer) throw py::error_already_set();
    int overflow = 0;
    const long long value = IntegerValue(integer, overflow);
    if (overflow != 0 || !IsCode(value)) {
        Raise(PyExc_OverflowError,
              "the code " + std::string(py::str(integer)) + " is outside the codes -2147483648..2147483647");
    }
    return static_cast<std::int32_t>(value);
}

std::optional<CodeList> CodeListArgument(py::handle codes) {
    if (PyUnicode_Check(codes.ptr())) {
        CodeList list;
        try {
            list.Add(codes.cast<std::string>());
        } catch (const EConvertError& e) {
            Raise(PyExc_ValueError, MessageWithPeriod(e.Message()));
        }
        return list;
    }
    if (!PyRange_Check(codes.ptr())) return std::nullopt;
    int overflow = 0;
    const long long step = IntegerValue(codes.attr("step"), overflow);
    const long long start = IntegerValue(codes.attr("start"), overflow);
    const long long stop = IntegerValue(codes.attr("stop"), overflow);
    if (overflow != 0 || step != 1) return std::nullopt;
    CodeList list;
    if (start >= stop) return list;
    // A range reaching past the codes is read element by element, to fail where it leaves them.
    if (!IsCode(start) || !IsCode(stop - 1)) return std::nullopt;
    list.Add(CodeRange{static_cast<std::int32_t>(start), static_cast<std::int32_t>(stop - 1)});
    return list;
}

InstanceFormat FormatArgument(std::string_view name) {
    if (const InstanceFormatInfo* info = FindInstanceFormat(name)) return info->format;
    std::string names;
    for (const InstanceFormatInfo& info : InstanceFormats()) {
        if (!names.empty()) names += ", ";
        names += info.name;
    }
    Raise(PyExc_ValueError, "unknown format '" + std::string(name) + "'; the formats are " + names);
}

namespace {

/// An array of integers of the given shape (shown as shapeText), as int64 for the range checks.
py::array_t<std::int64_t, py::array::c_style> IntegerArray(py::handle value, std::initializer_list<py::ssize_t> shape,
                                                           const char* shapeText, const char* what) {
    const py::array array = py::array::ensure(value);
    if (!array) throw py::error_already_set();
    bool fits = array.ndim() == static_cast<py::ssize_t>(shape.size());
    for (std::size_t k = 0; fits && k < shape.size(); ++k)
        fits = array.shape(static_cast<py::ssize_t>(k)) == shape.begin()[k];
    if (!fits) {
        Raise(PyExc_ValueError,
              std::string(what) + " has the shape " + shapeText + ", not " + std::string(py::str(array.attr("shape"))));
    }
    const char kind = array.dtype().kind();
    if (kind != 'i' && kind != 'u') {
        Raise(PyExc_TypeError, std::string(what) + " holds integers, not " + std::string(py::str(array.dtype())));
    }
    if (kind == 'u' && array.dtype().itemsize() == 8 && array.size() > 0 &&
        array.attr("max")().cast<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
        Raise(PyExc_OverflowError, std::string(what) + " holds a value beyond the 32-bit range");
    }
    return py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(array);
}

}  // namespace

CostMatrix MatrixArgument(py::handle matrix) {
    const auto values = IntegerArray(matrix, {kFacilities, kClients}, "(100, 100)", "a cost matrix");
    CostMatrix g;
    const std::int64_t* data = values.data();
    for (std::size_t k = 0; k < CostMatrix::kSize; ++k) {
        if (!IsCode(data[k])) {
            Raise(PyExc_OverflowError, "a cost matrix holds 32-bit integers, not " + std::to_string(data[k]) +
                                           " (at [" + std::to_string(k / kClients) + ", " +
                                           std::to_string(k % kClients) + "])");
        }
        g.Data()[k] = static_cast<std::int32_t>(data[k]);
    }
    return g;
}

std::array<int, kClients> AssignmentArgument(py::handle assignment) {
    const auto values = IntegerArray(assignment, {kClients}, "(100,)", "an assignment");
    std::array<int, kClients> facilities{};
    for (std::size_t j = 0; j < facilities.size(); ++j) {
        const std::int64_t facility = values.data()[j];
        if (facility < 1 || facility > kFacilities) {
            Raise(PyExc_ValueError, "the facility of client " + std::to_string(j + 1) + " must be 1..100, not " +
                                        std::to_string(facility));
        }
        facilities[j] = static_cast<int>(facility);
    }
    return facilities;
}

MatrixArray NewMatrixArray() { return MatrixArray({py::ssize_t{kFacilities}, py::ssize_t{kClients}}); }

MatrixArray ArrayOf(const CostMatrix& g) {
    MatrixArray array = NewMatrixArray();
    std::memcpy(array.mutable_data(), g.Data(), sizeof(std::int32_t) * CostMatrix::kSize);
    return array;
}

MatrixArray ArrayOwning(std::unique_ptr<CostMatrix> g) {
    CostMatrix* owned = g.release();
    const py::capsule owner(owned, [](void* matrix) { MatrixPool::Give(static_cast<CostMatrix*>(matrix)); });
    return MatrixArray({py::ssize_t{kFacilities}, py::ssize_t{kClients}},
                       {py::ssize_t{sizeof(std::int32_t) * kClients}, py::ssize_t{sizeof(std::int32_t)}}, owned->Data(),
                       owner);
}

}  // namespace uflgen::python
