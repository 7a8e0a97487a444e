// Signal dispositions of the tool. The handler only stores the signal's number: the run looks at
// it between instances and unwinds, so the clean-up is ordinary code, not signal-handler code.
#include "signals.h"

#include <atomic>
#include <csignal>

namespace uflgen::cli {
namespace {

std::atomic<int> pendingStop{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

extern "C" void RecordStopSignal(int signal) { pendingStop.store(signal, std::memory_order_relaxed); }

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

void CatchStopSignals() {
#ifdef _WIN32
    std::signal(SIGINT, RecordStopSignal);  // reset to the default when it comes, as SA_RESETHAND does
    std::signal(SIGTERM, RecordStopSignal);
#else
    // SA_RESTART keeps reads and writes going; SA_RESETHAND lets a second signal end the program.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) Install(signal, RecordStopSignal, SA_RESTART | SA_RESETHAND);
#endif
}

int PendingStopSignal() noexcept { return pendingStop.load(std::memory_order_relaxed); }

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
