// The file layer: create or replace a file for writing while others may read it, write it, close
// it; every failure is raised as an EInOutError with a Windows system error code.
#pragma once

#include <cstddef>
#include <string>

namespace uflgen {

/// A file opened for writing. On Windows: CreateFileW(GENERIC_WRITE, FILE_SHARE_READ,
/// CREATE_ALWAYS), WriteFile, CloseHandle, codes from GetLastError(). On POSIX: open(O_WRONLY |
/// O_CREAT | O_TRUNC | O_CLOEXEC, 0666), write, close, errno mapped by WindowsErrorFromErrno.
class OutputFile {
public:
    /// Creates or empties the file under exactly the given name (UTF-8); throws EInOutError.
    explicit OutputFile(const std::string& fileName);

    /// The process's standard output, written through the same calls and error codes.
    static OutputFile StandardOutput();

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    /// Closes the file if still open, ignoring failures (an error is already on its way).
    ~OutputFile();

    /// Writes all bytes with one system call, not retried. Returns 0 on success, else the error
    /// code: the system's code, or 101 when fewer bytes were written than asked.
    [[nodiscard]] int TryWrite(const char* data, std::size_t size) noexcept;

    /// Writes all bytes, retrying after short writes; throws EInOutError.
    void WriteAll(const char* data, std::size_t size);

    /// Closes the file; returns 0 or the error code. Standard output is not closed.
    [[nodiscard]] int TryClose() noexcept;

    /// Closes the file; throws EInOutError.
    void Close();

private:
    struct StandardOutputTag {};
    explicit OutputFile(StandardOutputTag) noexcept;

#ifdef _WIN32
    void* m_handle;
#else
    int m_fd;
#endif
    bool m_open;
    bool m_owned;
};

#ifndef _WIN32
/// Maps a POSIX errno onto the Windows system error code of the same meaning; 31 (a general
/// failure) for an errno without one.
[[nodiscard]] int WindowsErrorFromErrno(int errnoValue) noexcept;
#endif

}  // namespace uflgen
