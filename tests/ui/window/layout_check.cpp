// The layout checks.
#include "layout_check.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string>

#include "designed_controls.h"
#include "layout.h"
#include "window_fixture.h"

namespace uflgen::test {
namespace {

// Where the label's text puts ink when drawn as the label draws it but without the label's edges:
// on a larger image, with a margin all round.
QRect InkOf(const QLabel& label) {
    // Leaves room for ink outside the label's rectangle, such as a slanted letter's overhang,
    // which an image of the label's own size would lose. A label of 100 by 20 gets an image of 164
    // by 84.
    constexpr int kMargin = 32;
    QImage image(label.size() + QSize(2 * kMargin, 2 * kMargin), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(label.font());
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(kMargin, kMargin), label.size()), static_cast<int>(label.alignment()),
                         label.text());
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any pixel not fully transparent counts, faint smoothed edges too. Taking off the
            // margin gives label coordinates: image column 30 becomes -2, two pixels left of the
            // label.
            if (qAlpha(image.pixel(x, y)) != 0) ink |= QRect(x - kMargin, y - kMargin, 1, 1);
        }
    }
    return ink;
}

}  // namespace

// The family is compared only where the face is installed. The pitch is compared in either case: a
// face whose name starts with Courier must be drawn with a fixed-pitch font, any other with a
// proportional one.
void ExpectDesignedFaceOrItsKind(const QFont& font, const QString& face) {
    // QFont holds what was asked for, QFontInfo what the font matching found.
    const QFontInfo drawn(font);
    if (QFontDatabase::families().contains(face, Qt::CaseInsensitive)) {
        EXPECT_EQ(drawn.family(), face);
    }
    EXPECT_EQ(drawn.fixedPitch(), face.startsWith(QStringLiteral("Courier"))) << drawn.family().toStdString();
}

void ExpectLaidOutByTheRule(const TForm1& form, const Resolution& r) {
    ExpectDesignedFaceOrItsKind(form.font(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form.font().pixelSize(), WindowFontHeightForScreen(kDesignedWindowFontHeight, r.pixelsPerInch));
    EXPECT_EQ(form.Panel1->geometry(), r.panel);

    for (const DesignedControl& d : kDesignedControls) {
        SCOPED_TRACE(d.name);
        const auto* widget = form.findChild<QWidget*>(QString::fromLatin1(d.name));
        ASSERT_NE(widget, nullptr);
        // A control without a face passes 0 as its font height; the result's fontHeight is then
        // not used, since such a control must have the panel's font.
        const ControlGeometry rule = ScaleControl({d.name, d.left, d.top, d.width, d.height, d.face ? d.fontHeight : 0},
                                                  r.textHeight, r.pixelsPerInch);
        const QRect g = widget->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(rule.left, rule.top));
        switch (d.kind) {
            case Kind::Label:
                EXPECT_EQ(g.size(), widget->sizeHint()) << "a label fits its text";
                break;
            case Kind::Field:
                EXPECT_EQ(g.width(), rule.width);
                // Follows the panel font really in use, not r.textHeight: a text height of 13
                // gives a field 21 high.
                EXPECT_EQ(g.height(), QFontMetrics(form.Panel1->font()).height() + 8);
                break;
            default:
                EXPECT_EQ(g.size(), QSize(rule.width, rule.height));
        }
        const QFont font = widget->font();
        if (d.face) ExpectDesignedFaceOrItsKind(font, QString::fromLatin1(d.face));
        if (!d.face) {
            EXPECT_EQ(font, form.Panel1->font()) << "the panel's font";
        } else {
            // Every face at the height the steps give, the stand-ins for the raster font too.
            EXPECT_EQ(font.pixelSize(), rule.fontHeight);
            // The check above reads the size asked for. A font that comes only in certain sizes
            // could still be drawn at another one.
            EXPECT_EQ(QFontInfo(font).pixelSize(), rule.fontHeight) << "as drawn";
        }
    }
}

void ExpectNoLabelClipped(const TForm1& form) {
    const QRect panel = form.Panel1->rect();
    const QList<QLabel*> labels = form.Panel1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // Keeps the loop from passing because it found no labels, or too few.
    ASSERT_EQ(labels.size(), 10);
    for (const QLabel* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect ink = InkOf(*label);
        // A label that draws nothing gives a null rectangle, which contains() refuses, so an empty
        // label fails too.
        EXPECT_TRUE(label->rect().contains(ink))
            << ::testing::PrintToString(ink) << " in " << ::testing::PrintToString(label->rect());
        EXPECT_TRUE(panel.contains(label->geometry())) << ::testing::PrintToString(label->geometry());
        for (const QWidget* other : form.Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == label || other == form.Bevel1) continue;  // the frame lies under the labels
            EXPECT_FALSE(other->geometry().intersects(label->geometry()))
                << "covered by " << other->objectName().toStdString();
        }
    }
}

void ExpectDescriptionShowsWhole(const TForm1& form) {
    const QPlainTextEdit& memo = *form.Memo1;
    const QRect view = memo.viewport()->rect();
    const QTextDocument& text = *memo.document();
    ASSERT_EQ(text.blockCount(), 10);
    for (QTextBlock line = text.begin(); line.isValid(); line = line.next()) {
        SCOPED_TRACE("line " + std::to_string(line.blockNumber() + 1));
        // The caret before the line's first character and after its last one other than a blank:
        // on one row of the box, both inside it.
        const QString words = line.text();
        int ink = static_cast<int>(words.size());
        while (ink > 0 && words[ink - 1] == QLatin1Char(' ')) --ink;
        QTextCursor caret(line);
        const QRect start = memo.cursorRect(caret);
        // Cursor positions count from the start of the document, so the line's own position is
        // added: 12 characters into a line that starts at 40 is 52.
        caret.setPosition(line.position() + ink);
        const QRect end = memo.cursorRect(caret);
        // cursorRect works in viewport coordinates. A wrapped line has its end on a lower row,
        // with a larger top.
        EXPECT_EQ(end.top(), start.top()) << "the line breaks: " << words.toStdString();
        EXPECT_TRUE(view.contains(start))
            << ::testing::PrintToString(start) << " in " << ::testing::PrintToString(view);
        EXPECT_TRUE(view.contains(end)) << ::testing::PrintToString(end) << " in " << ::testing::PrintToString(view);
    }
}

// Must be made before the window is shown, or the first paint is missed. It watches the panel and
// the direct children it has by now, not ones added later. The form must outlive this object,
// which reads it again in its checks.
FirstDrawing::FirstDrawing(const TForm1& form) : m_form(form) {
    form.Panel1->installEventFilter(this);
    for (QWidget* control : form.Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        control->installEventFilter(this);
    }
}

bool FirstDrawing::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        const auto* widget = static_cast<const QWidget*>(watched);
        // The filter runs before the widget handles its paint event, so this is the look the first
        // drawing uses. try_emplace leaves an existing entry alone, so later paints change
        // nothing.
        m_first.try_emplace(widget, Look{widget->font(), widget->geometry(), m_form.font()});
    }
    // False passes the event on; true would keep the widget from being drawn.
    return false;
}

void FirstDrawing::ExpectFinalLooks() const {
    QList<QWidget*> controls = m_form.Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // findChildren leaves out the panel itself, which is watched too.
    controls.prepend(m_form.Panel1);
    for (const QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        const auto first = m_first.find(control);
        if (first == m_first.end()) {
            // Only what is scrolled out of sight is not drawn yet.
            EXPECT_TRUE(control->visibleRegion().isEmpty()) << "in sight, never drawn";
            continue;
        }
        // A font or place set only after the first paint differs here, though the final layout
        // would look right.
        EXPECT_EQ(first->second.font, control->font());
        EXPECT_EQ(first->second.geometry, control->geometry());
        EXPECT_EQ(first->second.windowFont, m_form.font());
    }
}

}  // namespace uflgen::test
