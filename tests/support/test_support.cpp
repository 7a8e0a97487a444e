// Test fixtures.
#include "test_support.h"

#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>

#include "uflgen/system_error.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#endif

namespace uflgen::test {

// Gives tests real files, real child processes and exact checks of failures. A test takes its
// paths from a TempDir, writes and reads them whole as raw bytes, and hands throwing code to one
// of two assertion helpers that fold type and text into a single gtest result. On POSIX,
// RunProcess lets a child write its output to files, waits for its end and then reads them with
// ReadFile, while RunWithFileSizeLimit forks to run a callable of the test itself.
std::string MissingFileText() {
#ifdef _WIN32
    return SystemError(2).SystemMessage();  // ERROR_FILE_NOT_FOUND
#else
    return SystemError(ENOENT).SystemMessage();
#endif
}

TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        m_path = base / ("uflgen-test-" + std::to_string(random()));
        // False means the folder already exists, so another number is drawn and no foreign folder
        // is adopted and later deleted. Other failures throw and end the loop.
        if (std::filesystem::create_directory(m_path)) break;
    }
}

TempDir::~TempDir() {
    // With an error code the removal reports failure without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps "\r\n" as stored, so sizes and offsets are exact. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

::testing::AssertionResult ThrowsInOutError(const std::function<void()>& body, int expectedCode,
                                            const std::string& expectedMessage) {
    try {
        body();
    } catch (const EInOutError& e) {
        if (e.ErrorCode() != expectedCode || e.Message() != expectedMessage) {
            return ::testing::AssertionFailure() << "EInOutError " << e.ErrorCode() << " \"" << e.Message()
                                                 << "\", expected " << expectedCode << " \"" << expectedMessage << "\"";
        }
        return ::testing::AssertionSuccess();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "other exception: " << e.what();
    }
    // Reached only when body returned normally, since each handler above returns.
    return ::testing::AssertionFailure() << "nothing thrown";
}

::testing::AssertionResult ThrowsConvertError(const std::function<void()>& body, const std::string& expectedMessage) {
    try {
        body();
    } catch (const EConvertError& e) {
        if (e.Message() != expectedMessage) {
            return ::testing::AssertionFailure()
                   << "message \"" << e.Message() << "\", expected \"" << expectedMessage << "\"";
        }
        return ::testing::AssertionSuccess();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "other exception: " << e.what();
    }
    return ::testing::AssertionFailure() << "nothing thrown";
}

#ifndef _WIN32
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& folder) {
    // The process id and the counter keep names apart between test processes and between calls.
    // Both are taken before the fork, so parent and child agree on them.
    static int serial = 0;
    const std::string base = folder + "/process-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    const std::string outPath = base + ".out";
    const std::string errPath = base + ".err";
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        // _exit skips the exit handlers and buffered output copied from the parent, which would
        // otherwise appear twice.
        if (out < 0 || err < 0 || in < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so the first argument must be a path to the program.
        execv(args[0], args.data());
        _exit(127);
    }
    ProcessResult result;
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by signal 9 gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return result;
}

int RunWithFileSizeLimit(long limitBytes, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = static_cast<rlim_t>(limitBytes);
        limit.rlim_max = static_cast<rlim_t>(limitBytes);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(99);
        // Only the low 8 bits reach the parent: a body returning 256 would arrive as 0.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
#endif

}  // namespace uflgen::test
