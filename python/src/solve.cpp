// uflgen.solve: the exact solver on a code's instance or on any matrix, run without the
// interpreter's lock, and its answer as a picklable Solution (Dask sends results between processes).
#include "solve.h"

#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "conversions.h"
#include "interpreter_lock.h"
#include "uflgen/solution.h"
#include "uflgen/ufllib_formats.h"

namespace uflgen::python {
namespace {

/// A solver's answer with the code it was asked about, when it was asked about a code.
struct SolveResult {
    Solution solution;
    std::optional<std::int32_t> code;
};

// The longest wait between two looks for signals, and so about the longest that Ctrl-C goes
// unnoticed. It does not slow short searches, because the wait ends as soon as the result is
// there.
constexpr std::chrono::milliseconds kSignalCheckInterval{50};

// Any status other than Optimal reads as "limit".
const char* StatusName(Solution::Status status) { return status == Solution::Status::Optimal ? "optimal" : "limit"; }
const char* MethodName(Solution::Method method) { return method == Solution::Method::Cover ? "cover" : "general"; }

/// The matrix and fixed cost that solve is asked about, with the code when it is asked about one.
/// What solve is asked about: the default size's matrix with its fixed cost, or an instance of any
/// other size (with its own), and the code when it is asked about one.
struct SolveInput {
    std::unique_ptr<CostMatrix> g;
    std::int64_t fixedCost = kFixedCost;
    std::optional<Instance> instance;
    std::optional<std::int32_t> code;
};

/// Refuses sizes beyond the solver's before anything of that size is made.
void CheckSolvedSize(int facilities, int clients) {
    if (facilities > kMaxSolvedSize || clients > kMaxSolvedSize) {
        throw py::value_error("solve takes instances of up to " + std::to_string(kMaxSolvedSize) + " facilities and " +
                              std::to_string(kMaxSolvedSize) + " clients, not " + std::to_string(facilities) + " x " +
                              std::to_string(clients));
    }
}

SolveInput InputOf(py::handle codeOrMatrix, const FamilyKeywords& keywords) {
    SolveInput input;
    // An array has __index__ too (for its one-element form): only a scalar is taken for a code.
    const bool array = IsArray(codeOrMatrix);
    if (PyUnicode_Check(codeOrMatrix.ptr()) || (!array && PyIndex_Check(codeOrMatrix.ptr()))) {
        input.code = CodeArgument(codeOrMatrix, "code_or_matrix");
        const Family family = FamilyArgument(keywords);
        input.fixedCost = family.fixedCost;
        CheckSolvedSize(family.facilities, family.clients);
        const Unlocked unlocked;
        if (HasDefaultMatrix(family)) {
            input.g = std::make_unique<CostMatrix>();
            GenerateInstance(*input.code, *input.g);
        } else {
            input.instance = GenerateInstance(*input.code, family);
        }
        return input;
    }
    if (!array && (!PySequence_Check(codeOrMatrix.ptr()) || PyBytes_Check(codeOrMatrix.ptr()) ||
                   PyByteArray_Check(codeOrMatrix.ptr()))) {
        throw py::type_error("code_or_matrix is a code (an int or a str) or an n x m matrix, not " +
                             std::string(py::str(py::type::handle_of(codeOrMatrix).attr("__name__"))));
    }
    auto given = [](py::handle value) { return value && !value.is_none(); };
    const Family family = FamilyArgument(keywords, SizesBase());
    input.fixedCost = family.fixedCost;
    if (given(keywords.links) || given(keywords.costs)) {
        throw py::value_error("links and costs choose the instance of a code: a matrix has its own");
    }
    const MatrixShape shape = MatrixShapeOf(codeOrMatrix, "code_or_matrix");
    if ((given(keywords.facilities) && family.facilities != shape.facilities) ||
        (given(keywords.clients) && family.clients != shape.clients)) {
        throw py::value_error("code_or_matrix must have the shape (" + std::to_string(family.facilities) + ", " +
                              std::to_string(family.clients) + ") that facilities and clients give, not (" +
                              std::to_string(shape.facilities) + ", " + std::to_string(shape.clients) + ")");
    }
    CheckSolvedSize(static_cast<int>(shape.facilities), static_cast<int>(shape.clients));
    if (shape.facilities == kFacilities && shape.clients == kClients) {
        input.g = std::make_unique<CostMatrix>(MatrixArgument(codeOrMatrix, "code_or_matrix"));
    } else {
        input.instance = MatrixInstance(codeOrMatrix, "code_or_matrix", shape, family.fixedCost);
    }
    return input;
}

/// The reports of a run, handed from the solving thread to the caller's, which gives them to
/// Python: only the latest one waits, so a caller that polls less often sees fewer.
class ProgressReports {
public:
    explicit ProgressReports(py::handle callback) : m_callback(callback) {}

    /// The solver's progress function, when there is a callback to report to.
    [[nodiscard]] std::function<void(const SolveProgress&)> Sink() {
        if (m_callback.is_none()) return {};
        return [this](const SolveProgress& progress) {
            const std::lock_guard lock(m_mutex);
            m_latest = progress;
        };
    }

    /// Calls the callback with the report that waits, if one does; false (with the Python error
    /// set) when the callback raised. Needs the interpreter's lock.
    bool Deliver() noexcept {
        std::optional<SolveProgress> report;
        {
            const std::lock_guard lock(m_mutex);
            report.swap(m_latest);
        }
        if (!report) return true;
        try {
            m_callback(*report);
            return true;
        } catch (py::error_already_set& e) {
            e.restore();
        } catch (const std::exception& e) {
            PyErr_SetString(PyExc_RuntimeError, e.what());
        }
        return false;
    }

private:
    py::handle m_callback;
    std::mutex m_mutex;
    std::optional<SolveProgress> m_latest;
};

SolveResult Solve(py::handle codeOrMatrix, py::handle timeLimit, py::handle nodeLimit, const FamilyKeywords& keywords,
                  py::handle progress) {
    SolveResult result;
    const SolveInput input = InputOf(codeOrMatrix, keywords);
    result.code = input.code;
    SolveOptions options;
    options.fixedCost = input.fixedCost;
    if (!timeLimit.is_none()) options.timeLimitSeconds = SecondsArgument(timeLimit, "time_limit");
    if (!nodeLimit.is_none()) options.nodeLimit = CountArgument(nodeLimit, "node_limit");
    if (!progress.is_none() && PyCallable_Check(progress.ptr()) == 0) {
        throw py::type_error("progress is a callable or None, not " +
                             std::string(py::str(py::type::handle_of(progress).attr("__name__"))));
    }
    ProgressReports reports(progress);
    options.progress = reports.Sink();
    // The search runs on a thread of its own while this one looks for signals and reports now and
    // then, so that Ctrl-C (or any signal handler's exception, or the callback's) stops a long
    // search instead of waiting for it, and the callback runs on the caller's thread.
    std::atomic<bool> cancel{false};
    options.cancel = &cancel;
    std::future<Solution> search;
    bool stopped = false;
    {
        Unlocked unlocked;
        search = std::async(std::launch::async, [&input, &options] {
            return input.g ? SolveInstance(*input.g, options) : SolveInstance(*input.instance, options);
        });
        while (search.wait_for(kSignalCheckInterval) != std::future_status::ready) {
            if (unlocked.Locked([&reports] { return PyErr_CheckSignals() != 0 || !reports.Deliver(); })) {
                stopped = true;
                cancel = true;
                search.wait();
                break;
            }
        }
    }
    // The exception stays set in this thread's state until it is raised here.
    if (stopped) throw py::error_already_set();
    result.solution = search.get();
    // The run's last report, made as it ended.
    if (!reports.Deliver()) throw py::error_already_set();
    return result;
}

/// Where a run stands, as the progress callback is given it.
void BindProgress(py::module_& module) {
    py::class_<SolveProgress>(module, "Progress", "Where a run of solve stands, as its progress callback is given it.")
        .def_readonly("value", &SolveProgress::value, "Total cost of the best solution found so far.")
        .def_readonly("bound", &SolveProgress::bound,
                      "A proven lower bound of the optimum so far; it never falls from one report to the next.")
        .def_readonly("nodes", &SolveProgress::nodes, "Search nodes visited so far.")
        .def_readonly("seconds", &SolveProgress::seconds, "Wall time since the run began.")
        .def_readonly("finished", &SolveProgress::finished,
                      "True for the run's last report, made once it has ended: its figures are the solution's.")
        .def("__repr__", [](const SolveProgress& p) {
            return "Progress(value=" + std::to_string(p.value) + ", bound=" + std::to_string(p.bound) +
                   ", nodes=" + std::to_string(p.nodes) + ", seconds=" + std::to_string(p.seconds) +
                   ", finished=" + (p.finished ? "True" : "False") + ")";
        });
}

py::array_t<std::int32_t> AssignmentArray(const Solution& solution) {
    py::array_t<std::int32_t> assignment(static_cast<py::ssize_t>(solution.assignment.size()));
    std::copy(solution.assignment.begin(), solution.assignment.end(), assignment.mutable_data());
    return assignment;
}

py::bytes UflLibText(const SolveResult& result) {
    UflLibSolution solution;
    if (result.solution.assignment.size() != solution.assignment.size()) {
        throw py::value_error("UflLib's solution layout holds 100 clients");
    }
    std::copy(result.solution.assignment.begin(), result.solution.assignment.end(), solution.assignment.begin());
    solution.cost = result.solution.value;
    std::string text;
    AppendUflLibSolutionText(solution, text);
    return py::bytes(text);
}

std::string Repr(const SolveResult& result) {
    const Solution& s = result.solution;
    std::string text = "Solution(";
    if (result.code) text += "code=" + std::to_string(*result.code) + ", ";
    text += "value=" + std::to_string(s.value) + ", bound=" + std::to_string(s.bound) + ", status='" +
            StatusName(s.status) + "', facilities=[";
    for (std::size_t k = 0; k < s.openFacilities.size(); ++k) {
        // The separator goes before each facility but the first: 3 and 17 give [3, 17], and an
        // empty list gives [].
        if (k > 0) text += ", ";
        text += std::to_string(s.openFacilities[k]);
    }
    return text + "])";
}

// Pickled as plain values, in this order.
py::tuple State(const SolveResult& result) {
    const Solution& s = result.solution;
    // FromState reads these nine values by position, so both must change together. The enums
    // travel as their integers, so renumbering them would change the meaning of stored pickles.
    return py::make_tuple(result.code ? py::cast(*result.code) : py::none(), static_cast<int>(s.status),
                          static_cast<int>(s.method), s.openFacilities,
                          std::vector<int>(s.assignment.begin(), s.assignment.end()), s.value, s.bound, s.nodes,
                          s.seconds);
}

SolveResult FromState(const py::tuple& state) {
    if (state.size() != 9) throw std::runtime_error("not the state of a uflgen.Solution");
    SolveResult result;
    if (!state[0].is_none()) result.code = state[0].cast<std::int32_t>();
    Solution& s = result.solution;
    s.status = static_cast<Solution::Status>(state[1].cast<int>());
    s.method = static_cast<Solution::Method>(state[2].cast<int>());
    s.openFacilities = state[3].cast<std::vector<int>>();
    s.assignment = state[4].cast<std::vector<int>>();
    s.value = state[5].cast<std::int64_t>();
    s.bound = state[6].cast<std::int64_t>();
    s.nodes = state[7].cast<std::uint64_t>();
    s.seconds = state[8].cast<double>();
    return result;
}

}  // namespace

void BindSolver(py::module_& module) {
    BindProgress(module);
    py::class_<SolveResult>(module, "Solution",
                            "The best solution a solver run found and what it proved about it. Picklable.")
        .def_property_readonly(
            "code", [](const SolveResult& r) { return r.code; }, "The code solved, or None for a matrix.")
        .def_property_readonly(
            "value", [](const SolveResult& r) { return r.solution.value; },
            "Total cost: the fixed cost per open facility plus each client's cost at its facility.")
        .def_property_readonly(
            "bound", [](const SolveResult& r) { return r.solution.bound; },
            "A proven lower bound of the optimum; equal to value when status is 'optimal'.")
        .def_property_readonly(
            "status", [](const SolveResult& r) { return StatusName(r.solution.status); },
            "'optimal' (value is the optimum) or 'limit' (stopped by a limit: the optimum is in [bound, value]).")
        .def_property_readonly(
            "method", [](const SolveResult& r) { return MethodName(r.solution.method); },
            "'cover' (fewest facilities serving all clients) or 'general' (branch and bound).")
        .def_property_readonly(
            "facilities", [](const SolveResult& r) { return r.solution.openFacilities; },
            "The open facilities, 1-based, ascending.")
        .def_property_readonly(
            "assignment",
            [](const SolveResult& r) {
                RequireNumpy("Solution.assignment");
                return AssignmentArray(r.solution);
            },
            "Each client's facility (int32, 100 entries, 1-based; 0 for a client without links).")
        .def_property_readonly(
            "nodes", [](const SolveResult& r) { return r.solution.nodes; }, "Search nodes visited.")
        .def_property_readonly(
            "seconds", [](const SolveResult& r) { return r.solution.seconds; }, "Wall time of the run.")
        .def("ufllib_text", &UflLibText,
             "The solution in UflLib's layout: each client's facility 0-based, then the value.")
        .def("__repr__", &Repr)
        .def(py::pickle(&State, &FromState));

    module.def(
        "solve",
        [](py::handle codeOrMatrix, py::handle timeLimit, py::handle nodeLimit, py::handle progress,
           py::handle facilities, py::handle clients, py::handle links, py::handle costs, py::handle fixedCost) {
            return Solve(codeOrMatrix, timeLimit, nodeLimit, {facilities, clients, links, costs, fixedCost}, progress);
        },
        py::arg("code_or_matrix"), py::kw_only(), py::arg("time_limit") = py::none(),
        py::arg("node_limit") = py::none(), py::arg("progress") = py::none(), FAMILY_KEYWORDS,
        "The exact optimum of a code's instance (an int or a text) or of an n x m integer matrix (a NumPy\n"
        "array, or n sequences of m ints; 50000 is no link), each open facility costing fixed_cost\n"
        "(0..10**12, default 3000). The other family keywords choose a code's instance, as cost_matrix\n"
        "takes them; the solver takes up to 512 facilities and 512 clients.\n"
        "time_limit (seconds) and node_limit stop the search\n"
        "early with status 'limit' and the best solution and bound found; 0 for either gives the first\n"
        "solution found, before any search node. progress, a callable, is given a Progress (value,\n"
        "bound, nodes, seconds, finished) about every quarter of a second once the run has a solution,\n"
        "and the run's last with finished True; it runs on the calling thread, and an exception it raises\n"
        "stops the search and is raised. Runs without the interpreter's lock: threads may solve in\n"
        "parallel.");
}

}  // namespace uflgen::python
