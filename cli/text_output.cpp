// Opening, writing and closing the tool's output, and the messages of their failures.
#include "text_output.h"

#include <utility>

#include "failures.h"
#include "signals.h"
#include "uflgen/code_text.h"

namespace uflgen::cli {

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
    // ERROR_BROKEN_PIPE (EPIPE on POSIX) and ERROR_NO_DATA, Windows' word for a pipe whose reader left.
    if (error.ErrorCode() == 109 || error.ErrorCode() == 232) throw ClosedPipe(Concat({m_shownName, " was closed"}));
    if (const int signal = PendingStopSignal(); signal != 0 && error.ErrorCode() == kErrorOperationAborted) {
        throw Interrupted(
            signal, Concat({"stopped by ", SignalName(signal), verb == "create" ? " while opening " : " while writing ",
                            m_shownName, where, ", which waited for its reader.", rest}));
    }
    throw FileFailure(
        Concat({"cannot ", verb, " ", m_shownName, where, ": ", MessageWithPeriod(SystemDescription(error)), rest}));
}

void WriteToStandardOutput(std::string_view text) {
    TextOutput out("-");
    out.Write(text, std::nullopt, {});
}

}  // namespace uflgen::cli
