// Focus, keyboard and mouse: where the focus goes, what keys do, and what counts as a click.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "uflgen/generator.h"
#include "window_fixture.h"

namespace uflgen::test {
namespace {

class FocusAndKeys : public WindowTest {};

TEST_F(FocusAndKeys, StartInTheCodeWithItsTextSelected) {
    EXPECT_EQ(QApplication::focusWidget(), m_form->Edit6);
    EXPECT_EQ(m_form->Edit6->selectedText(), QStringLiteral("332"));
    QTest::keyClicks(m_form->Edit6, QStringLiteral("17"));
    EXPECT_EQ(m_form->Edit6->text(), QStringLiteral("17")) << "typing replaces the selection";
}

TEST_F(FocusAndKeys, MoveOnlyBetweenTheCodeAndTheDescriptionWithTab) {
    QWidget* const expectedForward[] = {m_form->Memo1, m_form->Edit6, m_form->Memo1, m_form->Edit6};
    for (QWidget* expected : expectedForward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), expected) << "Tab";
    }
    EXPECT_EQ(m_form->Edit6->selectedText(), QStringLiteral("332")) << "Tab selects the whole Code";
    QWidget* const expectedBackward[] = {m_form->Memo1, m_form->Edit6, m_form->Memo1};
    for (QWidget* expected : expectedBackward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), expected) << "Shift+Tab";
    }
    EXPECT_EQ(m_form->Memo1->toPlainText().count(QLatin1Char('\t')), 0) << "Tab leaves the box, typing nothing";
}

TEST_F(FocusAndKeys, PlaceTheCaretWithoutSelectingOnAMouseClickInTheCode) {
    QTest::keyClick(m_form->Edit6, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), m_form->Memo1);
    QTest::mouseClick(m_form->Edit6, Qt::LeftButton, Qt::NoModifier, QPoint(4, m_form->Edit6->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), m_form->Edit6);
    EXPECT_FALSE(m_form->Edit6->hasSelectedText());
}

TEST_F(FocusAndKeys, RunNothingOnEnterInTheCode) {
    QTest::keyClick(m_form->Edit6, Qt::Key_Return);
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
    QTest::mouseDClick(m_form->windowHandle(), Qt::LeftButton, Qt::NoModifier, onButton);
    EXPECT_EQ(m_dialogs.size(), 2u);
}

TEST_F(FocusAndKeys, KeepTheParameterFieldsOutOfReachAndUnchanged) {
    QLineEdit* const fields[] = {m_form->Edit1, m_form->Edit2, m_form->Edit3, m_form->Edit4, m_form->Edit5};
    const char* const texts[] = {"100", "100", "0", "4", "10"};
    for (QLineEdit* field : fields) {
        Click(field);
        EXPECT_NE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("9"));
    }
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
