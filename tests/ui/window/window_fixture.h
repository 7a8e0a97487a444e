// A shown Form1 whose save dialog and error boxes are answered by the test instead of a person.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QFileDialog>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "form1.h"
#include "test_support.h"

// Readable failure output for the Qt values the window tests compare.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QPoint& p, std::ostream* out) { *out << '(' << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QSize& s, std::ostream* out) { *out << s.width() << 'x' << s.height(); }
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << '(' << r.x() << ", " << r.y() << ") " << r.width() << 'x' << r.height();
}
inline void PrintTo(const QColor& c, std::ostream* out) { *out << c.name(QColor::HexArgb).toStdString(); }

namespace uflgen::test {

/// What the save dialog looked like when it was shown.
struct DialogShowing {
    QStringList nameFilters;
    QString selectedNameFilter;
    QString defaultSuffix;
    QString title;
    QString directory;
    QStringList initialSelection;
    QFileDialog::AcceptMode acceptMode;
    QFileDialog::FileMode fileMode;
    QFileDialog::Options options;
    bool sizeGrip;
    Qt::WindowModality modality;
    QRect frame;  // the outer edges, window frame included
};

/// What an error box looked like when it was shown.
struct BoxShowing {
    QString title;
    QString text;
    QString shownText;  // the text of the shown widget holding it, as accessibility tools read it
    QString copied;     // what Ctrl+C in the box put on the clipboard (on Windows)
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality;
    bool mouseGrabbed;
    QWidget* owner;
    QRect frame;          // where it showed, window frame included
    QRect availableArea;  // of the screen it showed on
    bool wholeTextShows;  // no piece of the text is wider than the room for it
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A left click in the middle of the widget, through the window system's event path.
    void Click(QWidget* widget);

    /// Queues the dialog's answer for its next showing: a full path, or nothing for a cancel.
    void AnswerDialog(const std::optional<QString>& answer) { m_answers.push_back(answer.value_or(QString())); }

    std::unique_ptr<TForm1> m_form;
    TempDir m_dir;
    std::deque<QString> m_answers;  // a null string stands for a cancel
    std::vector<DialogShowing> m_dialogs;
    std::vector<BoxShowing> m_boxes;
};

}  // namespace uflgen::test
