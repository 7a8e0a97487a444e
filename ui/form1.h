// The main window Form1: the fixed instance parameters, the Code field, the description and the
// two commands "Create and Save" and "Exit".
#pragma once

#include <QColor>
#include <QFrame>
#include <QLineEdit>
#include <QWidget>
#include <optional>

#include "layout.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace uflgen {

class TSaveDialog;

/// A panel with a raised outer and a lowered inner bevel, each one pixel wide.
class TPanel : public QFrame {
public:
    explicit TPanel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The Code field: selects its whole text whenever it gets the focus other than by a mouse click.
class TCodeEdit : public QLineEdit {
public:
    explicit TCodeEdit(QWidget* parent) : QLineEdit(parent) {}

protected:
    void focusInEvent(QFocusEvent* event) override;
};

/// What the start-up adjustments see of the screen.
struct ScreenMetrics {
    int pixelsPerInch = kDesignedPixelsPerInch;
};

class TForm1 : public QWidget {
public:
    /// Builds the window and applies the start-up adjustments for the given metrics, or for the
    /// screen the window opens on when none are given. The fonts, and the sizes of the labels and
    /// fields that follow from them, are set once the window is shown, before it is first drawn.
    explicit TForm1(std::optional<ScreenMetrics> metrics = std::nullopt);
    ~TForm1() override;

    /// "Create and Save": converts the Code, generates, asks for a file name, saves.
    void SpeedButton1Click();
    /// "Exit": closes the window, which ends the program.
    void SpeedButton2Click();
    /// Writes the program's matrix to the file name last chosen in SaveDialog1.
    void SaveData();

    QScrollArea* ScrollBox1 = nullptr;
    TPanel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    TCodeEdit* Edit6 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildScrollBox();
    void BuildControls(int pixelsPerInch, int textHeight);
    void FitOuterSize();
    void ApplyFonts();
    void GiveIconSoon();

    bool m_outerSizeFitted = false;
    bool m_iconGiven = false;
    bool m_fontsApplied = false;
    int m_pixelsPerInch = kDesignedPixelsPerInch;
    int m_windowFontHeight = kDesignedWindowFontHeight;
    int m_frameWaits = 0;
};

/// The contrast ratio of two colours as the web's accessibility guidelines define it: from 1 (the
/// same) to 21 (black on white).
[[nodiscard]] double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace uflgen
