// SaveDialog1's settings, placing and showing.
#include "save_dialog.h"

#include <QGuiApplication>
#include <QMimeDatabase>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: commdlg.h needs its types.
#include <commdlg.h>

#include <QDir>
#include <algorithm>
#include <string>
#include <vector>
#endif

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

#ifdef _WIN32
// The system's save dialog, called directly: Qt's wrapper around it keeps a folder history of its
// own in the registry (the QtProject settings), and the program keeps no state.
UINT_PTR CALLBACK PlaceSystemDialog(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != CDN_INITDONE) return 0;
    // An explorer-style hook gets a child of the dialog; the dialog is its parent.
    HWND dialog = GetParent(child);
    const auto* settings = reinterpret_cast<const OFNOTIFYW*>(lParam)->lpOFN;
    HWND owner = settings->hwndOwner;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT frame{};
    if (!GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor) ||
        !GetWindowRect(dialog, &frame)) {
        return 0;
    }
    const RECT& free = monitor.rcWork;
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, free.left + (free.right - free.left - width) / 2,
                 free.top + (free.bottom - free.top - height) / 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

std::optional<QString> RunSystemDialog(QWidget* owner, const QString& filter, const QString& fileName) {
    // "Description|pattern" becomes "Description\0pattern\0\0".
    std::wstring filters = filter.toStdWString();
    for (wchar_t& c : filters) {
        if (c == L'|') c = L'\0';
    }
    filters.append(2, L'\0');
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring initial = QDir::toNativeSeparators(fileName).toStdWString();
    initial.copy(file.data(), std::min(initial.size(), file.size() - 1));
    const wchar_t empty[] = L"";

    OPENFILENAMEW settings{};
    settings.lStructSize = sizeof settings;
    settings.hwndOwner = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    settings.lpstrFilter = filters.c_str();
    settings.nFilterIndex = 1;
    settings.lpstrFile = file.data();
    settings.nMaxFile = static_cast<DWORD>(file.size());
    settings.lpstrInitialDir = empty;
    settings.lpstrTitle = empty;
    settings.lpstrDefExt = nullptr;  // the name is used exactly as chosen
    // No OFN_OVERWRITEPROMPT: an existing file is replaced without a question.
    settings.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_ENABLEHOOK;
    settings.lpfnHook = PlaceSystemDialog;
    if (!GetSaveFileNameW(&settings)) return std::nullopt;  // cancelled
    return QDir::fromNativeSeparators(QString::fromWCharArray(file.data()));
}
#endif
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
    // Qt's own dialog on every desktop, so that its placing, its icons and its lack of memory are
    // the program's; a desktop's dialog would bring its own of each. (On Windows the system's
    // dialog is called directly; this one only serves the tests' hook there.)
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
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
    QScreen* screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QSize outer = dialog.size().grownBy(frame);
    // move() places the frame's top left corner.
    dialog.move(free.left() + (free.width() - outer.width()) / 2, free.top() + (free.height() - outer.height()) / 3);
}

bool TSaveDialog::Execute() {
    std::optional<QString> chosen;
#ifdef _WIN32
    if (!Hook()) {
        chosen = RunSystemDialog(m_owner, m_filter, m_fileName);
        if (!chosen || chosen->isEmpty()) return false;
        m_fileName = *chosen;
        return true;
    }
#endif
    QFileDialog dialog(m_owner);
    Configure(dialog);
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
