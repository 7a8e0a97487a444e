// What the window takes from the system it runs on: the start-up show state, the active-caption
// colour, the outer frame and the form of file names. Each has a Windows branch and a fixed choice
// elsewhere.
#pragma once

#include <QColor>
#include <QRect>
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

/// Gives a shown window its outer rectangle, frame included, where the system sets that itself
/// (Windows: the frame's real borders and caption, whatever Qt reckoned them to be before the
/// window was up). Returns false elsewhere, where only the window manager knows the frame.
bool SetOuterGeometry(QWidget& window, const QRect& outer);

/// A path as the file layer takes it: UTF-8 on Windows, the file system's encoding elsewhere.
[[nodiscard]] std::string NativePath(const QString& path);

}  // namespace uflgen
