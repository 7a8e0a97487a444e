// Both systems' file calls behind OutputFile.
#include "uflgen/output_file.h"

#include "uflgen/errors.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <algorithm>
#include <limits>

namespace uflgen {

#ifndef _WIN32
// Wraps one output file or the process's standard output, using Win32 calls on Windows and POSIX
// calls elsewhere, with failures expressed as Windows error numbers on both. Opening either throws
// or leaves an open object. The Try methods return a code, 0 for success, and suit noexcept
// callers such as the buffered instance writer, while WriteAll and Close throw EInOutError
// instead. An open flag and an owned flag decide together whether closing reaches the system, so
// closing twice, or closing standard output, does nothing.
int WindowsErrorFromErrno(int errnoValue) noexcept {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
            return 3;  // ERROR_PATH_NOT_FOUND
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return 5;  // ERROR_ACCESS_DENIED
        case EMFILE:
        case ENFILE:
            return 4;  // ERROR_TOO_MANY_OPEN_FILES
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 112;  // ERROR_DISK_FULL
        case EBUSY:
        case ETXTBSY:
            return 32;  // ERROR_SHARING_VIOLATION
        case EIO:
            return 1117;  // ERROR_IO_DEVICE
        case EBADF:
            return 6;  // ERROR_INVALID_HANDLE
        case ENOMEM:
            return 8;  // ERROR_NOT_ENOUGH_MEMORY
        case EXDEV:
            return 17;  // ERROR_NOT_SAME_DEVICE
        case ENXIO:
        case ENODEV:
            return 55;  // ERROR_DEV_NOT_EXIST
        case EEXIST:
            return 80;  // ERROR_FILE_EXISTS
        case EINVAL:
            return 87;  // ERROR_INVALID_PARAMETER
        case EPIPE:
            return 109;  // ERROR_BROKEN_PIPE
        case ESPIPE:
            return 132;  // ERROR_SEEK_ON_DEVICE
        case EFAULT:
            return 487;  // ERROR_INVALID_ADDRESS
        case EINTR:
            return 995;  // ERROR_OPERATION_ABORTED
        case ELOOP:
            return 1921;  // ERROR_CANT_RESOLVE_FILENAME
        case EAGAIN:
            return 33;  // ERROR_LOCK_VIOLATION: the region is held by another process
        case ENOSYS:
            return 120;  // ERROR_CALL_NOT_IMPLEMENTED
        case ETIMEDOUT:
            return 1460;  // ERROR_TIMEOUT
        default:
            // Never 0, so an errno without a case of its own still counts as a failure to callers
            // that test for 0.
            return 31;  // ERROR_GEN_FAILURE
    }
}
#endif

#ifdef _WIN32

namespace {

std::wstring Widen(const std::string& text) {
    // MultiByteToWideChar fails when given a length of 0, so empty text has to be answered before
    // the call.
    if (text.empty()) return {};
    // This first call only measures. The byte count is passed explicitly, so the result includes
    // no terminator; the wstring supplies its own.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) {
        throw EInOutError(static_cast<int>(GetLastError()));
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

OutputFile::OutputFile(const std::string& fileName) : m_handle(nullptr), m_open(false), m_owned(true) {
    const std::wstring wide = Widen(fileName);
    // An existing file is emptied. While the handle is open, others may open the file for reading
    // but not for writing.
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw EInOutError(static_cast<int>(GetLastError()));
    }
    m_handle = handle;
    m_open = true;
}

OutputFile::OutputFile(StandardOutputTag) noexcept
    : m_handle(GetStdHandle(STD_OUTPUT_HANDLE)), m_open(true), m_owned(false) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_handle(other.m_handle), m_open(other.m_open), m_owned(other.m_owned) {
    // The moved-from object counts as closed, so its destructor leaves the handle to the new
    // owner.
    other.m_open = false;
}

// Makes a single attempt: a partial write is reported as a full disk, though the bytes that did
// fit are already in the file.
int OutputFile::TryWrite(const char* data, std::size_t size) noexcept {
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
    DWORD written = 0;
    if (!WriteFile(m_handle, data, asked, &written, nullptr)) {
        return static_cast<int>(GetLastError());
    }
    return (written == size) ? 0 : kErrorDiskFull;
}

void OutputFile::WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(m_handle, data, asked, &written, nullptr)) {
            throw EInOutError(static_cast<int>(GetLastError()));
        }
        // Without this check, a successful call that wrote nothing would repeat forever.
        if (written == 0) {
            throw EInOutError(kErrorDiskFull);
        }
        data += written;
        size -= written;
    }
}

int OutputFile::TryClose() noexcept {
    if (!m_open) return 0;
    // Cleared before the close, so a failure is reported once and a later call, the destructor's
    // included, returns 0.
    m_open = false;
    if (!m_owned) return 0;
    return CloseHandle(m_handle) ? 0 : static_cast<int>(GetLastError());
}

#else

OutputFile::OutputFile(const std::string& fileName) : m_fd(-1), m_open(false), m_owned(true) {
    // Truncates an existing file at once. The process's umask narrows the 0666 of a new one, and
    // O_CLOEXEC keeps the descriptor out of programs started by exec.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw EInOutError(WindowsErrorFromErrno(errno));
    }
    m_fd = fd;
    m_open = true;
}

OutputFile::OutputFile(StandardOutputTag) noexcept : m_fd(STDOUT_FILENO), m_open(true), m_owned(false) {}

OutputFile::OutputFile(OutputFile&& other) noexcept : m_fd(other.m_fd), m_open(other.m_open), m_owned(other.m_owned) {
    other.m_open = false;
}

// One write call with no retry: if 1000 of 4096 bytes are accepted, the result is kErrorDiskFull,
// and an interrupted call comes back as 995.
int OutputFile::TryWrite(const char* data, std::size_t size) noexcept {
    const ssize_t written = ::write(m_fd, data, size);
    if (written < 0) {
        return WindowsErrorFromErrno(errno);
    }
    return (static_cast<std::size_t>(written) == size) ? 0 : kErrorDiskFull;
}

// Continues after partial writes, at most 1 GiB per call: 2.5 GiB takes at least three calls. Size
// 0 makes no call.
void OutputFile::WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, std::min<std::size_t>(size, 1u << 30));
        if (written < 0) {
            // Nothing was written in this case, so data and size still describe what remains and
            // the same call can be repeated.
            if (errno == EINTR) continue;
            throw EInOutError(WindowsErrorFromErrno(errno));
        }
        if (written == 0) {
            throw EInOutError(kErrorDiskFull);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

int OutputFile::TryClose() noexcept {
    if (!m_open) return 0;
    m_open = false;
    if (!m_owned) return 0;
    return (::close(m_fd) == 0) ? 0 : WindowsErrorFromErrno(errno);
}

#endif

OutputFile OutputFile::StandardOutput() { return OutputFile(StandardOutputTag{}); }

// A destructor must not throw, so the close error is dropped here; a caller that needs it has to
// call Close or TryClose first.
OutputFile::~OutputFile() { (void)TryClose(); }

void OutputFile::Close() {
    if (const int code = TryClose(); code != 0) {
        throw EInOutError(code);
    }
}

}  // namespace uflgen
