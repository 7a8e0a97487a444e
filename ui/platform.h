// What the window takes from the system it runs on: the start-up show state, the active-caption
// colour and the form of file names. Each has a Windows branch and a fixed choice elsewhere.
#pragma once

#include <QColor>
#include <QString>
#include <string>

class QWidget;

namespace uflgen {

/// Shows the window in the show state the program was started with: on Windows the process's
/// startup information (maximised, minimised or normal), elsewhere normal.
void ShowInStartupState(QWidget& window);

/// The colour of Panel1: the system's active-caption colour on Windows; elsewhere #0A246A, the
/// classic Windows active-caption blue, on which the labels' white, silver and red stay legible.
[[nodiscard]] QColor ActiveCaptionColor();

/// A path as the file layer takes it: UTF-8 on Windows, the file system's encoding elsewhere.
[[nodiscard]] std::string NativePath(const QString& path);

}  // namespace uflgen
