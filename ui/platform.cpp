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

void ShowInStartupState(QWidget& window) {
#ifdef _WIN32
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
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
    const COLORREF c = GetSysColor(COLOR_ACTIVECAPTION);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
#else
    return QColor(0x0A, 0x24, 0x6A);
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
