// The solve command: its options and help, and the ordered parallel run of the solver with its CSV
// rows.
#include "solve_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "code_input.h"
#include "failures.h"
#include "progress.h"
#include "signals.h"
#include "text_output.h"
#include "uflgen/code_text.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/jobs.h"
#include "uflgen/pipeline.h"

#ifdef _WIN32
#include <io.h>
#define UFLGEN_ISATTY _isatty
#else
#include <unistd.h>
#define UFLGEN_ISATTY isatty
#endif

namespace uflgen::cli {
namespace {

// Rows solved ahead of the one the output waits for, at most: one slow early code does not let
// the others fill memory.
constexpr std::uint64_t kRowsAhead = 4096;

constexpr const char* kSolveFooter =
    "Output: CSV, one row per code in the order given, each written when it and all before it are done:\n"
    "  code        the code, decimal\n"
    "  status      optimal (proven) or limit (stopped by --time-limit or --node-limit)\n"
    "  value       total cost of the best solution found: the fixed cost per open facility plus the\n"
    "              assignment\n"
    "  bound       proven lower bound of the optimum; equal to value when optimal\n"
    "  open        number of open facilities\n"
    "  facilities  the open facilities, 1-based, ascending, separated by blanks\n"
    "  nodes       search nodes\n"
    "  seconds     wall time of the code\n";

constexpr const char* kSolveFamily =
    "A family other than the default one is named on a line of its own before the header: '# ' and its\n"
    "text form, such as '# facilities=100 clients=100 links=10 costs=0..4 fixed-cost=5000'.\n";

constexpr const char* kSolveExamples =
    "Examples:\n"
    "  uflgen-cli solve 332                              the optimum of code 332\n"
    "  uflgen-cli solve -o optima.csv 0..999             a table of optima, on the idle processors\n"
    "  uflgen-cli solve -j 1 --time-limit 5 -10..10      one thread, at most 5 seconds a code\n"
    "  uflgen-cli solve --fixed-cost 500 332             code 332 with facilities at 500 each\n";

constexpr const char* kSolveExitStatus =
    "Exit status:\n"
    "  0       every row written (a code stopped by a limit is a row with status limit)\n"
    "  1       the output cannot be written; the message says how many rows are complete\n"
    "  2       bad usage, a refused code or an unreadable codes file; nothing is written\n"
    "  70      an internal error\n"
    "  128+N   stopped by signal N; the rows before it stay\n"
    "  141     the reader closed the pipe (as head does): the run ends quietly, by SIGPIPE\n";

std::string Decimal(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// "1 row is complete", "2 rows are complete".
std::string RowsComplete(std::uint64_t rows) {
    return Concat({std::to_string(rows), rows == 1 ? " row is" : " rows are", " complete"});
}

}  // namespace

SolveCommand::SolveCommand(CLI::App& tool)
    : Command(*tool.add_subcommand(
          "solve", "Prove each code's optimum: the fewest, cheapest open facilities, as CSV rows (see solve --help)")) {
    CLI::App& solve = App();
    solve.footer(
        Concat({CodeFormsHelp(), "\n", kSolveFooter, kSolveFamily, "\n", kSolveExamples, "\n", kSolveExitStatus}));
    AddCodeOptions(solve, m_codes);
    solve.add_option("-o,--output", m_output, "Write the rows into FILE ('-': standard output)")->type_name("FILE");
    solve
        .add_option("--time-limit", m_timeLimit,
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
    solve.add_option("--node-limit", m_nodeLimit, "Stop a code after N search nodes")
        ->type_name("N")
        ->check(CLI::Validator(CheckCount, "", "N"));
    m_jobsOption = solve
                       .add_option("-j,--jobs", m_jobs,
                                   "Solve N codes at a time (default: the processors other programs leave idle)")
                       ->type_name("N")
                       ->check(CLI::Range(1u, kMaxJobs));
    solve.add_flag("-q,--quiet", m_quiet, "No progress bar");
    AddFamilyOptions(solve, m_family, "paid by each open facility");
    TakeEveryArgumentAfterDashes(solve, m_unused);
}

// Solves the codes on worker threads of the core's ordered pipeline and writes the rows on this
// thread in code order. A stop signal cancels the solver and the pipeline from the signal's own
// thread, so that the wait for a slow code ends at once.
int SolveCommand::Run() {
    const Family family = FamilyOf(m_family);
    if (std::max(family.facilities, family.clients) > kMaxSolvedSize) {
        throw UsageError(
            Concat({"solve takes families of up to ", std::to_string(kMaxSolvedSize), " facilities and clients"}));
    }
    RefuseOutputAmongInputs(m_codes, m_output);
    CatchStopSignals();  // from here on: reading codes from a FIFO may wait, and so may opening the output
    CodeSource codes(m_codes);
    const std::optional<std::uint64_t> total = codes.Total();
    std::atomic<bool> cancel = false;
    SolveOptions options;
    options.timeLimitSeconds = m_timeLimit;
    options.nodeLimit = m_nodeLimit;
    options.cancel = &cancel;
    options.fixedCost = family.fixedCost;
    // Each code keeps its thread busy and the rows are small: every idle processor pays.
    const unsigned asked = m_jobsOption->count() > 0 ? m_jobs : DefaultJobs(kMaxJobs);
    const auto jobs = static_cast<unsigned>(total ? std::min<std::uint64_t>(asked, *total) : asked);

    TextOutput output(m_output);
    std::uint64_t written = 0;
    const WhatIsLeft left = [&written] { return RowsComplete(written); };
    output.Open(std::nullopt, [] { return std::string("Nothing was written."); });
    output.Write(Concat({SolveFamilyLine(family), kSolveHeader, "\n"}), std::nullopt, left);
    // Rows on a terminal show the progress themselves; a bar between them would only cut them up.
    const bool rowsOnTerminal = output.IsStandardOutput() && UFLGEN_ISATTY(1) != 0;
    Progress progress(total, !m_quiet && !rowsOnTerminal);

    struct Row {
        std::int32_t code;
        std::string text;
    };
    std::mutex takenMutex;
    std::deque<std::int32_t> taken;  // codes pulled whose rows are not written yet, in order
    OrderedPipeline<std::int32_t, Row> rows(
        [&]() -> std::optional<std::int32_t> {
            const std::optional<std::int32_t> code = codes.Next();
            if (code) {
                const std::lock_guard lock(takenMutex);
                taken.push_back(*code);
            }
            return code;
        },
        [&options, &family](std::int32_t code) {
            const Solution solution = HasDefaultMatrix(family) ? SolveInstance(MakeInstance(code), options)
                                                               : SolveInstance(GenerateInstance(code, family), options);
            return Row{code, SolveRow(code, solution)};
        },
        {.threads = jobs <= 1 ? 0 : jobs, .inFlight = kRowsAhead});
    // Declared after the pipeline, so ended first: a failure that leaves the loop cancels the
    // codes still being solved, and the pipeline's end need not wait for them.
    struct CancelAtEnd {
        std::atomic<bool>& cancel;
        ~CancelAtEnd() { cancel = true; }
    } cancelAtEnd{cancel};
    const OnStopSignal stopping([&] {
        cancel = true;
        rows.Cancel();
    });
    const auto stopped = [&](int signal) {
        const std::lock_guard lock(takenMutex);
        const std::string where =
            taken.empty() ? std::string(" waiting for codes") : Concat({" at code ", std::to_string(taken.front())});
        return Interrupted(signal, Concat({"stopped by ", SignalName(signal), where, ": ", left()}));
    };
    for (;;) {
        std::optional<Row> row;
        try {
            row = rows.Next();
        } catch (const CodesInterrupted& e) {
            throw stopped(e.Signal());
        } catch (const std::system_error& e) {
            if (e.code() != std::errc::resource_unavailable_try_again) throw;
            throw ThreadsExhausted(
                Concat({"cannot start another thread: ", e.code().message(), "; try a smaller -j. ", left()}));
        }
        // A row the stop cut short is no row: the solver was cancelled in it.
        if (const int signal = PendingStopSignal()) throw stopped(signal);
        if (!row) break;
        output.Write(row->text, row->code, left);
        ++written;
        {
            const std::lock_guard lock(takenMutex);
            taken.pop_front();
        }
        progress.Update(written);
    }
    output.Close(std::nullopt, [&written] {
        return Concat({RowsComplete(written), "; the end of the file may be lost."});
    });
    progress.Finish();
    return kExitSuccess;
}

std::string SolveFamilyLine(const Family& family) {
    return family == kDefaultFamily ? std::string() : Concat({"# ", FamilyText(family), "\n"});
}

std::string SolveRow(std::int32_t code, const Solution& solution) {
    std::string facilities;
    for (const int i : solution.openFacilities)
        facilities += Concat({facilities.empty() ? "" : " ", std::to_string(i)});
    return Concat({std::to_string(code), ",", solution.status == Solution::Status::Optimal ? "optimal" : "limit", ",",
                   std::to_string(solution.value), ",", std::to_string(solution.bound), ",",
                   std::to_string(solution.openFacilities.size()), ",", facilities, ",", std::to_string(solution.nodes),
                   ",", Decimal(solution.seconds), "\n"});
}

}  // namespace uflgen::cli
