// The code text rules, the range form and the period rule of shown messages.
#include "uflgen/code_text.h"

#include <algorithm>
#include <cstdint>

#include "uflgen/errors.h"

namespace uflgen {
namespace {

// Turns typed text into 32-bit codes and ranges of codes, and keeps a list of ranges that is read
// by position. Text added to a CodeList goes through ParseCodeRange, which calls ParseCode once
// for a single code or once for each end of "A..B". Rejected text leaves as an EConvertError that
// quotes it. The list stores ranges with their running start positions, not single codes, so a
// wide range costs no more than a narrow one.
[[noreturn]] void Refuse(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;  // the user's text is data: inserted, never interpreted
    message += "' is not a valid integer value";
    throw EConvertError(message);
}

int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::int32_t ParseCode(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    std::string_view rest = text.substr(pos);
    if (rest.empty()) Refuse(text);

    std::size_t prefix = 0;
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
        prefix = 1;
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        prefix = 2;
    }
    // A prefix admits no sign: "-$10" takes the decimal path and is refused at '$'.
    if (prefix > 0) {
        std::string_view digits = rest.substr(prefix);
        if (digits.empty()) Refuse(text);
        std::uint64_t value = 0;
        for (const char c : digits) {
            const int d = HexDigit(c);
            if (d < 0) Refuse(text);
            value = value * 16 + static_cast<std::uint64_t>(d);
            // Checked after each digit, so the 64-bit value cannot overflow however long the text
            // is.
            if (value > 0xFFFFFFFFull) Refuse(text);
        }
        // Hexadecimal digits give the bit pattern: "$FFFFFFFF" becomes -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) Refuse(text);
    // The negative side reaches one further, so "-2147483648" passes; the sign is applied in 64
    // bits, where that magnitude fits.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    std::uint64_t value = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9') Refuse(text);
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit) Refuse(text);
    }
    const auto magnitude = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string MessageWithPeriod(std::string_view message) {
    std::string shown(message);
    // Compares byte values: letters, digits and UTF-8 bytes lie above '.' and get a period, while
    // '.', '!' and ')' do not. Without the casts, UTF-8 bytes would be negative where char is
    // signed.
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > static_cast<unsigned char>('.')) {
        shown += '.';
    }
    return shown;
}

CodeRange ParseCodeRange(std::string_view text) {
    // The first ".." splits: "1...5" gives "1" and ".5", and the second is refused.
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos) {
        const std::int32_t code = ParseCode(text);
        return CodeRange{code, code};
    }
    CodeRange range;
    try {
        range.first = ParseCode(text.substr(0, dots));
        range.last = ParseCode(text.substr(dots + 2));
    } catch (const EConvertError& e) {
        throw EConvertError("'" + std::string(text) + "' is not a valid range of codes: " + e.Message());
    }
    if (range.first > range.last) {
        throw EConvertError("the range '" + std::string(text) + "' runs backwards: " + std::to_string(range.first) +
                            " comes after " + std::to_string(range.last));
    }
    return range;
}

void CodeList::Add(std::string_view text) { Add(ParseCodeRange(text)); }

void CodeList::Add(CodeRange range) {
    m_ranges.push_back(range);
    // The start is the total before this range is counted. Ranges are neither sorted nor merged,
    // so overlapping ones repeat their codes.
    m_starts.push_back(m_total);
    m_total += range.Count();
}

// The index must be below the total count. The range wanted is the one before the first start
// above the index: with starts 0 and 3, index 3 is the first code of the second range.
std::int32_t CodeList::At(std::uint64_t index) const noexcept {
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    const auto k = static_cast<std::size_t>(after - m_starts.begin()) - 1;
    return static_cast<std::int32_t>(std::int64_t{m_ranges[k].first} + static_cast<std::int64_t>(index - m_starts[k]));
}

}  // namespace uflgen
