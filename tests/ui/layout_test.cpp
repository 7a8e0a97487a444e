// The start-up adjustments of the window's layout, by table, with values worked out by hand.
#include "layout.h"

#include <gtest/gtest.h>

#include <utility>

namespace uflgen {
namespace {

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {3, 1, 2, 2},
        {-3, 1, 2, -2},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {7, -1, 2, -4},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {13, 96, 120, 10},
        {13, 144, 120, 16},
        {0, 5, 7, 0},
        {642, 15, 16, 602},
        {2147483647, 2, 2, 2147483647},
        {120, 15, 16, 113},
    };
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(WindowFontHeightForScreen, ScalesByTheResolutionAgainst120) {
    const std::pair<int, int> cases[] = {{120, 13}, {96, 10}, {144, 16}, {192, 21}, {72, 8}, {108, 12}};
    for (const auto& [ppi, height] : cases) EXPECT_EQ(WindowFontHeightForScreen(13, ppi), height) << ppi;
}

TEST(DesignedTextHeight, TakesTheNearestStrikeAndScalesBeyondTheLargest) {
    // Strikes of character height 11, 13, 16 with text heights 13, 16, 20.
    const std::pair<int, int> cases[] = {
        {11, 13}, {13, 16}, {16, 20},  // the strikes themselves
        {10, 13},                      // 96 ppi: 13 * 96/120 = 10.4 -> 10, nearest 11
        {12, 13},                      // halfway between 11 and 13: the smaller
        {14, 16}, {15, 20},            // nearer 13, nearer 16
        {8, 13},  {1, 13},             // below the smallest strike: it is not drawn smaller
        {17, 21},                      // 17 * 16/13 = 20.9
        {21, 26},                      // 192 ppi: 13 * 192/120 = 20.8 -> 21; 21 * 16/13 = 25.8
        {26, 32},
    };
    for (const auto& [height, text] : cases) EXPECT_EQ(DesignedTextHeight(height), text) << height << " px";
}

// Designed controls of the window, the inputs of the cases below.
const ControlGeometry kPanel1{"Panel1", 2, 2, 640, 471, 13};
const ControlGeometry kLabel1{"Label1", 104, 16, 438, 26, 23};
const ControlGeometry kLabel10{"Label10", 54, 228, 47, 20, 17};
const ControlGeometry kEdit6{"Edit6", 120, 228, 57, 24, 0};
const ControlGeometry kMemo1{"Memo1", 60, 278, 520, 177, 0};
const ControlGeometry kSpeedButton2{"SpeedButton2", 504, 224, 89, 33, 17};

TEST(ScaleControl, ChangesNothingAtTheDesignedTextHeight) {
    for (const int ppi : {120, 96, 144}) {
        for (const ControlGeometry& c : {kPanel1, kLabel1, kEdit6}) EXPECT_EQ(ScaleControl(c, 16, ppi), c) << ppi;
    }
}

TEST(ScaleControl, ScalesEdgesAndFontPointSizesByTheMeasuredHeight) {
    struct Case {
        int ppi;
        int measured;
        ControlGeometry designed;
        ControlGeometry expected;
    };
    const Case cases[] = {
        // 96 ppi, "0" 12 px high: 12/16. Panel1: right 642 -> 481.5 -> 482, bottom 473 -> 354.75 -> 355;
        // font 13 px = 9.75 -> 10 pt -> 7.5 -> 8 pt -> 10.67 -> 11 px.
        {96, 12, kPanel1, {"Panel1", 2, 2, 480, 353, 11}},
        // left 104 -> 78, right 542 -> 406.5 -> 407; font 23 px = 17.25 -> 17 pt -> 12.75 -> 13 pt -> 17 px.
        {96, 12, kLabel1, {"Label1", 78, 12, 329, 20, 17}},
        {96, 12, kEdit6, {"Edit6", 90, 171, 43, 18, 0}},
        // 144 ppi, "0" 19 px high: Label10's 17 px = 8.5 -> 9 pt -> 10.69 -> 11 pt -> 22 px.
        {144, 19, kLabel10, {"Label10", 64, 271, 56, 24, 22}},
        {144, 19, kMemo1, {"Memo1", 71, 330, 618, 210, 0}},
        // 120 ppi, "0" 15 px high (Liberation Sans at 13 px): Edit6's left 112.5 rounds up to 113.
        {120, 15, kEdit6, {"Edit6", 113, 214, 53, 22, 0}},
        {120, 15, kPanel1, {"Panel1", 2, 2, 600, 441, 13}},
        {120, 15, kSpeedButton2, {"SpeedButton2", 473, 210, 83, 31, 15}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleControl(c.designed, c.measured, c.ppi), c.expected) << c.ppi << " ppi, measured " << c.measured;
    }
}

TEST(LayoutSteps, GiveThePanelAndTheCodeTheirFontHeightsAtEachResolution) {
    // The font heights the two steps give, by hand. 144 ppi: the window's 13 px -> 15.6 -> 16 px, "0"
    // 20 px high; the panel's 13 px = 6.5 -> 7 pt -> 8.75 -> 9 pt = 18 px; the Code's 17 px = 8.5 -> 9 pt
    // -> 11.25 -> 11 pt = 22 px. 192 ppi: 21 px, "0" 26 px; 4.875 -> 5 pt -> 8.125 -> 8 pt = 21.3 -> 21 px;
    // 6.375 -> 6 pt -> 9.75 -> 10 pt = 26.7 -> 27 px.
    struct Case {
        int ppi;
        int panel;
        int code;
    };
    const Case cases[] = {{96, 11, 15}, {120, 13, 17}, {144, 18, 22}, {192, 21, 27}};
    for (const Case& c : cases) {
        const int measured = DesignedTextHeight(WindowFontHeightForScreen(kDesignedWindowFontHeight, c.ppi));
        EXPECT_EQ(ScaleControl(kPanel1, measured, c.ppi).fontHeight, c.panel) << c.ppi << " ppi";
        EXPECT_EQ(ScaleControl(kLabel10, measured, c.ppi).fontHeight, c.code) << c.ppi << " ppi";
    }
}

TEST(ScaleControl, ScalesRightAndBottomEdgesNotSizes) {
    // Two controls that touch stay touching: the edges are scaled, the sizes follow from them.
    const ControlGeometry touching[] = {{"A", 0, 0, 3, 3, 0}, {"B", 3, 3, 3, 3, 0}};
    const ControlGeometry scaled[] = {ScaleControl(touching[0], 24, 120),
                                      ScaleControl(touching[1], 24, 120)};  // 3/2: 3 -> 4.5 -> 5, 6 -> 9
    EXPECT_EQ(scaled[0], (ControlGeometry{"A", 0, 0, 5, 5, 0}));
    EXPECT_EQ(scaled[1], (ControlGeometry{"B", 5, 5, 4, 4, 0}));
    EXPECT_EQ(scaled[0].left + scaled[0].width, scaled[1].left);
}

}  // namespace
}  // namespace uflgen
