// The Windows branches of the window, and their stand-ins elsewhere.
#include "platform.h"

#include <QFile>
#include <QWidget>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace uflgen {

// Each function picks its Windows or general branch at compile time, so callers need no
// conditionals of their own. They are independent of one another and keep no state.
void ShowInStartupState(QWidget& window) {
#ifdef _WIN32
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    // wShowWindow holds a meaningful value only when this flag is set; otherwise the window is
    // shown normally.
    if (info.dwFlags & STARTF_USESHOWWINDOW) {
        switch (info.wShowWindow) {
            case SW_SHOWMAXIMIZED:
                window.showMaximized();
                return;
            case SW_SHOWMINIMIZED:
            case SW_MINIMIZE:
            case SW_SHOWMINNOACTIVE:
                window.showMinimized();
                return;
            default:
                break;
        }
    }
#endif
    window.show();
}

QColor ActiveCaptionColor() {
#ifdef _WIN32
    // COLORREF keeps red in the lowest byte, the reverse of QColor's integer form, so the
    // components are passed separately.
    const COLORREF c = GetSysColor(COLOR_ACTIVECAPTION);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
#else
    return QColor(0x0A, 0x24, 0x6A);
#endif
}

bool SetOuterGeometry(QWidget& window, const QRect& outer) {
#ifdef _WIN32
    // winId() creates the native window if there is none yet.
    auto* handle = reinterpret_cast<HWND>(window.winId());
    return SetWindowPos(handle, nullptr, outer.x(), outer.y(), outer.width(), outer.height(),
                        SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE) != 0;
#else
    (void)window;
    (void)outer;
    return false;
#endif
}

std::string NativePath(const QString& path) {
#ifdef _WIN32
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

}  // namespace uflgen
