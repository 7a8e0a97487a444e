// The tool's solver commands: `uflgen-cli solve CODES...` proves each code's optimum and writes a
// CSV row per code; `uflgen-cli check CODE FACILITY...` prints what a given solution really costs.
#pragma once

#include <cstdint>
#include <string>

#include "command.h"
#include "uflgen/solution.h"

namespace CLI {
class App;
}

namespace uflgen::cli {

/// The first line of the solve command's output.
inline constexpr const char* kSolveHeader = "code,status,value,bound,open,facilities,nodes,seconds";

/// One row of the solve command's output for a code's solution, with its line end.
[[nodiscard]] std::string SolveRow(std::int32_t code, const Solution& solution);

/// Adds `solve` under app: codes (arguments and --codes-from) in, one row per code out, in code
/// order, from several threads. Its run throws UsageError or EConvertError before anything is
/// written, FileFailure for a failed write, Interrupted for a stop signal.
[[nodiscard]] Subcommand AddSolveCommand(CLI::App& app);

/// Adds `check` under app: a code and the open facilities (1-based), or a solution file in UflLib's
/// layout, in; the solution's real cost out. Its run throws UsageError for what is no solution of
/// the code, and returns 1 when the file states a cost the solution does not have.
[[nodiscard]] Subcommand AddCheckCommand(CLI::App& app);

}  // namespace uflgen::cli
