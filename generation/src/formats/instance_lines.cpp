// The general forms of a data line: any facility, client and cost, each right-aligned in its field;
// a longer number is written in full (the fixed-size form) or after one blank (the separated form).
#include "instance_lines.h"

#include <charconv>

namespace uflgen::detail {
namespace {

char* PutField(char* out, std::int32_t value, int width, bool separated) noexcept {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<int>(result.ptr - digits);
    for (int k = length; k < width; ++k) *out++ = ' ';
    if (separated && length >= width) *out++ = ' ';
    std::memcpy(out, digits, static_cast<std::size_t>(length));
    return out + length;
}

char* PutFields(char* out, const Link& link, int j, bool separated) noexcept {
    out = PutField(out, link.facility, kFacilityWidth, separated);
    out = PutField(out, j, kClientWidth, separated);
    out = PutField(out, link.cost, kCostWidth, separated);
    return PutLineEnd(out);
}

}  // namespace

char* PutGeneralLine(char* out, const Link& link, int j) noexcept { return PutFields(out, link, j, false); }

char* PutSeparatedLine(char* out, const Link& link, int j) noexcept { return PutFields(out, link, j, true); }

}  // namespace uflgen::detail
