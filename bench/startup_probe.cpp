// Start-up cost of the window program against the smallest Qt Widgets program with one field and
// one button: time from entering main to the window first shown, and peak memory at that moment.
// Usage: startup_probe form|minimal
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "application.h"
#include "form1.h"

namespace {

long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// Reports once the window is exposed, then quits.
class ExposeWatcher : public QObject {
public:
    explicit ExposeWatcher(const QElapsedTimer& clock) : m_clock(clock) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && !m_done) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                m_done = true;
                std::printf("%.3f %ld\n", static_cast<double>(m_clock.nsecsElapsed()) / 1e6, PeakResidentKilobytes());
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return false;
    }

private:
    const QElapsedTimer& m_clock;
    bool m_done = false;
};

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    const bool form = argc > 1 && std::strcmp(argv[1], "form") == 0;
    std::unique_ptr<QApplication> application =
        form ? std::make_unique<uflgen::TApplication>(argv[0]) : std::make_unique<QApplication>(argc, argv);
    ExposeWatcher watcher(clock);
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
