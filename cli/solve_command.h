// `uflgen-cli solve CODES...`: proves each code's optimum and writes a CSV row per code.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "code_input.h"
#include "command.h"
#include "family_options.h"
#include "uflgen/solution.h"

namespace CLI {
class Option;
}

namespace uflgen::cli {

/// The first line of the solve command's output, after the family's line (SolveFamilyLine).
inline constexpr const char* kSolveHeader = "code,status,value,bound,open,facilities,nodes,seconds";

/// The line before the header that names a family other than the default one, "# " and its text
/// form, with its line end; empty for the default family, whose output starts with the header.
[[nodiscard]] std::string SolveFamilyLine(const Family& family);

/// One row of the solve command's output for a code's solution, with its line end.
[[nodiscard]] std::string SolveRow(std::int32_t code, const Solution& solution);

/// Codes (arguments and --codes-from) in, one row per code out, in code order, from several threads.
class SolveCommand final : public Command {
public:
    /// Adds `solve` under the tool's app, which keeps references to this.
    explicit SolveCommand(CLI::App& tool);

    /// Throws UsageError or EConvertError before anything is written, FileFailure for a failed
    /// write, Interrupted for a stop signal.
    [[nodiscard]] int Run() override;

private:
    CodeArguments m_codes;
    FamilyArguments m_family;
    std::string m_output = "-";
    double m_timeLimit = 60;
    std::uint64_t m_nodeLimit = std::numeric_limits<std::uint64_t>::max();
    unsigned m_jobs = 1;
    bool m_quiet = false;
    CLI::Option* m_jobsOption = nullptr;
    std::string m_unused;
};

}  // namespace uflgen::cli
