// The code text rules and the two small text rules of failure reporting.
#include "parse_code.h"

#include <cstdint>

#include "uflgen/errors.h"

namespace uflgen {
namespace {

// Stateless text rules. ParseCode skips blanks, picks hexadecimal or decimal by prefix, and
// accumulates digits in 64 bits with a range check after each one. Its rejections all go through
// Refuse, which throws and never returns, so the code after a check can rely on it. The other two
// functions shape text for display and don't throw on odd input, empty text included.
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
    // Blank-only text stops here, which makes the reads of rest[0] below valid.
    if (rest.empty()) Refuse(text);

    std::size_t prefix = 0;
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
        prefix = 1;
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        // A lone "0" stays decimal, while "0x" alone leaves no digits and is refused.
        prefix = 2;
    }
    if (prefix > 0) {
        std::string_view digits = rest.substr(prefix);
        if (digits.empty()) Refuse(text);
        std::uint64_t value = 0;
        for (const char c : digits) {
            const int d = HexDigit(c);
            if (d < 0) Refuse(text);
            value = value * 16 + static_cast<std::uint64_t>(d);
            // Checked per digit, so value * 16 cannot overflow 64 bits however long the text is;
            // leading zeros are harmless.
            if (value > 0xFFFFFFFFull) Refuse(text);
        }
        // Reinterprets the bit pattern: $FFFFFFFF becomes -1 and $80000000 becomes -2147483648.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) Refuse(text);
    // The negative side reaches one further, so the sign is applied in 64 bits, where 2147483648
    // still fits.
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
    // Compared as unsigned, so a final non-ASCII byte also gets the period; "!" sorts before "."
    // and gets none.
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > static_cast<unsigned char>('.')) {
        shown += '.';
    }
    return shown;
}

std::string ApplicationTitleFromPath(std::string_view path) {
    const std::size_t separator = path.find_last_of(
#ifdef _WIN32
        "\\/:"
#else
        "/"
#endif
    );
    std::string_view name = (separator == std::string_view::npos) ? path : path.substr(separator + 1);
    // Without a dot, find gives npos and the whole name stays: "UFLGen.v2.exe" and "UFLGen" both
    // end as "Uflgen".
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t k = 1; k < title.size(); ++k) {
        const char c = title[k];
        if (c >= 'A' && c <= 'Z') title[k] = static_cast<char>(c - 'A' + 'a');
    }
    return title;
}

}  // namespace uflgen
