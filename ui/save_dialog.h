// SaveDialog1: the save-file dialog with the settings the program gives it, behind a seam so that
// tests decide its outcome instead of a person.
#pragma once

#include <QFileDialog>
#include <QFileIconProvider>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace uflgen {

/// Icons and type names from what a file is (folder, drive, file) and from its name, never from
/// its contents: reading a file to choose its icon blocks for good on files such as /proc/kmsg.
class TNameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    [[nodiscard]] QIcon icon(const QFileInfo& info) const override;
    [[nodiscard]] QString type(const QFileInfo& info) const override;
};

class TSaveDialog : public QObject {
public:
    explicit TSaveDialog(QWidget* owner);

    /// Filter in the "Description|pattern" form; set again before every showing.
    void SetFilter(const QString& filter) { m_filter = filter; }

    /// The full path chosen last; empty at start.
    [[nodiscard]] const QString& FileName() const noexcept { return m_fileName; }

    /// Shows the dialog modally; true when a name was chosen (then FileName() holds it).
    bool Execute();

    /// Tests answer the dialog in place of a person: the hook gets the dialog as Execute would show
    /// it and returns the chosen full path, or nothing for a cancel.
    using ExecuteHook = std::function<std::optional<QString>(QFileDialog&)>;
    static void SetExecuteHook(ExecuteHook hook);

private:
    void Configure(QFileDialog& dialog);
    /// Centred left to right on the owner's screen, a third of the free height above the dialog's
    /// frame and two thirds below. The frame is the given one around the dialog's size.
    void Place(QFileDialog& dialog, const QMargins& frame) const;

    QWidget* m_owner;
    QString m_filter;
    QString m_fileName;
    TNameOnlyIconProvider m_iconProvider;
};

}  // namespace uflgen
