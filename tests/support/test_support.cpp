// Test fixtures.
#include "test_support.h"

#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace uflgen::test {

TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        m_path = base / ("uflgen-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(m_path)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFile(const std::string& path) {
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
    return ::testing::AssertionFailure() << "nothing thrown";
}

::testing::AssertionResult ThrowsConvertError(const std::function<void()>& body, const std::string& expectedMessage) {
    try {
        body();
    } catch (const EConvertError& e) {
        if (e.Message() != expectedMessage) {
            return ::testing::AssertionFailure() << "message \"" << e.Message() << "\", expected \"" << expectedMessage
                                                 << "\"";
        }
        return ::testing::AssertionSuccess();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "other exception: " << e.what();
    }
    return ::testing::AssertionFailure() << "nothing thrown";
}

#ifndef _WIN32
int RunWithFileSizeLimit(long limitBytes, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = static_cast<rlim_t>(limitBytes);
        limit.rlim_max = static_cast<rlim_t>(limitBytes);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
#endif

}  // namespace uflgen::test
