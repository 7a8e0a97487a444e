// The window's controls as designed at 120 pixels per inch, written down once more from the
// window's description as the tests' own reference.
#pragma once

#include <QColor>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace uflgen::test {

// Holds the expected state of the window as plain data, one row of kDesignedControls for each
// control. A test finds the widget by the row's name and uses Kind to decide which columns apply
// to it. The shared colours stand before the table because its rows copy them when the program
// starts.
enum class Kind { Label, Field, Button, Memo, Frame, Panel };

// An aggregate filled by position: a member added or moved here has to be added or moved in every
// row of the table.
struct DesignedControl {
    // Must equal the widget's objectName, as findChild looks it up by this text.
    const char* name;
    Kind kind;
    // Left and top count from the parent: Label1 at 104, 16 in a panel at 2, 2 lies at 106, 18 in
    // the panel's parent.
    int left, top, width, height;  // labels fit their text, fields' height fits the font
    // nullptr leaves the text uncompared, while "" demands an empty one.
    const char* text;
    const char* face;  // nullptr: the panel's font
    int fontHeight;    // the panel's for controls without an own font
    bool italic;
    QColor foreground;  // invalid: not checked
    QColor background;
    // For a field this also decides whether it can be edited: a disabled one must be read-only.
    bool enabled;
};

// A default QColor is invalid. The layout test doesn't look for that; it skips colours by Kind, so
// this value belongs only in columns that the row's Kind leaves unread, such as the background of
// a button.
inline const QColor kNotChecked;
#ifdef _WIN32
// The system's active-caption colour.
inline const QColor kPanelColor = [] {
    // A COLORREF keeps red in its lowest byte, so it has to be taken apart: 0x006A240A becomes
    // QColor(0x0A, 0x24, 0x6A).
    const COLORREF c = GetSysColor(COLOR_ACTIVECAPTION);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}();
#else
// Elsewhere the classic Windows active-caption blue.
inline const QColor kPanelColor(0x0A, 0x24, 0x6A);
#endif

// The width and height of the labels record the design only; the layout test compares a label's
// size with its size hint instead.
inline const DesignedControl kDesignedControls[] = {
    {"Panel1", Kind::Panel, 2, 2, 640, 471, "", "MS Sans Serif", 13, false, QColor(0, 0, 0), kPanelColor, true},
    {"Label1", Kind::Label, 104, 16, 438, 26, "Uncapacitated Facility Location Problem", "Arial", 23, true,
     QColor(255, 0, 0), kPanelColor, true},
    {"Label2", Kind::Label, 72, 72, 108, 23, "Dimension", "Courier New", 20, true, QColor(255, 255, 255), kPanelColor,
     true},
    {"Label3", Kind::Label, 368, 72, 48, 23, "Data", "Courier", 20, true, QColor(255, 255, 255), kPanelColor, true},
    {"Label4", Kind::Label, 48, 128, 64, 16, "Facilities", "MS Sans Serif", 13, false, QColor(192, 192, 192),
     kPanelColor, true},
    {"Label5", Kind::Label, 48, 168, 48, 16, "Clients", "MS Sans Serif", 13, false, QColor(192, 192, 192), kPanelColor,
     true},
    {"Label6", Kind::Label, 248, 128, 135, 16, "Transportation cost", "MS Sans Serif", 13, false, QColor(192, 192, 192),
     kPanelColor, true},
    {"Label7", Kind::Label, 296, 172, 80, 16, "Density (%)", "MS Sans Serif", 13, false, QColor(192, 192, 192),
     kPanelColor, true},
    {"Label8", Kind::Label, 416, 104, 31, 16, "from", "MS Sans Serif", 13, false, QColor(255, 255, 255), kPanelColor,
     true},
    {"Label9", Kind::Label, 504, 104, 14, 16, "to", "MS Sans Serif", 13, false, QColor(255, 255, 255), kPanelColor,
     true},
    {"Label10", Kind::Label, 54, 228, 47, 20, "Code", "MS Sans Serif", 17, false, QColor(255, 255, 255), kPanelColor,
     true},
    {"Bevel1", Kind::Frame, 30, 64, 580, 145, "", nullptr, 13, false, kNotChecked, kNotChecked, true},
    {"Edit1", Kind::Field, 136, 126, 73, 24, "100", nullptr, 13, false, kNotChecked, kNotChecked, false},
    {"Edit2", Kind::Field, 136, 164, 73, 24, "100", nullptr, 13, false, kNotChecked, kNotChecked, false},
    {"Edit3", Kind::Field, 400, 126, 73, 24, "0", nullptr, 13, false, kNotChecked, kNotChecked, false},
    {"Edit4", Kind::Field, 488, 126, 73, 24, "4", nullptr, 13, false, kNotChecked, kNotChecked, false},
    {"Edit5", Kind::Field, 400, 166, 73, 24, "10", nullptr, 13, false, kNotChecked, kNotChecked, false},
    {"Edit6", Kind::Field, 120, 228, 57, 24, "332", nullptr, 13, false, kNotChecked, kNotChecked, true},
    {"SpeedButton1", Kind::Button, 232, 224, 217, 33, "Create and Save", "Arial", 17, true, QColor(128, 0, 0),
     kNotChecked, true},
    {"SpeedButton2", Kind::Button, 504, 224, 89, 33, "Exit", "Arial", 17, true, QColor(128, 0, 0), kNotChecked, true},
    {"Memo1", Kind::Memo, 60, 278, 520, 177, nullptr, nullptr, 13, false, QColor(0, 0, 0), QColor(192, 192, 192), true},
};

}  // namespace uflgen::test
