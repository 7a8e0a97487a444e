// The designed layout and its start-up scaling.
#include "layout.h"

#include <cstdlib>

namespace uflgen {

int MulDiv(int a, int b, int c) noexcept {
    const std::int64_t product = std::int64_t{a} * b;
    const std::int64_t magnitude =
        (std::llabs(product) * 2 + std::llabs(std::int64_t{c})) / (2 * std::llabs(std::int64_t{c}));
    const bool negative = (product < 0) != (c < 0);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

const std::vector<ControlGeometry>& DesignedLayout() {
    static const std::vector<ControlGeometry> layout = {
        {"Label1", 104, 16, 438, 26, 23},       {"Label2", 72, 72, 108, 23, 20},
        {"Label3", 368, 72, 48, 23, 20},        {"Label4", 48, 128, 64, 16, 13},
        {"Label5", 48, 168, 48, 16, 13},        {"Label6", 248, 128, 135, 16, 13},
        {"Label7", 296, 172, 80, 16, 13},       {"Label8", 416, 104, 31, 16, 13},
        {"Label9", 504, 104, 14, 16, 13},       {"Label10", 54, 228, 47, 20, 17},
        {"Bevel1", 30, 64, 580, 145, 0},        {"Edit1", 136, 126, 73, 24, 0},
        {"Edit2", 136, 164, 73, 24, 0},         {"Edit3", 400, 126, 73, 24, 0},
        {"Edit4", 488, 126, 73, 24, 0},         {"Edit5", 400, 166, 73, 24, 0},
        {"Edit6", 120, 228, 57, 24, 0},         {"SpeedButton1", 232, 224, 217, 33, 17},
        {"SpeedButton2", 504, 224, 89, 33, 17}, {"Memo1", 60, 278, 520, 177, 0},
        {"Panel1", 2, 2, 640, 471, 13},
    };
    return layout;
}

int WindowFontHeightForScreen(int designedHeight, int pixelsPerInch) noexcept {
    if (pixelsPerInch == kDesignedPixelsPerInch) return designedHeight;
    return MulDiv(designedHeight, pixelsPerInch, kDesignedPixelsPerInch);
}

std::vector<ControlGeometry> ScaleLayout(std::vector<ControlGeometry> layout, int measuredTextHeight,
                                         int pixelsPerInch) {
    const int m = measuredTextHeight;
    const int d = kDesignedTextHeight;
    if (m == d) return layout;
    for (ControlGeometry& c : layout) {
        const int left = MulDiv(c.left, m, d);
        const int top = MulDiv(c.top, m, d);
        const int right = MulDiv(c.left + c.width, m, d);
        const int bottom = MulDiv(c.top + c.height, m, d);
        c.left = left;
        c.top = top;
        c.width = right - left;
        c.height = bottom - top;
        if (c.fontHeight != 0) {
            const int pointSize = MulDiv(c.fontHeight, 72, pixelsPerInch);
            c.fontHeight = MulDiv(MulDiv(pointSize, m, d), pixelsPerInch, 72);
        }
    }
    return layout;
}

}  // namespace uflgen
