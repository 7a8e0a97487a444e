// The solve command: its options and help, and the ordered parallel run of the solver with its CSV
// rows.
#include "solve_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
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
#include "text_output.h"
#include "uflgen/code_text.h"
#include "uflgen/generator.h"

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
    solve.footer(Concat({CodeFormsHelp(), "\n", kSolveFooter, "\n", kSolveExamples, "\n", kSolveExitStatus}));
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
    m_jobsOption =
        solve
            .add_option("-j,--jobs", m_jobs,
                        Concat({"Solve N codes at a time (default: the processors other programs leave idle, at most ",
                                std::to_string(kMaxDefaultJobs), ")"}))
            ->type_name("N")
            ->check(CLI::Range(1u, kMaxJobs));
    solve.add_flag("-q,--quiet", m_quiet, "No progress bar");
    TakeEveryArgumentAfterDashes(solve, m_unused);
}

// Solves the codes on worker threads, any order, and writes the rows on this thread in code order.
// The workers take the codes from the source in turn under its own lock, so that a source waiting
// for a pipe holds up the next code only, never the rows that are ready.
int SolveCommand::Run() {
    CodeSource codes(m_codes);
    const std::optional<std::uint64_t> total = codes.Total();
    std::atomic<bool> cancel = false;
    SolveOptions options;
    options.timeLimitSeconds = m_timeLimit;
    options.nodeLimit = m_nodeLimit;
    options.cancel = &cancel;
    const unsigned asked = m_jobsOption->count() > 0 ? m_jobs : DefaultJobs();
    const auto jobs = static_cast<unsigned>(total ? std::min<std::uint64_t>(asked, *total) : asked);

    TextOutput output(m_output);
    std::uint64_t written = 0;
    const WhatIsLeft left = [&written] { return RowsComplete(written); };
    output.Open(std::nullopt, [] { return std::string("Nothing was written."); });
    output.Write(Concat({kSolveHeader, "\n"}), std::nullopt, left);
    // Rows on a terminal show the progress themselves; a bar between them would only cut them up.
    const bool rowsOnTerminal = output.IsStandardOutput() && UFLGEN_ISATTY(1) != 0;
    Progress progress(total, !m_quiet && !rowsOnTerminal);
    CatchStopSignals();

    std::mutex sourceMutex;  // taken before mutex
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::uint64_t, std::int32_t> taken;  // codes of the rows not yet written
    std::map<std::uint64_t, std::string> rows;    // solved, not yet written
    std::uint64_t claimed = 0;
    std::uint64_t done = 0;                                         // rows written, as the workers see it
    std::uint64_t end = std::numeric_limits<std::uint64_t>::max();  // where the source ended
    std::exception_ptr sourceFailure;                               // why it ended there, if it failed
    bool stop = false;
    std::exception_ptr failure;
    auto work = [&] {
        for (;;) {
            std::uint64_t index = 0;
            std::int32_t code = 0;
            {
                const std::lock_guard sourceLock(sourceMutex);
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return stop || claimed >= end || claimed < done + kRowsAhead; });
                    if (stop || claimed >= end) return;
                    index = claimed;
                }
                std::optional<std::int32_t> next;
                std::exception_ptr error;
                try {
                    next = codes.Next();
                } catch (...) {
                    error = std::current_exception();
                }
                const std::lock_guard lock(mutex);
                if (!next) {
                    end = index;
                    sourceFailure = error;
                    changed.notify_all();
                    return;
                }
                claimed = index + 1;
                code = taken[index] = *next;
            }
            std::string row;
            std::exception_ptr error;
            try {
                row = SolveRow(code, SolveInstance(MakeInstance(code), options));
            } catch (...) {
                error = std::current_exception();
            }
            const std::lock_guard lock(mutex);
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
        for (;;) {
            std::string row;
            std::int32_t code = 0;
            {
                std::unique_lock lock(mutex);
                while (rows.count(written) == 0 && !failure && written < end) {
                    if (const int signal = PendingStopSignal()) {
                        const auto next = taken.find(written);
                        const std::string where = next == taken.end()
                                                      ? std::string(" waiting for codes")
                                                      : Concat({" at code ", std::to_string(next->second)});
                        throw Interrupted(signal, Concat({"stopped by ", SignalName(signal), where, ": ", left()}));
                    }
                    changed.wait_for(lock, std::chrono::milliseconds(100));
                }
                if (failure) std::rethrow_exception(failure);
                if (written >= end) {
                    if (sourceFailure) std::rethrow_exception(sourceFailure);
                    break;
                }
                row = std::move(rows[written]);
                rows.erase(written);
                code = taken[written];
                taken.erase(written);
            }
            output.Write(row, code, left);
            ++written;
            {
                const std::lock_guard lock(mutex);
                done = written;
            }
            changed.notify_all();
            progress.Update(written);
        }
    } catch (...) {
        endWorkers();
        throw;
    }
    endWorkers();
    output.Close(std::nullopt, [&written] {
        return Concat({RowsComplete(written), "; the end of the file may be lost."});
    });
    progress.Finish();
    return kExitSuccess;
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
