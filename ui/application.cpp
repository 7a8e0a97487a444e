// The application object: the start-up settings, its title and the central failure handler.
#include "application.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <csignal>

#include "platform.h"
#include "uflgen/code_text.h"
#include "uflgen/errors.h"

namespace uflgen {
namespace {

TApplication::MessageBoxHook& BoxHook() {
    static TApplication::MessageBoxHook hook;
    return hook;
}

// Qt's file dialog reads its folder history from the user's settings when it is built and writes it
// back when it is destroyed, into a file every Qt program shares. The program keeps no state, so
// the settings files of the process are looked for in a folder that cannot exist, below a device:
// there is nothing to read, and a write stops at Qt's check that the file can be created, before
// any file or lock is made. (On Windows the native settings are the registry, which paths do not
// reach.)
void KeepNoSettings() {
#ifndef _WIN32
    const QString nowhere = QStringLiteral("/dev/null/uflgen");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, nowhere);
        QSettings::setPath(format, QSettings::SystemScope, nowhere);
    }
#endif
}

// The text of an error box, broken into lines at blanks where it can and anywhere inside a run too
// long for a line: a refused code of hundreds of characters has no blank, and Qt's label would
// neither break it nor fit it on the screen. The text itself stays as it is, for the box's text,
// the accessible name and a copy with Ctrl+C alike; only the drawing gets break points.
class TBoxText : public QWidget {
public:
    TBoxText(const QString& text, QWidget* parent) : QWidget(parent), m_text(WithBreakPoints(text)) {
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override {
        // Asked many times over while the box settles its size; a long code is slow to lay out.
        if (width != m_laidOutWidth) {
            QTextLayout layout;
            m_laidOutHeight = static_cast<int>(std::ceil(LayOut(layout, width)));
            m_laidOutWidth = width;
        }
        return m_laidOutHeight;
    }
    // As wide as the text on one line, up to the width at which Qt's box starts breaking lines.
    [[nodiscard]] QSize sizeHint() const override {
        const int natural = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_text))) + 1;
        const int width = std::min(natural, BreakingWidth());
        return {width, heightForWidth(width)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QTextLayout layout;
        LayOut(layout, width());
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        layout.draw(&painter, QPointF(0, 0));
    }

private:
    // What is drawn: the text with a zero-width break point after every character of a run too long
    // for a line, which the line breaker would otherwise measure again for every line it makes.
    static QString WithBreakPoints(const QString& text) {
        constexpr qsizetype kLongestUnbrokenRun = 40;
        constexpr QChar kZeroWidthSpace(0x200B);
        QString shown;
        qsizetype runStart = 0;
        for (qsizetype k = 0; k <= text.size(); ++k) {
            if (k < text.size() && !text[k].isSpace()) continue;
            const QStringView run = QStringView(text).mid(runStart, k - runStart);
            if (run.size() > kLongestUnbrokenRun) {
                for (const QChar c : run) shown += QString(c) + kZeroWidthSpace;
            } else {
                shown += run;
            }
            if (k < text.size()) shown += text[k] == QLatin1Char('\n') ? QChar(QChar::LineSeparator) : text[k];
            runStart = k + 1;
        }
        return shown;
    }

    qreal LayOut(QTextLayout& layout, int width) const {
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setText(m_text);
        layout.setFont(font());
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return y;
    }
    // Half the screen, at most 500 pixels: where Qt's own message box wraps its text.
    [[nodiscard]] int BreakingWidth() const {
        const QScreen* shown = screen();
        const int half = shown ? shown->availableGeometry().width() / 2 : 500;
        return std::min(half, 500);
    }

    QString m_text;
    mutable int m_laidOutWidth = -1;
    mutable int m_laidOutHeight = 0;
};

// Puts the text widget in the place of the box's own label, which keeps the text for box.text().
void ShowTextWrapped(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid) return;
    const int index = grid->indexOf(label);
    if (index < 0) return;
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    auto* text = new TBoxText(box.text(), &box);
    text->setObjectName(QStringLiteral("uflgen_box_text"));
    delete grid->takeAt(index);
    label->hide();
    grid->addWidget(text, row, column, rows, columns, label->alignment());
}

// The box goes over the window the user works in: the modal dialog or active window, else the main
// window, also when a closed dialog left no window active.
QWidget* BoxOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window) return widget;
    }
    return nullptr;
}

}  // namespace

std::string ApplicationTitleFromPath(std::string_view path) {
    const std::size_t separator = path.find_last_of(
#ifdef _WIN32
        "\\/:"
#else
        "/"
#endif
    );
    std::string_view name = (separator == std::string_view::npos) ? path : path.substr(separator + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t k = 1; k < title.size(); ++k) {
        const char c = title[k];
        if (c >= 'A' && c <= 'Z') title[k] = static_cast<char>(c - 'A' + 'a');
    }
    return title;
}

namespace detail {

QtStartup::QtStartup(const char* programPath) : m_programPath(programPath ? programPath : "") {
    // Qt would otherwise magnify the layout by the desktop's resolution against 96 and move the
    // window; the window applies the resolution itself, by its own rule.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    KeepNoSettings();
    m_argv[0] = m_programPath.data();
}

}  // namespace detail

TApplication::TApplication(const char* programPath)
    : QtStartup(programPath),
      QApplication(m_argc, m_argv),
      m_title(QString::fromStdString(ApplicationTitleFromPath(NativePath(applicationFilePath())))) {}

TApplication* TApplication::Instance() { return static_cast<TApplication*>(QCoreApplication::instance()); }

void TApplication::SetMessageBoxHook(MessageBoxHook hook) { BoxHook() = std::move(hook); }

void TApplication::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        Instance()->HandleCurrentException();
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleCurrentException();
    }
    return true;
}

void TApplication::HandleCurrentException() {
    try {
        throw;
    } catch (const std::exception& failure) {
        HandleException(failure);
    } catch (...) {
        ShowMessage(QStringLiteral("Unknown failure."));
    }
}

void TApplication::HandleException(const std::exception& failure) {
    const auto* own = dynamic_cast<const Exception*>(&failure);
    const std::string message = own ? own->Message() : std::string(failure.what());
    ShowMessage(QString::fromUtf8(MessageWithPeriod(message)));
}

void TApplication::ShowMessage(const QString& text) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const QPointer<QWidget> owner = BoxOwner();

    QMessageBox box(QMessageBox::Critical, m_title, text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    ShowTextWrapped(box);
    if (BoxHook()) {
        BoxHook()(box);
    } else {
        box.exec();
    }
    if (owner) owner->activateWindow();
}

}  // namespace uflgen
