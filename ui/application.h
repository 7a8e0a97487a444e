// The application object: what the window program settles before Qt starts, the application title
// and the central handler that shows every failure raised inside a command.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

class QMessageBox;
class QWidget;

namespace uflgen {

/// The application title from the executable's path: everything up to the last folder separator
/// goes, the rest is cut at its first ".", and every character after the first is lower-cased.
[[nodiscard]] std::string ApplicationTitleFromPath(std::string_view path);

namespace detail {

/// Runs before QApplication is built: switches Qt's own high-DPI scaling off (the window scales its
/// layout itself, from the resolution the desktop states), ignores SIGXFSZ (a write past a file
/// size limit then fails and is shown, instead of killing the program), points Qt's settings at
/// nowhere (the program keeps no state), and holds the only argument Qt gets: the program's path.
struct QtStartup {
    explicit QtStartup(const char* programPath);

    std::string m_programPath;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
};

}  // namespace detail

class TApplication : private detail::QtStartup, public QApplication {
public:
    /// The program has no command-line arguments, and Qt's own (-reverse, -qwindowtitle, ...) must
    /// not change it either: Qt sees only the program's path.
    explicit TApplication(const char* programPath);

    /// The caption of the error boxes, derived from the executable's file name.
    [[nodiscard]] const QString& Title() const noexcept { return m_title; }

    /// Runs a command started from the window. A failure it raises ends it at once and goes to the
    /// central handler here, where the command was entered: unwinding through Qt's own frames would
    /// skip their clean-up.
    static void RunCommand(const std::function<void()>& command);

    /// Delivers an event; a failure escaping one of our event handlers ends up in the central handler.
    bool notify(QObject* receiver, QEvent* event) override;

    /// Tests replace the modal run of the box; the hook gets the fully set-up box.
    using MessageBoxHook = std::function<void(QMessageBox&)>;
    static void SetMessageBoxHook(MessageBoxHook hook);

    [[nodiscard]] static TApplication* Instance();

private:
    /// The central handler for the exception being handled, whatever its type.
    void HandleCurrentException();
    void HandleException(const std::exception& failure);
    void ShowMessage(const QString& text);

    QString m_title;
};

}  // namespace uflgen
