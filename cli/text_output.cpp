// Opening, writing and closing the tool's output, and the messages of their failures.
#include "text_output.h"

#include <cstdint>
#include <utility>

#include "failures.h"
#include "signals.h"
#include "uflgen/code_text.h"

namespace uflgen::cli {

// Carries text to standard output or a named file and turns each EInOutError caught here into an
// exception worded for the user. The output is opened lazily: Write goes through Open, which does
// nothing once m_file is set. Failures of all three steps meet in Fail, which picks the exception
// type.
TextOutput::TextOutput(std::string path)
    : m_path(std::move(path)), m_shownName(m_path == "-" ? "standard output" : Concat({"'", m_path, "'"})) {}

void TextOutput::Open(std::optional<std::int32_t> code, const WhatIsLeft& left) {
    if (m_file) return;
    try {
        // An open that waits for a FIFO's reader, and a write that waits for a stalled one, give
        // way to a stop signal.
        m_file.emplace(IsStandardOutput() ? OutputFile::StandardOutput() : OutputFile(m_path, &StopSignalPending));
    } catch (const EInOutError& e) {
        Fail("create", code, e, left);
    }
    m_file->StopWaitingWhen(&StopSignalPending);
}

void TextOutput::Write(std::string_view text, std::optional<std::int32_t> code, const WhatIsLeft& left) {
    Write(
        text, [code] { return code; }, left);
}

void TextOutput::Write(std::string_view text, const std::function<std::optional<std::int32_t>()>& code,
                       const WhatIsLeft& left) {
    Open(code(), left);
    try {
        m_file->Write(text);
    } catch (const EInOutError& e) {
        // code() is asked again here because BytesWritten() may have moved since the call before
        // Open, so the answer can name a later code.
        Fail("write", code(), e, left);
    }
}

void TextOutput::Close(std::optional<std::int32_t> code, const WhatIsLeft& left) {
    if (!m_file) return;
    try {
        m_file->Close();
    } catch (const EInOutError& e) {
        Fail("close", code, e, left);
    }
}

void TextOutput::Fail(std::string_view verb, std::optional<std::int32_t> code, const EInOutError& error,
                      const WhatIsLeft& left) const {
    const std::string where = code ? Concat({" (code ", std::to_string(*code), ")"}) : std::string();
    const std::string rest = left ? Concat({" ", left()}) : std::string();
    // ERROR_BROKEN_PIPE (EPIPE on POSIX); ERROR_NO_DATA and ERROR_PIPE_NOT_CONNECTED, Windows' and
    // Wine's words for a pipe whose reader left.
    if (const int system = error.ErrorCode(); system == 109 || system == 232 || system == 233) {
        throw ClosedPipe(Concat({m_shownName, " was closed"}));
    }
    if (const int signal = PendingStopSignal(); signal != 0 && error.ErrorCode() == kErrorOperationAborted) {
        throw Interrupted(
            signal, Concat({"stopped by ", SignalName(signal), verb == "create" ? " while opening " : " while writing ",
                            m_shownName, where, ", which waited for its reader.", rest}));
    }
    throw FileFailure(
        Concat({"cannot ", verb, " ", m_shownName, where, ": ", MessageWithPeriod(SystemDescription(error)), rest}));
}

namespace {

// The length of the valid UTF-8 sequence of a printable character at the text's start, 0 when
// none starts there (a control character, a C1 one too, or a byte out of place).
std::size_t PrintableCharacterLength(std::string_view text) {
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0u) != 0x80) return 0;
        point = (point << 6) | (byte(k) & 0x3Fu);
    }
    // Overlong forms, surrogates and points beyond Unicode are no characters; C1 are controls.
    const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return 0;
    return point <= 0x9F ? 0 : length;
}

}  // namespace

std::string WithControlsEscaped(std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        if (const std::size_t length = PrintableCharacterLength(text); length > 0) {
            shown.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        // One byte at a time: a C1 character's second byte is then no part of valid UTF-8 either.
        const auto byte = static_cast<unsigned char>(text[0]);
        shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xFu]};
        text.remove_prefix(1);
    }
    return shown;
}

void WriteToStandardOutput(std::string_view text) {
    TextOutput out("-");
    out.Write(text, std::nullopt, {});
}

}  // namespace uflgen::cli
