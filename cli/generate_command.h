// The tool's own command, `uflgen-cli [options] CODE...`: codes in, instances out, into one stream
// or one file per code.
#pragma once

#include <string>

#include "code_input.h"
#include "command.h"
#include "family_options.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace uflgen::cli {

class GenerateCommand final : public Command {
public:
    /// Adds the command's arguments, options and help to app, the tool's own, which keeps
    /// references to this.
    explicit GenerateCommand(CLI::App& app);

    /// Generates and writes what the parsed command line asks for; returns the exit status. Throws
    /// UsageError or EConvertError before anything is written, FileFailure for a failed write,
    /// Interrupted for a stop signal.
    [[nodiscard]] int Run() override;

private:
    CodeArguments m_codes;
    FamilyArguments m_family;
    std::string m_output = "-";
    std::string m_folder;
    std::string m_pattern;
    std::string m_format = "sparse";
    unsigned m_jobs = 1;
    bool m_quiet = false;
    CLI::Option* m_folderOption = nullptr;
    CLI::Option* m_patternOption = nullptr;
    CLI::Option* m_jobsOption = nullptr;
};

}  // namespace uflgen::cli
