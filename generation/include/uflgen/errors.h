// Failure types shared by the window and the command-line tool: a refused code text and a failed
// file operation carrying the system's error code.
#pragma once

#include <stdexcept>
#include <string>

namespace uflgen {

/// Base of every failure the program reports to its user; what() is the message as shown,
/// before the closing period is added.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), m_message(message) {}
    /// The whole message; unlike what(), it keeps any NUL character the user typed.
    [[nodiscard]] const std::string& Message() const noexcept { return m_message; }

private:
    std::string m_message;
};

/// A code text that is not a valid integer value.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

/// A failed create, write or close. ErrorCode() is a Windows system error code (or one of the
/// run time's own codes 100, 101, 106); the message is derived from it by IoErrorMessage.
/// SystemMessage() is the operating system's own description of the failure ("No space left on
/// device"), empty where the system gave none.
class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode, std::string systemMessage = {});
    [[nodiscard]] int ErrorCode() const noexcept { return m_errorCode; }
    [[nodiscard]] const std::string& SystemMessage() const noexcept { return m_systemMessage; }

    /// The file the failure concerns, where the thrower knew it (a file the library creates or
    /// writes); empty otherwise.
    [[nodiscard]] const std::string& Path() const noexcept { return m_path; }
    /// The same failure, concerning the named file: what() then names it and the system's words
    /// ("'out': File access denied (Is a directory)"); Message(), the text the window shows, stays.
    [[nodiscard]] EInOutError ConcerningFile(const std::string& path) const {
        EInOutError copy(*this);
        copy.m_path = path;
        copy.m_what = "'" + path + "': " + Message() + (m_systemMessage.empty() ? "" : " (" + m_systemMessage + ")");
        return copy;
    }
    [[nodiscard]] const char* what() const noexcept override {
        return m_what.empty() ? Exception::what() : m_what.c_str();
    }

protected:
    /// For failures whose message says more than the code's fixed text.
    EInOutError(int errorCode, std::string systemMessage, const std::string& message);

private:
    int m_errorCode;
    std::string m_systemMessage;
    std::string m_path;
    std::string m_what;
};

/// A file that could not be read or was refused before reading (a folder, a file beyond its size
/// limit, a line beyond its length limit). The message names the file and says what the system or
/// the limit said: "cannot read 'x.txt': No such file or directory".
class EReadError : public EInOutError {
public:
    /// shownName is the file as messages name it: "'x.txt'", or "standard input".
    /// nativeError is the system's own number for the failure (errno; GetLastError() on Windows),
    /// 0 when no system call failed (a folder refused as such on Windows, a limit passed).
    EReadError(std::string path, const std::string& shownName, int errorCode, std::string systemMessage,
               int nativeError = 0);
    [[nodiscard]] const std::string& Path() const noexcept { return m_path; }
    /// The system's number for the failure, for callers that report it in the system's terms
    /// (Python's OSError); 0 when the library refused the file.
    [[nodiscard]] int NativeError() const noexcept { return m_nativeError; }

private:
    std::string m_path;
    int m_nativeError;
};

/// The text shown for an I/O error code: the fixed texts for 2, 3, 4, 5, 100, 101 and 106,
/// "I/O error N" for any other code.
[[nodiscard]] std::string IoErrorMessage(int errorCode);

/// Run-time error codes that are not system codes.
inline constexpr int kErrorReadBeyondEnd = 100;
inline constexpr int kErrorDiskFull = 101;
inline constexpr int kErrorInvalidNumericInput = 106;

}  // namespace uflgen
