// Fuzzes the code conversion against a second, independent reading of its rules: both must accept
// the same texts with the same value, and a refusal must carry the exact message.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "uflgen/code_text.h"
#include "uflgen/errors.h"

namespace {

// Reads a code by a second implementation of the rules and compares it with ParseCode. ByTheRules
// skips leading blanks, then takes either a prefixed hexadecimal number or a signed decimal one,
// and returns nothing for a refusal. The fuzz entry aborts when the two disagree on acceptance,
// value or message.
std::optional<std::int32_t> ByTheRules(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;  // empty or only blanks
    std::string_view rest = text.substr(start);
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.substr(0, prefix.size()) != prefix) continue;
        std::string_view digits = rest.substr(prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
            return std::nullopt;
        }
        // Keeps one digit when all are zeros: for "000" the search finds nothing, size - 1 removes
        // two and "0" remains.
        digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));  // leading zeros
        if (digits.size() > 8) return std::nullopt;
        std::uint32_t value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // Eight hexadecimal digits cover all 32 bits, so "$FFFFFFFF" becomes -1.
        return static_cast<std::int32_t>(value);
    }
    const bool negative = rest[0] == '-';
    if (rest[0] == '+' || rest[0] == '-') rest.remove_prefix(1);
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    rest.remove_prefix(std::min(rest.find_first_not_of('0'), rest.size() - 1));
    // Ten digits reach at most 9999999999, which fits in 64 bits, so the conversion below cannot
    // overflow.
    if (rest.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Negating before the range check lets -2147483648 through while 2147483648 is refused.
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = ByTheRules(text);
    try {
        const std::int32_t code = uflgen::ParseCode(text);
        if (!expected || *expected != code) std::abort();
    } catch (const uflgen::EConvertError& e) {
        if (expected) std::abort();
        // The message quotes the whole text, leading blanks included.
        if (e.Message() != "'" + std::string(text) + "' is not a valid integer value") std::abort();
    }
    return 0;
}
