// The two start-up adjustments that fit the main window's designed layout to the screen: pure
// functions over plain numbers, free of Qt.
#pragma once

#include <string>

namespace uflgen {

/// Resolution the layout was designed at, and the height of "0" in the window's font there.
inline constexpr int kDesignedPixelsPerInch = 120;
inline constexpr int kDesignedTextHeight = 16;
/// The window's own font height in pixels, as designed.
inline constexpr int kDesignedWindowFontHeight = 13;

/// The text height of the designed raster font ("MS Sans Serif") at a character height in pixels.
/// Its strikes of character height 11, 13 and 16 have text heights 13, 16 and 20; the strike nearest
/// to the asked height is drawn (the smaller one on a tie), also below the smallest strike, as a
/// raster font is never drawn smaller. Above the largest strike the font is scaled, keeping the
/// designed ratio kDesignedTextHeight / kDesignedWindowFontHeight.
[[nodiscard]] int DesignedTextHeight(int characterHeight) noexcept;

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

/// Step 1: the window's font height for a screen of the given resolution.
[[nodiscard]] int WindowFontHeightForScreen(int designedHeight, int pixelsPerInch) noexcept;

/// Step 2 for one control: rescaled by measured / kDesignedTextHeight, where measured is the text
/// height of "0" in the window's font after step 1 (DesignedTextHeight of its character height). Left and top, and the
/// right and bottom edges, are scaled; an own font is scaled through its point size at the given resolution. Nothing
/// changes when measured equals kDesignedTextHeight.
[[nodiscard]] ControlGeometry ScaleControl(ControlGeometry control, int measuredTextHeight, int pixelsPerInch);

}  // namespace uflgen
