// Both systems' file calls behind OutputFile, and the mapping of their failures.
#include "uflgen/output_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <random>
#include <string>

#include "native_api.h"
#include "uflgen/errors.h"
#include "uflgen/system_error.h"

namespace uflgen {

#ifndef _WIN32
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
            return 31;  // ERROR_GEN_FAILURE
    }
}
#endif

#ifdef _WIN32

namespace {

std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) throw LastSystemError();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string SystemText(int nativeError) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(nativeError), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer != nullptr) {
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        text.resize(static_cast<std::size_t>(size > 0 ? size : 0));
        WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), text.data(), size, nullptr, nullptr);
    }
    if (buffer != nullptr) LocalFree(buffer);
    // The system's texts end with a period and a line end; the caller puts its own punctuation.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

EInOutError SystemError(int nativeError) { return EInOutError(nativeError, SystemText(nativeError)); }

EInOutError LastSystemError() { return SystemError(static_cast<int>(GetLastError())); }

OutputFile::OutputFile(const std::string& fileName, bool (*stopWaiting)() noexcept)
    : m_handle(nullptr), m_open(false), m_owned(true), m_stop(stopWaiting) {
    const std::wstring wide = Widen(fileName);
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw LastSystemError().ConcerningFile(fileName);
    m_handle = handle;
    m_open = true;
}

OutputFile::OutputFile(const std::string& fileName, NewFileTag) : m_handle(nullptr), m_open(false), m_owned(true) {
    const std::wstring wide = Widen(fileName);
    // CREATE_NEW fails on any file of that name, a link or a dangling link included.
    HANDLE handle =
        CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        throw SystemError(static_cast<int>(error == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : error));
    }
    m_handle = handle;
    m_open = true;
}

OutputFile::OutputFile(StandardOutputTag) noexcept
    : m_handle(GetStdHandle(STD_OUTPUT_HANDLE)), m_open(true), m_owned(false) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_handle(other.m_handle),
      m_open(other.m_open),
      m_owned(other.m_owned),
      m_stop(other.m_stop),
      m_written(other.m_written) {
    other.m_open = false;
}

void OutputFile::Write(const char* data, std::size_t size) {
    bool cameUpShort = false;
    while (size > 0) {
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(m_handle, data, asked, &written, nullptr)) {
            const int error = static_cast<int>(GetLastError());
            // A pipe whose reader left takes part of a write, then fails: that is no full disk.
            const bool closedPipe =
                error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
            if (cameUpShort && !closedPipe) throw EInOutError(kErrorDiskFull, SystemText(error));
            throw SystemError(error);
        }
        if (written == 0) throw EInOutError(kErrorDiskFull);
        cameUpShort = written < asked;
        m_written += written;
        data += written;
        size -= written;
    }
}

int OutputFile::CloseHandleOnce() noexcept { return CloseHandle(m_handle) ? 0 : static_cast<int>(GetLastError()); }

#else

EInOutError SystemError(int nativeError) {
    return EInOutError(WindowsErrorFromErrno(nativeError), std::strerror(nativeError));
}

EInOutError LastSystemError() { return SystemError(errno); }

OutputFile::OutputFile(const std::string& fileName, bool (*stopWaiting)() noexcept)
    : m_fd(-1), m_open(false), m_owned(true), m_stop(stopWaiting) {
    int fd = -1;
    for (;;) {
        fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EINTR) break;
        // Opening a FIFO waits for its reader; a signal that asks to stop ends the wait.
        if (m_stop != nullptr && m_stop()) {
            throw EInOutError(kErrorOperationAborted, std::strerror(EINTR)).ConcerningFile(fileName);
        }
    }
    if (fd < 0) throw LastSystemError().ConcerningFile(fileName);
    m_fd = fd;
    m_open = true;
}

OutputFile::OutputFile(const std::string& fileName, NewFileTag) : m_fd(-1), m_open(false), m_owned(true) {
    int fd = -1;
    do {
        // O_EXCL makes the file or fails, also on a link of that name, which it never follows.
        fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw LastSystemError();
    m_fd = fd;
    m_open = true;
}

OutputFile::OutputFile(StandardOutputTag) noexcept : m_fd(STDOUT_FILENO), m_open(true), m_owned(false) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_fd(other.m_fd), m_open(other.m_open), m_owned(other.m_owned), m_stop(other.m_stop), m_written(other.m_written) {
    other.m_open = false;
}

void OutputFile::Write(const char* data, std::size_t size) {
    bool cameUpShort = false;
    while (size > 0) {
        // A signal cuts a waiting write short or makes it fail with EINTR; at a stop it ends there.
        if (cameUpShort && m_stop != nullptr && m_stop()) {
            throw EInOutError(kErrorOperationAborted, std::strerror(EINTR));
        }
        const std::size_t asked = std::min<std::size_t>(size, 1u << 30);
        const ssize_t written = ::write(m_fd, data, asked);
        if (written < 0) {
            if (errno == EINTR && m_stop != nullptr && m_stop()) {
                throw EInOutError(kErrorOperationAborted, std::strerror(EINTR));
            }
            if (errno == EINTR) continue;
            // A pipe whose reader left takes part of a write, then fails: that is no full disk.
            if (cameUpShort && errno != EPIPE) throw EInOutError(kErrorDiskFull, std::strerror(errno));
            throw LastSystemError();
        }
        if (written == 0) throw EInOutError(kErrorDiskFull);
        cameUpShort = static_cast<std::size_t>(written) < asked;
        m_written += static_cast<std::uint64_t>(written);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

int OutputFile::CloseHandleOnce() noexcept {
    // After an interrupted close() Linux has released the descriptor already: a second close()
    // could close another thread's new file, so EINTR counts as closed.
    if (::close(m_fd) == 0 || errno == EINTR) return 0;
    return errno;
}

#endif

OutputFile OutputFile::StandardOutput() { return OutputFile(StandardOutputTag{}); }

namespace {

// Random letters for a temporary name, from a generator seeded once by the system's random source.
std::string RandomLetters() {
    static std::mutex mutex;
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t kLength = 12;  // 36^12: about 62 bits
    std::uint64_t bits = 0;
    {
        const std::lock_guard lock(mutex);
        bits = generator();
    }
    std::string letters(kLength, ' ');
    for (char& c : letters) {
        c = kLetters[bits % (sizeof kLetters - 1)];
        bits /= sizeof kLetters - 1;
    }
    return letters;
}

}  // namespace

OutputFile OutputFile::CreateNew(const std::string& prefix, std::string& path) {
    constexpr int kAttempts = 100;
    for (int attempt = 1;; ++attempt) {
        std::string name = prefix + RandomLetters() + ".tmp";
        try {
            OutputFile file(name, NewFileTag{});
            path = std::move(name);
            return file;
        } catch (const EInOutError& e) {
            // Taken, by chance or planted: another name. Anything else is the caller's failure.
            if (e.ErrorCode() != kErrorFileExists || attempt == kAttempts) throw;
        }
    }
}

OutputFile::~OutputFile() {
    if (m_open && m_owned) (void)CloseHandleOnce();
}

void OutputFile::Close() {
    if (!m_open) return;
    m_open = false;
    if (!m_owned) return;
    if (const int error = CloseHandleOnce(); error != 0) throw SystemError(error);
}

}  // namespace uflgen
