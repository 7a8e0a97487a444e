// What the window takes from the system it runs on: the start-up show state and the
// active-caption colour. Each has a Windows branch and a fixed choice elsewhere.
#pragma once

#include <QColor>

class QWidget;

namespace uflgen {

/// Shows the window in the show state the program was started with: on Windows the process's
/// startup information (maximised, minimised or normal), elsewhere normal.
void ShowInStartupState(QWidget& window);

/// The colour of Panel1: the system's active-caption colour on Windows; elsewhere #0A246A, the
/// classic Windows active-caption blue, on which the labels' white, silver and red stay legible.
[[nodiscard]] QColor ActiveCaptionColor();

}  // namespace uflgen
