// SaveDialog1's settings, placing and showing.
#include "save_dialog.h"

#include <QGuiApplication>
#include <QMimeDatabase>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace uflgen {
namespace {

TSaveDialog::ExecuteHook& Hook() {
    static TSaveDialog::ExecuteHook hook;
    return hook;
}

QMargins FrameMargins(const QWidget* widget) {
    const QWindow* window = widget ? widget->windowHandle() : nullptr;
    return window ? window->frameMargins() : QMargins();
}

// The Qt name filters for a "Description|pattern|Description|pattern" filter text.
QStringList NameFiltersFrom(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype k = 0; k + 1 < parts.size(); k += 2) {
        filters << parts[k] + QStringLiteral(" (") + parts[k + 1] + QStringLiteral(")");
    }
    return filters;
}

}  // namespace

QIcon TNameOnlyIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot()) return icon(Drive);
    if (info.isDir()) return icon(Folder);
    return icon(File);
}

QString TNameOnlyIconProvider::type(const QFileInfo& info) const {
    if (info.isRoot()) return QStringLiteral("Drive");
    if (info.isDir()) return QStringLiteral("Folder");
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

TSaveDialog::TSaveDialog(QWidget* owner) : QObject(owner), m_owner(owner) {
    setObjectName(QStringLiteral("SaveDialog1"));
}

void TSaveDialog::SetExecuteHook(ExecuteHook hook) { Hook() = std::move(hook); }

void TSaveDialog::Configure(QFileDialog& dialog) {
#ifndef _WIN32
    // Qt's own dialog on every desktop, so that its placing, its icons and its lack of memory are
    // the program's; a desktop's dialog would bring its own of each.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
#endif
    dialog.setIconProvider(&m_iconProvider);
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
    dialog.resize(dialog.sizeHint().expandedTo(dialog.minimumSizeHint()));
    // Before it is shown the dialog has no frame yet; the window manager gives it the same frame as
    // the owner's, as a rule. Execute checks once the real frame is known.
    Place(dialog, FrameMargins(m_owner));
}

void TSaveDialog::Place(QFileDialog& dialog, const QMargins& frame) const {
    // A native dialog (Windows) places itself and ignores this.
    QScreen* screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QSize outer = dialog.size().grownBy(frame);
    // move() places the frame's top left corner.
    dialog.move(free.left() + (free.width() - outer.width()) / 2, free.top() + (free.height() - outer.height()) / 3);
}

bool TSaveDialog::Execute() {
    QFileDialog dialog(m_owner);
    Configure(dialog);
    std::optional<QString> chosen;
    if (Hook()) {
        chosen = Hook()(dialog);
    } else {
        // Once shown, the window manager tells the real frame; a frame other than the owner's
        // moves the dialog once.
        QTimer::singleShot(0, &dialog, [this, &dialog] {
            const QMargins frame = FrameMargins(&dialog);
            if (!frame.isNull() && frame != FrameMargins(m_owner)) Place(dialog, frame);
        });
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = dialog.selectedFiles().first();
        }
    }
    if (!chosen || chosen->isEmpty()) return false;
    m_fileName = *chosen;
    return true;
}

}  // namespace uflgen
