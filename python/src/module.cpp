// The compiled part of the Python package uflgen: the core's generator, formats and readers as
// functions on NumPy arrays and bytes. The work runs with the interpreter's lock released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "conversions.h"
#include "instance_stream.h"
#include "interpreter_lock.h"
#include "solve.h"
#include "uflgen/input_file.h"
#include "uflgen/uflgen.h"

namespace py = pybind11;

namespace uflgen::python {
namespace {

// --- generation and texts -----------------------------------------------------------------------

MatrixArray CostMatrixOf(py::handle code, const FamilyKeywords& keywords) {
    // Arguments are converted first and with the lock held, since reading Python objects needs it;
    // a bad code or family raises before an array is allocated.
    RequireNumpy("cost_matrix");
    const std::int32_t value = CodeArgument(code, "code");
    const Family family = FamilyArgument(keywords);
    // A family with the default matrix goes through the fixed-size CostMatrix further down;
    // another one is generated as an Instance and written by FillMatrix into an array of the
    // family's own sizes.
    if (!HasDefaultMatrix(family)) {
        MatrixArray array = NewMatrixArray(family.facilities, family.clients);
        // Declared after the array, so that when generation throws the lock is held again before
        // the array's reference is dropped. On the normal path the return moves or elides the
        // array, which touches no reference count while the lock is released.
        const Unlocked unlocked;
        FillMatrix(GenerateInstance(value, family), array.mutable_data());
        return array;
    }
    MatrixArray array = NewMatrixArray();
    {
        const Unlocked unlocked;
        // Generated on the stack, where the cache is warm, and copied once: the array's memory holds
        // no CostMatrix. (Not thread_local: glibc aborts when it cannot make a module's thread-local
        // data for a new thread.)
        CostMatrix g;
        GenerateInstance(value, g);
        // Copies kSize consecutive int32 values, so the array made without sizes must have exactly
        // the shape and element type of a CostMatrix.
        std::memcpy(array.mutable_data(), g.Data(), sizeof(std::int32_t) * CostMatrix::kSize);
    }
    return array;
}

// Builds three parallel columns: entry k of each describes the same link. The arrays are allocated
// under the lock and filled through raw pointers without it.
py::tuple LinksOf(py::handle code, const FamilyKeywords& keywords) {
    RequireNumpy("links");
    const std::int32_t value = CodeArgument(code, "code");
    const Family family = FamilyArgument(keywords);
    // Both factors are widened before they are multiplied. The default family gives 100 * 10 =
    // 1000 entries, and 10000 clients with 10000 links each give 100,000,000.
    const std::size_t count = static_cast<std::size_t>(family.clients) * static_cast<std::size_t>(family.links);
    py::array_t<std::int32_t> facility(static_cast<py::ssize_t>(count));
    py::array_t<std::int32_t> client(static_cast<py::ssize_t>(count));
    py::array_t<std::int32_t> cost(static_cast<py::ssize_t>(count));
    {
        const Unlocked unlocked;
        const Instance instance = GenerateInstance(value, family);
        std::int32_t* facilities = facility.mutable_data();
        std::int32_t* clients = client.mutable_data();
        std::int32_t* costs = cost.mutable_data();
        // k runs on across clients and is not compared with count: the loop relies on a generated
        // instance having exactly family.links links for each client. In the default family client
        // 1 fills entries 0..9 and client 2 starts at entry 10.
        std::size_t k = 0;
        for (int j = 1; j <= instance.Clients(); ++j) {
            for (const Link& link : instance.Client(j)) {
                facilities[k] = link.facility;
                clients[k] = j;
                costs[k] = link.cost;
                ++k;
            }
        }
    }
    return py::make_tuple(facility, client, cost);
}

// Needs no NumPy, so there is no RequireNumpy here. The text grows in a C++ string without the
// lock and is copied into a Python bytes object once the lock is held again.
py::bytes TextOfCode(py::handle code, InstanceFormat format, const FamilyKeywords& keywords) {
    const std::int32_t value = CodeArgument(code, "code");
    const Family family = FamilyArgument(keywords);
    std::string text;
    {
        const Unlocked unlocked;
        AppendCodeText(format, value, family, text);
    }
    return py::bytes(text);
}

py::bytes TextOfMatrix(py::handle matrix, py::handle formatName, py::handle code, py::handle fixedCostValue) {
    // The optional is dereferenced at once, so with false FormatArgument has to return a format or
    // throw; the readers pass true and accept an empty result, which leaves the format to be told
    // from the text.
    const InstanceFormat format = *FormatArgument(formatName, false);
    const std::int32_t value = code.is_none() ? 0 : CodeArgument(code, "code");
    // The fixed cost goes through FamilyArgument with the other four keywords left as null
    // handles, so it gets the same conversion and checks as the fixed_cost keyword of the other
    // functions.
    const std::int64_t fixedCost = FamilyArgument({{}, {}, {}, {}, fixedCostValue}).fixedCost;
    const MatrixShape shape = MatrixShapeOf(matrix, "matrix");
    std::string text;
    // A matrix of the default size becomes a UflModel and one of another size an Instance;
    // AppendInstanceText has an overload for each. Either is built with the lock held because it
    // reads the Python matrix, and just the formatting runs without it.
    if (shape.facilities == kFacilities && shape.clients == kClients) {
        const UflModel model(MatrixArgument(matrix, "matrix"), fixedCost);
        const Unlocked unlocked;
        AppendInstanceText(format, value, model, text);
    } else {
        const Instance instance = MatrixInstance(matrix, "matrix", shape, fixedCost);
        const Unlocked unlocked;
        AppendInstanceText(format, value, instance, text);
    }
    return py::bytes(text);
}

/// A family as the keywords of the module's functions take it.
py::dict FamilyKeywordsOf(const Family& family) {
    // The keys are spelled as the keyword arguments are, so the dict can be passed on with **. All
    // five are present even where they equal the defaults, and costs is a pair because that is the
    // form the costs keyword takes.
    py::dict keywords;
    keywords["facilities"] = family.facilities;
    keywords["clients"] = family.clients;
    keywords["links"] = family.links;
    keywords["costs"] = py::make_tuple(family.costLow, family.costHigh);
    keywords["fixed_cost"] = family.fixedCost;
    return keywords;
}

py::list Formats() {
    py::list list;
    for (const InstanceFormatInfo& info : InstanceFormats()) {
        list.append(py::make_tuple(std::string(info.name), std::string(info.extension), std::string(info.description)));
    }
    return list;
}

// --- reading ------------------------------------------------------------------------------------

/// Whether a signal's Python handler asks a wait for a file to end: the handlers run as they do
/// when a signal interrupts Python's own blocking calls, and the exception one raises stays set.
bool PythonSignalled() noexcept {
    // Called during a read that has released the lock, so it takes the lock before touching the
    // interpreter. Python runs signal handlers on the main thread alone: on another thread
    // PyErr_CheckSignals returns 0 and the wait goes on.
    return WithLock([] { return PyErr_CheckSignals() != 0; });
}

/// The whole file, read as the library reads files, within the limit and without the interpreter's
/// lock. A wait for it (a FIFO without a writer, a pipe without data) ends at a signal whose handler
/// raises, with that exception.
std::string FileContents(const std::string& path, std::uint64_t limit) {
    try {
        // Lives inside the try block, so unwinding takes the lock back before the handler below
        // asks the interpreter about a pending exception.
        const Unlocked unlocked;
        InputFile file(path, limit, &PythonSignalled);
        return file.ReadAll();
    } catch (const EReadError&) {
        // An interrupted wait and a real read failure both arrive as EReadError. A pending Python
        // exception means a signal handler raised, and that exception is passed on in place of the
        // read error; without one the read error itself goes to the caller.
        if (PyErr_Occurred() != nullptr) throw py::error_already_set();
        throw;
    }
}

/// What the family keywords of a reader ask of the instance it reads.
struct ReadFamily {
    InstanceReadOptions options;  // the sizes and the fixed cost the file must state
    std::optional<int> links;     // links per client
    // Lowest and highest cost allowed, both included.
    std::optional<std::pair<std::int32_t, std::int32_t>> costs;
};

/// The keywords of a reader: each one given is what the file must hold; None is what the file says.
ReadFamily ReadFamilyOf(const FamilyKeywords& keywords) {
    // All the keywords are converted and checked together, but only those the caller gave are
    // copied into the result. With facilities=300 alone, options.facilities becomes 300 and links
    // and costs stay empty, so CheckReadFamily asks nothing.
    const Family family = FamilyArgument(keywords, SizesBase());
    // A null handle (no argument) and None both count as not given.
    auto given = [](py::handle value) { return value && !value.is_none(); };
    ReadFamily read;
    if (given(keywords.facilities)) read.options.facilities = family.facilities;
    if (given(keywords.clients)) read.options.clients = family.clients;
    if (given(keywords.fixedCost)) read.options.fixedCost = family.fixedCost;
    if (given(keywords.links)) read.links = family.links;
    if (given(keywords.costs)) read.costs = std::make_pair(family.costLow, family.costHigh);
    return read;
}

/// Throws EFormatError naming the file where the instance read is not of the links and costs asked.
void CheckReadFamily(const Instance& instance, const ReadFamily& family, const std::string& name) {
    // Works on C++ data alone and may therefore run without the interpreter's lock, as both
    // callers do. It stops at the first client, in ascending order, that does not fit.
    for (int j = 1; j <= instance.Clients(); ++j) {
        const ClientLinks links = instance.Client(j);
        // The number must match exactly: with links=10, a client with 9 links is refused as much
        // as one with 11.
        if (family.links && static_cast<int>(links.size()) != *family.links) {
            throw EFormatError(name, 0,
                               "client " + std::to_string(j) + " with " + std::to_string(*family.links) + " links",
                               std::to_string(links.size()) + " links");
        }
        for (const Link& link : links) {
            // Both ends of the range are allowed: with costs (0, 4) a link of cost 4 passes and
            // one of cost 5 throws. Pairs without a link are not in the list, so their
            // INFINITE_COST is never held against the range.
            if (family.costs && (link.cost < family.costs->first || link.cost > family.costs->second)) {
                throw EFormatError(
                    name, 0,
                    "the costs " + std::to_string(family.costs->first) + ".." + std::to_string(family.costs->second),
                    "the cost " + std::to_string(link.cost) + " of facility " + std::to_string(link.facility) +
                        " for client " + std::to_string(j));
            }
        }
    }
}

/// The array of an instance read.
MatrixArray ArrayOfRead(const Instance& instance) {
    // Must be called with the lock held, because allocating the array needs it; the lock is then
    // released for the fill alone.
    MatrixArray array = NewMatrixArray(instance.Facilities(), instance.Clients());
    const Unlocked unlocked;
    FillMatrix(instance, array.mutable_data());
    return array;
}

MatrixArray ParseInstance(py::handle data, py::handle formatName, py::handle nameText, const FamilyKeywords& keywords) {
    RequireNumpy("parse_instance");
    // The view owns no bytes: what it points to must stay alive and unchanged until the text has
    // been read below, while the lock is released.
    const std::string_view text = BytesArgument(data, "data");
    const std::optional<InstanceFormat> format = FormatArgument(formatName, true);
    const std::string name = TextArgument(nameText, "name");
    const ReadFamily family = ReadFamilyOf(keywords);
    // Empty until the unlocked block fills it, so that the instance outlives that block and the
    // array can be made with the lock held.
    std::optional<Instance> instance;
    {
        const Unlocked unlocked;
        instance = ReadSizedInstanceText(text, name, format, family.options);
        // The sizes and the fixed cost were already given to the reader through options; the links
        // per client and the cost range can be checked only now that the whole instance is known.
        CheckReadFamily(*instance, family, name);
    }
    return ArrayOfRead(*instance);
}

MatrixArray ReadInstance(py::handle path, py::handle formatName, const FamilyKeywords& keywords) {
    RequireNumpy("read_instance");
    // Path, format and family are converted before the file is opened, so a wrong argument raises
    // at once instead of after a long read or a wait on a FIFO.
    const std::string file = PathArgument(path, "path");
    const std::optional<InstanceFormat> format = FormatArgument(formatName, true);
    const ReadFamily family = ReadFamilyOf(keywords);
    // The size limit is worked out from the sizes asked for, which is why the family has to be
    // known before the read. The text is then held in memory whole while it is parsed.
    const std::string text = FileContents(file, SizedInstanceFileLimit(family.options));
    std::optional<Instance> instance;
    {
        const Unlocked unlocked;
        instance = ReadSizedInstanceText(text, file, format, family.options);
        CheckReadFamily(*instance, family, file);
    }
    return ArrayOfRead(*instance);
}

/// A solution read as (assignment, cost).
py::tuple SolutionTuple(const UflLibSolution& solution) {
    // The array has room for kClients entries and the copy takes the whole of solution.assignment,
    // so that must not hold more.
    py::array_t<std::int32_t> assignment(kClients);
    std::copy(solution.assignment.begin(), solution.assignment.end(), assignment.mutable_data());
    // A claimed cost with a fraction ("36154.5") is given as the float it says, not cut to its whole part.
    if (!solution.wholeCost) return py::make_tuple(assignment, py::float_(py::str(solution.costText)));
    return py::make_tuple(assignment, solution.cost);
}

py::tuple ParseUflLibSolution(py::handle data, py::handle name) {
    RequireNumpy("parse_ufllib_solution");
    return SolutionTuple(ReadUflLibSolutionText(BytesArgument(data, "data"), TextArgument(name, "name")));
}

py::tuple ReadUflLibSolution(py::handle path) {
    RequireNumpy("read_ufllib_solution");
    const std::string file = PathArgument(path, "path");
    // FileContents gives up the lock while it reads; the parsing of this small text is done with
    // the lock held.
    return SolutionTuple(ReadUflLibSolutionText(FileContents(file, InputFile::kSolutionSizeLimit), file));
}

py::bytes UflLibSolutionText(py::handle assignment, py::handle cost) {
    UflLibSolution solution;
    // The array type fixes the length at kClients, so the text is written for exactly that many
    // clients. Nothing here makes a NumPy array, hence no RequireNumpy.
    const std::array<int, kClients> facilities = AssignmentArgument(assignment, "assignment");
    solution.assignment.assign(facilities.begin(), facilities.end());
    solution.cost = Int64Argument(cost, "cost");
    std::string text;
    AppendUflLibSolutionText(solution, text);
    return py::bytes(text);
}

// --- many instances -----------------------------------------------------------------------------

/// The Python iterator over an InstanceStream: feeds it the codes of a Python iterable as it goes,
/// and turns its items into (code, array) or (code, bytes) pairs.
///
/// Threads may share it: one __next__ runs at a time, the others wait for it without the
/// interpreter's lock, so every item goes to exactly one caller, in order. A __next__ called again
/// from inside its own run (by the codes' iterable) raises RuntimeError, as a generator does.
class InstanceIterator {
public:
    InstanceIterator(py::handle codes, py::handle formatName, py::handle jobs, const FamilyKeywords& keywords)
        : m_jobs(JobsArgument(jobs)) {
        // An empty format means matrices and a named one means texts, which is why NumPy is
        // required below only when none is given.
        const std::optional<InstanceFormat> format = FormatArgument(formatName, true);
        const Family family = FamilyArgument(keywords);
        m_facilities = family.facilities;
        m_clients = family.clients;
        if (!format) RequireNumpy("instances");
        // Codes that CodeListArgument can take as a whole go to the stream at once and m_source
        // stays empty, so FeedCodes has nothing to do. Anything else is iterated step by step,
        // which also allows iterables that are endless or slow.
        if (std::optional<CodeList> list = CodeListArgument(codes)) {
            m_stream = std::make_unique<InstanceStream>(std::move(*list), format, family, m_jobs);
        } else {
            // Raises TypeError when codes is not iterable, before a stream exists.
            m_source = py::iter(codes);
            m_stream = std::make_unique<InstanceStream>(format, family, m_jobs);
        }
    }

    ~InstanceIterator() {
        // The stream is reset explicitly within this scope: left to the member destructors it
        // would end after the lock had been taken back. m_source and m_failure hold Python
        // references and are released after the body, with the lock held.
        const Unlocked unlocked;  // the workers end without it
        m_stream.reset();
    }
    InstanceIterator(const InstanceIterator&) = delete;
    InstanceIterator& operator=(const InstanceIterator&) = delete;

    py::tuple Next() {
        // Taken before any member is looked at, and held until the pair is built or an exception
        // has left the function, so that calls from several threads cannot mix their steps.
        const Turn turn(*this);
        // Has to come before FeedCodes, which uses the stream without a check. After the end, a
        // failure or Finish the stream is gone, and each further call stops here.
        if (!m_stream) throw py::stop_iteration();
        // Comes before the request for an item: for an iterated source, the stream can generate
        // just the codes it has been fed.
        FeedCodes();
        std::optional<StreamItem> item;
        try {
            // An item that is ready is taken with the lock kept, which spares releasing and
            // reacquiring it. Otherwise the call may wait or generate, so other Python threads are
            // let run meanwhile.
            if (m_stream->NextIsReady()) {
                item = m_stream->Next();
            } else {
                const Unlocked unlocked;
                item = m_stream->Next();
            }
        } catch (const std::system_error& e) {
            // The stream is given up rather than left half started, so the next call raises
            // StopIteration.
            EndStream();
            throw std::runtime_error("instances(jobs=" + std::to_string(m_jobs) + ") cannot start another thread (" +
                                     e.what() + "): ask for fewer jobs");
        }
        if (!item) {
            EndStream();
            // The stream has run dry, so the instances before the bad element have all been handed
            // out and its failure is due. It is moved out and cleared first, which makes it raise
            // once; later calls find no stream and stop.
            if (m_failure) {
                py::error_already_set failure = std::move(*m_failure);
                m_failure.reset();
                failure.restore();
                throw py::error_already_set();
            }
            throw py::stop_iteration();
        }
        // An item carries one of three forms: a default-size matrix, the costs of another size, or
        // a text. The first two are moved into ArrayOwning, so the array takes over their memory;
        // the text is copied into bytes.
        if (item->matrix) return py::make_tuple(item->code, ArrayOwning(std::move(item->matrix)));
        if (item->costs)
            return py::make_tuple(item->code, ArrayOwning(std::move(item->costs), m_facilities, m_clients));
        return py::make_tuple(item->code, py::bytes(item->text));
    }

    /// Ends the workers now rather than when the iterator is collected.
    void Finish() {
        // Waits for a running __next__ of another thread to finish, and raises RuntimeError when
        // called from inside one by the codes' iterable. A failure still waiting in m_failure is
        // not raised afterwards, since Next stops at the missing stream.
        const Turn turn(*this);
        EndStream();
    }

private:
    /// One caller at a time: taken without the interpreter's lock, so that a caller waiting for
    /// its turn never holds the lock that the one whose turn it is needs.
    class Turn {
    public:
        explicit Turn(InstanceIterator& iterator) : m_iterator(iterator), m_lock(iterator.m_turn, std::defer_lock) {
            // Checked before the mutex is touched, because locking a std::mutex this thread
            // already holds is undefined. Reading the owner without the mutex is enough: no other
            // thread ever stores this thread's id. When this throws, the destructor does not run,
            // so the outer call stays the owner.
            if (m_iterator.m_owner.load() == std::this_thread::get_id()) {
                throw std::runtime_error("instances() iterator already executing");
            }
            // A free turn is taken without giving up the interpreter's lock; the lock is released
            // only when there is somebody to wait for.
            if (!m_lock.try_lock()) {
                // The interpreter's lock is taken back at the end of this block while m_turn is
                // already held. That cannot deadlock, since no thread blocks on m_turn while it
                // holds the interpreter's lock.
                const Unlocked unlocked;
                m_lock.lock();
            }
            m_iterator.m_owner = std::this_thread::get_id();
        }
        // The body runs before m_lock is destroyed, so the owner is cleared while the turn is
        // still held. In the other order it could wipe out the id that the next caller had just
        // stored. The default id belongs to no running thread.
        ~Turn() { m_iterator.m_owner = std::thread::id(); }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        InstanceIterator& m_iterator;
        std::unique_lock<std::mutex> m_lock;
    };

    void EndStream() {
        // May be called again after the stream has ended. The caller holds the turn and the
        // interpreter's lock.
        if (!m_stream) return;
        const Unlocked unlocked;
        m_stream.reset();
    }

    // Reads codes from the Python iterable until the stream's window is full or the iterable ends.
    // A failure (an element that is no code, or one the iterable raises) ends the codes there and
    // is raised once the instances before it have been taken.
    void FeedCodes() {
        // Empty when the codes were taken as a list, and after the iterable has ended or failed.
        if (!m_source) return;
        std::vector<std::int32_t> codes;
        // The demand is read once and counted down. If 3 codes are wanted and the iterable has 2
        // left, two are collected, the third step finds the end, and the two are fed before
        // EndOfCodes is called.
        for (std::size_t wanted = m_stream->Wanted(); wanted > 0; --wanted) {
            try {
                // Runs arbitrary Python code, which may let other threads in or call this iterator
                // again; Turn is what keeps both out of these members.
                PyObject* next = PyIter_Next(m_source->ptr());
                if (next == nullptr) {
                    // PyIter_Next returns null both at the end and on an error; only the pending
                    // exception tells them apart.
                    if (PyErr_Occurred()) throw py::error_already_set();
                    m_source.reset();
                    break;
                }
                // PyIter_Next returns a new reference, which this object takes over and drops at
                // the end of the step.
                const auto code = py::reinterpret_steal<py::object>(next);
                // The position counts across calls and from 0: if the third element is no code,
                // the message says element 2 of codes.
                codes.push_back(CodeArgument(code, "element " + std::to_string(m_read) + " of codes"));
                ++m_read;
            } catch (py::error_already_set& e) {
                // CodeArgument raises nothing else.
                m_failure.emplace(std::move(e));
                // Dropping the source ends the reading for good, so the iterable is not asked
                // again after a failure.
                m_source.reset();
                break;
            }
        }
        // Codes collected before an end or a failure are still fed, and before EndOfCodes. That
        // call is made once, because later calls return at the top.
        m_stream->Feed(codes);
        if (!m_source) m_stream->EndOfCodes();
    }

    // Kept after the stream is made for the message about threads that cannot be started.
    const unsigned m_jobs;
    int m_facilities = kFacilities;  // the family's, for its arrays
    int m_clients = kClients;
    std::mutex m_turn;
    // The thread that has the turn, or the default id. Atomic because Turn reads it before it
    // holds m_turn.
    std::atomic<std::thread::id> m_owner{};
    // Null once the iterator has ended, which is the mark that Next and EndStream go by.
    std::unique_ptr<InstanceStream> m_stream;
    std::optional<py::iterator> m_source;
    std::uint64_t m_read = 0;  // elements of m_source taken, from 0
    // The exception that ended the codes, held back until the stream has no more items.
    std::optional<py::error_already_set> m_failure;
};

/// A function of a code and a family as pybind11 calls it: the code, then the family's keywords.
template <class Function>
auto TakingFamily(Function function) {
    // The five handles fill FamilyKeywords by position, so their order must agree with its fields
    // and with the arguments FAMILY_KEYWORDS declares. The function is captured by value because
    // the binding outlives this call.
    return [function](py::handle code, py::handle facilities, py::handle clients, py::handle links, py::handle costs,
                      py::handle fixedCost) {
        return function(code, FamilyKeywords{facilities, clients, links, costs, fixedCost});
    };
}

}  // namespace
}  // namespace uflgen::python

PYBIND11_MODULE(_uflgen, m) {
    using namespace uflgen;
    using namespace uflgen::python;
    m.doc() = "Reproducible Uncapacitated Facility Location benchmark instances (the compiled core of uflgen).";
    RegisterExceptions(m);
    ImportNumpy();

    // Taken from the core's own constants, so that Python code compares against the values the
    // generator uses.
    m.attr("FACILITIES") = kFacilities;
    m.attr("CLIENTS") = kClients;
    m.attr("LINKS_PER_CLIENT") = kLinksPerClient;
    m.attr("FIXED_COST") = kFixedCost;
    m.attr("INFINITE_COST") = InfiniteCost;
    m.attr("__version__") = std::string(kVersion);

    m.def(
        "parse_code", [](py::handle text) { return ParseCode(TextArgument(text, "text")); }, py::arg("text"),
        "The code a text stands for, by the window program's rules: optional leading blanks, then a decimal\n"
        "number with an optional sign in -2147483648..2147483647, or '$', 'x', 'X', '0x' or '0X' and hexadecimal\n"
        "digits of at most 32 bits (taken as their signed pattern). Raises ValueError with the window's message.");
    const std::string familyDoc =
        "\n\nThe keywords facilities (n), clients (m), links (per client, k), costs (a pair lo, hi) and\n"
        "fixed_cost choose the family: 1..10000 facilities and clients, 1..n links, 0 <= lo <= hi <= 49999,\n"
        "a fixed cost 0..10**12; None is the default family's 100, 100, 10, (0, 4) and 3000.";
    // The joined text is a temporary that lives to the end of this statement. That is long enough,
    // because pybind11 copies the doc string while it makes the function.
    m.def("cost_matrix", TakingFamily(&CostMatrixOf), py::arg("code"), py::kw_only(), FAMILY_KEYWORDS,
          ("The n x m int32 matrix of the code's instance (100 x 100 by default): [i - 1, j - 1] is the cost\n"
           "g[i][j] of facility i for client j, INFINITE_COST (50000) where they are not linked. A code is an\n"
           "int or a text that parse_code accepts." +
           familyDoc)
              .c_str());
    m.def("links", TakingFamily(&LinksOf), py::arg("code"), py::kw_only(), FAMILY_KEYWORDS,
          ("The code's m * k links (1,000 by default) as three int32 arrays (facility, client, cost), 1-based\n"
           "and in the order of the instance file: by client, then facility." +
           familyDoc)
              .c_str());
    struct TextFunction {
        const char* name;
        InstanceFormat format;
        const char* doc;
    };
    // One binding per row: a further text function of a code needs just a name, a format and a doc
    // line here.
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
        // Copied out of the row so that the lambda can capture it by value; the rows are gone
        // after the loop, while the bound function stays.
        const InstanceFormat format = function.format;
        m.def(function.name, TakingFamily([format](py::handle code, const FamilyKeywords& family) {
                  return TextOfCode(code, format, family);
              }),
              py::arg("code"), py::kw_only(), FAMILY_KEYWORDS, (function.doc + familyDoc).c_str());
    }
    // Here fixed_cost defaults to the number itself, so help shows it, while code defaults to
    // None, which TextOfMatrix turns into 0.
    m.def("format_text", &TextOfMatrix, py::arg("matrix"), py::arg("format"), py::arg("code") = py::none(),
          py::kw_only(), py::arg("fixed_cost") = kFixedCost,
          "The text of an n x m integer matrix (a NumPy array, or n sequences of m ints; n facilities and m\n"
          "clients, each 1..10000) in the named format; code (default 0) is what the LP, MPS and Simple texts\n"
          "name it. Costs are\n"
          "-2147483648..49999, and 50000 (INFINITE_COST) is no link. fixed_cost (0..10**12) is what each\n"
          "facility costs to open in the LP, MPS, ORLIB and Simple texts; the sparse text holds none.");
    BindSolver(m);
    m.def(
        "parse_family", [](py::handle text) { return FamilyKeywordsOf(FamilyTextArgument(text, "text")); },
        py::arg("text"),
        "The family of its one text form, as uflgen-cli and file comments write it ('facilities=300 clients=50\n"
        "links=30 costs=0..999 fixed-cost=5000'; a parameter left out is the default family's), as a dict of\n"
        "the keywords that every function takes (**family). Raises ValueError naming what is wrong.");
    m.def(
        "family_text",
        [](py::handle facilities, py::handle clients, py::handle links, py::handle costs, py::handle fixedCost) {
            return FamilyText(FamilyArgument({facilities, clients, links, costs, fixedCost}));
        },
        py::kw_only(), FAMILY_KEYWORDS,
        "The one text form of the family of the keywords (all five parameters), which parse_family reads.");
    m.def("formats", &Formats, "Every format as (name, extension, description), in the order help texts list them.");
    const std::string readFamilyDoc =
        "\n\nThe family keywords say what the file must hold: facilities and clients the sizes (which the\n"
        "instance text, stating none, takes; by default it has the highest facility and client it lists),\n"
        "fixed_cost the fixed cost where the format states one, links the links of every client and costs\n"
        "(lo, hi) their range. None (the default) takes what the file says.";
    // Written out instead of using TakingFamily, which fits functions of a single code followed by
    // the keywords; the readers take further arguments first.
    m.def(
        "parse_instance",
        [](py::handle data, py::handle format, py::handle name, py::handle facilities, py::handle clients,
           py::handle links, py::handle costs, py::handle fixedCost) {
            return ParseInstance(data, format, name, {facilities, clients, links, costs, fixedCost});
        },
        py::arg("data"), py::arg("format") = py::none(), py::arg("name") = "<bytes>", py::kw_only(), FAMILY_KEYWORDS,
        ("The n x m matrix of an instance text in any format the library writes (told from its start unless\n"
         "format names it). Raises FormatError naming name, the line and what was expected." +
         readFamilyDoc)
            .c_str());
    m.def(
        "read_instance",
        [](py::handle path, py::handle format, py::handle facilities, py::handle clients, py::handle links,
           py::handle costs, py::handle fixedCost) {
            return ReadInstance(path, format, {facilities, clients, links, costs, fixedCost});
        },
        py::arg("path"), py::arg("format") = py::none(), py::kw_only(), FAMILY_KEYWORDS,
        ("The n x m matrix of an instance file in any format the library writes (told from its start unless\n"
         "format names it); path is a str, bytes or os.PathLike. The file is read as the tool reads it, up to\n"
         "a limit that grows with the sizes given (64 MiB for 100 x 100 and the like, 1 GiB without sizes):\n"
         "a larger file, or an endless one such as /dev/zero, raises OSError (errno EFBIG) without being\n"
         "read whole. Raises OSError when the file cannot be read, and FormatError naming the file, the line\n"
         "and what was expected when it is not what the library writes." +
         readFamilyDoc)
            .c_str());
    m.def("read_ufllib_solution", &ReadUflLibSolution, py::arg("path"),
          "A solution file in UflLib's layout as parse_ufllib_solution gives it, read as the tool reads it,\n"
          "up to 1 MiB: a larger file raises OSError (errno EFBIG).");
    m.def("parse_ufllib_solution", &ParseUflLibSolution, py::arg("data"), py::arg("name") = "<bytes>",
          "A solution in UflLib's layout as (facility of each client, 1-based int32 array; cost). The cost is an\n"
          "int, or a float where the text claims one with a fraction.");
    m.def("ufllib_solution_text", &UflLibSolutionText, py::arg("assignment"), py::arg("cost"),
          "UflLib's solution layout for the facilities of the 100 clients (1-based) and the cost.");

    // No constructor is bound, so Python code gets an iterator only from instances(). __iter__
    // returns the object itself: two loops over it share one position rather than each starting
    // anew.
    py::class_<InstanceIterator>(m, "InstanceIterator",
                                 "Instances of many codes in code order, generated ahead by C++ threads.")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", &InstanceIterator::Next)
        .def("close", &InstanceIterator::Finish, "Stops the threads; the iterator then ends.");
    m.def(
        "instances",
        [](py::handle codes, py::handle format, py::handle jobs, py::handle facilities, py::handle clients,
           py::handle links, py::handle costs, py::handle fixedCost) {
            // Made on the heap and handed over as a pointer, since the mutex and the deleted copy
            // operations mean the iterator can be neither copied nor moved.
            return std::make_unique<InstanceIterator>(codes, format, jobs,
                                                      FamilyKeywords{facilities, clients, links, costs, fixedCost});
        },
        py::arg("codes"), py::kw_only(), py::arg("format") = py::none(), py::arg("jobs") = py::none(), FAMILY_KEYWORDS,
        "An iterator of (code, instance) pairs in the order of codes: the cost matrix, or the bytes of the\n"
        "named format. codes is an iterable of codes, or a text such as '0..99999'; a range of step 1 is\n"
        "taken without iterating it. Up to jobs threads (1..1024; default: the processors that other\n"
        "programs leave idle, at most 8, as uflgen-cli -j) generate ahead without the interpreter's lock,\n"
        "never more than there are codes; jobs=1 generates on the calling thread. Threads may share the\n"
        "iterator: each item goes to one of them, in order. Array items need NumPy; texts do not.\n\n"
        "The family keywords choose the family of every instance, as cost_matrix takes them.");
}
