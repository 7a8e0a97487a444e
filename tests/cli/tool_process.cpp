// fork and exec of uflgen-cli with its standard streams, limit and signals set up as a test asks.
#include "tool_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

namespace uflgen::test {
namespace {

// Counted up for each ToolProcess, so that two of them in one work folder get different file
// names, such as tool-<pid>-1 and tool-<pid>-2; the pid keeps test programs running side by side
// apart.
int serial = 0;

}  // namespace

ToolProcess::ToolProcess(const std::vector<std::string>& arguments, const std::string& workFolder,
                         const ToolSetup& setup)
    : m_pipeBytes(setup.pipeBytes), m_stalled(setup.stalledPipe) {
    const std::string base = workFolder + "/tool-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    m_outPath = base + ".out";
    m_errPath = base + ".err";
    m_inPath = base + ".in";
    const std::string& inPath = m_inPath;
    WriteFile(inPath, setup.input);
    // Asking for a pipe in any of the three ways wins over outputPath. m_captureOut stays true
    // only when neither is given, and only then does Wait read the .out file.
    const bool toPipe = setup.pipeBytes > 0 || setup.stalledPipe || setup.outputPipe;
    m_captureOut = setup.outputPath.empty() && !toPipe;
    int pipeEnds[2] = {-1, -1};
    if (toPipe && pipe(pipeEnds) != 0) return;
    int inputEnds[2] = {-1, -1};
    if (setup.inputPipe && pipe(inputEnds) != 0) return;

    std::vector<std::string> argv = {UFLGEN_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    m_pid = fork();
    if (m_pid == 0) {
        const int in = setup.inputPipe
                           ? inputEnds[0]
                           : open(setup.inputPath.empty() ? inPath.c_str() : setup.inputPath.c_str(), O_RDONLY);
        const int out = toPipe ? pipeEnds[1]
                               : open(m_captureOut ? m_outPath.c_str() : setup.outputPath.c_str(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(m_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Wait reports these as the tool's status: 126 when a stream did not open, 125 when a
        // limit was refused, 127 when execv failed. _exit leaves out the exit handlers and stdio
        // buffers copied from the test by fork.
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // The tool must not hold the far ends of its own pipes: with a reading end left here its
        // writes would never meet a closed pipe, and with a writing end left its standard input
        // would never end.
        if (pipeEnds[0] >= 0) close(pipeEnds[0]);
        if (inputEnds[1] >= 0) close(inputEnds[1]);
        // The tool must cope with the defaults itself: nothing is ignored on its behalf.
        std::signal(SIGPIPE, SIG_DFL);
        std::signal(SIGXFSZ, SIG_DFL);
        // Set in the child, so the test itself keeps its limits, and before execv, which carries
        // them over to the tool. A negative value leaves a limit alone; 0 is a real limit.
        for (const auto& [resource, bytes] :
             {std::pair{RLIMIT_FSIZE, setup.fileSizeLimit}, std::pair{RLIMIT_AS, setup.addressSpaceLimit},
              std::pair{RLIMIT_STACK, setup.stackLimit}}) {
            if (bytes < 0) continue;
            const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
            if (setrlimit(resource, &limit) != 0) _exit(125);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // With this copy open, reading m_pipe would never come to an end after the tool has exited.
    if (pipeEnds[1] >= 0) close(pipeEnds[1]);
    m_pipe = pipeEnds[0];
    if (inputEnds[0] >= 0) close(inputEnds[0]);
    m_input = inputEnds[1];
    m_reading = setup.outputPipe;
}

// Goes on after a partial write and gives up silently on an error; without an open input pipe it
// does nothing. It blocks while the pipe is full and the tool does not read.
void ToolProcess::WriteInput(const std::string& bytes) {
    for (std::size_t done = 0; m_input >= 0 && done < bytes.size();) {
        const ssize_t n = write(m_input, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void ToolProcess::CloseInput() {
    if (m_input >= 0) close(m_input);
    m_input = -1;
}

// Polls in slices of 50 ms so that the deadline is seen while nothing comes. The text may be
// shorter than asked, after a timeout or the pipe's end, but never longer: further bytes stay in
// the pipe for the next call or Wait.
std::string ToolProcess::ReadOutput(std::size_t bytes, std::chrono::seconds timeout) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_pipe >= 0 && text.size() < bytes && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{m_pipe, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0) continue;
        char chunk[65536];
        const ssize_t n = read(m_pipe, chunk, std::min(sizeof chunk, bytes - text.size()));
        if (n <= 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

bool ToolProcess::WaitUntilWaitingIn(const std::string& kernelFunction, std::chrono::seconds timeout) const {
    namespace fs = std::filesystem;
    const fs::path process = "/proc/" + std::to_string(m_pid);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Becomes true once any thread's wchan names a function; from then on the fallback by signals
    // is no longer used.
    bool told = false;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        for (const auto& task : fs::directory_iterator(process / "task", error)) {
            std::ifstream in(task.path() / "wchan");
            std::string function;
            in >> function;
            if (function.find(kernelFunction) != std::string::npos) return true;
            told = told || (!function.empty() && function != "0");
        }
        if (!told) {
            // No wchan here: the stop signals caught (SigCgt holds SIGINT and SIGTERM) is the sign.
            std::ifstream status(process / "status");
            for (std::string line; std::getline(status, line);) {
                if (line.rfind("SigCgt:", 0) != 0) continue;
                const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
                // Signal n is bit n - 1 of the mask: SIGINT (2) gives 0x2 and SIGTERM (15) gives
                // 0x4000, together 0x4002. execv resets caught signals, so these bits mean that
                // the tool has set its own handlers.
                const unsigned long long wanted = (1ULL << (SIGINT - 1)) | (1ULL << (SIGTERM - 1));
                if ((caught & wanted) == wanted) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    return true;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

ToolProcess::~ToolProcess() {
    if (m_pid > 0) {
        // Reached only if Wait has not taken the end, as Wait sets m_pid to -1. waitpid then
        // collects the killed process, so no zombie stays behind.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_pipe >= 0) close(m_pipe);
    if (m_input >= 0) close(m_input);
    std::remove(m_inPath.c_str());
    std::remove(m_outPath.c_str());
    std::remove(m_errPath.c_str());
}

void ToolProcess::Signal(int signal) const {
    // The check matters after Wait: kill with -1 would signal every process the user may signal.
    if (m_pid > 0) kill(m_pid, signal);
}

// Deals with the pipe before waiting for the end, since a tool blocked on a full pipe would never
// exit. A stalled pipe is left unread and open until the tool has ended.
ProcessResult ToolProcess::Wait(std::chrono::seconds timeout) {
    ProcessResult result;
    if (m_pid <= 0) return result;
    if (m_pipe >= 0 && m_reading) {
        // The test reads the pipe: the rest comes after, to its end.
        for (std::string more; !(more = ReadOutput(SIZE_MAX, timeout)).empty();) result.out += more;
    } else if (m_pipe >= 0 && !m_stalled) {
        // Read what was asked for, then close: the tool's next write meets a pipe without a reader.
        std::string bytes(m_pipeBytes, '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(m_pipe, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        result.out = bytes;
        close(m_pipe);
        m_pipe = -1;
    }
    // This timeout starts after the reading above, not at the call.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            result.status = -1;
            result.err = ReadFile(m_errPath);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
    if (m_pipe >= 0) close(m_pipe);
    m_pipe = -1;
    // A death by signal is reported the way shells do: SIGPIPE (13) gives 141.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (m_captureOut) result.out = ReadFile(m_outPath);
    result.err = ReadFile(m_errPath);
    return result;
}

ProcessResult RunTool(const std::vector<std::string>& arguments, const std::string& workFolder,
                      const ToolSetup& setup) {
    // The result holds the texts themselves, so it outlives the files that the destructor removes
    // on return.
    ToolProcess process(arguments, workFolder, setup);
    return process.Wait();
}

}  // namespace uflgen::test
