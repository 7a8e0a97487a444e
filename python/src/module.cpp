// The compiled part of the Python package uflgen: the core's generator, formats and readers as
// functions on NumPy arrays and bytes. The work runs with the interpreter's lock released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "conversions.h"
#include "instance_stream.h"
#include "solve.h"
#include "uflgen/uflgen.h"

namespace py = pybind11;

namespace uflgen::python {
namespace {

// --- generation and texts -----------------------------------------------------------------------

MatrixArray CostMatrixOf(py::handle code) {
    const std::int32_t value = CodeArgument(code);
    MatrixArray array = NewMatrixArray();
    {
        const py::gil_scoped_release unlocked;
        // Generated where the cache is warm and copied once: the array's memory holds no CostMatrix.
        thread_local CostMatrix g;
        GenerateInstance(value, g);
        std::memcpy(array.mutable_data(), g.Data(), sizeof(std::int32_t) * CostMatrix::kSize);
    }
    return array;
}

py::tuple LinksOf(py::handle code) {
    const std::int32_t value = CodeArgument(code);
    const std::size_t count = std::size_t{kClients} * kLinksPerClient;
    py::array_t<std::int32_t> facility(static_cast<py::ssize_t>(count));
    py::array_t<std::int32_t> client(static_cast<py::ssize_t>(count));
    py::array_t<std::int32_t> cost(static_cast<py::ssize_t>(count));
    {
        const py::gil_scoped_release unlocked;
        thread_local CostMatrix g;
        GenerateInstance(value, g);
        const auto table = std::make_unique<LinkTable>(g);
        std::int32_t* facilities = facility.mutable_data();
        std::int32_t* clients = client.mutable_data();
        std::int32_t* costs = cost.mutable_data();
        std::size_t k = 0;
        for (int j = 1; j <= kClients; ++j) {
            for (const Link& link : table->Client(j)) {
                facilities[k] = link.facility;
                clients[k] = j;
                costs[k] = link.cost;
                ++k;
            }
        }
    }
    return py::make_tuple(facility, client, cost);
}

py::bytes TextOfCode(py::handle code, InstanceFormat format) {
    const std::int32_t value = CodeArgument(code);
    std::string text;
    {
        const py::gil_scoped_release unlocked;
        thread_local CostMatrix g;
        GenerateInstance(value, g);
        AppendInstanceText(format, value, g, text);
    }
    return py::bytes(text);
}

py::bytes TextOfMatrix(py::handle matrix, std::string_view formatName, py::handle code) {
    const InstanceFormat format = FormatArgument(formatName);
    const std::int32_t value = code.is_none() ? 0 : CodeArgument(code);
    const CostMatrix g = MatrixArgument(matrix);
    std::string text;
    {
        const py::gil_scoped_release unlocked;
        AppendInstanceText(format, value, g, text);
    }
    return py::bytes(text);
}

py::list Formats() {
    py::list list;
    for (const InstanceFormatInfo& info : InstanceFormats()) {
        list.append(py::make_tuple(std::string(info.name), std::string(info.extension), std::string(info.description)));
    }
    return list;
}

// --- reading ------------------------------------------------------------------------------------

MatrixArray ParseInstance(const py::bytes& data, std::optional<std::string_view> formatName, const std::string& name) {
    const std::optional<InstanceFormat> format =
        formatName ? std::optional<InstanceFormat>(FormatArgument(*formatName)) : std::nullopt;
    const std::string_view text = data;
    CostMatrix g;
    {
        const py::gil_scoped_release unlocked;
        g = ReadInstanceText(text, name, format);
    }
    return ArrayOf(g);
}

py::tuple ParseUflLibSolution(const py::bytes& data, const std::string& name) {
    const UflLibSolution solution = ReadUflLibSolutionText(std::string_view(data), name);
    py::array_t<std::int32_t> assignment(kClients);
    std::copy(solution.assignment.begin(), solution.assignment.end(), assignment.mutable_data());
    return py::make_tuple(assignment, solution.cost);
}

py::bytes UflLibSolutionText(py::handle assignment, std::int64_t cost) {
    UflLibSolution solution;
    solution.assignment = AssignmentArgument(assignment);
    solution.cost = cost;
    std::string text;
    AppendUflLibSolutionText(solution, text);
    return py::bytes(text);
}

// --- many instances -----------------------------------------------------------------------------

/// The Python iterator over an InstanceStream: feeds it the codes of a Python iterable as it goes,
/// and turns its items into (code, array) or (code, bytes) pairs.
class InstanceIterator {
public:
    InstanceIterator(py::handle codes, std::optional<std::string_view> formatName, std::optional<unsigned> jobs) {
        const unsigned threads = jobs.value_or(std::max(1u, std::thread::hardware_concurrency()));
        if (threads == 0) throw py::value_error("jobs must be at least 1");
        const std::optional<InstanceFormat> format =
            formatName ? std::optional<InstanceFormat>(FormatArgument(*formatName)) : std::nullopt;
        if (std::optional<CodeList> list = CodeListArgument(codes)) {
            m_stream = std::make_unique<InstanceStream>(std::move(*list), format, threads);
        } else {
            m_source = py::iter(codes);
            m_stream = std::make_unique<InstanceStream>(format, threads);
        }
    }

    py::tuple Next() {
        if (!m_stream) throw py::stop_iteration();
        FeedCodes();
        if (!m_stream->HasNext()) {
            Finish();
            if (m_failure) {
                py::error_already_set failure = std::move(*m_failure);
                m_failure.reset();
                failure.restore();
                throw py::error_already_set();
            }
            throw py::stop_iteration();
        }
        StreamItem item;
        if (m_stream->NextIsReady()) {
            item = m_stream->Next();
        } else {
            const py::gil_scoped_release unlocked;
            item = m_stream->Next();
        }
        if (!item.matrix) return py::make_tuple(item.code, py::bytes(item.text));
        return py::make_tuple(item.code, ArrayOwning(std::move(item.matrix)));
    }

    /// Ends the workers now rather than when the iterator is collected.
    void Finish() {
        if (!m_stream) return;
        const py::gil_scoped_release unlocked;
        m_stream.reset();
    }

private:
    // Reads codes from the Python iterable until the stream's ring is full or the iterable ends. A
    // failure (an element that is no code, or one the iterable raises) ends the codes there and is
    // raised once the instances before it have been taken.
    void FeedCodes() {
        if (!m_source) return;
        std::vector<std::int32_t> codes;
        for (std::size_t wanted = m_stream->Wanted(); wanted > 0; --wanted) {
            try {
                PyObject* next = PyIter_Next(m_source->ptr());
                if (next == nullptr) {
                    if (PyErr_Occurred()) throw py::error_already_set();
                    m_source.reset();
                    break;
                }
                codes.push_back(CodeArgument(py::reinterpret_steal<py::object>(next)));
            } catch (py::error_already_set& e) {
                // CodeArgument raises nothing else.
                m_failure.emplace(std::move(e));
            }
            if (m_failure) {
                m_source.reset();
                break;
            }
        }
        m_stream->Feed(codes);
        if (!m_source) m_stream->EndOfCodes();
    }

    std::unique_ptr<InstanceStream> m_stream;
    std::optional<py::iterator> m_source;
    std::optional<py::error_already_set> m_failure;
};

}  // namespace
}  // namespace uflgen::python

PYBIND11_MODULE(_uflgen, m) {
    using namespace uflgen;
    using namespace uflgen::python;
    m.doc() = "Reproducible Uncapacitated Facility Location benchmark instances (the compiled core of uflgen).";
    RegisterExceptions(m);

    m.attr("FACILITIES") = kFacilities;
    m.attr("CLIENTS") = kClients;
    m.attr("LINKS_PER_CLIENT") = kLinksPerClient;
    m.attr("FIXED_COST") = kFixedCost;
    m.attr("INFINITE_COST") = InfiniteCost;
    m.attr("__version__") = std::string(kVersion);

    m.def(
        "parse_code", [](const std::string& text) { return ParseCode(text); }, py::arg("text"),
        "The code a text stands for, by the window program's rules: optional leading blanks, then a decimal\n"
        "number with an optional sign in -2147483648..2147483647, or '$', 'x', 'X', '0x' or '0X' and hexadecimal\n"
        "digits of at most 32 bits (taken as their signed pattern). Raises ValueError with the window's message.");
    m.def("cost_matrix", &CostMatrixOf, py::arg("code"),
          "The 100 x 100 int32 matrix of the code's instance: [i - 1, j - 1] is the cost g[i][j] of facility i\n"
          "for client j, INFINITE_COST (50000) where they are not linked. A code is an int or a text that\n"
          "parse_code accepts.");
    m.def("links", &LinksOf, py::arg("code"),
          "The code's 1,000 links as three int32 arrays (facility, client, cost), 1-based and in the order of\n"
          "the instance file: by client, then facility.");
    struct TextFunction {
        const char* name;
        InstanceFormat format;
        const char* doc;
    };
    for (const TextFunction& function : {
             TextFunction{"instance_text", InstanceFormat::Sparse,
                          "The bytes of the window program's instance file of the code (CR LF lines)."},
             TextFunction{"lp_text", InstanceFormat::Lp, "The code's strong mixed-integer model in CPLEX LP format."},
             TextFunction{"mps_text", InstanceFormat::Mps,
                          "The code's strong mixed-integer model in free MPS format (glpsol --freemps, cbc)."},
             TextFunction{"orlib_text", InstanceFormat::OrLib,
                          "The code's instance in the OR-Library uncapacitated warehouse-location layout."},
             TextFunction{"simple_text", InstanceFormat::Simple, "The code's instance in UflLib's Simple format."},
         }) {
        m.def(
            function.name, [format = function.format](py::handle code) { return TextOfCode(code, format); },
            py::arg("code"), function.doc);
    }
    m.def("format_text", &TextOfMatrix, py::arg("matrix"), py::arg("format"), py::arg("code") = py::none(),
          "The text of any 100 x 100 integer matrix in the named format; code (default 0) is what the LP,\n"
          "MPS and Simple texts name it.");
    BindSolver(m);
    m.def("formats", &Formats, "Every format as (name, extension, description), in the order help texts list them.");
    m.def("parse_instance", &ParseInstance, py::arg("data"), py::arg("format") = py::none(),
          py::arg("name") = "<bytes>",
          "The matrix of an instance text in any format the library writes (told from its start unless format\n"
          "names it). Raises FormatError naming name, the line and what was expected.");
    m.def("parse_ufllib_solution", &ParseUflLibSolution, py::arg("data"), py::arg("name") = "<bytes>",
          "A solution in UflLib's layout as (facility of each client, 1-based int32 array; cost).");
    m.def("ufllib_solution_text", &UflLibSolutionText, py::arg("assignment"), py::arg("cost"),
          "UflLib's solution layout for the facilities of the 100 clients (1-based) and the cost.");

    py::class_<InstanceIterator>(m, "InstanceIterator",
                                 "Instances of many codes in code order, generated ahead by C++ threads.")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", &InstanceIterator::Next)
        .def("close", &InstanceIterator::Finish, "Stops the threads; the iterator then ends.");
    m.def(
        "instances",
        [](py::handle codes, std::optional<std::string_view> format, std::optional<unsigned> jobs) {
            return InstanceIterator(codes, format, jobs);
        },
        py::arg("codes"), py::kw_only(), py::arg("format") = py::none(), py::arg("jobs") = py::none(),
        "An iterator of (code, instance) pairs in the order of codes: the cost matrix, or the bytes of the\n"
        "named format. codes is an iterable of codes, or a text such as '0..99999'; a range of step 1 is\n"
        "taken without iterating it. jobs threads (default: one per core) generate ahead without the\n"
        "interpreter's lock; jobs=1 generates on the calling thread.");
}
