// The start-up scaling of the window's layout.
#include "layout.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace uflgen {
namespace {

// Integer arithmetic that refits a designed layout to another resolution.
// WindowFontHeightForScreen scales the window font, DesignedTextHeight looks up the text height
// belonging to that font height, and ScaleControl applies the ratio of that to the designed one.
// SubstitutePixelSize searches the other way, from a text height to a size of another face.
// Nothing here keeps state.
struct Strike {
    int characterHeight;
    int textHeight;
};

// The designed font's strikes, by character height.
constexpr std::array<Strike, 3> kStrikes{{{11, 13}, {13, kDesignedTextHeight}, {16, 20}}};

}  // namespace

int DesignedTextHeight(int characterHeight) noexcept {
    if (characterHeight > kStrikes.back().characterHeight) {
        return MulDiv(characterHeight, kDesignedTextHeight, kDesignedWindowFontHeight);
    }
    Strike nearest = kStrikes.front();
    for (const Strike& strike : kStrikes) {
        // Strict comparison over ascending strikes keeps the smaller on a tie: 12 is one away from
        // both 11 and 13, so 11 stays and 13 is returned.
        if (std::abs(characterHeight - strike.characterHeight) < std::abs(characterHeight - nearest.characterHeight)) {
            nearest = strike;
        }
    }
    return nearest.textHeight;
}

int MulDiv(int a, int b, int c) noexcept {
    const std::int64_t product = std::int64_t{a} * b;
    // Adding half the divisor before the truncating division rounds: 13 * 144 / 120 gives (3744 +
    // 120) / 240 = 16.
    const std::int64_t magnitude =
        (std::llabs(product) * 2 + std::llabs(std::int64_t{c})) / (2 * std::llabs(std::int64_t{c}));
    const bool negative = (product < 0) != (c < 0);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int WindowFontHeightForScreen(int designedHeight, int pixelsPerInch) noexcept {
    if (pixelsPerInch == kDesignedPixelsPerInch) return designedHeight;
    return MulDiv(designedHeight, pixelsPerInch, kDesignedPixelsPerInch);
}

ControlGeometry ScaleControl(ControlGeometry c, int measuredTextHeight, int pixelsPerInch) {
    const int m = measuredTextHeight;
    const int d = kDesignedTextHeight;
    if (m == d) return c;
    const int left = MulDiv(c.left, m, d);
    const int top = MulDiv(c.top, m, d);
    // Edges are scaled, not the width, so touching controls still touch. With m = 20, left 10 and
    // width 10 become 13 and 25 - 13 = 12.
    const int right = MulDiv(c.left + c.width, m, d);
    const int bottom = MulDiv(c.top + c.height, m, d);
    c.left = left;
    c.top = top;
    c.width = right - left;
    c.height = bottom - top;
    if (c.fontHeight != 0) {
        // Rounding to whole points matters: height 13 at 120 per inch is 8 points, scaled by 20/16
        // to 10, giving 17 pixels instead of 16.
        const int pointSize = MulDiv(c.fontHeight, 72, pixelsPerInch);
        c.fontHeight = MulDiv(MulDiv(pointSize, m, d), pixelsPerInch, 72);
    }
    return c;
}

}  // namespace uflgen
