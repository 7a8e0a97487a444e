// The general form of a data line: any facility, client and cost, each right-aligned in its field
// and written in full when longer.
#include "instance_lines.h"

#include <charconv>

namespace uflgen::detail {
namespace {

char* PutField(char* out, std::int32_t value, int width) noexcept {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<int>(result.ptr - digits);
    for (int k = length; k < width; ++k) *out++ = ' ';
    std::memcpy(out, digits, static_cast<std::size_t>(length));
    return out + length;
}

}  // namespace

char* PutGeneralLine(char* out, const Link& link, int j) noexcept {
    out = PutField(out, link.facility, kFacilityWidth);
    out = PutField(out, j, kClientWidth);
    out = PutField(out, link.cost, kCostWidth);
    return PutLineEnd(out);
}

}  // namespace uflgen::detail
