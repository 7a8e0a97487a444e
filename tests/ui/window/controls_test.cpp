// Every control of the window in its designed layout, with texts, fonts, colours and flags.
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <string>

#include "designed_controls.h"
#include "layout_check.h"
#include "window_fixture.h"

namespace uflgen::test {
namespace {

// Adds nothing to WindowTest beyond a suite name. The tests reach the window through the inherited
// m_form, so a check that needs no window, such as the contrast one below, is a plain TEST
// instead.
class Controls : public WindowTest {};

// Tries the three text-bearing types in turn. A widget of another type, such as the memo, gives an
// empty string, so a table entry with a non-empty text for one would fail the comparison.
QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
    return {};
}

// One pass over the table checks what all kinds share first, then what is special to each kind.
// Failed EXPECTs let the pass go on, but a failed ASSERT ends the whole test, leaving the later
// controls unchecked.
TEST_F(Controls, MatchTheDesignedLayoutTextsFontsAndColours) {
    for (const DesignedControl& e : kDesignedControls) {
        SCOPED_TRACE(e.name);
        // The search goes through all descendants by object name, so the table's names must equal
        // the object names exactly.
        auto* widget = m_form->findChild<QWidget*>(QString::fromLatin1(e.name));
        ASSERT_NE(widget, nullptr);
        const QRect g = widget->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(e.left, e.top));
        // A label's size follows from its text in whatever face is present, so the table's width
        // and height are not held against it; the Label case compares with the size hint instead.
        if (e.kind != Kind::Label) {
            EXPECT_EQ(g.width(), e.width);
        }
        // A field keeps its designed width, but its height depends on font metrics and is worked
        // out in the Field case.
        if (e.kind != Kind::Label && e.kind != Kind::Field) {
            EXPECT_EQ(g.height(), e.height);
        }
        // A null text leaves the control's text unchecked, while an empty string demands that it
        // be empty.
        if (e.text) {
            EXPECT_EQ(TextOf(widget), QString::fromLatin1(e.text));
        }

        const QFont font = widget->font();
        const QString face = e.face ? QString::fromLatin1(e.face) : QStringLiteral("MS Sans Serif");
        ExpectDesignedFaceOrItsKind(font, face);
        // pixelSize() is -1 for a font set in points, so this also requires that the size was set
        // in pixels.
        EXPECT_EQ(font.pixelSize(), e.fontHeight) << "the stand-in faces too";
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.italic(), e.italic);
        EXPECT_EQ(widget->isEnabled(), e.enabled);

        switch (e.kind) {
            case Kind::Label:
                EXPECT_EQ(g.size(), widget->sizeHint()) << "a label fits its text";
                // Without this flag a child label does not paint its own Window colour, and the
                // palette check below would pass while the panel's colour showed.
                EXPECT_TRUE(widget->autoFillBackground());
                EXPECT_EQ(widget->palette().color(QPalette::WindowText), e.foreground);
                EXPECT_EQ(widget->palette().color(QPalette::Window), e.background);
                break;
            case Kind::Field: {
                auto* edit = qobject_cast<QLineEdit*>(widget);
                ASSERT_NE(edit, nullptr);
                // The height comes from the panel's font, not the field's own: a text height of 16
                // pixels gives a field of 24.
                EXPECT_EQ(g.height(), QFontMetrics(m_form->Panel1->font()).height() + 8);
                EXPECT_EQ(edit->isReadOnly(), !e.enabled);
                break;
            }
            case Kind::Button:
                EXPECT_NE(qobject_cast<QPushButton*>(widget), nullptr);
                // With no focus policy a click on the button leaves the keyboard focus where it
                // was, and Tab passes over it.
                EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
                EXPECT_EQ(widget->palette().color(QPalette::ButtonText), e.foreground);
                break;
            case Kind::Memo: {
                auto* memo = qobject_cast<QPlainTextEdit*>(widget);
                ASSERT_NE(memo, nullptr);
                EXPECT_FALSE(memo->isReadOnly());
                EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
                EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
                EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
                // A text edit paints with the Base and Text roles, where labels and the panel use
                // Window and WindowText.
                EXPECT_EQ(memo->palette().color(QPalette::Base), e.background);
                EXPECT_EQ(memo->palette().color(QPalette::Text), e.foreground);
                break;
            }
            case Kind::Frame: {
                auto* frame = qobject_cast<QFrame*>(widget);
                ASSERT_NE(frame, nullptr);
                EXPECT_EQ(frame->frameShape(), QFrame::Box);
                EXPECT_EQ(frame->frameShadow(), QFrame::Sunken);
                EXPECT_FALSE(frame->autoFillBackground());
                break;
            }
            case Kind::Panel:
                EXPECT_TRUE(widget->autoFillBackground());
                EXPECT_EQ(widget->palette().color(QPalette::Window), e.background);
                EXPECT_EQ(widget->palette().color(QPalette::WindowText), e.foreground);
                break;
        }
        // The panel cannot be its own parent. For the others, being direct children matters to the
        // position check above, since geometry() is relative to the parent.
        if (e.kind != Kind::Panel) {
            EXPECT_EQ(widget->parentWidget(), m_form->Panel1);
        }
    }
}

// The first two cases swap the colours, so the order of the arguments must not matter. Black on
// white is (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1, the lowest ratio. The tolerance
// of 0.01 covers expected values rounded to two decimals.
TEST(ContrastRatio, FollowsTheWebAccessibilityGuidelines) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {QColor(0, 0, 0), QColor(255, 255, 255), 21.0},
        {QColor(255, 255, 255), QColor(0, 0, 0), 21.0},
        {QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77), 1.0},
        {QColor(0xbe, 0xbe, 0xbe), QColor(0xef, 0xef, 0xef), 1.62},  // Fusion's disabled text
        {QColor(0x76, 0x76, 0x76), QColor(255, 255, 255), 4.54},     // the lightest grey legible on white
    };
    for (const Case& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
}

// Checks the disabled palette and then the painted pixels, because a style may draw disabled text
// in other colours than the palette names.
TEST_F(Controls, ShowTheDisabledParameterFieldsLegibly) {
    for (QLineEdit* field : {m_form->Edit1, m_form->Edit2, m_form->Edit3, m_form->Edit4, m_form->Edit5}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_FALSE(field->isEnabled());
        EXPECT_TRUE(field->isReadOnly());
        const QPalette palette = field->palette();
        EXPECT_GE(ContrastRatio(palette.color(QPalette::Disabled, QPalette::Text),
                                palette.color(QPalette::Disabled, QPalette::Base)),
                  4.5);
        // What the style really draws: the strongest text pixel against the field's background.
        const QImage image = field->grab().toImage();
        // Leaves out three pixels on each side so that the field's border is not taken for text.
        const QRect inside = image.rect().adjusted(3, 3, -3, -3);
        // Samples the right end at mid-height, which counts as background only while the text
        // stops short of that point.
        const QColor background = image.pixelColor(inside.right(), inside.center().y());
        // Starts from the lowest possible ratio, so a field that paints no text stays at 1 and
        // fails. The maximum is taken because the smoothed edges of letters are paler than their
        // strokes.
        double strongest = 1.0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                strongest = std::max(strongest, ContrastRatio(image.pixelColor(x, y), background));
            }
        }
        EXPECT_GE(strongest, 4.5) << "background " << background.name().toStdString();
    }
}

TEST_F(Controls, GiveTheWindowItsCaptionPlaceAndLooks) {
    EXPECT_EQ(m_form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(m_form->windowTitle(), QString(47, QLatin1Char(' ')) + QStringLiteral("Benchmarks generator"));
    EXPECT_EQ(m_form->frameGeometry(), QRect(75, 42, 653, 508));
    EXPECT_EQ(m_form->palette().color(QPalette::Window), QColor(0, 0, 128));
    ExpectDesignedFaceOrItsKind(m_form->font(), QStringLiteral("MS Sans Serif"));
    EXPECT_FALSE(m_form->font().bold());
    const Qt::WindowFlags flags = m_form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Window));
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // No minimum size lets the window shrink below its panel, which the scrolling test relies on.
    EXPECT_EQ(m_form->minimumSize(), QSize(0, 0));
    // The icon comes once the window is painted, with every size from 16 to 256 pixels; a size in
    // between is drawn from the next larger one.
    for (int k = 0; k < 100 && m_form->windowIcon().isNull(); ++k) QTest::qWait(10);
    // The wait above gives up after 100 rounds of 10 ms, so an icon that never comes fails the
    // assertion instead of hanging the test.
    const QIcon icon = m_form->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(),
              (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    // 20 and 100 lie between the available sizes; 300 exceeds the largest and yields 256, since an
    // icon's pixmap is not enlarged.
    for (const int size : {16, 20, 32, 100, 256, 300}) {
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        EXPECT_EQ(pixmap.size(), QSize(std::min(size, 256), std::min(size, 256))) << size;
        const QImage image = pixmap.toImage();
        EXPECT_GT(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 0) << "drawn, not blank: " << size;
    }
}

TEST_F(Controls, UseNearestFacesWhereTheDesignedOnesAreMissing) {
    // Whatever face is used, it keeps the kind: monospace where a Courier was asked for.
    const std::pair<QWidget*, bool> cases[] = {
        {m_form->Label1, false}, {m_form->Label2, true}, {m_form->Label3, true}, {m_form->Label4, false}};
    for (const auto& [widget, monospace] : cases) {
        // QFontInfo describes the face really in use, whereas QFont only repeats what was asked
        // for.
        const QFontInfo info(widget->font());
        EXPECT_EQ(info.fixedPitch(), monospace)
            << widget->objectName().toStdString() << ": " << info.family().toStdString();
        EXPECT_EQ(info.pixelSize(), widget->font().pixelSize());
    }
}

TEST_F(Controls, ShowTheDescriptionAsWrittenWithItsBlanks) {
    // What a reader takes from the box, copied out of it as a user would, line by line: the words
    // with single blanks between them, and the blanks as written around them (from the window's
    // description: five leading blanks on most lines, one trailing blank on most, line 6 empty).
    struct Line {
        int leading;
        int trailing;
        int length;
        const char* words;
    };
    // The length counts every blank, also those between words. The first line has 69 characters of
    // words with single blanks, plus 5 leading and 1 trailing, which makes 75; its length of 81
    // therefore means six more blanks inside. The last line has none: 32 + 4 = 36.
    const Line lines[] = {
        {5, 1, 81, "This generator creates a g[ij] matrix of transportation costs for the"},
        {5, 1, 75, "Uncapacitated Facility Location Problem. The matrix has exactly"},
        {5, 1, 77, "10 noninfinity elements for each colomn j. In other words, each client"},
        {5, 1, 78, "has exactly 10 available facilities. The fixed costs are equal to 3000"},
        {5, 0, 24, "for all facilities."},
        {0, 0, 0, ""},
        {4, 1, 74, "The generator allows to choose a convenient drive and saves the"},
        {5, 1, 65, "noninfinity elements of the matrix in the following format:"},
        {21, 1, 76, "i j g[ij] - facility, client, transportation cost."},
        {4, 0, 36, "The resulted file has 1000 rows."},
    };
    m_form->Memo1->setFocus(Qt::TabFocusReason);
    // Emptied first, so that a copy that does nothing leaves no older text to be compared.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(m_form->Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_form->Memo1, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    // Must end the test on a mismatch, because the loop indexes copied by the table's positions.
    // Lines wrapped only for display add no line breaks to the copied text.
    ASSERT_EQ(copied.size(), static_cast<qsizetype>(std::size(lines)));
    for (std::size_t k = 0; k < std::size(lines); ++k) {
        SCOPED_TRACE("line " + std::to_string(k + 1));
        const QString& line = copied[static_cast<qsizetype>(k)];
        // remove() changes the string in place, so it works on a copy; the difference in size is
        // the number of blanks removed.
        const qsizetype leading = line.size() - QString(line).remove(QRegularExpression(QStringLiteral("^ +"))).size();
        const qsizetype trailing =
            line.trimmed().isEmpty()
                ? 0
                : line.size() - QString(line).remove(QRegularExpression(QStringLiteral(" +$"))).size();
        EXPECT_EQ(leading, lines[k].leading);
        EXPECT_EQ(trailing, lines[k].trailing);
        EXPECT_EQ(line.size(), lines[k].length) << "the blanks between the words as written";
        // simplified() reduces runs of blanks to one, so this compares the words alone and leaves
        // the spacing to the length check.
        EXPECT_EQ(line.simplified(), QString::fromLatin1(lines[k].words));
    }
    // All of it is in view in the box, which has no scroll bars.
    QTextCursor end = m_form->Memo1->textCursor();
    end.movePosition(QTextCursor::End);
    // cursorRect() is in viewport coordinates, so a bottom within the viewport's height means the
    // last line is visible without scrolling.
    EXPECT_LE(m_form->Memo1->cursorRect(end).bottom(), m_form->Memo1->viewport()->height());
}

TEST_F(Controls, ScrollThePanelWhenTheWindowIsSmallerThanIt) {
    m_form->resize(300, 200);
    // Lets the resize and the scroll area's new layout be processed before the bars are read.
    QTest::qWait(20);
    EXPECT_TRUE(m_form->ScrollBox1->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(m_form->ScrollBox1->verticalScrollBar()->isVisible());
    EXPECT_EQ(m_form->Panel1->geometry(), QRect(2, 2, 640, 471)) << "nothing is anchored";
    m_form->ScrollBox1->horizontalScrollBar()->setValue(100);
    // Scrolling does not show in a position relative to the parent, so the panel's corner is
    // mapped to the window: 2 - 100 = -98.
    EXPECT_EQ(m_form->Panel1->mapTo(m_form.get(), QPoint(0, 0)).x(), 2 - 100);
    m_form->resize(900, 700);
    QTest::qWait(20);
    EXPECT_FALSE(m_form->ScrollBox1->horizontalScrollBar()->isVisible());
    // With room for the whole panel the earlier scroll offset is gone too, and the panel keeps its
    // size rather than growing with the window.
    EXPECT_EQ(m_form->Panel1->geometry(), QRect(2, 2, 640, 471));
}

}  // namespace
}  // namespace uflgen::test
