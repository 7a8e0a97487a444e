// The tool's own command, `uflgen-cli [options] CODE...`: codes in, instances out, into one stream
// or one file per code.
#pragma once

#include <string>

#include "code_input.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace uflgen::cli {

class GenerateCommand {
public:
    /// Adds the command's arguments, options and help to app, which keeps references to this.
    explicit GenerateCommand(CLI::App& app);
    GenerateCommand(const GenerateCommand&) = delete;
    GenerateCommand& operator=(const GenerateCommand&) = delete;

    /// Generates and writes what the parsed command line asks for; returns the exit status. Throws
    /// UsageError or EConvertError before anything is written, FileFailure for a failed write,
    /// Interrupted for a stop signal.
    [[nodiscard]] int Run() const;

private:
    CodeArguments m_codes;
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
