// SaveDialog1: the save-file dialog with the settings the program gives it, behind a seam so that
// tests decide its outcome instead of a person.
#pragma once

#include <QFileDialog>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace uflgen {

class TSaveDialog : public QObject {
public:
    explicit TSaveDialog(QWidget* owner);

    /// Filter in the "Description|pattern" form; set again before every showing.
    void SetFilter(const QString& filter) { m_filter = filter; }
    [[nodiscard]] const QString& Filter() const noexcept { return m_filter; }

    /// The full path chosen last; empty at start.
    [[nodiscard]] const QString& FileName() const noexcept { return m_fileName; }

    /// Shows the dialog modally; true when a name was chosen (then FileName() holds it).
    bool Execute();

    /// Builds the dialog as Execute shows it, placed on the owner's screen.
    void Configure(QFileDialog& dialog) const;

    /// Tests answer the dialog in place of a person: the hook gets the configured dialog and
    /// returns the chosen full path, or nothing for a cancel.
    using ExecuteHook = std::function<std::optional<QString>(QFileDialog&)>;
    static void SetExecuteHook(ExecuteHook hook);

private:
    QWidget* m_owner;
    QString m_filter;
    QString m_fileName;
};

/// The Qt name filters for a "Description|pattern|Description|pattern" filter text.
[[nodiscard]] QStringList NameFiltersFrom(const QString& filter);

}  // namespace uflgen
