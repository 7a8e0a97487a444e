// The window fixture.
#include "window_fixture.h"

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "application.h"
#include "save_dialog.h"

namespace uflgen::test {

void WindowTest::SetUp() {
    TSaveDialog::SetExecuteHook([this](QFileDialog& dialog) -> std::optional<QString> {
        // Shown and active for a moment, as in use: its frame is where the user would see it, and
        // it leaves no window active when it closes.
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        const QRect frame = dialog.frameGeometry();
        dialog.hide();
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
        if (answer.isNull()) return std::nullopt;
        return answer;
    });
    TApplication::SetMessageBoxHook([this](QMessageBox& box) {
        const bool grabbed = QWidget::mouseGrabber() != nullptr;
        box.show();
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const bool wholeTextShows = label && label->minimumSizeHint().width() <= label->width() &&
                                    label->heightForWidth(label->width()) <= label->height();
        const QRect frame = box.frameGeometry();
        const QRect available = box.screen()->availableGeometry();
        box.hide();
        // The box may break a long text at invisible zero-width spaces; the text is the same.
        QString text = box.text();
        text.remove(QChar(0x200B));
        m_boxes.push_back({box.windowTitle(), text, box.icon(), box.standardButtons(), box.windowModality(), grabbed,
                           box.parentWidget(), frame, available, wholeTextShows});
    });
    m_form = std::make_unique<TForm1>(ScreenMetrics{120});
    m_form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
}

void WindowTest::TearDown() {
    m_form.reset();
    TSaveDialog::SetExecuteHook(nullptr);
    TApplication::SetMessageBoxHook(nullptr);
    EXPECT_TRUE(m_answers.empty()) << "answers left for dialogs that were never shown";
}

void WindowTest::Click(QWidget* widget) {
    const QPoint inWindow = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
}

}  // namespace uflgen::test
