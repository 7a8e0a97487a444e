// The signals the tool handles itself: write failures that would kill it become errors it reports,
// and the stop signals end a run between two instances, so that it can clean up and say where.
#pragma once

#include <functional>
#include <string>

namespace uflgen::cli {

/// Ignores SIGPIPE and SIGXFSZ: a closed pipe and a file-size limit then make write() fail with
/// EPIPE and EFBIG. A file-size limit is reported with the path and the code like a full disk; a
/// closed pipe ends the run quietly, after its clean-up, by EndByClosedPipe. Call first thing.
void IgnoreWriteSignals();

/// Ends the process by SIGPIPE's default action, as a tool that writes into a closed pipe ends,
/// so that the shell sees the status of SIGPIPE. Where there is none (Windows), returns that status.
[[nodiscard]] int EndByClosedPipe();

/// From now on SIGINT, SIGTERM and SIGHUP only record that they came; PendingStopSignal() says so.
/// A second one ends the program as it normally would, for a run that no longer gets to a check.
/// Call it on the thread that writes the output: after a stop signal that thread's blocking calls
/// are interrupted every few milliseconds, so that a write waiting for a stalled reader ends too.
void CatchStopSignals();

/// The stop signal that came since CatchStopSignals, 0 when none did.
[[nodiscard]] int PendingStopSignal() noexcept;

/// While it lives, the first stop signal also runs the action, once, on a thread of the tool's own
/// (at once when one came already): for ending waits that no look at PendingStopSignal reaches,
/// such as a pipeline's or the solver's. One lives at a time; its end waits for a running action.
class OnStopSignal {
public:
    explicit OnStopSignal(std::function<void()> action);
    ~OnStopSignal();
    OnStopSignal(const OnStopSignal&) = delete;
    OnStopSignal& operator=(const OnStopSignal&) = delete;

private:
    std::function<void()> m_action;
};

/// While it lives, the calling thread's blocking calls are interrupted after a stop signal as the
/// run's thread's are: for a worker that reads codes from a pipe, so that its wait ends too.
class WakeWhileWaiting {
public:
    WakeWhileWaiting();
    ~WakeWhileWaiting();
    WakeWhileWaiting(const WakeWhileWaiting&) = delete;
    WakeWhileWaiting& operator=(const WakeWhileWaiting&) = delete;
};

/// Whether one came: what the run's reads and writes ask when a signal interrupts them.
[[nodiscard]] bool StopSignalPending() noexcept;

/// "SIGINT", "SIGTERM", ... for the messages.
[[nodiscard]] std::string SignalName(int signal);

}  // namespace uflgen::cli
