// The one place where the tool's text leaves it: standard output or a file named by the user,
// written through the library's file calls. Every failure becomes a FileFailure that names the
// output, the code being written and what the command says is left.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "uflgen/errors.h"
#include "uflgen/output_file.h"

namespace uflgen::cli {

/// Says, when the output fails or a stop signal meets a write, what of the command's work is
/// complete: "2 rows are complete." Called only then.
using WhatIsLeft = std::function<std::string()>;

class TextOutput {
public:
    /// "-" is standard output; another name a file, created or emptied by Open or the first Write.
    explicit TextOutput(std::string path);

    /// "standard output", or the path in quotes.
    [[nodiscard]] const std::string& ShownName() const noexcept { return m_shownName; }
    [[nodiscard]] bool IsStandardOutput() const noexcept { return m_path == "-"; }

    /// Creates the file unless that is done. Throws FileFailure: "cannot create NAME (code N): the
    /// system's words. " and left().
    void Open(std::optional<std::int32_t> code, const WhatIsLeft& left);

    /// Writes the bytes, creating the file first if needed. Throws FileFailure ("cannot write ..."),
    /// or Interrupted when a stop signal came while the write waited for a stalled reader.
    void Write(std::string_view text, std::optional<std::int32_t> code, const WhatIsLeft& left);

    /// As Write, for bytes that hold the texts of several codes: code() names the one being written
    /// when the output fails, and may look at BytesWritten() to find it.
    void Write(std::string_view text, const std::function<std::optional<std::int32_t>()>& code, const WhatIsLeft& left);

    /// Bytes the output has taken so far, those of a write that failed part-way included.
    [[nodiscard]] std::uint64_t BytesWritten() const noexcept { return m_file ? m_file->BytesWritten() : 0; }

    /// Closes a file that was opened; throws FileFailure ("cannot close ...").
    void Close(std::optional<std::int32_t> code, const WhatIsLeft& left);

private:
    [[noreturn]] void Fail(std::string_view verb, std::optional<std::int32_t> code, const EInOutError& error,
                           const WhatIsLeft& left) const;

    std::string m_path;
    std::string m_shownName;
    std::optional<OutputFile> m_file;
};

/// The text with every byte that a terminal could take as a command shown as \xNN instead: the
/// control characters (C0, DEL and C1) and bytes that are no part of valid UTF-8. For messages,
/// which quote what the user gave: a code, a line of a file, a path.
[[nodiscard]] std::string WithControlsEscaped(std::string_view text);

/// Writes text to standard output for a command's plain answer (help, version, a cost). Throws
/// FileFailure: "cannot write standard output: the system's words."
void WriteToStandardOutput(std::string_view text);

}  // namespace uflgen::cli
