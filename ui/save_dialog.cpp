// SaveDialog1's settings and showing.
#include "save_dialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace uflgen {
namespace {

TSaveDialog::ExecuteHook& Hook() {
    static TSaveDialog::ExecuteHook hook;
    return hook;
}

}  // namespace

QStringList NameFiltersFrom(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype k = 0; k + 1 < parts.size(); k += 2) {
        filters << parts[k] + QStringLiteral(" (") + parts[k + 1] + QStringLiteral(")");
    }
    return filters;
}

TSaveDialog::TSaveDialog(QWidget* owner) : QObject(owner), m_owner(owner) {
    setObjectName(QStringLiteral("SaveDialog1"));
}

void TSaveDialog::SetExecuteHook(ExecuteHook hook) { Hook() = std::move(hook); }

void TSaveDialog::Configure(QFileDialog& dialog) const {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);  // one file
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);  // shown as "Text file"
    dialog.setNameFilters(NameFiltersFrom(m_filter));
    const QStringList filters = dialog.nameFilters();
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
    dialog.setDefaultSuffix(QString());  // a name is used exactly as chosen
    dialog.setWindowTitle(QString());
    dialog.setSizeGripEnabled(true);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!m_fileName.isEmpty()) dialog.selectFile(m_fileName);

    // Centred left to right on the owner's screen, a third of the free height above. A native
    // dialog (Windows, or a desktop's portal) places itself and ignores this.
    QScreen* screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect free = screen->availableGeometry();
        const QSize size = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
        dialog.resize(size);
        dialog.move(free.left() + (free.width() - size.width()) / 2, free.top() + (free.height() - size.height()) / 3);
    }
}

bool TSaveDialog::Execute() {
    QFileDialog dialog(m_owner);
    Configure(dialog);
    std::optional<QString> chosen;
    if (Hook()) {
        chosen = Hook()(dialog);
    } else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        chosen = dialog.selectedFiles().first();
    }
    if (!chosen || chosen->isEmpty()) return false;
    m_fileName = *chosen;
    return true;
}

}  // namespace uflgen
