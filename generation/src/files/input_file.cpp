// Both systems' calls behind InputFile.
#include "uflgen/input_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "native_api.h"
#include "uflgen/errors.h"
#include "uflgen/file_system.h"
#include "uflgen/output_file.h"
#include "uflgen/system_error.h"

#ifndef _WIN32
#include <poll.h>
#endif

namespace uflgen {
namespace {

constexpr std::size_t kChunk = 65536;
constexpr std::size_t kShownLineStart = 60;
constexpr int kErrorFileTooLarge = 223;  // ERROR_FILE_TOO_LARGE
constexpr int kErrorInvalidData = 13;    // ERROR_INVALID_DATA: a line beyond its limit

std::string SizeText(std::uint64_t bytes) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

void InputFile::Fail(int errorCode, const std::string& text) const {
    throw EReadError(m_path, m_shownName, errorCode, text);
}

void InputFile::FailWithSystemError(int nativeError) const {
    const EInOutError error = SystemError(nativeError);
    throw EReadError(m_path, m_shownName, error.ErrorCode(), error.SystemMessage(), nativeError);
}

void InputFile::FailTooLarge() const {
    Fail(kErrorFileTooLarge, "the file is larger than the limit of " + SizeText(m_sizeLimit));
}

#ifdef _WIN32

InputFile::InputFile(const std::string& path, std::uint64_t sizeLimit, bool (*stopWaiting)() noexcept)
    : m_path(path),
      m_shownName("'" + path + "'"),
      m_sizeLimit(sizeLimit),
      m_handle(nullptr),
      m_owned(true),
      m_stop(stopWaiting) {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        Fail(5, "it is a folder");
    }
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) FailWithSystemError(static_cast<int>(GetLastError()));
    m_handle = handle;
    LARGE_INTEGER size{};
    if (GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size) &&
        static_cast<std::uint64_t>(size.QuadPart) > m_sizeLimit) {
        CloseHandle(handle);
        m_handle = nullptr;
        FailTooLarge();
    }
}

InputFile::InputFile(StandardInputTag, std::uint64_t sizeLimit, bool (*stopWaiting)() noexcept)
    : m_shownName("standard input"),
      m_sizeLimit(sizeLimit),
      m_handle(GetStdHandle(STD_INPUT_HANDLE)),
      m_owned(false),
      m_stop(stopWaiting) {}

bool InputFile::ReadableNow() const {
    if (GetFileType(m_handle) != FILE_TYPE_PIPE) return true;
    DWORD available = 0;
    // A pipe whose writing end is gone fails here: its end is there to read.
    return !PeekNamedPipe(m_handle, nullptr, 0, nullptr, &available, nullptr) || available > 0;
}

InputFile::~InputFile() {
    if (m_owned && m_handle != nullptr) CloseHandle(m_handle);
}

namespace {
// One ReadFile call: the count of bytes, 0 at the end, or -1 with the error in error.
long long ReadOnce(void* handle, char* data, std::size_t size, int& error, bool (*)() noexcept) {
    DWORD got = 0;
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (ReadFile(handle, data, asked, &got, nullptr)) return got;
    error = static_cast<int>(GetLastError());
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;  // the writing end is gone: the end
    return -1;
}
}  // namespace

#else

InputFile::InputFile(const std::string& path, std::uint64_t sizeLimit, bool (*stopWaiting)() noexcept)
    : m_path(path),
      m_shownName("'" + path + "'"),
      m_sizeLimit(sizeLimit),
      m_handle(-1),
      m_owned(true),
      m_stop(stopWaiting) {
    int fd = -1;
    for (;;) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 || errno != EINTR) break;
        // Opening a FIFO waits for its writer; a signal that asks to stop ends the wait.
        if (m_stop != nullptr && m_stop()) Fail(kErrorOperationAborted, std::strerror(EINTR));
    }
    if (fd < 0) {
        const int error = errno;
        // SystemError maps ENOENT to 3 ("Invalid filename"): creating a file, it means a missing
        // folder. Opening to read, a missing name in a folder that exists is a missing file (2).
        if (error == ENOENT) {
            std::error_code ignored;
            const std::filesystem::path parent = std::filesystem::path(path).parent_path();
            if (parent.empty() || std::filesystem::is_directory(parent, ignored)) {
                throw EReadError(m_path, m_shownName, 2, std::strerror(error), error);
            }
        }
        FailWithSystemError(error);
    }
    m_handle = fd;
    struct stat status {};
    if (::fstat(fd, &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            ::close(fd);
            m_handle = -1;
            FailWithSystemError(EISDIR);
        }
        if (S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) > m_sizeLimit) {
            ::close(fd);
            m_handle = -1;
            FailTooLarge();
        }
    }
}

InputFile::InputFile(StandardInputTag, std::uint64_t sizeLimit, bool (*stopWaiting)() noexcept)
    : m_shownName("standard input"),
      m_sizeLimit(sizeLimit),
      m_handle(STDIN_FILENO),
      m_owned(false),
      m_stop(stopWaiting) {}

bool InputFile::ReadableNow() const {
    pollfd descriptor{m_handle, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&descriptor, 1, 0);
    } while (ready < 0 && errno == EINTR);
    // A failing poll says nothing: the read then finds out, waiting if it must.
    return ready != 0;
}

InputFile::~InputFile() {
    if (m_owned && m_handle >= 0) ::close(m_handle);
}

namespace {
long long ReadOnce(int fd, char* data, std::size_t size, int& error, bool (*stop)() noexcept) {
    for (;;) {
        const ssize_t got = ::read(fd, data, std::min<std::size_t>(size, 1u << 30));
        if (got >= 0) return got;
        if (errno != EINTR || (stop != nullptr && stop())) {
            error = errno;
            return -1;
        }
    }
}
}  // namespace

#endif

InputFile::InputFile(InputFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_shownName(std::move(other.m_shownName)),
      m_sizeLimit(other.m_sizeLimit),
      m_bytesRead(other.m_bytesRead),
      m_lineNumber(other.m_lineNumber),
      m_buffer(std::move(other.m_buffer)),
      m_bufferStart(other.m_bufferStart),
      m_bufferEnd(other.m_bufferEnd),
      m_handle(other.m_handle),
      m_owned(other.m_owned),
      m_stop(other.m_stop) {
    other.m_owned = false;
}

InputFile InputFile::StandardInput(std::uint64_t sizeLimit, bool (*stopWaiting)() noexcept) {
    return InputFile(StandardInputTag{}, sizeLimit, stopWaiting);
}

std::size_t InputFile::Read(char* data, std::size_t size) {
    if (m_bufferStart < m_bufferEnd) {
        // Bytes ReadLine read ahead come first.
        const std::size_t count = std::min(size, m_bufferEnd - m_bufferStart);
        std::memcpy(data, m_buffer.data() + m_bufferStart, count);
        m_bufferStart += count;
        return count;
    }
    if (size == 0) return 0;
    int error = 0;
    const long long got = ReadOnce(m_handle, data, size, error, m_stop);
    if (got < 0) FailWithSystemError(error);
    m_bytesRead += static_cast<std::uint64_t>(got);
    if (m_bytesRead > m_sizeLimit) FailTooLarge();
    return static_cast<std::size_t>(got);
}

std::string InputFile::ReadAll() {
    std::string text;
    char chunk[kChunk];
    for (;;) {
        const std::size_t count = Read(chunk, sizeof chunk);
        if (count == 0) return text;
        text.append(chunk, count);
    }
}

bool InputFile::Refill() {
    if (m_bufferStart > 0) {
        // Keep the unread part at the front, so that a line grows in place.
        std::memmove(m_buffer.data(), m_buffer.data() + m_bufferStart, m_bufferEnd - m_bufferStart);
        m_bufferEnd -= m_bufferStart;
        m_bufferStart = 0;
    }
    if (m_buffer.size() - m_bufferEnd < kChunk) m_buffer.resize(m_bufferEnd + kChunk);
    int error = 0;
    const long long got = ReadOnce(m_handle, m_buffer.data() + m_bufferEnd, kChunk, error, m_stop);
    if (got < 0) FailWithSystemError(error);
    m_bytesRead += static_cast<std::uint64_t>(got);
    if (m_bytesRead > m_sizeLimit) FailTooLarge();
    m_bufferEnd += static_cast<std::size_t>(got);
    return got > 0;
}

bool InputFile::ReadLine(std::string& line, std::size_t maxLength) {
    std::size_t searched = 0;  // bytes at the buffer's start known to hold no line end
    for (;;) {
        const char* start = m_buffer.data() + m_bufferStart;
        const std::size_t available = m_bufferEnd - m_bufferStart;
        // An empty buffer may have no storage yet: memchr must not be given its null pointer.
        const void* end = available > searched ? std::memchr(start + searched, '\n', available - searched) : nullptr;
        if (end != nullptr) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(end) - start);
            const std::size_t size = length > 0 && start[length - 1] == '\r' ? length - 1 : length;
            if (size > maxLength) FailLineTooLong(start, maxLength);
            line.assign(start, size);
            m_bufferStart += length + 1;
            ++m_lineNumber;
            return true;
        }
        // A CR at the end may be the first half of the line end still to come.
        if (available - (available > 0 && start[available - 1] == '\r' ? 1 : 0) > maxLength) {
            FailLineTooLong(start, maxLength);
        }
        searched = available;
        if (!Refill()) {
            if (available == 0) return false;
            line.assign(m_buffer.data() + m_bufferStart, available);
            m_bufferStart += available;
            ++m_lineNumber;
            return true;
        }
    }
}

bool InputFile::LineReady(std::size_t maxLength) {
    std::size_t searched = 0;  // bytes at the buffer's start known to hold no line end
    for (;;) {
        const std::size_t available = m_bufferEnd - m_bufferStart;
        if (available > maxLength + 1) return true;  // a line ReadLine refuses at once
        const char* start = m_buffer.data() + m_bufferStart;
        if (available > searched && std::memchr(start + searched, '\n', available - searched) != nullptr) return true;
        searched = available;
        if (!ReadableNow()) return false;
        if (!Refill()) return true;  // the end: ReadLine gives the last line or false
    }
}

void InputFile::FailLineTooLong(const char* start, std::size_t maxLength) const {
    Fail(kErrorInvalidData, "line " + std::to_string(m_lineNumber + 1) + " is longer than " +
                                std::to_string(maxLength) + " bytes: '" +
                                std::string(start, std::min(kShownLineStart, maxLength)) + "...'");
}

}  // namespace uflgen
