// The main window's designed layout and the two start-up adjustments that fit it to the screen.
// Pure functions over plain numbers, free of Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace uflgen {

/// Resolution the layout was designed at, and the height of "0" in the window's font there.
inline constexpr int kDesignedPixelsPerInch = 120;
inline constexpr int kDesignedTextHeight = 16;
/// The window's own font height in pixels, as designed.
inline constexpr int kDesignedWindowFontHeight = 13;

/// a * b / c rounded to the nearest integer, halves away from zero (c != 0).
[[nodiscard]] int MulDiv(int a, int b, int c) noexcept;

/// Position, size and own font height (0 when the control uses its parent's font) of one control.
struct ControlGeometry {
    std::string name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int fontHeight = 0;

    friend bool operator==(const ControlGeometry&, const ControlGeometry&) = default;
};

/// Panel1 and every control on it, as designed; the controls on the panel come first and Panel1
/// last, the order in which they are rescaled.
[[nodiscard]] const std::vector<ControlGeometry>& DesignedLayout();

/// Step 1: the window's font height for a screen of the given resolution.
[[nodiscard]] int WindowFontHeightForScreen(int designedHeight, int pixelsPerInch) noexcept;

/// Step 2: every control rescaled by measured / kDesignedTextHeight, where measured is the height of
/// "0" in the window's font after step 1. Left and top, and the right and bottom edges, are scaled;
/// own fonts are scaled through their point size at the given resolution. Nothing changes when
/// measured equals kDesignedTextHeight.
[[nodiscard]] std::vector<ControlGeometry> ScaleLayout(std::vector<ControlGeometry> layout, int measuredTextHeight,
                                                       int pixelsPerInch);

}  // namespace uflgen
