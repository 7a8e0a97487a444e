// What the readers share: a text as lines and blank-separated fields with line numbers, the
// numbers and names they take, and the failure that names the file, the line and what was expected.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "uflgen/family.h"
#include "uflgen/formats.h"
#include "uflgen/model.h"
#include "uflgen/readers.h"

namespace uflgen::detail {

inline constexpr std::string_view kEndOfFile = "the end of the file";

/// What stood in the file, as a message shows it: quoted, and cut when long.
inline std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "'" + std::string(...) inlined.
    std::string quoted(1, '\'');
    quoted.append(text.substr(0, kShown));
    if (text.size() > kShown) quoted.append("...");
    quoted.push_back('\'');
    return quoted;
}

inline std::string Name(std::string_view prefix, int i) { return std::string(prefix) + std::to_string(i); }
inline std::string Name(std::string_view prefix, int i, int j) {
    return std::string(prefix) + std::to_string(i) + "_" + std::to_string(j);
}

inline bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

inline std::string_view TrimBlanks(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

/// The whole text as a decimal integer in [low, high], or nothing.
inline std::optional<std::int64_t> ToInteger(std::string_view text, std::int64_t low, std::int64_t high) noexcept {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;  // one sign only: "+-0" is no number
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

inline constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

/// A text as lines (CR LF or LF ends) and blank-separated fields, with line numbers for messages.
class TextReader {
public:
    TextReader(std::string_view text, const std::string& fileName) : m_text(text), m_fileName(fileName) {}

    /// Moves to the next line; false at the end of the text, where the line is empty and the line
    /// number stays that of the last line.
    bool NextLine() noexcept {
        m_field = 0;
        if (m_next >= m_text.size()) {
            m_ended = true;
            m_line = {};
            return false;
        }
        const std::size_t end = m_text.find('\n', m_next);
        const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
        m_line = m_text.substr(m_next, stop - m_next);
        if (!m_line.empty() && m_line.back() == '\r') m_line.remove_suffix(1);
        m_next = end == std::string_view::npos ? m_text.size() : end + 1;
        ++m_lineNumber;
        return true;
    }

    [[nodiscard]] std::string_view Line() const noexcept { return m_line; }
    [[nodiscard]] std::int64_t LineNumber() const noexcept { return m_lineNumber; }
    /// The current line as a message shows it, or the end of the file.
    [[nodiscard]] std::string LineFound() const { return m_ended ? std::string(kEndOfFile) : Quoted(m_line); }

    /// The next field of the current line, or an empty view at its end.
    std::string_view NextField() noexcept {
        while (m_field < m_line.size() && IsBlank(m_line[m_field])) ++m_field;
        const std::size_t start = m_field;
        while (m_field < m_line.size() && !IsBlank(m_line[m_field])) ++m_field;
        return m_line.substr(start, m_field - start);
    }

    /// The next field of the text, going on to later lines as needed (empty at the end of the text);
    /// fields' line numbers are kept for messages.
    std::string_view NextToken() noexcept {
        for (;;) {
            m_lastToken = NextField();
            if (!m_lastToken.empty()) return m_lastToken;
            if (!NextLine()) return {};
        }
    }

    /// The token NextToken gave last.
    [[nodiscard]] std::string_view LastToken() const noexcept { return m_lastToken; }

    /// Skips empty lines and reports whether the text ends there.
    bool OnlyBlankLinesLeft() noexcept {
        while (NextLine()) {
            if (!TrimBlanks(m_line).empty()) return false;
        }
        return true;
    }

    [[noreturn]] void Fail(const std::string& expected, const std::string& found) const {
        throw EFormatError(m_fileName, m_lineNumber, expected, found);
    }
    [[noreturn]] void FailAt(std::int64_t line, const std::string& expected, const std::string& found) const {
        throw EFormatError(m_fileName, line, expected, found);
    }
    /// Fails on a field (or token) that was read: quoted, or the end of the line or file when empty.
    [[noreturn]] void FailOn(const std::string& expected, std::string_view field) const {
        Fail(expected, !field.empty() ? Quoted(field) : std::string(m_ended ? kEndOfFile : "the end of the line"));
    }

    /// Reads the next token as an integer in [low, high].
    std::int64_t Integer(const std::string& expected, std::int64_t low = kInt32Min, std::int64_t high = kInt32Max) {
        const std::string_view token = NextToken();
        const auto value = ToInteger(token, low, high);
        if (!value) FailOn(expected, token);
        return *value;
    }

    /// Integer with the message made only when it is needed: expected() gives it.
    template <class Expected>
    std::int64_t IntegerOr(Expected&& expected, std::int64_t low = kInt32Min, std::int64_t high = kInt32Max) {
        const std::string_view token = NextToken();
        const auto value = ToInteger(token, low, high);
        if (!value) FailOn(expected(), token);
        return *value;
    }

    /// Reads the next token, which must be the given integer.
    void ExpectInteger(const std::string& expected, std::int64_t wanted) { (void)Integer(expected, wanted, wanted); }

    /// Fails unless nothing but blanks and empty lines follow.
    void ExpectEnd(const std::string& after) {
        if (!TrimBlanks(m_line.substr(std::min(m_field, m_line.size()))).empty()) {
            FailOn("the end of the file after " + after, NextField());
        }
        if (!OnlyBlankLinesLeft()) FailOn("the end of the file after " + after, TrimBlanks(m_line));
    }

private:
    std::string_view m_text;
    const std::string& m_fileName;
    std::size_t m_next = 0;
    std::string_view m_line;
    std::int64_t m_lineNumber = 0;
    std::size_t m_field = 0;
    std::string_view m_lastToken;
    bool m_ended = false;
};

/// The sizes a reader takes: given (the default size for the fixed-size readers) or to be found.
struct ReadSizes {
    std::optional<int> facilities;
    std::optional<int> clients;

    static ReadSizes Default() noexcept { return ReadSizes{kFacilities, kClients}; }
    static ReadSizes Of(const InstanceReadOptions& options) noexcept {
        return ReadSizes{options.facilities, options.clients};
    }
};

/// The fixed cost of a model as a reader meets it facility by facility: the one the caller expects
/// when it names one, otherwise the first facility's, which every other must repeat.
class FixedCostCheck {
public:
    explicit FixedCostCheck(std::optional<std::int64_t> expected) noexcept : m_value(expected) {}

    /// What a message says was expected: "the fixed cost 3000 of facility 5" with what = "the fixed
    /// cost" and of = "facility 5", or the range while no fixed cost is known yet.
    [[nodiscard]] std::string Expected(std::string_view what, std::string_view of) const {
        if (m_value) return std::string(what) + " " + std::to_string(*m_value) + " of " + std::string(of);
        return std::string(what) + " of " + std::string(of) + ", 0.." + std::to_string(UflModel::kMaxFixedCost);
    }

    /// Whether the value is the fixed cost; the first one sets it when none was expected.
    bool Take(std::int64_t value) noexcept {
        if (m_value) return value == *m_value;
        if (value < 0 || value > UflModel::kMaxFixedCost) return false;
        m_value = value;
        return true;
    }

    /// The fixed cost found; the default when no facility gave one.
    [[nodiscard]] std::int64_t Value() const noexcept { return m_value.value_or(kFixedCost); }

private:
    std::optional<std::int64_t> m_value;
};

}  // namespace uflgen::detail
