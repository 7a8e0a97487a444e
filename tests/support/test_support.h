// Test fixtures: a temporary folder per test, whole-file reads, and a check of a failure's type,
// message and code in one place.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "uflgen/errors.h"

namespace uflgen::test {

/// A fresh folder, removed with everything in it when the fixture ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    [[nodiscard]] std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

/// Fixture that gives each test its own temporary folder.
class WithTempDir : public ::testing::Test {
protected:
    TempDir m_dir;
};

[[nodiscard]] std::string ReadFile(const std::string& path);
/// The system's own words for a file that does not exist, as a failed open reports them
/// ("No such file or directory" on POSIX; Windows words it its own way).
[[nodiscard]] std::string MissingFileText();
void WriteFile(const std::string& path, const std::string& contents);

/// Runs body, expects it to throw EInOutError, returns the error for further checks.
[[nodiscard]] ::testing::AssertionResult ThrowsInOutError(const std::function<void()>& body, int expectedCode,
                                                          const std::string& expectedMessage);

/// Runs body, expects EConvertError with exactly the given message.
[[nodiscard]] ::testing::AssertionResult ThrowsConvertError(const std::function<void()>& body,
                                                            const std::string& expectedMessage);

#ifndef _WIN32
/// What a finished program left: its exit status (128 + signal when killed) and its output.
struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs the program with the arguments (no shell), standard output and error captured through
/// files in folder.
[[nodiscard]] ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& folder);

/// Runs body in a child process with RLIMIT_FSIZE set to limitBytes and SIGXFSZ ignored; returns
/// the child's exit status, which body sets by returning it.
int RunWithFileSizeLimit(long limitBytes, const std::function<int()>& body);
#endif

}  // namespace uflgen::test
