// `uflgen-cli check CODE FACILITY...`: prints what a given solution of a code really costs.
#pragma once

#include <string>
#include <vector>

#include "command.h"
#include "family_options.h"

namespace CLI {
class Option;
}

namespace uflgen::cli {

/// A code and the open facilities (1-based), or a solution file in UflLib's layout, in; the
/// solution's real cost out.
class CheckCommand final : public Command {
public:
    /// Adds `check` under the tool's app, which keeps references to this.
    explicit CheckCommand(CLI::App& tool);

    /// Throws UsageError for what is no solution of the code, EReadError or EFormatError for a
    /// solution file that cannot be read or is none; returns 1 when the file states a cost the
    /// solution does not have.
    [[nodiscard]] int Run() override;

private:
    std::string m_code;
    FamilyArguments m_family;
    std::vector<std::string> m_facilities;
    std::string m_solutionFile;
    CLI::Option* m_solutionOption = nullptr;
    std::string m_unused;
};

}  // namespace uflgen::cli
