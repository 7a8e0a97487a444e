// Fuzzes the instance text over arbitrary matrix contents: every line must be the header, a data
// line of the stated widths (or with its number written in full), or the final empty line, in
// client-then-facility order, one line per entry below InfiniteCost and nothing else.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "uflgen/generator.h"
#include "uflgen/instance_text.h"

namespace {

// The field as the format defines it: right-aligned in width, written in full when longer.
std::string Field(std::int64_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each entry takes five bytes: a selector that makes most entries unlinked, as in real
    // instances, and a 32-bit value that may be anything, negative and long ones included.
    uflgen::CostMatrix g;
    g.Fill(uflgen::InfiniteCost);
    std::int32_t* entries = g.Data();
    for (std::size_t k = 0; k + 5 <= size && k / 5 < uflgen::CostMatrix::kSize; k += 5) {
        std::int32_t value = 0;
        std::memcpy(&value, data + k + 1, 4);
        const std::uint8_t selector = data[k];
        if (selector % 4 == 0) value = uflgen::InfiniteCost;
        if (selector % 4 == 1) value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) % 10);
        entries[(k / 5 * 37) % uflgen::CostMatrix::kSize] = value;  // spread over rows and columns
    }

    const std::string text = uflgen::RenderInstanceText(g);
    std::string expected(uflgen::kInstanceHeader);
    expected += "\r\n";
    for (int j = 1; j <= uflgen::kClients; ++j) {
        for (int i = 1; i <= uflgen::kFacilities; ++i) {
            if (g(i, j) >= uflgen::InfiniteCost) continue;
            expected += Field(i, 5) + Field(j, 5) + Field(g(i, j), 4) + "\r\n";
        }
    }
    expected += "\r\n";
    if (text != expected) std::abort();
    if (text.size() > uflgen::kMaxInstanceTextSize) std::abort();
    return 0;
}
