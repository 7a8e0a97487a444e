// The window fixture.
#include "window_fixture.h"

#include <QTest>
#include <QWidget>

#include "application.h"
#include "save_dialog.h"

namespace uflgen::test {

void WindowTest::SetUp() {
    TSaveDialog::SetExecuteHook([this](QFileDialog& dialog) -> std::optional<QString> {
        m_dialogs.push_back({dialog.nameFilters(), dialog.selectedNameFilter(), dialog.defaultSuffix(),
                             dialog.windowTitle(), dialog.directory().absolutePath(), dialog.selectedFiles(),
                             dialog.acceptMode(), dialog.fileMode(), dialog.options(), dialog.isSizeGripEnabled(),
                             dialog.windowModality(), dialog.geometry()});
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
        m_boxes.push_back({box.windowTitle(), box.text(), box.icon(), box.standardButtons(), box.windowModality(),
                           QWidget::mouseGrabber() != nullptr});
    });
    m_form = std::make_unique<TForm1>(ScreenMetrics{120, 16});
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
