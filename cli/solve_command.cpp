// The solve and check commands: their options and help, the ordered parallel run of the solver
// with its CSV rows, and the cost of a given solution.
#include "solve_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "code_input.h"
#include "default_jobs.h"
#include "failures.h"
#include "progress.h"
#include "signals.h"
#include "uflgen/code_text.h"
#include "uflgen/generator.h"
#include "uflgen/output_file.h"

#ifdef _WIN32
#include <io.h>
#define UFLGEN_ISATTY _isatty
#else
#include <unistd.h>
#define UFLGEN_ISATTY isatty
#endif

namespace uflgen::cli {
namespace {

constexpr unsigned kMaxJobs = 1024;
constexpr double kDefaultTimeLimit = 60;
// Rows solved ahead of the one the output waits for, at most: one slow early code does not let
// the others fill memory.
constexpr std::uint64_t kRowsAhead = 4096;

constexpr const char* kSolveFooter =
    "Output: CSV, one row per code in the order given, each written when it and all before it are done:\n"
    "  code        the code, decimal\n"
    "  status      optimal (proven) or limit (stopped by --time-limit or --node-limit)\n"
    "  value       total cost of the best solution found: 3000 per open facility plus the assignment\n"
    "  bound       proven lower bound of the optimum; equal to value when optimal\n"
    "  open        number of open facilities\n"
    "  facilities  the open facilities, 1-based, ascending, separated by blanks\n"
    "  nodes       search nodes\n"
    "  seconds     wall time of the code\n";

constexpr const char* kSolveExamples =
    "Examples:\n"
    "  uflgen-cli solve 332                              the optimum of code 332\n"
    "  uflgen-cli solve -o optima.csv 0..999             a table of optima, on the idle processors\n"
    "  uflgen-cli solve -j 1 --time-limit 5 -10..10      one thread, at most 5 seconds a code\n";

constexpr const char* kSolveExitStatus =
    "Exit status:\n"
    "  0       every row written (a code stopped by a limit is a row with status limit)\n"
    "  1       the output cannot be written; the message says how many rows are complete\n"
    "  2       bad usage, a refused code or an unreadable codes file; nothing is written\n"
    "  70      an internal error\n"
    "  128+N   stopped by signal N; the rows before it stay\n";

constexpr const char* kCheckFooter =
    "FACILITY is an open facility, 1-based, as solve writes them; an argument may hold several separated by\n"
    "blanks. Each client is served by its cheapest linked open facility, every open facility costs 3000.\n"
    "A solution file in UflLib's layout gives instead each client's facility, 0-based, in client order, then\n"
    "the cost it claims: 101 numbers separated by any white space.\n\n"
    "Examples:\n"
    "  uflgen-cli check 332 17 33 34 38 40 44 47 50 59 63 64 78\n"
    "  uflgen-cli check 332 --solution 332.sol\n\n"
    "Exit status:\n"
    "  0       the cost is printed\n"
    "  1       the solution file claims a cost other than its real one (printed)\n"
    "  2       bad usage, a refused code, an unreadable file, or no solution of the code: a facility\n"
    "          out of range or given twice, a client left without a linked facility\n"
    "  70      an internal error\n";

std::string Decimal(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Standard output or a file, created before the first row; failures name it and what is complete.
class RowOutput {
public:
    explicit RowOutput(const std::string& path) : m_name(path == "-" ? "standard output" : Concat({"'", path, "'"})) {
        try {
            m_file.emplace(path == "-" ? OutputFile::StandardOutput() : OutputFile(path));
        } catch (const EInOutError& e) {
            throw FileFailure(Concat(
                {"cannot create ", m_name, ": ", MessageWithPeriod(SystemDescription(e)), " Nothing was written."}));
        }
    }

    void Write(const std::string& text, std::optional<std::int32_t> code) {
        try {
            m_file->Write(text);
        } catch (const EInOutError& e) {
            const std::string where = code ? Concat({" (code ", std::to_string(*code), ")"}) : std::string();
            throw FileFailure(Concat(
                {"cannot write ", m_name, where, ": ", MessageWithPeriod(SystemDescription(e)), " ", Complete()}));
        }
        if (code) ++m_rows;
    }

    void Close() {
        try {
            m_file->Close();
        } catch (const EInOutError& e) {
            throw FileFailure(Concat({"cannot close ", m_name, ": ", MessageWithPeriod(SystemDescription(e)), " ",
                                      Complete(), "; the end of the file may be lost."}));
        }
    }

    [[nodiscard]] std::string Complete() const {
        return Concat({std::to_string(m_rows), m_rows == 1 ? " row is" : " rows are", " complete"});
    }

private:
    std::string m_name;
    std::optional<OutputFile> m_file;
    std::uint64_t m_rows = 0;
};

struct SolveArguments {
    CodeArguments codes;
    std::string output = "-";
    double timeLimit = kDefaultTimeLimit;
    std::uint64_t nodeLimit = std::numeric_limits<std::uint64_t>::max();
    unsigned jobs = 1;
    bool quiet = false;
    CLI::Option* jobsOption = nullptr;
    std::string unused;
};

// Solves the codes on worker threads, any order, and writes the rows on this thread in code order.
int RunSolve(const SolveArguments& arguments) {
    const CodeList codes = ReadCodes(arguments.codes);
    const std::uint64_t total = codes.Count();
    std::atomic<bool> cancel = false;
    SolveOptions options;
    options.timeLimitSeconds = arguments.timeLimit;
    options.nodeLimit = arguments.nodeLimit;
    options.cancel = &cancel;
    const unsigned jobs = static_cast<unsigned>(
        std::min<std::uint64_t>(arguments.jobsOption->count() > 0 ? arguments.jobs : DefaultJobs(), total));

    RowOutput output(arguments.output);
    output.Write(Concat({kSolveHeader, "\n"}), std::nullopt);
    // Rows on a terminal show the progress themselves; a bar between them would only cut them up.
    const bool rowsOnTerminal = arguments.output == "-" && UFLGEN_ISATTY(1) != 0;
    Progress progress(total, !arguments.quiet && !rowsOnTerminal);
    CatchStopSignals();

    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::uint64_t, std::string> rows;  // solved, not yet written
    std::uint64_t claimed = 0;
    std::uint64_t written = 0;
    bool stop = false;
    std::exception_ptr failure;
    auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stop || claimed >= total || claimed < written + kRowsAhead; });
            if (stop || claimed >= total) return;
            const std::uint64_t index = claimed++;
            lock.unlock();
            std::string row;
            std::exception_ptr error;
            try {
                const std::int32_t code = codes.At(index);
                row = SolveRow(code, SolveInstance(MakeInstance(code), options));
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error && !failure) failure = error;
            rows.emplace(index, std::move(row));
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    auto endWorkers = [&] {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        cancel = true;
        changed.notify_all();
        for (std::thread& worker : workers) worker.join();
    };

    try {
        for (unsigned k = 0; k < jobs; ++k) workers.emplace_back(work);
        while (written < total) {
            std::string row;
            {
                std::unique_lock lock(mutex);
                while (rows.count(written) == 0 && !failure) {
                    if (const int signal = PendingStopSignal()) {
                        throw Interrupted(signal, Concat({"stopped by ", SignalName(signal), " at code ",
                                                          std::to_string(codes.At(written)), ": ", output.Complete()}));
                    }
                    changed.wait_for(lock, std::chrono::milliseconds(100));
                }
                if (failure) std::rethrow_exception(failure);
                row = std::move(rows[written]);
                rows.erase(written);
            }
            output.Write(row, codes.At(written));
            {
                const std::lock_guard lock(mutex);
                ++written;
            }
            changed.notify_all();
            progress.Update(written);
        }
    } catch (...) {
        endWorkers();
        throw;
    }
    endWorkers();
    output.Close();
    progress.Finish();
    return kExitSuccess;
}

struct CheckArguments {
    std::string code;
    std::vector<std::string> facilities;
    std::string solutionFile;
    CLI::Option* solutionOption = nullptr;
    std::string unused;
};

// The words of a text separated by white space.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The word read whole by convert (std::stoll, std::stod, ...), or nothing when it is not one number.
template <class Number, class Convert>
std::optional<Number> WholeWord(const std::string& word, Convert convert) {
    std::size_t used = 0;
    Number value{};
    try {
        value = convert(word, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != word.size()) return std::nullopt;
    return value;
}

// A word that must be a whole number; what names where it stood when it is not.
std::int64_t WholeNumber(const std::string& word, const std::string& what) {
    const auto value =
        WholeWord<std::int64_t>(word, [](const std::string& w, std::size_t* used) { return std::stoll(w, used); });
    if (!value) throw UsageError(Concat({what, ": '", word, "' is not a whole number"}));
    return *value;
}

std::string ReadWholeFile(const std::string& path) {
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file && !file.eof()) {
        throw UsageError(
            Concat({"cannot read '", path, "'", errno != 0 ? ": " : "", errno != 0 ? std::strerror(errno) : ""}));
    }
    return text;
}

void PrintLine(const std::string& text) {
    try {
        OutputFile out = OutputFile::StandardOutput();
        out.Write(Concat({text, "\n"}));
    } catch (const EInOutError& e) {
        throw FileFailure(Concat({"cannot write standard output: ", MessageWithPeriod(SystemDescription(e))}));
    }
}

// A solution file whose claimed cost is not its real one: the check's negative answer.
class WrongCost : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] int ExitStatus() const noexcept override { return kExitFileFailure; }
};

int RunCheck(const CheckArguments& arguments) {
    const std::int32_t code = ParseCode(arguments.code);
    const CostMatrix g = MakeInstance(code);
    try {
        if (arguments.solutionOption->count() > 0) {
            const std::string& path = arguments.solutionFile;
            const std::string where = Concat({"'", path, "'"});
            const std::vector<std::string> words = Words(ReadWholeFile(path));
            if (words.size() != kClients + 1) {
                throw UsageError(Concat({where, " holds ", std::to_string(words.size()), " numbers, not ",
                                         std::to_string(kClients), " facilities and the cost"}));
            }
            std::array<int, kClients> assignment{};
            for (std::size_t j = 0; j < kClients; ++j) {
                const std::int64_t facility = WholeNumber(words[j], where);
                if (facility < 0 || facility >= kFacilities) {
                    throw UsageError(
                        Concat({where, ": client ", std::to_string(j + 1), " has facility ", std::to_string(facility),
                                ", not one of 0..", std::to_string(kFacilities - 1)}));
                }
                assignment[j] = static_cast<int>(facility) + 1;
            }
            // Solvers write the cost as a decimal number too ("36154.00").
            const std::string& claimed = words[kClients];
            const auto claimedCost =
                WholeWord<double>(claimed, [](const std::string& w, std::size_t* used) { return std::stod(w, used); });
            if (!claimedCost) throw UsageError(Concat({where, ": the cost '", claimed, "' is not a number"}));
            const std::int64_t cost = AssignmentCost(g, assignment);
            PrintLine(std::to_string(cost));
            if (static_cast<double>(cost) != *claimedCost) {
                throw WrongCost(
                    Concat({where, " claims the cost ", claimed, "; the solution costs ", std::to_string(cost)}));
            }
            return kExitSuccess;
        }
        std::vector<int> open;
        for (const std::string& argument : arguments.facilities) {
            for (const std::string& word : Words(argument)) {
                const std::int64_t number = WholeNumber(word, "FACILITY");
                if (number < 1 || number > kFacilities) {
                    throw std::invalid_argument(
                        Concat({"facility ", std::to_string(number), " is not in 1..", std::to_string(kFacilities)}));
                }
                open.push_back(static_cast<int>(number));
            }
        }
        if (open.empty()) throw UsageError("no facilities given: name the open ones or give --solution FILE");
        PrintLine(std::to_string(SolutionCost(g, open)));
        return kExitSuccess;
    } catch (const std::invalid_argument& e) {
        throw UsageError(Concat({"code ", std::to_string(code), ": ", e.what()}));
    }
}

}  // namespace

std::string SolveRow(std::int32_t code, const Solution& solution) {
    std::string facilities;
    for (const int i : solution.openFacilities)
        facilities += Concat({facilities.empty() ? "" : " ", std::to_string(i)});
    return Concat({std::to_string(code), ",", solution.status == Solution::Status::Optimal ? "optimal" : "limit", ",",
                   std::to_string(solution.value), ",", std::to_string(solution.bound), ",",
                   std::to_string(solution.openFacilities.size()), ",", facilities, ",", std::to_string(solution.nodes),
                   ",", Decimal(solution.seconds), "\n"});
}

Subcommand AddSolveCommand(CLI::App& app) {
    auto arguments = std::make_shared<SolveArguments>();
    CLI::App* solve = app.add_subcommand(
        "solve", "Prove each code's optimum: the fewest, cheapest open facilities, as CSV rows (see solve --help)");
    solve->footer(Concat({CodeFormsHelp(), "\n", kSolveFooter, "\n", kSolveExamples, "\n", kSolveExitStatus}));
    AddCodeOptions(*solve, arguments->codes);
    solve->add_option("-o,--output", arguments->output, "Write the rows into FILE ('-': standard output)")
        ->type_name("FILE");
    solve
        ->add_option("--time-limit", arguments->timeLimit,
                     "Stop a code after SECONDS of wall time with its best solution and bound")
        ->type_name("SECONDS")
        ->capture_default_str()
        ->check(CLI::Validator(
            [](const std::string& text) {
                double seconds = -1;
                std::istringstream in(text);
                in >> seconds;
                const bool valid = !in.fail() && in.eof() && seconds >= 0;
                return valid ? std::string() : Concat({"'", text, "' is not a number of seconds, 0 or more"});
            },
            "", "SECONDS"));
    solve->add_option("--node-limit", arguments->nodeLimit, "Stop a code after N search nodes")->type_name("N");
    arguments->jobsOption =
        solve
            ->add_option("-j,--jobs", arguments->jobs,
                         Concat({"Solve N codes at a time (default: the processors other programs leave idle, at most ",
                                 std::to_string(kMaxDefaultJobs), ")"}))
            ->type_name("N")
            ->check(CLI::Range(1u, kMaxJobs));
    solve->add_flag("-q,--quiet", arguments->quiet, "No progress bar");
    TakeEveryArgumentAfterDashes(*solve, arguments->unused);
    return {solve, [arguments] { return RunSolve(*arguments); }};
}

Subcommand AddCheckCommand(CLI::App& app) {
    auto arguments = std::make_shared<CheckArguments>();
    CLI::App* check = app.add_subcommand("check", "Print the real cost of a solution of a code (see check --help)");
    check->footer(kCheckFooter);
    check->add_option("CODE", arguments->code, "The instance's code, in any form the tool accepts")
        ->type_name("")
        ->required();
    auto* facilities =
        check->add_option("FACILITY", arguments->facilities, "The open facilities, 1-based")->type_name("");
    arguments->solutionOption =
        check->add_option("-s,--solution", arguments->solutionFile, "A solution in UflLib's layout instead")
            ->type_name("FILE")
            ->excludes(facilities);
    TakeEveryArgumentAfterDashes(*check, arguments->unused);
    return {check, [arguments] { return RunCheck(*arguments); }};
}

}  // namespace uflgen::cli
