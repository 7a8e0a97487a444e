// The failures the command-line tool reports, each with the exit status it ends the program with.
// Commands throw them where the problem arises; main catches them in one place.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "uflgen/errors.h"

namespace uflgen::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileFailure = 1;
inline constexpr int kExitUsage = 2;
/// A failure nobody planned for: a fault of the tool itself (sysexits' EX_SOFTWARE).
inline constexpr int kExitInternal = 70;

/// A failure that ends the run: Message() is the line shown after the program's name.
class Failure : public Exception {
public:
    using Exception::Exception;
    [[nodiscard]] virtual int ExitStatus() const noexcept = 0;
};

/// Bad usage: an option, a pattern or a code list that cannot be used. Nothing has been written.
class UsageError : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] int ExitStatus() const noexcept override { return kExitUsage; }
};

/// A file that cannot be read or written; the message names the path, the code and the system's
/// description, and says what is left.
class FileFailure : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] int ExitStatus() const noexcept override { return kExitFileFailure; }
};

/// The run was stopped by a signal; the exit status is the shell's 128 + the signal's number.
class Interrupted : public Failure {
public:
    Interrupted(int signal, const std::string& message) : Failure(message), m_signal(signal) {}
    [[nodiscard]] int ExitStatus() const noexcept override { return 128 + m_signal; }
    [[nodiscard]] int Signal() const noexcept { return m_signal; }

private:
    int m_signal;
};

/// The reader of the output closed its pipe (as `| head` does once it has what it wants): that is
/// the reader's choice, no failure, so the tool ends quietly as the system's own tools do, with the
/// status of SIGPIPE (EndByClosedPipe).
class ClosedPipe : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] int ExitStatus() const noexcept override { return 128 + kSignalPipe; }

    static constexpr int kSignalPipe = 13;  // SIGPIPE, which Windows does not define
};

/// The system had no more threads for the run (std::system_error with EAGAIN from starting one):
/// not the tool's fault, yet no fault of the user's either, so it ends with the internal status.
class ThreadsExhausted : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] int ExitStatus() const noexcept override { return kExitInternal; }
};

/// The parts of a message, joined.
[[nodiscard]] inline std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

/// The system's own description of a failed file operation, the tool's fixed text where it gave none.
[[nodiscard]] inline std::string SystemDescription(const EInOutError& error) {
    return error.SystemMessage().empty() ? error.Message() : error.SystemMessage();
}

}  // namespace uflgen::cli
