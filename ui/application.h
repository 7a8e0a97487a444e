// The application object: the application title and the central handler that shows every failure
// raised inside a command.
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

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    /// The caption of the error boxes, derived from the executable's file name.
    [[nodiscard]] const QString& Title() const noexcept { return m_title; }

    /// Runs a command started from the window. A failure it raises ends it at once and goes to
    /// HandleException here, where the command was entered: unwinding through Qt's own frames would
    /// skip their clean-up.
    static void RunCommand(const std::function<void()>& command);

    /// Delivers an event; a failure escaping one of our event handlers ends up in HandleException.
    bool notify(QObject* receiver, QEvent* event) override;

    /// Shows the failure in an application-modal critical box and returns when it is closed.
    void HandleException(const std::exception& failure);

    /// Tests replace the modal run of the box; the hook gets the fully set-up box.
    using MessageBoxHook = std::function<void(QMessageBox&)>;
    static void SetMessageBoxHook(MessageBoxHook hook);

    [[nodiscard]] static TApplication* Instance();

private:
    /// The central handler for the exception being handled, whatever its type.
    void HandleCurrentException();
    void ShowMessage(const QString& text);

    QString m_title;
};

}  // namespace uflgen
