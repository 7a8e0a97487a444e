// The application object: its title and the central failure handler.
#include "application.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "platform.h"
#include "uflgen/code_text.h"
#include "uflgen/errors.h"

namespace uflgen {
namespace {

TApplication::MessageBoxHook& BoxHook() {
    static TApplication::MessageBoxHook hook;
    return hook;
}

}  // namespace

std::string ApplicationTitleFromPath(std::string_view path) {
    const std::size_t separator = path.find_last_of(
#ifdef _WIN32
        "\\/:"
#else
        "/"
#endif
    );
    std::string_view name = (separator == std::string_view::npos) ? path : path.substr(separator + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t k = 1; k < title.size(); ++k) {
        const char c = title[k];
        if (c >= 'A' && c <= 'Z') title[k] = static_cast<char>(c - 'A' + 'a');
    }
    return title;
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      m_title(QString::fromStdString(ApplicationTitleFromPath(NativePath(applicationFilePath())))) {}

TApplication* TApplication::Instance() { return static_cast<TApplication*>(QCoreApplication::instance()); }

void TApplication::SetMessageBoxHook(MessageBoxHook hook) { BoxHook() = std::move(hook); }

void TApplication::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        Instance()->HandleCurrentException();
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleCurrentException();
    }
    return true;
}

void TApplication::HandleCurrentException() {
    try {
        throw;
    } catch (const std::exception& failure) {
        HandleException(failure);
    } catch (...) {
        ShowMessage(QStringLiteral("Unknown failure."));
    }
}

void TApplication::HandleException(const std::exception& failure) {
    const auto* own = dynamic_cast<const Exception*>(&failure);
    const std::string message = own ? own->Message() : std::string(failure.what());
    ShowMessage(QString::fromUtf8(MessageWithPeriod(message)));
}

void TApplication::ShowMessage(const QString& text) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const QPointer<QWidget> active = QApplication::activeWindow();

    QMessageBox box(QMessageBox::Critical, m_title, text, QMessageBox::Ok, active);
    box.setWindowModality(Qt::ApplicationModal);
    if (BoxHook()) {
        BoxHook()(box);
    } else {
        box.exec();
    }
    if (active) active->activateWindow();
}

}  // namespace uflgen
