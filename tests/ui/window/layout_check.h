// The window's layout at one resolution, checked against the designed table and the layout rule:
// shared by the offscreen tests (on Linux and under Wine) and the tests on a virtual desktop.
#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>
#include <map>
#include <ostream>

#include "form1.h"

namespace uflgen::test {

/// A resolution with the designed font's text height M there, worked out by hand: the window's
/// 13 px scaled by the resolution (10, 13, 16, 21 px), and the text height of the strike nearest to
/// that (strikes 11, 13 and 16 px high, with text heights 13, 16 and 20), or beyond the largest
/// strike the height times 16/13.
struct Resolution {
    int pixelsPerInch;
    int textHeight;
    QRect panel;  // Panel1 by the rule, worked out by hand
};

inline const Resolution kResolutions[] = {
    {96, 13, QRect(2, 2, 520, 382)},   // 642 * 13/16 = 521.6, 473 * 13/16 = 384.3
    {120, 16, QRect(2, 2, 640, 471)},  // the table's values
    {144, 20, QRect(3, 3, 800, 588)},  // 2.5 -> 3, 642 * 20/16 = 802.5 -> 803, 473 * 20/16 = 591.25
    // 13 * 192/120 = 20.8 -> 21 px, beyond the largest strike: 21 * 16/13 = 25.8 -> 26. 2 * 26/16 =
    // 3.25 -> 3, 642 * 26/16 = 1043.25 -> 1043, 473 * 26/16 = 768.6 -> 769.
    {192, 26, QRect(3, 3, 1040, 766)},
};

inline void PrintTo(const Resolution& r, std::ostream* out) { *out << r.pixelsPerInch << " ppi"; }

/// The font draws with the designed face where it is installed, else with one of its kind:
/// monospace for the Courier faces, proportional for the others.
void ExpectDesignedFaceOrItsKind(const QFont& font, const QString& face);

/// Every control where the rule puts it for the resolution, with fonts that fill their boxes.
void ExpectLaidOutByTheRule(const TForm1& form, const Resolution& resolution);

/// Every label's text is drawn whole: inside the label, the label inside the panel and clear of
/// the other controls.
void ExpectNoLabelClipped(const TForm1& form);

/// Each line of the description shows whole in its box: unbroken, from its first character to its
/// last one other than a blank, and every line in view (the box has no scroll bars).
void ExpectDescriptionShowsWhole(const TForm1& form);

/// Keeps the font and place of Panel1 and of every control on it as they were drawn the first
/// time, and the window's font then. Made before the window is shown.
class FirstDrawing : public QObject {
public:
    explicit FirstDrawing(const TForm1& form);
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// Every control in sight was drawn, and the first time already with the font and place it
    /// has now.
    void ExpectFinalLooks() const;

private:
    struct Look {
        QFont font;
        QRect geometry;
        QFont windowFont;
    };
    const TForm1& m_form;
    std::map<const QWidget*, Look> m_first;
};

}  // namespace uflgen::test
