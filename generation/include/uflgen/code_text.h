// The code texts every front end accepts: one code in decimal or hexadecimal, and ranges "A..B",
// with the refusal messages shown to the user.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace uflgen {

/// Converts text into a code. Accepted: leading blanks (code 32 only), then either an optional
/// sign and decimal digits in -2147483648..2147483647, or a prefix "$", "x", "X", "0x" or "0X" and
/// hexadecimal digits whose value fits in 32 bits (taken as the signed pattern). Nothing may follow.
/// Throws EConvertError "'TEXT' is not a valid integer value" with the whole text as given.
[[nodiscard]] std::int32_t ParseCode(std::string_view text);

/// The text shown to the user for a failure message: a "." is added when the last character sorts
/// after "." in the character code.
[[nodiscard]] std::string MessageWithPeriod(std::string_view message);

/// An inclusive range of codes; first is never after last.
struct CodeRange {
    std::int32_t first = 0;
    std::int32_t last = 0;

    /// Number of codes in the range, 1..2^32.
    [[nodiscard]] std::uint64_t Count() const noexcept {
        return static_cast<std::uint64_t>(std::int64_t{last} - std::int64_t{first}) + 1;
    }
};

/// Converts "A..B" (both ends in any form ParseCode accepts) or a single code into a range. Throws
/// EConvertError naming the whole text for a refused end, more than one "..", or a range whose first
/// code comes after its last.
[[nodiscard]] CodeRange ParseCodeRange(std::string_view text);

/// Codes and ranges in the order given, kept as ranges: a list over the whole 32-bit code space
/// takes no memory per code.
class CodeList {
public:
    /// Adds a code or a range as ParseCodeRange reads it; throws EConvertError and adds nothing then.
    void Add(std::string_view text);
    void Add(CodeRange range);

    [[nodiscard]] std::uint64_t Count() const noexcept { return m_total; }
    [[nodiscard]] bool Empty() const noexcept { return m_total == 0; }
    /// The code at position index (0 <= index < Count()), in the order given.
    [[nodiscard]] std::int32_t At(std::uint64_t index) const noexcept;

private:
    std::vector<CodeRange> m_ranges;
    std::vector<std::uint64_t> m_starts;  // position of each range's first code
    std::uint64_t m_total = 0;
};

}  // namespace uflgen
