// The window on a virtual X desktop, started as the program starts it: the layout at the
// resolution the desktop states, against the layout rule with the font really used; the save
// dialog's frame and its listing of /proc, /sys and /dev; the error box over the window.
// desktop_tests.sh runs it at Xft.dpi 96, 120, 144 and 192, with and without a window manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

#include "application.h"
#include "designed_controls.h"
#include "form1.h"
#include "layout_check.h"
#include "platform.h"
#include "save_dialog.h"
#include "window_fixture.h"

namespace uflgen::test {
namespace {

int DesktopDpi() { return qEnvironmentVariableIntValue("UFLGEN_TEST_DPI"); }
bool WithWindowManager() { return qEnvironmentVariable("UFLGEN_TEST_WM") != QStringLiteral("none"); }

// What only a hang takes: a loaded two-core machine running other tests beside these has taken
// over 20 s for a dialog test that takes one second on its own.
constexpr std::chrono::seconds kHangLimit{90};
constexpr int kListingLimitMs = 30000;

// Ends the test program when the main thread stops answering: a hang fails, it does not wait for
// the test's time limit.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_stop; })) {
                  std::fprintf(stderr, "the window stopped answering for %lld s\n",
                               static_cast<long long>(limit.count()));
                  std::_Exit(3);
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stop = false;
    std::thread m_thread;
};

// Runs body once a modal window of the given type is up, from inside its own event loop.
template <typename T>
void WhenModalShows(std::function<void(T&)> body) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, body] {
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible()) return;
        poll->stop();
        body(*modal);
        // A window the body meant to close and that stays open (a loaded machine's dialog can
        // ignore a Save) gets the body again; the window is alive here, inside its own loop.
        if (modal->isVisible()) {
            poll->start();
        } else {
            poll->deleteLater();
        }
    });
    poll->start();
}

// Waits until the window manager has framed the window (no frame without one).
QRect SettledFrame(QWidget& window) {
    for (int k = 0; k < 100 && WithWindowManager(); ++k) {
        if (window.frameGeometry() != window.geometry()) break;
        QTest::qWait(20);
    }
    QTest::qWait(100);
    return window.frameGeometry();
}

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(DesktopDpi(), 0) << "UFLGEN_TEST_DPI: the resolution the desktop was given";
        m_form = std::make_unique<TForm1>();
        m_first = std::make_unique<FirstDrawing>(*m_form);
        ShowInStartupState(*m_form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
        // The program fits its outer size once the frame is known.
        for (int k = 0; k < 100 && m_form->frameGeometry() != QRect(75, 42, 653, 508); ++k) QTest::qWait(20);
    }

    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<FirstDrawing> m_first;  // made before the window is shown
    TempDir m_dir;
};

TEST_F(Desktop, KeepsThePlaceAndOuterSizeOfTheWindow) {
    EXPECT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), DesktopDpi()) << "Qt's own scaling is off";
    EXPECT_EQ(m_form->frameGeometry(), QRect(75, 42, 653, 508));
}

TEST_F(Desktop, LaysOutEveryControlByTheRuleAtTheDesktopsResolution) {
    const int dpi = DesktopDpi();
    const auto* resolution = std::find_if(std::begin(kResolutions), std::end(kResolutions),
                                          [dpi](const Resolution& r) { return r.pixelsPerInch == dpi; });
    ASSERT_NE(resolution, std::end(kResolutions)) << "no hand-worked layout for " << dpi;
    std::printf("%d ppi: window font %s %d px, text height %d px\n", dpi,
                QFontInfo(m_form->font()).family().toStdString().c_str(), m_form->font().pixelSize(),
                QFontMetrics(m_form->font()).height());
    ExpectLaidOutByTheRule(*m_form, *resolution);
    ExpectNoLabelClipped(*m_form);
    ExpectDescriptionShowsWhole(*m_form);
    // The fonts come while the window system maps the window, and before it is first drawn.
    m_first->ExpectFinalLooks();

    // The panel larger than the client area (at 144 ppi and above): scroll bars.
    const QRect panel = m_form->Panel1->geometry();
    const QSize client = m_form->ScrollBox1->size();
    const bool tooWide = panel.right() + 1 > client.width();
    const bool tooHigh = panel.bottom() + 1 > client.height();
    EXPECT_EQ(
        m_form->ScrollBox1->horizontalScrollBar()->isVisible() || m_form->ScrollBox1->verticalScrollBar()->isVisible(),
        tooWide || tooHigh);
    if (dpi >= 144) {
        EXPECT_TRUE(tooWide || tooHigh) << "at " << dpi << " ppi the panel does not fit";
    }
}

// A dialog that read the files it lists, as Qt's default icons do, would block for good on
// /proc/kmsg or a pipe in /dev: each folder must be listed, rows and all, within a wait that only a
// hang exceeds, however loaded the machine.
TEST_F(Desktop, PlacesTheSaveDialogsFrameAndListsSystemFoldersAtOnce) {
    const Watchdog watchdog(kHangLimit);
    QRect frame;
    QRect free;
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        frame = SettledFrame(dialog);
        free = dialog.screen()->availableGeometry();
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        for (const char* folder : {"/proc", "/sys", "/dev"}) {
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            dialog.setDirectory(QString::fromLatin1(folder));
            EXPECT_TRUE(loaded.wait(kListingLimitMs)) << folder;
            QTest::qWait(50);  // the rows reach the view in the main thread
            EXPECT_GT(model->rowCount(model->index(QString::fromLatin1(folder))), 0) << folder;
        }
        dialog.reject();
    });
    m_form->SpeedButton1->click();
    ASSERT_TRUE(frame.isValid());
    const int left = frame.left() - free.left();
    const int right = free.right() - frame.right();
    EXPECT_LE(std::abs(left - right), 1) << ::testing::PrintToString(frame);
    const int above = frame.top() - free.top();
    const int below = free.bottom() - frame.bottom();
    EXPECT_LE(std::abs(above * 2 - below), 2) << ::testing::PrintToString(frame);
}

TEST_F(Desktop, ShowsAnIOFailureAfterTheDialogOverTheWindow) {
    // Without a window manager Qt's dialog now and then keeps the name from its Save when the
    // machine is loaded, and the test would wait for a box that never comes; the box's place after
    // the dialog is checked on the desktops with one.
    if (!WithWindowManager()) GTEST_SKIP() << "needs a window manager to take the dialog's Save reliably";
    const Watchdog watchdog(kHangLimit);
    QWidget* owner = nullptr;
    QRect boxFrame;
    QString text;
    bool watching = false;
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        if (!watching) {
            watching = true;
            WhenModalShows<QMessageBox>([&](QMessageBox& box) {
                boxFrame = SettledFrame(box);
                owner = box.parentWidget();
                text = box.text();
                box.accept();
            });
        }
        // The name typed into the field, as a user types it, and Save: selectFile would move the
        // dialog to the folder first and give the field the name once the folder is loaded, and
        // on a loaded machine that loading has now and then emptied the field again, so that
        // Save only opened the folder. Should the dialog still stay open, this runs again.
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setText(QStringLiteral("/dev/full"));
        static_cast<QDialog&>(dialog).accept();  // as the Save button does
    });
    m_form->SpeedButton1->click();
    EXPECT_EQ(text, QStringLiteral("I/O error 112."));
    EXPECT_EQ(owner, m_form.get());
    // Over the window, not in the middle of the screen, which is elsewhere on this desktop.
    const QRect window = m_form->frameGeometry();
    const QPoint screenCentre = m_form->screen()->availableGeometry().center();
    EXPECT_TRUE(window.contains(boxFrame)) << ::testing::PrintToString(boxFrame);
    EXPECT_LT((boxFrame.center() - window.center()).manhattanLength(),
              (boxFrame.center() - screenCentre).manhattanLength())
        << ::testing::PrintToString(boxFrame);
}

}  // namespace
}  // namespace uflgen::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const uflgen::test::TempDir home;
    qputenv("HOME", home.Path().string().c_str());
    uflgen::TApplication application(argv[0]);
    return RUN_ALL_TESTS();
}
