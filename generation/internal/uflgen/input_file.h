// The file layer's reading side, beside OutputFile: open a file or standard input, read it whole
// or line by line, within a size limit; every failure is an EReadError naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace uflgen {

/// A file opened for reading. A folder is refused as such, and so is a file larger than the
/// limit given when it is opened, before it is read where the system knows its size and as soon
/// as the limit is passed where it does not (a pipe, /dev/zero). Failures are EReadError with the
/// system's code and description and the file's name.
class InputFile {
public:
    /// Limits of what the library reads: a model of any format is at most about 120 KB, a solution
    /// a few hundred bytes; these leave room for any layout of them and stop a wrong file early.
    static constexpr std::uint64_t kModelSizeLimit = std::uint64_t{64} << 20;
    static constexpr std::uint64_t kSolutionSizeLimit = std::uint64_t{1} << 20;
    static constexpr std::uint64_t kNoSizeLimit = UINT64_MAX;

    /// Opens the file of exactly that name (UTF-8); throws EReadError. An open or a read that waits
    /// (a FIFO without a writer, a pipe without data) gives up with kErrorOperationAborted when a
    /// signal interrupts it and stopWaiting returns true; stopWaiting must be safe to call at any
    /// time. On Windows calls are not interrupted this way.
    InputFile(const std::string& path, std::uint64_t sizeLimit, bool (*stopWaiting)() noexcept = nullptr);

    /// The process's standard input, read through the same calls; messages call it "standard input".
    static InputFile StandardInput(std::uint64_t sizeLimit, bool (*stopWaiting)() noexcept = nullptr);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    /// Closes the file; standard input stays open.
    ~InputFile();

    /// The name as given ("-" style names are the caller's business; standard input has "").
    [[nodiscard]] const std::string& Path() const noexcept { return m_path; }
    /// The file as messages name it: "'x.txt'", or "standard input".
    [[nodiscard]] const std::string& ShownName() const noexcept { return m_shownName; }

    /// Reads up to size bytes into data and returns how many came, 0 at the end of the file. An
    /// interrupted call is repeated. Throws EReadError, also when the size limit is passed.
    std::size_t Read(char* data, std::size_t size);

    /// The rest of the file. Throws EReadError.
    [[nodiscard]] std::string ReadAll();

    /// Reads the next line into line, without its LF or CR LF; false at the end of the file (a last
    /// line without a line end is a line). Throws EReadError when the line holds more than
    /// maxLength bytes; the message gives its number and its first 60 bytes.
    bool ReadLine(std::string& line, std::size_t maxLength);

    /// Whether ReadLine would return now, without waiting for more input: a whole line is read
    /// ahead, or the rest of the file, or more than maxLength bytes (which ReadLine refuses). Reads
    /// what has arrived to know, never waits. Throws EReadError as ReadLine.
    [[nodiscard]] bool LineReady(std::size_t maxLength);

    /// The number of the line ReadLine gave last, 1-based; 0 before the first.
    [[nodiscard]] std::uint64_t LineNumber() const noexcept { return m_lineNumber; }

    /// Throws the EReadError of the file with the given code and text (for a caller's own checks).
    [[noreturn]] void Fail(int errorCode, const std::string& text) const;

private:
    struct StandardInputTag {};
    InputFile(StandardInputTag, std::uint64_t sizeLimit, bool (*stopWaiting)() noexcept);
    /// Whether the system holds bytes to read, or the end, so that a read returns at once.
    [[nodiscard]] bool ReadableNow() const;
    /// Fills the line buffer once more; false at the end of the file.
    bool Refill();
    [[noreturn]] void FailWithSystemError(int nativeError) const;
    [[noreturn]] void FailTooLarge() const;
    [[noreturn]] void FailLineTooLong(const char* start, std::size_t maxLength) const;

    std::string m_path;
    std::string m_shownName;
    std::uint64_t m_sizeLimit;
    std::uint64_t m_bytesRead = 0;
    std::uint64_t m_lineNumber = 0;
    std::vector<char> m_buffer;  // ReadLine's bytes read ahead
    std::size_t m_bufferStart = 0;
    std::size_t m_bufferEnd = 0;
#ifdef _WIN32
    void* m_handle;
#else
    int m_handle;  // the descriptor
#endif
    bool m_owned;
    bool (*m_stop)() noexcept;
};

}  // namespace uflgen
