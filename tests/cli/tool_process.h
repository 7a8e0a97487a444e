// Runs the real uflgen-cli the ways users do: with standard input, into a file or a pipe that
// closes early, under a file-size limit, and as a running batch that gets a signal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "test_support.h"

namespace uflgen::test {

struct ToolSetup {
    std::string input;            ///< bytes on standard input (none: /dev/null)
    std::string outputPath;       ///< standard output into this file (empty: captured)
    std::size_t pipeBytes = 0;    ///< >0: standard output is a pipe closed after reading this many bytes
    bool stalledPipe = false;     ///< standard output is a pipe nobody reads, closed when the tool has ended
    long fileSizeLimit = -1;      ///< RLIMIT_FSIZE in bytes (-1: none); SIGXFSZ keeps its default action
    long addressSpaceLimit = -1;  ///< RLIMIT_AS in bytes (-1: none)
    long stackLimit = -1;         ///< RLIMIT_STACK in bytes, each new thread's stack size too (-1: as it is)
};

/// A started uflgen-cli. Standard error (and standard output unless redirected) go to files in the
/// work folder, read by Wait.
class ToolProcess {
public:
    ToolProcess(const std::vector<std::string>& arguments, const std::string& workFolder, const ToolSetup& setup = {});
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;
    /// Kills a process nobody waited for.
    ~ToolProcess();

    void Signal(int signal) const;
    /// Waits for the end; a process still running after the timeout is killed and reported as
    /// status -1.
    ProcessResult Wait(std::chrono::seconds timeout = std::chrono::seconds(120));

private:
    pid_t m_pid = -1;
    int m_pipe = -1;
    std::size_t m_pipeBytes = 0;
    bool m_stalled = false;
    std::string m_inPath;
    std::string m_outPath;
    std::string m_errPath;
    bool m_captureOut = true;
};

/// Starts uflgen-cli and waits for it.
[[nodiscard]] ProcessResult RunTool(const std::vector<std::string>& arguments, const std::string& workFolder,
                                    const ToolSetup& setup = {});

}  // namespace uflgen::test
