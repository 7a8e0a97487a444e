// Signal dispositions of the tool. The handler only stores the signal's number: the run looks at
// it between instances and unwinds, so the clean-up is ordinary code, not signal-handler code.
// A write that waits for a stalled reader would never get there, and the signal may have come to
// any thread: a waker thread, woken by the handler, then interrupts the run's thread until it ends.
#include "signals.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "failures.h"

#ifndef _WIN32
#include <pthread.h>
#include <semaphore.h>
#endif

namespace uflgen::cli {
namespace {

std::atomic<int> pendingStop{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

#ifndef _WIN32
// Interrupts a blocking call of the run's thread; its handler does nothing else.
constexpr int kWakeSignal = SIGURG;
constexpr auto kWakeInterval = std::chrono::milliseconds(20);
sem_t stopCame;  // posted by the handler, which may call sem_post and nothing that locks
pthread_t runThread;
std::mutex wakeMutex;
std::vector<pthread_t> wokenThreads;  // WakeWhileWaiting's, besides the run's thread

extern "C" void Wake(int) {}
#endif

std::mutex actionMutex;
const std::function<void()>* stopAction = nullptr;  // the live OnStopSignal's
bool actionRun = false;

// Runs the live action once, off the signal handler.
void RunStopAction() {
    const std::lock_guard lock(actionMutex);
    if (stopAction != nullptr && !actionRun) {
        actionRun = true;
        (*stopAction)();
    }
}

extern "C" void RecordStopSignal(int signal) {
    pendingStop.store(signal, std::memory_order_relaxed);
#ifdef _WIN32
    RunStopAction();  // Windows runs the handler of a console's Ctrl+C on a thread of its own
#else
    sem_post(&stopCame);
#endif
}

#ifndef _WIN32
void Install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}
#endif

}  // namespace

void IgnoreWriteSignals() {
#ifndef _WIN32
    Install(SIGPIPE, SIG_IGN, 0);
    Install(SIGXFSZ, SIG_IGN, 0);
#endif
}

int EndByClosedPipe() {
#ifndef _WIN32
    std::fflush(nullptr);
    Install(SIGPIPE, SIG_DFL, 0);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
    raise(SIGPIPE);
#endif
    return 128 + ClosedPipe::kSignalPipe;
}

void CatchStopSignals() {
#ifdef _WIN32
    std::signal(SIGINT, RecordStopSignal);  // reset to the default when it comes, as SA_RESETHAND does
    std::signal(SIGTERM, RecordStopSignal);
#else
    static bool started = false;
    if (!started) {
        started = true;
        sem_init(&stopCame, 0, 0);
        runThread = pthread_self();
        Install(kWakeSignal, Wake, 0);  // no SA_RESTART: the interrupted call returns
        std::thread([] {
            while (sem_wait(&stopCame) != 0) {
            }
            RunStopAction();
            // Until the process ends: the run may be between two calls at the first interruption.
            for (;;) {
                pthread_kill(runThread, kWakeSignal);
                {
                    // A thread leaves the list before it ends: each one listed is alive.
                    const std::lock_guard lock(wakeMutex);
                    for (const pthread_t thread : wokenThreads) pthread_kill(thread, kWakeSignal);
                }
                std::this_thread::sleep_for(kWakeInterval);
            }
        }).detach();
    }
    // SA_RESTART keeps reads and writes going; SA_RESETHAND lets a second signal end the program.
    // glibc's SA_RESETHAND is unsigned, the flags an int.
    constexpr int kStopFlags = static_cast<int>(SA_RESTART | SA_RESETHAND);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) Install(signal, RecordStopSignal, kStopFlags);
#endif
}

OnStopSignal::OnStopSignal(std::function<void()> action) : m_action(std::move(action)) {
    const std::lock_guard lock(actionMutex);
    stopAction = &m_action;
    actionRun = false;
    if (PendingStopSignal() != 0) {
        actionRun = true;
        m_action();
    }
}

OnStopSignal::~OnStopSignal() {
    const std::lock_guard lock(actionMutex);  // waits for an action still running
    stopAction = nullptr;
}

#ifdef _WIN32
WakeWhileWaiting::WakeWhileWaiting() = default;
WakeWhileWaiting::~WakeWhileWaiting() = default;
#else
WakeWhileWaiting::WakeWhileWaiting() {
    const std::lock_guard lock(wakeMutex);
    wokenThreads.push_back(pthread_self());
}

WakeWhileWaiting::~WakeWhileWaiting() {
    const std::lock_guard lock(wakeMutex);
    for (auto at = wokenThreads.begin(); at != wokenThreads.end(); ++at) {
        if (pthread_equal(*at, pthread_self()) != 0) {
            wokenThreads.erase(at);
            break;
        }
    }
}
#endif

int PendingStopSignal() noexcept { return pendingStop.load(std::memory_order_relaxed); }

bool StopSignalPending() noexcept { return PendingStopSignal() != 0; }

std::string SignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
#ifndef _WIN32
        case SIGHUP:
            return "SIGHUP";
#endif
        default:
            return "signal " + std::to_string(signal);
    }
}

}  // namespace uflgen::cli
