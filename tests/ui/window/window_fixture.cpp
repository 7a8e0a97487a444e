// The window fixture.
#include "window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "application.h"
#include "save_dialog.h"

namespace uflgen::test {

// Both hooks are in place before the form exists, so a dialog or box it raises at any point
// reaches the test instead of waiting for a person.
void WindowTest::SetUp() {
    TSaveDialog::SetExecuteHook([this](QFileDialog& dialog) -> std::optional<QString> {
        // Shown and active for a moment, as in use: its frame is where the user would see it, and
        // it leaves no window active when it closes.
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        const QRect frame = dialog.frameGeometry();
        dialog.hide();
        // Recorded before the answer is looked up, so a showing without an answer still counts.
        // The values are matched to DialogShowing by position and must keep its field order.
        m_dialogs.push_back({dialog.nameFilters(), dialog.selectedNameFilter(), dialog.defaultSuffix(),
                             dialog.windowTitle(), dialog.directory().absolutePath(), dialog.selectedFiles(),
                             dialog.acceptMode(), dialog.fileMode(), dialog.options(), dialog.isSizeGripEnabled(),
                             dialog.windowModality(), frame});
        if (m_answers.empty()) {
            ADD_FAILURE() << "the save dialog was shown without an answer queued";
            return std::nullopt;
        }
        const QString answer = m_answers.front();
        m_answers.pop_front();
        // AnswerDialog queues a cancel as a null string, so the test is isNull(): an empty string
        // that is not null would be passed on as an answer.
        if (answer.isNull()) return std::nullopt;
        return answer;
    });
    TApplication::SetMessageBoxHook([this](QMessageBox& box) {
        // Read before the box is shown, so it tells whether the caller had let go of the mouse by
        // then.
        const bool grabbed = QWidget::mouseGrabber() != nullptr;
        box.show();
        // The shown widget that holds the box's text, as accessibility tools read it: by its name, or
        // a label's text. None when what is shown differs from the text.
        const QWidget* shown = nullptr;
        QString shownText;
        for (const QWidget* child : box.findChildren<QWidget*>()) {
            const auto* label = qobject_cast<const QLabel*>(child);
            const QString name = label && child->accessibleName().isEmpty() ? label->text() : child->accessibleName();
            if (child->isVisible() && name == box.text()) {
                shown = child;
                shownText = name;
            }
        }
        const bool wholeTextShows =
            shown && shown->minimumSizeHint().width() <= shown->width() &&
            (!shown->hasHeightForWidth() || shown->heightForWidth(shown->width()) <= shown->height());
        // Emptied first, so that text left from an earlier copy cannot pass for this box's.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        const QRect frame = box.frameGeometry();
        const QRect available = box.screen()->availableGeometry();
        box.hide();
        m_boxes.push_back({box.windowTitle(), box.text(), shownText, copied, box.icon(), box.standardButtons(),
                           box.windowModality(), grabbed, box.parentWidget(), frame, available, wholeTextShows});
    });
    m_form = std::make_unique<TForm1>(ScreenMetrics{120});
    m_form->show();
    // A failure here skips the test's body, but TearDown still runs and removes the hooks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
}

void WindowTest::TearDown() {
    // The form goes first, while the hooks can still answer it. They hold this fixture's address,
    // so they must be cleared before it is destroyed.
    m_form.reset();
    TSaveDialog::SetExecuteHook(nullptr);
    TApplication::SetMessageBoxHook(nullptr);
    EXPECT_TRUE(m_answers.empty()) << "answers left for dialogs that were never shown";
}

void WindowTest::Click(QWidget* widget) {
    // The click goes to the top-level window at the widget's middle, in window coordinates, so Qt
    // picks the receiver as for a real click and a widget covering that point would get it. The
    // window must have been shown, or it may have no windowHandle().
    const QPoint inWindow = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
}

}  // namespace uflgen::test
