// Focus, keyboard and mouse: where the focus goes, what keys do, and what counts as a click.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <limits>

#include "uflgen/generator.h"
#include "window_fixture.h"

namespace uflgen::test {
namespace {

// Sends keys and mouse events to the window and reads back the focus, the selection, the texts and
// the recorded dialogs and message boxes. The tests count on one starting state: the focus in the
// Code, Edit6, with its text 332 wholly selected, so the first character typed there replaces it.
// Some events go straight to a widget; others go through the window handle, where Qt itself picks
// the receiver. A test that expects no command to run checks that m_dialogs stayed empty.
class FocusAndKeys : public WindowTest {};

TEST_F(FocusAndKeys, StartInTheCodeWithItsTextSelected) {
    EXPECT_EQ(QApplication::focusWidget(), m_form->Edit6);
    EXPECT_EQ(m_form->Edit6->selectedText(), QStringLiteral("332"));
    // The 1 replaces the selected 332 and the 7 follows it. Without the selection the old digits
    // would stay, as in 33217.
    QTest::keyClicks(m_form->Edit6, QStringLiteral("17"));
    EXPECT_EQ(m_form->Edit6->text(), QStringLiteral("17")) << "typing replaces the selection";
}

TEST_F(FocusAndKeys, MoveOnlyBetweenTheCodeAndTheDescriptionWithTab) {
    // The focus starts in the Code, so four Tabs make two full rounds and end there again, which
    // the check of the selection below needs.
    QWidget* const expectedForward[] = {m_form->Memo1, m_form->Edit6, m_form->Memo1, m_form->Edit6};
    for (QWidget* expected : expectedForward) {
        // Each key goes to the box that has the focus at that moment, so a wrong step would
        // mislead the later ones; the ASSERT stops at the first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), expected) << "Tab";
    }
    EXPECT_EQ(m_form->Edit6->selectedText(), QStringLiteral("332")) << "Tab selects the whole Code";
    QWidget* const expectedBackward[] = {m_form->Memo1, m_form->Edit6, m_form->Memo1};
    for (QWidget* expected : expectedBackward) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), expected) << "Shift+Tab";
    }
    // The focus checks alone would pass a box that typed the tab character and moved on as well;
    // this count catches it.
    EXPECT_EQ(m_form->Memo1->toPlainText().count(QLatin1Char('\t')), 0) << "Tab leaves the box, typing nothing";
}

TEST_F(FocusAndKeys, SelectTheWholeCodeOnTabAlsoWhileTheWindowIsNotActive) {
    // Without a window manager keys reach the window without its ever being active, as here with
    // another window active: the focus then moves without focus events.
    QWidget other;
    other.setGeometry(700, 500, 50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(m_form->isActiveWindow());
    // QApplication::focusWidget() follows the active window, here the other one, so the form is
    // asked for its own focus widget. It is asked anew for each key, so the key after a Tab goes
    // to the box the Tab reached.
    const auto type = [this](auto... key) { QTest::keyClick(m_form->focusWidget(), key...); };
    // Typing leaves a caret and no selection in the Code, so the selection that the 7 replaces
    // below must come from the second Tab. Without it the letters would remain beside the 7.
    QTest::keyClicks(m_form->focusWidget(), QStringLiteral("abc"));
    type(Qt::Key_Tab);
    EXPECT_EQ(m_form->focusWidget(), m_form->Memo1);
    type(Qt::Key_Tab);
    ASSERT_EQ(m_form->focusWidget(), m_form->Edit6);
    type(Qt::Key_7);
    EXPECT_EQ(m_form->Edit6->text(), QStringLiteral("7"));
    // The first goes to the description, the second back to the Code. Typing the 7 left it
    // unselected, so its selection shows what the way back did.
    type(Qt::Key_Backtab, Qt::ShiftModifier);
    type(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_form->Edit6->selectedText(), QStringLiteral("7")) << "Shift+Tab as well";
}

// The window has no mnemonics, and Windows' edit boxes type nothing for Alt with a key: neither do
// the Code and the description. AltGr, which Windows reports as Ctrl+Alt, still types its character.
TEST_F(FocusAndKeys, TypeNothingForAltWithAKeyInTheEditBoxes) {
    struct Press {
        const char* what;
        std::function<void(QWindow*)> press;
        const char* typed;  // nullptr: nothing
    };
    // The last two rows guard against blocking too much: a box that ignored every key, or every
    // key with Alt held, would pass the rows before them and fail here.
    const Press presses[] = {
        {"Alt+X", [](QWindow* w) { QTest::keyClick(w, 'x', Qt::AltModifier); }, nullptr},
        {"Alt+Shift+K", [](QWindow* w) { QTest::keyClick(w, 'K', Qt::AltModifier | Qt::ShiftModifier); }, nullptr},
        {"Alt+5", [](QWindow* w) { QTest::keyClick(w, '5', Qt::AltModifier); }, nullptr},
        {"Alt+Space", [](QWindow* w) { QTest::keyClick(w, ' ', Qt::AltModifier); }, nullptr},
        {"Alt+keypad 7", [](QWindow* w) { QTest::keyClick(w, Qt::Key_7, Qt::AltModifier | Qt::KeypadModifier); },
         nullptr},
        {"AltGr+Q as Windows reports it",
         [](QWindow* w) { QTest::keyClick(w, '@', Qt::ControlModifier | Qt::AltModifier); }, "@"},
        {"9", [](QWindow* w) { QTest::keyClick(w, '9'); }, "9"},
    };
    const auto textOf = [this](const QWidget* box) {
        return box == m_form->Edit6 ? m_form->Edit6->text() : m_form->Memo1->toPlainText();
    };
    for (QWidget* box : {static_cast<QWidget*>(m_form->Edit6), static_cast<QWidget*>(m_form->Memo1)}) {
        for (const Press& press : presses) {
            SCOPED_TRACE(box->objectName().toStdString() + ", " + press.what);
            box->setFocus(Qt::MouseFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), box);
            // With 332 still selected, a typed @ would leave one character instead of four, and
            // the check for one more character would fail.
            QTest::keyClick(m_form->windowHandle(), Qt::Key_End);  // the caret, no selection
            // Read again before each press, because typed characters stay: the Code goes from 332
            // to 332@ and then to 332@9.
            const QString before = textOf(box);
            press.press(m_form->windowHandle());  // through the window, as the window system delivers keys
            const QString after = textOf(box);
            if (press.typed) {
                EXPECT_EQ(after.size(), before.size() + 1);
                EXPECT_TRUE(after.contains(QString::fromLatin1(press.typed)));
            } else {
                // Compared as a bool so that a failure prints eight characters, not the whole
                // description twice.
                EXPECT_TRUE(after == before) << "now begins " << after.left(8).toStdString();
            }
        }
    }
    EXPECT_TRUE(m_dialogs.empty());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FocusAndKeys, TakeACodeOfAnyLength) {
    // Longer than Qt's default limit of 32,767 characters, pasted as a user would.
    const QString code = QString(40000, QLatin1Char('1'));
    EXPECT_EQ(m_form->Edit6->maxLength(), std::numeric_limits<int>::max());
    QGuiApplication::clipboard()->setText(code);
    // The paste replaces the selected 332, so the length is exactly 40000 and not 40003.
    QTest::keyClick(m_form->Edit6, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_form->Edit6->text().size(), code.size());
    Click(m_form->SpeedButton1);
    // A number of 40000 digits fits no integer type, so the command ends in the error box. The
    // ASSERT also guards the access to m_boxes[0] below.
    ASSERT_EQ(m_boxes.size(), 1u);
    const QString message = QLatin1Char('\'') + code + QStringLiteral("' is not a valid integer value.");
    // The message has 40032 characters: the code, the quote before it and 31 characters after it.
    // Compared as a bool, a failure prints only the length.
    EXPECT_TRUE(m_boxes[0].text == message) << "the whole code in the box: " << m_boxes[0].text.size() << " characters";
}

TEST_F(FocusAndKeys, PlaceTheCaretWithoutSelectingOnAMouseClickInTheCode) {
    // The Code has the focus and a full selection at the start; leaving it first makes the click
    // bring the focus back.
    QTest::keyClick(m_form->Edit6, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), m_form->Memo1);
    QTest::mouseClick(m_form->Edit6, Qt::LeftButton, Qt::NoModifier, QPoint(4, m_form->Edit6->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), m_form->Edit6);
    EXPECT_FALSE(m_form->Edit6->hasSelectedText());
}

TEST_F(FocusAndKeys, RunNothingOnEnterInTheCode) {
    QTest::keyClick(m_form->Edit6, Qt::Key_Return);
    // Key_Return is the main Enter key, Key_Enter the one on the keypad.
    QTest::keyClick(m_form->Edit6, Qt::Key_Enter);
    EXPECT_TRUE(m_dialogs.empty());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_form->Edit6->text(), QStringLiteral("332"));
}

TEST_F(FocusAndKeys, StartANewLineOnEnterInTheDescription) {
    m_form->Memo1->setFocus(Qt::TabFocusReason);
    m_form->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(m_form->Memo1, Qt::Key_Return);
    QTest::keyClicks(m_form->Memo1, QStringLiteral("note"));
    EXPECT_TRUE(m_form->Memo1->toPlainText().endsWith(QStringLiteral("rows.\nnote")));
    EXPECT_TRUE(m_dialogs.empty());
}

TEST_F(FocusAndKeys, RunNothingWhenTheButtonIsReleasedElsewhere) {
    QWindow* window = m_form->windowHandle();
    // Events sent to the window handle take positions in the window, so points inside a control
    // are mapped to the form first.
    const QPoint onButton = m_form->SpeedButton1->mapTo(m_form.get(), m_form->SpeedButton1->rect().center());
    const QPoint elsewhere = m_form->Label1->mapTo(m_form.get(), QPoint(2, 2));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, onButton);
    EXPECT_TRUE(m_form->SpeedButton1->isDown());
    QTest::mouseMove(window, elsewhere);
    EXPECT_FALSE(m_form->SpeedButton1->isDown()) << "it looks pushed in only while the pointer is over it";
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, elsewhere);
    EXPECT_TRUE(m_dialogs.empty());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(QApplication::focusWidget(), m_form->Edit6) << "buttons never take the focus";
}

TEST_F(FocusAndKeys, RunTheCommandTwiceOnADoubleClick) {
    AnswerDialog(std::nullopt);
    AnswerDialog(std::nullopt);
    const QPoint onButton = m_form->SpeedButton1->mapTo(m_form.get(), m_form->SpeedButton1->rect().center());
    // A double click holds two presses and two releases, and the button counts each pair as a
    // click. Hence the two answers prepared above.
    QTest::mouseDClick(m_form->windowHandle(), Qt::LeftButton, Qt::NoModifier, onButton);
    EXPECT_EQ(m_dialogs.size(), 2u);
}

TEST_F(FocusAndKeys, KeepTheParameterFieldsOutOfReachAndUnchanged) {
    QLineEdit* const fields[] = {m_form->Edit1, m_form->Edit2, m_form->Edit3, m_form->Edit4, m_form->Edit5};
    // Matched to fields by index, so both arrays must keep the same order.
    const char* const texts[] = {"100", "100", "0", "4", "10"};
    for (QLineEdit* field : fields) {
        Click(field);
        EXPECT_NE(QApplication::focusWidget(), field);
        // Sent to the field itself although it has no focus: a field that refused only the focus
        // but could still be edited would take the 9.
        QTest::keyClicks(field, QStringLiteral("9"));
    }
    // One run with a file name and one that fails on a Code that is no number: neither may change
    // the fields.
    AnswerDialog(QString::fromStdString(m_dir.File("a.txt")));
    Click(m_form->SpeedButton1);
    m_form->Edit6->setText(QStringLiteral("bad"));
    Click(m_form->SpeedButton1);
    ASSERT_EQ(m_boxes.size(), 1u);
    for (std::size_t k = 0; k < std::size(fields); ++k) {
        EXPECT_EQ(fields[k]->text(), QString::fromLatin1(texts[k])) << fields[k]->objectName().toStdString();
    }
    EXPECT_EQ(m_form->Edit6->text(), QStringLiteral("bad"));
    EXPECT_EQ(m_form->Label1->text(), QStringLiteral("Uncapacitated Facility Location Problem"));
}

}  // namespace
}  // namespace uflgen::test
