// Conversions between Python values and the core's, and the translation of the core's failures.
#include "conversions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "instance_stream.h"
#include "uflgen/errors.h"
#include "uflgen/instance.h"
#include "uflgen/jobs.h"
#include "uflgen/model.h"
#include "uflgen/readers.h"

namespace uflgen::python {
namespace {

// Null until RegisterExceptions has run. The translator for EFormatError calls this type, so it is
// set before that translator is registered.
PyObject* formatErrorType = nullptr;  // owned by the module for the interpreter's lifetime
// Why NumPy could not be imported when the module was, or empty when it was.
std::string* numpyFailure = nullptr;

/// A message as a Python str. Its parts quote files, which need not be UTF-8: such bytes show as
/// escapes rather than failing the error that reports them.
py::str MessageText(const std::string& message) {
    // The handler turns each undecodable byte into text: a lone byte 0xff in a quoted file shows
    // as the four characters \xff. Only other failures, such as lack of memory, reach the throw
    // below.
    PyObject* text = PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "backslashreplace");
    if (text == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
}

[[noreturn]] void Raise(PyObject* type, const std::string& message) {
    // PyErr_SetObject takes its own reference, so the temporary str may die at the end of this
    // statement. The throw that follows then picks up the pending Python error.
    PyErr_SetObject(type, MessageText(message).ptr());
    throw py::error_already_set();
}

std::string TypeName(py::handle value) { return py::str(py::type::handle_of(value).attr("__name__")); }

/// The value of a Python integer object; OverflowError beyond 64 bits.
long long IntegerValue(py::handle integer, int& overflow) {
    // A value beyond 64 bits sets no Python error here: the result is -1 and overflow becomes 1
    // (too large) or -1 (too small). Callers therefore have to test overflow, since the -1 alone
    // looks like an ordinary value.
    const long long value = PyLong_AsLongLongAndOverflow(integer.ptr(), &overflow);
    if (value == -1 && PyErr_Occurred()) throw py::error_already_set();
    return value;
}

/// The UTF-8 bytes of a str. A str that has no UTF-8 form (a lone surrogate such as '\udcff') gives
/// its text with those characters as backslash escapes, which no code text ever matches.
std::string Utf8Text(py::handle text) {
    Py_ssize_t size = 0;
    // The size comes along with the pointer, so a NUL inside the str is kept. The buffer belongs
    // to the str object, and the returned string is a copy of it.
    if (const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size)) return {data, static_cast<std::size_t>(size)};
    // The failed encoding left an error pending, which must go before the next call into the
    // interpreter.
    PyErr_Clear();
    const auto escaped =
        py::reinterpret_steal<py::bytes>(PyUnicode_AsEncodedString(text.ptr(), "utf-8", "backslashreplace"));
    if (!escaped) throw py::error_already_set();
    return escaped;
}

// Tested on the 64-bit value, before any cast to 32 bits could wrap it into the range.
bool IsCode(long long value) noexcept {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// Creates FormatError and installs the translator that turns the core's exceptions into Python
// ones. FormatError derives from ValueError, so a caller's "except ValueError" catches it too.
void RegisterExceptions(py::module_& module) {
    formatErrorType = PyErr_NewExceptionWithDoc(
        "uflgen.FormatError",
        "A file that is not what uflgen writes in its format. Attributes: file, line (0 when the fault is not\n"
        "on one line), expected, found.",
        PyExc_ValueError, nullptr);
    if (formatErrorType == nullptr) throw py::error_already_set();
    module.attr("FormatError") = py::handle(formatErrorType);

    // An exception that none of the handlers names leaves this function by the rethrow, and
    // pybind11 then offers it to the translators registered earlier.
    py::register_exception_translator([](std::exception_ptr failure) {
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const EReadError& e) {
            // As the system's own failures are raised in Python: the OSError subclass of the
            // error number, with the file's name as the interpreter decodes names. A limit of the
            // library is a file too large.
            int number = e.NativeError();
            // Without a system error number one is chosen from the library's code: 5 gives EISDIR,
            // every other code EFBIG.
            if (number == 0) number = e.ErrorCode() == 5 ? EISDIR : EFBIG;
            const auto name = py::reinterpret_steal<py::object>(
                PyUnicode_DecodeFSDefaultAndSize(e.Path().data(), static_cast<Py_ssize_t>(e.Path().size())));
            if (!name) return;  // its own failure is the one set
            const std::string text = e.SystemMessage().empty() ? IoErrorMessage(e.ErrorCode()) : e.SystemMessage();
            // Calling OSError with an error number makes Python choose the subclass: ENOENT gives
            // a FileNotFoundError. The line below therefore reads the type from the object made
            // instead of naming OSError.
            const py::object error = py::handle(PyExc_OSError)(number, MessageText(text), name);
            PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
        } catch (const EFormatError& e) {
            // The exception object is built first, because the attributes file, line, expected and
            // found have to be on it before it is set as the pending error.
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

namespace {

// Holds a reference that is never given up. While it is null, IsBool knows only Python's own bool.
PyObject* numpyBoolType = nullptr;  // numpy.bool_, when NumPy is there

// Python's bool is a subclass of int, so without this test True would pass as the integer 1
// wherever a number is expected.
bool IsBool(py::handle value) {
    return PyBool_Check(value.ptr()) ||
           (numpyBoolType != nullptr &&
            PyObject_TypeCheck(value.ptr(), reinterpret_cast<PyTypeObject*>(numpyBoolType)));
}

// Builds one sentence from its parts: "jobs", "an int or None" and the value "4" give "jobs is an
// int or None, not str".
[[noreturn]] void RaiseType(const std::string& argument, const std::string& kinds, py::handle value) {
    Raise(PyExc_TypeError, argument + " is " + kinds + ", not " + TypeName(value));
}

/// The int of an argument that is one (or has __index__), by the one rule; TypeError naming the
/// argument and what it may be (kinds) otherwise.
py::object IntegerOf(py::handle value, const std::string& argument, const std::string& kinds) {
    // The float test comes on top of the index test so that a subclass of float is refused even
    // when it defines __index__.
    if (IsBool(value) || PyFloat_Check(value.ptr()) || !PyIndex_Check(value.ptr())) RaiseType(argument, kinds, value);
    // Yields a real Python int, which the PyLong functions used by the callers need:
    // numpy.int64(7) becomes 7.
    auto integer = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!integer) throw py::error_already_set();
    return integer;
}

/// The value as the message shows it: its repr, cut short when it is very long (10**400).
std::string Shown(py::handle value) {
    // The limit counts the dots: the 401 digits of 10**400 are cut to the first 37 and "...", 40
    // characters in all.
    constexpr std::size_t kLongest = 40;
    std::string text = py::repr(value);
    if (text.size() > kLongest) text = text.substr(0, kLongest - 3) + "...";
    return text;
}

}  // namespace

// A str goes through ParseCode, anything else has to be an integer. Both ways end in a 32-bit code
// or a Python error, and argument is used only in the TypeError.
std::int32_t CodeArgument(py::handle code, const std::string& argument) {
    if (PyUnicode_Check(code.ptr())) {
        const std::string text = Utf8Text(code);
        try {
            return ParseCode(text);
        } catch (const EConvertError& e) {
            Raise(PyExc_ValueError, MessageWithPeriod(e.Message()));
        }
    }
    const py::object integer = IntegerOf(code, argument, "an int or a str");
    int overflow = 0;
    const long long value = IntegerValue(integer, overflow);
    // Overflow has to be tested besides the range: for 2**64 the value read is -1, which IsCode
    // accepts as a code.
    if (overflow != 0 || !IsCode(value)) {
        Raise(PyExc_OverflowError,
              "the code " + std::string(py::str(integer)) + " is outside the codes -2147483648..2147483647");
    }
    return static_cast<std::int32_t>(value);
}

// Gives a list for a str and for a range of step 1 that stays within the codes. The empty optional
// means that the object was not turned into a list here and has to be iterated; it is no failure,
// as failures are raised.
std::optional<CodeList> CodeListArgument(py::handle codes) {
    if (PyUnicode_Check(codes.ptr())) {
        CodeList list;
        try {
            list.Add(Utf8Text(codes));
        } catch (const EConvertError& e) {
            Raise(PyExc_ValueError, MessageWithPeriod(e.Message()));
        }
        return list;
    }
    // These would iterate as small integers: b"12" would otherwise be read as the codes 49 and 50.
    if (PyBytes_Check(codes.ptr()) || PyByteArray_Check(codes.ptr()) || PyMemoryView_Check(codes.ptr())) {
        RaiseType("codes", "an iterable of codes or a str", codes);
    }
    if (!PyRange_Check(codes.ptr())) return std::nullopt;
    int overflow = 0;
    const long long step = IntegerValue(codes.attr("step"), overflow);
    const long long start = IntegerValue(codes.attr("start"), overflow);
    const long long stop = IntegerValue(codes.attr("stop"), overflow);
    if (overflow != 0 || step != 1) return std::nullopt;
    CodeList list;
    // An empty range such as range(5, 5) is an empty list, not an error. Returning here also keeps
    // stop - 1 below from overflowing, since no start is less than the smallest 64-bit stop.
    if (start >= stop) return list;
    // A range reaching past the codes is read element by element, to fail where it leaves them.
    if (!IsCode(start) || !IsCode(stop - 1)) return std::nullopt;
    // Python leaves the stop out while CodeRange includes its last code: range(3, 7) becomes 3..6.
    // That is why the check above looks at stop - 1, so that a stop of 2147483648 still fits.
    list.Add(CodeRange{static_cast<std::int32_t>(start), static_cast<std::int32_t>(stop - 1)});
    return list;
}

// The result is a copy, independent of the str. Lone surrogates arrive as backslash escapes, as
// Utf8Text writes them.
std::string TextArgument(py::handle text, const char* argument) {
    if (!PyUnicode_Check(text.ptr())) RaiseType(argument, "a str", text);
    return Utf8Text(text);
}

// The view points into the bytes object itself, so the caller must keep that object alive while
// the view is used. A bytearray is refused here, as its buffer can change or move.
std::string_view BytesArgument(py::handle data, const char* argument) {
    if (!PyBytes_Check(data.ptr())) RaiseType(argument, "bytes", data);
    return {PyBytes_AS_STRING(data.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(data.ptr()))};
}

// Gives the name as bytes in the file system's encoding. An object with both __index__ and
// __fspath__ is refused, because the index test comes first.
std::string PathArgument(py::handle path, const char* argument) {
    // os.fspath takes a str, bytes or os.PathLike; open() would also take an int, a descriptor.
    if (!PyUnicode_Check(path.ptr()) && !PyBytes_Check(path.ptr()) && PyIndex_Check(path.ptr())) {
        RaiseType(argument, "a str, bytes or os.PathLike", path);
    }
    auto name = py::reinterpret_steal<py::object>(PyOS_FSPath(path.ptr()));
    if (!name) {
        // Whatever went wrong in PyOS_FSPath, an exception from the object's own __fspath__
        // included, is replaced by the one TypeError that names the argument.
        PyErr_Clear();
        RaiseType(argument, "a str, bytes or os.PathLike", path);
    }
    if (PyUnicode_Check(name.ptr())) {
        name = py::reinterpret_steal<py::object>(PyUnicode_EncodeFSDefault(name.ptr()));
        if (!name) throw py::error_already_set();
    }
    // PyOS_FSPath returns only str or bytes, and a str was encoded just above, so name is a bytes
    // object here and the unchecked macros apply.
    std::string bytes(PyBytes_AS_STRING(name.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(name.ptr())));
    // The system ends a name at its first NUL: another file than the one named.
    if (bytes.find('\0') != std::string::npos)
        Raise(PyExc_ValueError, std::string(argument) + " holds a NUL character");
    return bytes;
}

std::int64_t Int64Argument(py::handle value, const char* argument) {
    const py::object integer = IntegerOf(value, argument, "an int");
    int overflow = 0;
    const long long number = IntegerValue(integer, overflow);
    // On overflow number is -1, a valid argument, so only this flag tells the two apart.
    if (overflow != 0) {
        Raise(PyExc_ValueError,
              std::string(argument) + " must be -9223372036854775808..9223372036854775807, not " + Shown(integer));
    }
    return number;
}

// None is not handled here, although the message mentions it: it would be refused with a
// TypeError, so a caller that allows None has to deal with it before the call.
std::uint64_t CountArgument(py::handle count, const char* argument) {
    const py::object integer = IntegerOf(count, argument, "an int or None");
    const unsigned long long value = PyLong_AsUnsignedLongLong(integer.ptr());
    // The error value equals the largest count, 18446744073709551615, so the pending Python error
    // decides whether the conversion failed.
    if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
        // Negative or beyond 64 bits.
        PyErr_Clear();
        Raise(PyExc_ValueError,
              std::string(argument) + " must be a count from 0 to 18446744073709551615, not " + Shown(integer));
    }
    return value;
}

// Takes floats, integers and other types that convert to float. None would end in IntegerOf's
// TypeError, so the caller handles it first.
double SecondsArgument(py::handle seconds, const char* argument) {
    const std::string kinds = "an int, a float or None";
    double value = 0;
    // A type without number methods may leave this null, hence the test before nb_float is read.
    PyNumberMethods* number = Py_TYPE(seconds.ptr())->tp_as_number;
    if (PyFloat_Check(seconds.ptr())) {
        value = PyFloat_AS_DOUBLE(seconds.ptr());
    } else if (!IsBool(seconds) && !PyIndex_Check(seconds.ptr()) && number != nullptr && number->nb_float != nullptr) {
        // Integers define nb_float too, but the index test above sends them to IntegerOf. A str
        // has no nb_float and ends there as well, with the TypeError that lists the kinds.
        value = PyFloat_AsDouble(seconds.ptr());  // a float of another type: numpy.float32, Fraction
        if (value == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    } else {
        const py::object integer = IntegerOf(seconds, argument, kinds);
        value = PyLong_AsDouble(integer.ptr());
        if (value == -1.0 && PyErr_Occurred()) {
            PyErr_Clear();  // beyond the largest float
            // A negative value makes the range check below refuse an integer such as 10**400, and
            // the message then shows the start of its digits.
            value = -1;
        }
    }
    // Written as a negation so that NaN, which compares false with everything, is refused as well.
    // Infinity passes.
    if (!(value >= 0)) {
        Raise(PyExc_ValueError,
              std::string(argument) + " must be a number of seconds, 0 or more, not " + Shown(seconds));
    }
    return value;
}

namespace {

/// Reads the family's fields by the one rule. A value beyond its field's type is outside every
/// range: the field takes the nearest value of its type, and the refusal shows the value given.
class FamilyFields {
public:
    // Converts one keyword to the field's type T without raising for its size. For an int field,
    // 2**40 returns 2147483647 and records the pair ("2147483647", "1099511627776"); the refusal
    // itself is left to CheckFamily, and WithValuesGiven then restores the user's number in its
    // message.
    template <class T>
    T Field(py::handle value, const std::string& keyword) {
        const py::object integer = IntegerOf(value, keyword, "an int");
        int overflow = 0;
        const long long number = IntegerValue(integer, overflow);
        constexpr auto lowest = std::numeric_limits<T>::min();
        constexpr auto highest = std::numeric_limits<T>::max();
        if (overflow == 0 && number >= lowest && number <= highest) return static_cast<T>(number);
        // The overflow flag is asked first, because number is -1 after an overflow in either
        // direction: 10**30 sets it to 1 and takes the highest value, -10**30 sets it to -1 and
        // takes the lowest.
        const T nearest = overflow < 0 || (overflow == 0 && number < lowest) ? lowest : highest;
        m_given.emplace_back(std::to_string(nearest), std::string(py::str(integer)));
        return nearest;
    }

    /// The refusal's message with the values given in place of the nearest ones.
    [[nodiscard]] std::string WithValuesGiven(std::string message) const {
        // The search goes on behind the text just put in. The given value can contain the nearest
        // one, as 21474836470 contains 2147483647, and a search from the same place would find it
        // again without end.
        for (const auto& [nearest, given] : m_given) {
            for (std::size_t at = message.find(nearest); at != std::string::npos;
                 at = message.find(nearest, at + given.size())) {
                message.replace(at, nearest.size(), given);
            }
        }
        return message;
    }

private:
    std::vector<std::pair<std::string, std::string>> m_given;  // (nearest, given) as texts
};

}  // namespace

// Starts from a copy of base, overwrites the fields whose keywords were given and checks the
// result as a whole, so base values and given values are judged together.
Family FamilyArgument(const FamilyKeywords& given, const Family& base) {
    // None, or a keyword the function lacks, takes the base family's value.
    auto keyword = [](py::handle value) { return value && !value.is_none() ? value : py::handle(); };
    // From here on a null handle means "keep the base value". The handles own nothing and rely on
    // the caller's objects staying alive.
    const FamilyKeywords keywords{keyword(given.facilities), keyword(given.clients), keyword(given.links),
                                  keyword(given.costs), keyword(given.fixedCost)};
    Family family = base;
    FamilyFields fields;
    if (keywords.facilities) family.facilities = fields.Field<int>(keywords.facilities, "facilities");
    if (keywords.clients) family.clients = fields.Field<int>(keywords.clients, "clients");
    if (keywords.links) family.links = fields.Field<int>(keywords.links, "links");
    if (keywords.costs) {
        const py::handle costs = keywords.costs;
        if (!PySequence_Check(costs.ptr()) || PyUnicode_Check(costs.ptr()) || PyBytes_Check(costs.ptr()) ||
            PyByteArray_Check(costs.ptr()) || IsArray(costs)) {
            RaiseType("costs", "a pair (lo, hi) of ints", costs);
        }
        // A tuple of its own fixes the length and the items: converting an item can run Python
        // code, which might change a list passed as costs.
        const auto pair = py::reinterpret_steal<py::object>(PySequence_Tuple(costs.ptr()));
        if (!pair) throw py::error_already_set();
        if (PyTuple_GET_SIZE(pair.ptr()) != 2) {
            Raise(PyExc_ValueError, "costs is a pair (lo, hi) of ints, not a sequence of " +
                                        std::to_string(PyTuple_GET_SIZE(pair.ptr())));
        }
        // PyTuple_GET_ITEM lends its reference; pair keeps both items alive until the end of this
        // block.
        family.costLow = fields.Field<std::int32_t>(PyTuple_GET_ITEM(pair.ptr(), 0), "costs[0]");
        family.costHigh = fields.Field<std::int32_t>(PyTuple_GET_ITEM(pair.ptr(), 1), "costs[1]");
    }
    if (keywords.fixedCost) family.fixedCost = fields.Field<std::int64_t>(keywords.fixedCost, "fixed_cost");
    try {
        CheckFamily(family);
    } catch (const EConvertError& e) {
        Raise(PyExc_ValueError, fields.WithValuesGiven(e.Message()));
    }
    return family;
}

Family FamilyTextArgument(py::handle text, const char* argument) {
    const std::string family = TextArgument(text, argument);
    try {
        return ParseFamily(family);
    } catch (const EConvertError& e) {
        Raise(PyExc_ValueError, e.Message());
    }
}

// Only None selects the default number. A 0 is refused like any other value outside 1..kMaxJobs.
unsigned JobsArgument(py::handle jobs) {
    if (jobs.is_none()) return DefaultJobs();
    const py::object count = IntegerOf(jobs, "jobs", "an int or None");
    int overflow = 0;
    const long long value = IntegerValue(count, overflow);
    // The range is tested on the 64-bit value, so the cast to unsigned below cannot wrap a
    // negative or very large number.
    if (overflow != 0 || value < 1 || value > kMaxJobs) {
        Raise(PyExc_ValueError, "jobs must be 1.." + std::to_string(kMaxJobs) + ", not " + Shown(count));
    }
    return static_cast<unsigned>(value);
}

// The empty optional is returned for None alone, and only with noneAllowed. An unknown name is a
// ValueError that lists each name InstanceFormats gives.
std::optional<InstanceFormat> FormatArgument(py::handle name, bool noneAllowed) {
    if (noneAllowed && name.is_none()) return std::nullopt;
    if (!PyUnicode_Check(name.ptr())) RaiseType("format", noneAllowed ? "a str or None" : "a str", name);
    const std::string text = Utf8Text(name);
    if (const InstanceFormatInfo* info = FindInstanceFormat(text)) return info->format;
    std::string names;
    for (const InstanceFormatInfo& info : InstanceFormats()) {
        if (!names.empty()) names += ", ";
        names += info.name;
    }
    Raise(PyExc_ValueError, "unknown format '" + text + "'; the formats are " + names);
}

void ImportNumpy() {
    // Imported here, with the interpreter's lock held and the module's import under way: pybind11
    // keeps NumPy's functions in a static that a first call would otherwise fill while another
    // thread may hold the lock and wait for that static.
    try {
        const py::module_ numpy = py::module_::import("numpy");
        py::detail::npy_api::get();
        // The reference is released into the static on purpose: a static py::object would be
        // destroyed at process exit, when the interpreter may be gone.
        numpyBoolType = py::object(numpy.attr("bool_")).release().ptr();
    } catch (py::error_already_set& e) {
        // The failure is kept rather than raised, so the module still imports without NumPy.
        // RequireNumpy quotes this text later.
        numpyFailure = new std::string(e.what());
    }
}

// Also true before ImportNumpy has run, since the pointer starts as null. The answer counts only
// after that call.
bool NumpyAvailable() noexcept { return numpyFailure == nullptr; }

// To be called before a function makes an array. function is the bare name, as the message puts
// "uflgen." in front of it.
void RequireNumpy(const char* function) {
    if (NumpyAvailable()) return;
    Raise(PyExc_ImportError, std::string("uflgen.") + function +
                                 " returns NumPy arrays, and NumPy cannot be imported in this interpreter (" +
                                 *numpyFailure + "); the text and solve functions work without it");
}

// The availability test must come first: pybind11's array check looks up NumPy's functions, which
// would try the import again.
bool IsArray(py::handle value) { return NumpyAvailable() && py::isinstance<py::array>(value); }

namespace {

/// The integers of a value of the given shape, as int64 for the range checks: a NumPy array (or
/// anything NumPy takes for one), or nested sequences of int, read without NumPy.
class IntegerTable {
public:
    // Reads and checks the whole value at once, so an object that exists holds exactly the product
    // of the extents, in row-major order. The argument's name is kept as a pointer and must
    // outlive the table.
    IntegerTable(py::handle value, const std::vector<py::ssize_t>& shape, const char* argument)
        : m_argument(argument), m_shape(shape) {
        std::size_t size = 1;
        for (const py::ssize_t extent : shape) size *= static_cast<std::size_t>(extent);
        m_values.resize(size);
        // Strings and bytes are sequences to Python but not tables, so they go the array way,
        // where the shape or type checks refuse them.
        if (!IsArray(value) && PySequence_Check(value.ptr()) && !PyUnicode_Check(value.ptr()) &&
            !PyBytes_Check(value.ptr())) {
            std::vector<py::ssize_t> index;
            std::size_t next = 0;
            ReadSequence(value, index, next);
        } else {
            ReadArray(value);
        }
    }

    [[nodiscard]] const std::vector<std::int64_t>& Values() const noexcept { return m_values; }
    /// The entry's place as the user indexes it: "[3, 4]".
    [[nodiscard]] std::string Place(std::size_t k) const {
        // Takes the flat position apart from the last dimension to the first. With rows of 100
        // entries, k = 203 gives 203 % 100 = 3, then 203 / 100 = 2, hence "[2, 3]". The indices
        // count from 0, and no extent may be 0.
        std::vector<py::ssize_t> index(m_shape.size());
        for (std::size_t d = m_shape.size(); d-- > 0;) {
            const auto extent = static_cast<std::size_t>(m_shape[d]);
            index[d] = static_cast<py::ssize_t>(k % extent);
            k /= extent;
        }
        return "[" + Joined(index) + "]";
    }

private:
    static std::string Joined(const std::vector<py::ssize_t>& numbers) {
        std::string text;
        for (const py::ssize_t number : numbers) {
            if (!text.empty()) text.append(", ");
            text.append(std::to_string(number));
        }
        return text;
    }

    // A single extent gets Python's trailing comma, "(50,)", so that it reads as a tuple.
    [[nodiscard]] std::string ShapeText() const { return "(" + Joined(m_shape) + (m_shape.size() == 1 ? ",)" : ")"); }

    // Descends one dimension per call. index holds the path to the current sequence, so its length
    // is the depth, and next is the flat position shared by all levels. Going depth first fills
    // m_values in the row-major order that Place assumes.
    void ReadSequence(py::handle value, std::vector<py::ssize_t>& index, std::size_t& next) {
        const std::size_t depth = index.size();
        // A list or tuple is used as it is, and any other sequence is first copied to a list.
        // items holds the reference that keeps the borrowed entries reachable during the loop.
        const auto items = py::reinterpret_steal<py::object>(PySequence_Fast(value.ptr(), ""));
        if (!items) throw py::error_already_set();
        const Py_ssize_t count = PySequence_Fast_GET_SIZE(items.ptr());
        // Checked before any entry of this level is stored, which keeps next within m_values. For
        // the shape (2, 3), a second row of two entries gives "its row 1 has 2 entries".
        if (count != m_shape[depth]) {
            const std::string where = depth == 0 ? std::string("it") : "its row " + Joined(index);
            Raise(PyExc_ValueError, std::string(m_argument) + " must have the shape " + ShapeText() + ": " + where +
                                        " has " + std::to_string(count) +
                                        (depth + 1 == m_shape.size() ? " entries" : " rows"));
        }
        for (Py_ssize_t k = 0; k < count; ++k) {
            const py::handle item = PySequence_Fast_GET_ITEM(items.ptr(), k);
            index.push_back(k);
            if (depth + 1 < m_shape.size()) {
                if (!PySequence_Check(item.ptr()) || PyUnicode_Check(item.ptr()) || PyBytes_Check(item.ptr())) {
                    Raise(PyExc_ValueError, std::string(m_argument) + " must have the shape " + ShapeText() +
                                                ": its row " + Joined(index) + " is a " + TypeName(item) +
                                                ", not a sequence");
                }
                ReadSequence(item, index, next);
            } else {
                m_values[next++] = Entry(item, index);
            }
            index.pop_back();
        }
    }

    // Follows the same rule as IntegerOf, but its messages name the place of the entry, such as
    // "[3, 4] must be an integer, not float" after the argument's name.
    std::int64_t Entry(py::handle item, const std::vector<py::ssize_t>& index) const {
        if (IsBool(item) || PyFloat_Check(item.ptr()) || !PyIndex_Check(item.ptr())) {
            Raise(PyExc_TypeError,
                  std::string(m_argument) + IndexText(index) + " must be an integer, not " + TypeName(item));
        }
        const auto integer = py::reinterpret_steal<py::object>(PyNumber_Index(item.ptr()));
        if (!integer) throw py::error_already_set();
        int overflow = 0;
        const long long value = IntegerValue(integer, overflow);
        if (overflow != 0) {
            Raise(PyExc_ValueError, std::string(m_argument) + IndexText(index) + " is " +
                                        std::string(py::str(integer)) + ", beyond 64 bits");
        }
        return value;
    }

    static std::string IndexText(const std::vector<py::ssize_t>& index) { return "[" + Joined(index) + "]"; }

    void ReadArray(py::handle value) {
        if (!NumpyAvailable()) {
            Raise(PyExc_TypeError, std::string(m_argument) + " is a sequence of sequences of int, not " +
                                       TypeName(value) + " (NumPy, which reads other arrays, cannot be imported)");
        }
        // No element type is asked for, so NumPy keeps or finds its own and the kind check below
        // can see it. Asking for int64 at this point could hide that the values were floats.
        const py::array array = py::reinterpret_steal<py::array>(py::detail::npy_api::get().PyArray_FromAny_(
            value.ptr(), nullptr, 0, 0, py::detail::npy_api::NPY_ARRAY_ENSUREARRAY_, nullptr));
        if (!array) {
            if (PyErr_Occurred()) throw py::error_already_set();
            Raise(PyExc_TypeError, std::string(m_argument) + " is no array of integers: " + TypeName(value));
        }
        // The number of dimensions is compared first; the loop asks for an extent only while the
        // array is known to have it.
        bool fits = array.ndim() == static_cast<py::ssize_t>(m_shape.size());
        for (std::size_t k = 0; fits && k < m_shape.size(); ++k)
            fits = array.shape(static_cast<py::ssize_t>(k)) == m_shape[k];
        if (!fits) {
            Raise(PyExc_ValueError, std::string(m_argument) + " must have the shape " + ShapeText() + ", not " +
                                        std::string(py::str(array.attr("shape"))));
        }
        const char kind = array.dtype().kind();
        // Only signed and unsigned integers pass. Arrays of bool, float or Python objects have
        // other kinds and are refused, even if each value is whole.
        if (kind != 'i' && kind != 'u') {
            Raise(PyExc_TypeError,
                  std::string(m_argument) + " must hold integers, not " + std::string(py::str(array.dtype())));
        }
        // Unsigned 64-bit is the only integer type here whose values can exceed int64, and the
        // conversion below would wrap them: 2**63 would turn into -2**63. Testing the largest
        // entry is enough. An empty array is left out because argmax fails on it.
        if (kind == 'u' && array.dtype().itemsize() == 8 && array.size() > 0) {
            const auto largest = array.attr("argmax")().cast<std::size_t>();
            if (py::reinterpret_borrow<py::object>(array.attr("flat")[py::int_(largest)]).cast<std::uint64_t>() >
                std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
                Raise(PyExc_ValueError, std::string(m_argument) + Place(largest) + " is beyond 64 bits");
            }
        }
        // The conversion also brings a transposed or strided array into contiguous row-major
        // order, on which the plain copy below relies.
        const auto values = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(array);
        if (!values) throw py::error_already_set();
        std::copy(values.data(), values.data() + m_values.size(), m_values.begin());
    }

    const char* m_argument;
    std::vector<py::ssize_t> m_shape;
    std::vector<std::int64_t> m_values;
};

}  // namespace

namespace {

/// The costs of a table of matrix entries, checked: -2147483648..49999, or InfiniteCost (no
/// link, as in the instance file); nothing above it means anything.
void CopyCosts(const IntegerTable& table, const char* argument, std::int32_t* costs) {
    // costs must have room for every entry of the table and is filled in the same row-major order.
    // A bad entry raises after the earlier ones were written, so the contents do not count after a
    // failure.
    const std::vector<std::int64_t>& values = table.Values();
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::int64_t cost = values[k];
        // Compared in 64 bits before the cast: 4294967301 would otherwise become the plausible
        // cost 5.
        if (cost > InfiniteCost || cost < std::numeric_limits<std::int32_t>::min()) {
            Raise(PyExc_ValueError, std::string(argument) + table.Place(k) + " is " + std::to_string(cost) +
                                        ": a cost is -2147483648..49999, or 50000 for no link");
        }
        costs[k] = static_cast<std::int32_t>(cost);
    }
}

// Arrays are left out because MatrixShapeOf reads their shape directly, and texts and byte strings
// because their items are not rows.
bool IsSequence(py::handle value) {
    return !IsArray(value) && PySequence_Check(value.ptr()) && !PyUnicode_Check(value.ptr()) &&
           !PyBytes_Check(value.ptr()) && !PyByteArray_Check(value.ptr());
}

}  // namespace

// The shape is fixed at kFacilities rows of kClients entries; a matrix of another size goes
// through MatrixShapeOf and MatrixInstance.
CostMatrix MatrixArgument(py::handle matrix, const char* argument) {
    const IntegerTable table(matrix, {kFacilities, kClients}, argument);
    CostMatrix g;
    CopyCosts(table, argument, g.Data());
    return g;
}

// Finds the size without reading the costs. For nested sequences only the first row is measured;
// that the others have the same length is checked when IntegerTable reads them.
MatrixShape MatrixShapeOf(py::handle matrix, const char* argument) {
    MatrixShape shape;
    if (IsArray(matrix)) {
        const auto array = py::reinterpret_borrow<py::array>(matrix);
        if (array.ndim() != 2) {
            Raise(PyExc_ValueError, std::string(argument) + " must have two dimensions, not the shape " +
                                        std::string(py::str(array.attr("shape"))));
        }
        shape = {array.shape(0), array.shape(1)};
    } else if (IsSequence(matrix)) {
        shape.facilities = PySequence_Size(matrix.ptr());
        if (shape.facilities < 0) throw py::error_already_set();
        // An empty sequence has no first row to ask. Its 0 facilities fail the range check below.
        if (shape.facilities > 0) {
            const auto first = py::reinterpret_steal<py::object>(PySequence_GetItem(matrix.ptr(), 0));
            if (!first) throw py::error_already_set();
            if (!IsSequence(first)) {
                Raise(PyExc_ValueError, std::string(argument) + " is a sequence of rows: its row 0 is a " +
                                            TypeName(first) + ", not a sequence");
            }
            shape.clients = PySequence_Size(first.ptr());
            if (shape.clients < 0) throw py::error_already_set();
        }
    } else {
        RaiseType(argument, "an array or a sequence of sequences of int", matrix);
    }
    // The limits also bound the table that is allocated from this shape afterwards, so they are
    // checked here, before any entry is read.
    if (shape.facilities < 1 || shape.facilities > kMaxFamilySize || shape.clients < 1 ||
        shape.clients > kMaxFamilySize) {
        Raise(PyExc_ValueError, std::string(argument) + " must have 1.." + std::to_string(kMaxFamilySize) +
                                    " rows (facilities) of 1.." + std::to_string(kMaxFamilySize) +
                                    " entries (clients), not the shape (" + std::to_string(shape.facilities) + ", " +
                                    std::to_string(shape.clients) + ")");
    }
    return shape;
}

// Turns a matrix with one row per facility into an instance built client by client. The shape
// sizes the buffers before the matrix is compared with it, so it should be one that MatrixShapeOf
// returned for the same matrix.
Instance MatrixInstance(py::handle matrix, const char* argument, MatrixShape shape, std::int64_t fixedCost) {
    const IntegerTable table(matrix, {shape.facilities, shape.clients}, argument);
    const auto n = static_cast<std::size_t>(shape.facilities);
    const auto m = static_cast<std::size_t>(shape.clients);
    std::vector<std::int32_t> costs(n * m);
    CopyCosts(table, argument, costs.data());
    Instance instance(static_cast<int>(n), static_cast<int>(m), fixedCost);
    std::vector<Link> links;
    for (std::size_t j = 0; j < m; ++j) {
        links.clear();
        for (std::size_t i = 0; i < n; ++i) {
            // Walks down column j of a row-major table: with 3 clients, i = 1 and j = 2 read entry
            // 1 * 3 + 2 = 5. The link then names facility 2, since facilities count from 1 in the
            // instance.
            const std::int32_t cost = costs[i * m + j];
            if (cost != InfiniteCost) links.push_back(Link{static_cast<std::int32_t>(i + 1), cost});
        }
        // Clients are appended in column order with their links in ascending facility order. A
        // column of nothing but 50000 still appends a client, with no links, so later clients keep
        // their numbers.
        instance.AppendClient(ClientLinks(links.data(), links.size()));
    }
    return instance;
}

// The entries are not initialised; the caller has to write all of them before the array is handed
// out.
MatrixArray NewMatrixArray(int facilities, int clients) {
    return MatrixArray({py::ssize_t{facilities}, py::ssize_t{clients}});
}

// Wraps the vector's memory in an array without copying. The vector must hold facilities * clients
// costs in row-major order, which is not checked here.
MatrixArray ArrayOwning(std::unique_ptr<std::vector<std::int32_t>> costs, int facilities, int clients) {
    std::vector<std::int32_t>* owned = costs.release();
    // The capsule becomes the array's base object, so the vector is deleted only when the last
    // array or view that refers to it is gone.
    const py::capsule owner(owned, [](void* vector) { delete static_cast<std::vector<std::int32_t>*>(vector); });
    // The strides are in bytes: with 30 clients a step to the next row is 120 and to the next
    // entry 4. Passing owner as the base is what keeps pybind11 from copying the data.
    return MatrixArray({py::ssize_t{facilities}, py::ssize_t{clients}},
                       {py::ssize_t{sizeof(std::int32_t)} * clients, py::ssize_t{sizeof(std::int32_t)}}, owned->data(),
                       owner);
}

// Gives the facility of each client, with client 1 at index 0 and the facilities themselves
// counted from 1. Different clients may name the same facility.
std::array<int, kClients> AssignmentArgument(py::handle assignment, const char* argument) {
    const IntegerTable table(assignment, {kClients}, argument);
    std::array<int, kClients> facilities{};
    for (std::size_t j = 0; j < facilities.size(); ++j) {
        const std::int64_t facility = table.Values()[j];
        // Checked as a 64-bit value, so the cast to int below cannot change it.
        if (facility < 1 || facility > kFacilities) {
            Raise(PyExc_ValueError, "the facility of client " + std::to_string(j + 1) + " must be 1..100, not " +
                                        std::to_string(facility));
        }
        facilities[j] = static_cast<int>(facility);
    }
    return facilities;
}

MatrixArray NewMatrixArray() { return MatrixArray({py::ssize_t{kFacilities}, py::ssize_t{kClients}}); }

// Copies, unlike ArrayOwning: later changes to g do not show in the array. One memcpy is enough
// because both sides are contiguous and row-major.
MatrixArray ArrayOf(const CostMatrix& g) {
    MatrixArray array = NewMatrixArray();
    std::memcpy(array.mutable_data(), g.Data(), sizeof(std::int32_t) * CostMatrix::kSize);
    return array;
}

MatrixArray ArrayOwning(std::unique_ptr<CostMatrix> g) {
    CostMatrix* owned = g.release();
    // When Python drops the last reference, the matrix goes to MatrixPool::Give instead of being
    // deleted, so nothing may keep using a pointer to it beyond the array's life.
    const py::capsule owner(owned, [](void* matrix) { MatrixPool::Give(static_cast<CostMatrix*>(matrix)); });
    return MatrixArray({py::ssize_t{kFacilities}, py::ssize_t{kClients}},
                       {py::ssize_t{sizeof(std::int32_t) * kClients}, py::ssize_t{sizeof(std::int32_t)}}, owned->Data(),
                       owner);
}

}  // namespace uflgen::python
