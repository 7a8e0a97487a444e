// Start-up cost of the window program against the smallest Qt Widgets program with one field and
// one button: time from launch to the window first shown, peak memory and processor time at that
// moment, and the time until its first picture is drawn and handed to the window system. The launch
// time is the caller's clock reading just before starting the probe (nanoseconds since the epoch, as
// `date +%s%N` gives it); without one the time is counted from main.
// Prints: milliseconds to shown, peak resident KiB, processor milliseconds, milliseconds to drawn.
// Usage: startup_probe form|minimal [LAUNCH_NS]
#include <sys/resource.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "application.h"
#include "form1.h"

namespace {

double ProcessorMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::int64_t NowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

double MillisecondsSince(std::int64_t launch) { return static_cast<double>(NowNanoseconds() - launch) / 1e6; }

// Reports once the window is exposed and its first picture drawn (which the exposure itself
// starts), then quits.
class ExposeWatcher : public QObject {
public:
    explicit ExposeWatcher(std::int64_t launch) : m_launch(launch) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && !m_done) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                m_done = true;
                const double shown = MillisecondsSince(m_launch);
                const long kilobytes = PeakResidentKilobytes();
                const double processor = ProcessorMilliseconds();
                QTimer::singleShot(0, qApp, [this, shown, kilobytes, processor] {
                    std::printf("%.3f %ld %.1f %.3f\n", shown, kilobytes, processor, MillisecondsSince(m_launch));
                    QCoreApplication::quit();
                });
            }
        }
        return false;
    }

private:
    std::int64_t m_launch;
    bool m_done = false;
};

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t launch = argc > 2 ? std::stoll(argv[2]) : NowNanoseconds();
    const bool form = argc > 1 && std::strcmp(argv[1], "form") == 0;
    std::unique_ptr<QApplication> application =
        form ? std::make_unique<uflgen::TApplication>(argv[0]) : std::make_unique<QApplication>(argc, argv);
    ExposeWatcher watcher(launch);
    application->installEventFilter(&watcher);
    std::unique_ptr<QWidget> window;
    if (form) {
        window = std::make_unique<uflgen::TForm1>();
    } else {
        window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window.get());
        layout->addWidget(new QLineEdit(QStringLiteral("332")));
        layout->addWidget(new QPushButton(QStringLiteral("Exit")));
    }
    window->show();
    return application->exec();
}
