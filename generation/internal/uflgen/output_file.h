// The file layer: create or replace a file for writing while others may read it, write it, close
// it; every failure is raised as an EInOutError with a Windows system error code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace uflgen {

/// A file opened for writing. On Windows: CreateFileW(GENERIC_WRITE, FILE_SHARE_READ,
/// CREATE_ALWAYS), WriteFile, CloseHandle, codes from GetLastError(). On POSIX: open(O_WRONLY |
/// O_CREAT | O_TRUNC | O_CLOEXEC, 0666), write, close, errno mapped by WindowsErrorFromErrno.
class OutputFile {
public:
    /// Creates or empties the file under exactly the given name (UTF-8); throws EInOutError. An
    /// open that waits (a FIFO without a reader) gives up with kErrorOperationAborted when a signal
    /// interrupts it and stopWaiting returns true; stopWaiting then serves the writes too, as
    /// StopWaitingWhen says.
    explicit OutputFile(const std::string& fileName, bool (*stopWaiting)() noexcept = nullptr);

    /// The process's standard output, written through the same calls and error codes.
    static OutputFile StandardOutput();

    /// Creates a new, empty file whose name starts with prefix (UTF-8, a folder and the start of a
    /// file name) and ends with random letters and ".tmp", and sets path to it. The name cannot be
    /// foreseen, and the file is only ever made, never opened where a file or a link is already
    /// there: POSIX O_CREAT | O_EXCL | O_NOFOLLOW with mode 0666, Windows CREATE_NEW. Another name
    /// is tried when one is taken. Throws EInOutError.
    static OutputFile CreateNew(const std::string& prefix, std::string& path);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    /// Closes the file if still open, ignoring failures (an error is already on its way).
    ~OutputFile();

    /// Writes all bytes. An interrupted call is repeated and a short write goes on with the rest.
    /// A failing call throws EInOutError with the system's code; when it follows a short write of
    /// the same bytes the code is 101 ("Disk full"), the run time's code for a write that came up
    /// short, with the system's description of the failure; but a pipe whose reader left keeps its
    /// own code (109, 232 or 233) after a short write too.
    void Write(const char* data, std::size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

    /// Bytes the system has taken so far, those of a write that failed part-way included.
    [[nodiscard]] std::uint64_t BytesWritten() const noexcept { return m_written; }

    /// Closes the file; throws EInOutError. Standard output is not closed. Closing twice does nothing.
    void Close();

    /// From now on, when a signal interrupts a write that waits (for a stalled reader of a pipe, say)
    /// and stop() returns true, the write gives up with kErrorOperationAborted instead of going on.
    /// stop must be safe to call at any time. On Windows writes are not interrupted this way.
    void StopWaitingWhen(bool (*stop)() noexcept) noexcept { m_stop = stop; }

private:
    struct StandardOutputTag {};
    explicit OutputFile(StandardOutputTag) noexcept;
    struct NewFileTag {};
    /// Makes the file, failing when the name is taken: throws EInOutError with kErrorFileExists.
    OutputFile(const std::string& fileName, NewFileTag);
    /// Closes the handle and returns the native error number, 0 when it closed.
    int CloseHandleOnce() noexcept;

#ifdef _WIN32
    void* m_handle;
#else
    int m_fd;
#endif
    bool m_open;
    bool m_owned;
    bool (*m_stop)() noexcept = nullptr;
    std::uint64_t m_written = 0;
};

/// The code of a name that is taken (ERROR_FILE_EXISTS).
inline constexpr int kErrorFileExists = 80;

/// The code of a write given up at a stop (ERROR_OPERATION_ABORTED), with the system's "Interrupted
/// system call" as its description.
inline constexpr int kErrorOperationAborted = 995;

}  // namespace uflgen
