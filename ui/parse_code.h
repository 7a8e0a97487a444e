// Conversion of the Code field's text into a signed 32-bit code. Free of Qt: the command-line tool
// uses the same function.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace uflgen {

/// Converts text into a code. Accepted: leading blanks (code 32 only), then either an optional
/// sign and decimal digits in -2147483648..2147483647, or a prefix "$", "x", "X", "0x" or "0X" and
/// hexadecimal digits whose value fits in 32 bits (taken as the signed pattern). Nothing may follow.
/// Throws EConvertError "'TEXT' is not a valid integer value" with the whole text as given.
[[nodiscard]] std::int32_t ParseCode(std::string_view text);

/// The text shown to the user for a failure message: a "." is added when the last character sorts
/// after "." in the character code.
[[nodiscard]] std::string MessageWithPeriod(std::string_view message);

/// The application title from the executable's path: everything up to the last folder separator
/// goes, the rest is cut at its first ".", and every character after the first is lower-cased.
[[nodiscard]] std::string ApplicationTitleFromPath(std::string_view path);

}  // namespace uflgen
