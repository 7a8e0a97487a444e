// The application object: the start-up settings, its title and the central failure handler.
#include "application.h"

#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QWidget>
#include <csignal>

#include "platform.h"
#include "uflgen/code_text.h"
#include "uflgen/errors.h"

namespace uflgen {
namespace {

TApplication::MessageBoxHook& BoxHook() {
    static TApplication::MessageBoxHook hook;
    return hook;
}

// Qt's file dialog reads its folder history from the user's settings when it is built and writes it
// back when it is destroyed, into a file every Qt program shares. The program keeps no state, so
// the settings files of the process are looked for in a folder that cannot exist, below a device:
// there is nothing to read, and a write stops at Qt's check that the file can be created, before
// any file or lock is made. (On Windows the native settings are the registry, which paths do not
// reach.)
void KeepNoSettings() {
#ifndef _WIN32
    const QString nowhere = QStringLiteral("/dev/null/uflgen");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, nowhere);
        QSettings::setPath(format, QSettings::SystemScope, nowhere);
    }
#endif
}

// Longer runs without a blank than this get a break point after every character.
constexpr qsizetype kLongestUnbrokenRun = 40;

// A long refused code has no blank where Qt's box could wrap it, so the box would grow past the
// screen and cut the text. Zero-width spaces give the line breaker places to break at.
QString WrappableText(const QString& text) {
    constexpr QChar kZeroWidthSpace(0x200B);
    QString shown;
    qsizetype runStart = 0;
    for (qsizetype k = 0; k <= text.size(); ++k) {
        if (k < text.size() && !text[k].isSpace()) continue;
        const QStringView run = QStringView(text).mid(runStart, k - runStart);
        if (run.size() > kLongestUnbrokenRun) {
            for (const QChar c : run) shown += QString(c) + kZeroWidthSpace;
        } else {
            shown += run;
        }
        if (k < text.size()) shown += text[k];
        runStart = k + 1;
    }
    return shown;
}

// The box goes over the window the user works in: the modal dialog or active window, else the main
// window, also when a closed dialog left no window active.
QWidget* BoxOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window) return widget;
    }
    return nullptr;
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

namespace detail {

QtStartup::QtStartup(const char* programPath) : m_programPath(programPath ? programPath : "") {
    // Qt would otherwise magnify the layout by the desktop's resolution against 96 and move the
    // window; the window applies the resolution itself, by its own rule.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    KeepNoSettings();
    m_argv[0] = m_programPath.data();
}

}  // namespace detail

TApplication::TApplication(const char* programPath)
    : QtStartup(programPath),
      QApplication(m_argc, m_argv),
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
    const QPointer<QWidget> owner = BoxOwner();

    QMessageBox box(QMessageBox::Critical, m_title, WrappableText(text), QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    if (BoxHook()) {
        BoxHook()(box);
    } else {
        box.exec();
    }
    if (owner) owner->activateWindow();
}

}  // namespace uflgen
