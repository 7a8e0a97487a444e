// Every control of the window in its designed layout, with texts, fonts, colours and flags.
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "window_fixture.h"

namespace uflgen::test {
namespace {

class Controls : public WindowTest {};

enum class Kind { Label, Field, Button, Memo, Frame, Panel };

struct Expected {
    const char* name;
    Kind kind;
    int left, top, width, height;  // width or height 0: fitted to the text or the font
    const char* text;
    const char* face;  // nullptr: the panel's font
    int fontHeight;
    bool italic;
    QColor foreground;  // invalid: not checked
    QColor background;
    bool enabled;
};

const QColor kNone;
const QColor kPanel(0x0A, 0x24, 0x6A);

const Expected kControls[] = {
    {"Panel1", Kind::Panel, 2, 2, 640, 471, "", "MS Sans Serif", 13, false, QColor(0, 0, 0), kPanel, true},
    {"Label1", Kind::Label, 104, 16, 0, 0, "Uncapacitated Facility Location Problem", "Arial", 23, true,
     QColor(255, 0, 0), kPanel, true},
    {"Label2", Kind::Label, 72, 72, 0, 0, "Dimension", "Courier New", 20, true, QColor(255, 255, 255), kPanel, true},
    {"Label3", Kind::Label, 368, 72, 0, 0, "Data", "Courier", 20, true, QColor(255, 255, 255), kPanel, true},
    {"Label4", Kind::Label, 48, 128, 0, 0, "Facilities", "MS Sans Serif", 13, false, QColor(192, 192, 192), kPanel,
     true},
    {"Label5", Kind::Label, 48, 168, 0, 0, "Clients", "MS Sans Serif", 13, false, QColor(192, 192, 192), kPanel, true},
    {"Label6", Kind::Label, 248, 128, 0, 0, "Transportation cost", "MS Sans Serif", 13, false, QColor(192, 192, 192),
     kPanel, true},
    {"Label7", Kind::Label, 296, 172, 0, 0, "Density (%)", "MS Sans Serif", 13, false, QColor(192, 192, 192), kPanel,
     true},
    {"Label8", Kind::Label, 416, 104, 0, 0, "from", "MS Sans Serif", 13, false, QColor(255, 255, 255), kPanel, true},
    {"Label9", Kind::Label, 504, 104, 0, 0, "to", "MS Sans Serif", 13, false, QColor(255, 255, 255), kPanel, true},
    {"Label10", Kind::Label, 54, 228, 0, 0, "Code", "MS Sans Serif", 17, false, QColor(255, 255, 255), kPanel, true},
    {"Bevel1", Kind::Frame, 30, 64, 580, 145, "", nullptr, 13, false, kNone, kNone, true},
    {"Edit1", Kind::Field, 136, 126, 73, 0, "100", nullptr, 13, false, kNone, kNone, false},
    {"Edit2", Kind::Field, 136, 164, 73, 0, "100", nullptr, 13, false, kNone, kNone, false},
    {"Edit3", Kind::Field, 400, 126, 73, 0, "0", nullptr, 13, false, kNone, kNone, false},
    {"Edit4", Kind::Field, 488, 126, 73, 0, "4", nullptr, 13, false, kNone, kNone, false},
    {"Edit5", Kind::Field, 400, 166, 73, 0, "10", nullptr, 13, false, kNone, kNone, false},
    {"Edit6", Kind::Field, 120, 228, 57, 0, "332", nullptr, 13, false, kNone, kNone, true},
    {"SpeedButton1", Kind::Button, 232, 224, 217, 33, "Create and Save", "Arial", 17, true, QColor(128, 0, 0), kNone,
     true},
    {"SpeedButton2", Kind::Button, 504, 224, 89, 33, "Exit", "Arial", 17, true, QColor(128, 0, 0), kNone, true},
    {"Memo1", Kind::Memo, 60, 278, 520, 177, nullptr, nullptr, 13, false, QColor(0, 0, 0), QColor(192, 192, 192), true},
};

QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
    return {};
}

TEST_F(Controls, MatchTheDesignedLayoutTextsFontsAndColours) {
    for (const Expected& e : kControls) {
        SCOPED_TRACE(e.name);
        auto* widget = m_form->findChild<QWidget*>(QString::fromLatin1(e.name));
        ASSERT_NE(widget, nullptr);
        const QRect g = widget->geometry();
        EXPECT_EQ(g.left(), e.left);
        EXPECT_EQ(g.top(), e.top);
        if (e.width) {
            EXPECT_EQ(g.width(), e.width);
        }
        if (e.height) {
            EXPECT_EQ(g.height(), e.height);
        }
        if (e.text) {
            EXPECT_EQ(TextOf(widget), QString::fromLatin1(e.text));
        }

        const QFont font = widget->font();
        const QString face = e.face ? QString::fromLatin1(e.face) : QStringLiteral("MS Sans Serif");
        EXPECT_EQ(font.families().value(0), face);
        EXPECT_EQ(font.pixelSize(), e.fontHeight);
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.italic(), e.italic);
        EXPECT_EQ(widget->isEnabled(), e.enabled);

        switch (e.kind) {
            case Kind::Label:
                EXPECT_EQ(g.size(), widget->sizeHint()) << "a label fits its text";
                EXPECT_TRUE(widget->autoFillBackground());
                EXPECT_EQ(widget->palette().color(QPalette::WindowText), e.foreground);
                EXPECT_EQ(widget->palette().color(QPalette::Window), e.background);
                break;
            case Kind::Field: {
                auto* edit = qobject_cast<QLineEdit*>(widget);
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(g.height(), QFontMetrics(m_form->Panel1->font()).height() + 8);
                EXPECT_EQ(edit->isReadOnly(), !e.enabled);
                if (e.enabled) {
                    EXPECT_GE(edit->maxLength(), 32767);
                }
                break;
            }
            case Kind::Button:
                EXPECT_NE(qobject_cast<QPushButton*>(widget), nullptr);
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
        if (e.kind != Kind::Panel) {
            EXPECT_EQ(widget->parentWidget(), m_form->Panel1);
        }
    }
}

TEST_F(Controls, GiveTheWindowItsCaptionPlaceAndLooks) {
    EXPECT_EQ(m_form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(m_form->windowTitle(), QString(47, QLatin1Char(' ')) + QStringLiteral("Benchmarks generator"));
    EXPECT_EQ(m_form->frameGeometry(), QRect(75, 42, 653, 508));
    EXPECT_EQ(m_form->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(m_form->font().families().value(0), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(m_form->font().pixelSize(), 13);
    EXPECT_FALSE(m_form->font().bold());
    const Qt::WindowFlags flags = m_form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Window));
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_EQ(m_form->minimumSize(), QSize(0, 0));
    const QIcon icon = m_form->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
}

TEST_F(Controls, UseNearestFacesWhereTheDesignedOnesAreMissing) {
    // Whatever face is used, it keeps the kind: monospace where a Courier was asked for.
    const std::pair<QWidget*, bool> cases[] = {
        {m_form->Label1, false}, {m_form->Label2, true}, {m_form->Label3, true}, {m_form->Label4, false}};
    for (const auto& [widget, monospace] : cases) {
        const QFontInfo info(widget->font());
        EXPECT_EQ(info.fixedPitch(), monospace)
            << widget->objectName().toStdString() << ": " << info.family().toStdString();
        EXPECT_EQ(info.pixelSize(), widget->font().pixelSize());
    }
}

TEST_F(Controls, HoldTheDescriptionTextExactly) {
    const QString expected = QStringLiteral(
        "     This generator creates a  g[ij]  matrix  of  transportation costs  for  the \n"
        "     Uncapacitated  Facility  Location Problem.  The matrix  has   exactly \n"
        "     10 noninfinity elements for each colomn j.  In other words, each client \n"
        "     has exactly 10 available facilities. The fixed costs are  equal  to 3000 \n"
        "     for all facilities.\n"
        "\n"
        "    The generator allows to choose  a  convenient  drive  and  saves  the \n"
        "     noninfinity elements of the matrix in the following format: \n"
        "                     i   j  g[ij]  - facility, client, transportation cost. \n"
        "    The resulted file has 1000 rows.");
    EXPECT_EQ(m_form->Memo1->toPlainText(), expected);
    EXPECT_EQ(m_form->Memo1->document()->blockCount(), 10);
}

TEST_F(Controls, ScrollThePanelWhenTheWindowIsSmallerThanIt) {
    m_form->resize(300, 200);
    QTest::qWait(20);
    EXPECT_TRUE(m_form->ScrollBox1->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(m_form->ScrollBox1->verticalScrollBar()->isVisible());
    EXPECT_EQ(m_form->Panel1->geometry(), QRect(2, 2, 640, 471)) << "nothing is anchored";
    m_form->ScrollBox1->horizontalScrollBar()->setValue(100);
    EXPECT_EQ(m_form->Panel1->mapTo(m_form.get(), QPoint(0, 0)).x(), 2 - 100);
    m_form->resize(900, 700);
    QTest::qWait(20);
    EXPECT_FALSE(m_form->ScrollBox1->horizontalScrollBar()->isVisible());
    EXPECT_EQ(m_form->Panel1->geometry(), QRect(2, 2, 640, 471));
}

}  // namespace
}  // namespace uflgen::test
