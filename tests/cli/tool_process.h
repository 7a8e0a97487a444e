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
    std::string inputPath;        ///< standard input from this file instead
    bool inputPipe = false;       ///< standard input is a pipe the test writes with WriteInput instead
    bool outputPipe = false;      ///< standard output is a pipe the test reads with ReadOutput, the rest by Wait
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
    /// Writes to the input pipe; CloseInput ends it.
    void WriteInput(const std::string& bytes);
    void CloseInput();
    /// Reads from the output pipe until bytes came or it ended, for at most the timeout.
    [[nodiscard]] std::string ReadOutput(std::size_t bytes, std::chrono::seconds timeout = std::chrono::seconds(60));
    /// Waits until a thread of the tool waits in a kernel function whose name holds the text (/proc's
    /// wchan: "wait_for_partner" in a FIFO's open, "pipe_read"); false after the timeout. Where the system does not
    /// tell, waits until the stop signals are caught and then a little more.
    [[nodiscard]] bool WaitUntilWaitingIn(const std::string& kernelFunction,
                                          std::chrono::seconds timeout = std::chrono::seconds(60)) const;
    /// Waits for the end; a process still running after the timeout is killed and reported as
    /// status -1.
    ProcessResult Wait(std::chrono::seconds timeout = std::chrono::seconds(120));

private:
    pid_t m_pid = -1;
    int m_pipe = -1;
    int m_input = -1;  // the input pipe's writing end
    std::size_t m_pipeBytes = 0;
    bool m_stalled = false;
    bool m_reading = false;  // the test reads the output pipe
    std::string m_inPath;
    std::string m_outPath;
    std::string m_errPath;
    bool m_captureOut = true;
};

/// Starts uflgen-cli and waits for it.
[[nodiscard]] ProcessResult RunTool(const std::vector<std::string>& arguments, const std::string& workFolder,
                                    const ToolSetup& setup = {});

}  // namespace uflgen::test
