// The interpreter's lock given up around work that touches no Python object, and taken back after
// it in a way that survives the interpreter's end.
//
// When the process exits normally while a daemon thread is inside such work, CPython ends that
// thread as soon as it asks for the lock again, by pthread_exit: a forced unwind, which ends the
// whole process (std::terminate, status 134) once it reaches a destructor, where the lock is taken
// back. Here the thread catches that unwind and stops for good instead, holding no lock, so that
// the exit goes on with the status the program gave.
#pragma once

#include <pybind11/pybind11.h>

#include <chrono>
#include <thread>

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

namespace uflgen::python {

/// Takes the interpreter's lock back for the thread state that gave it up. A daemon thread that
/// the interpreter ends while it asks for the lock never returns.
inline void TakeLockBack(PyThreadState* state) noexcept {
#if defined(__GLIBCXX__)
    try {
        PyEval_RestoreThread(state);
    } catch (abi::__forced_unwind&) {
        // The interpreter is gone or going, and with it every Python object this thread could
        // return to. Leaving this block would resume the unwind, so the thread waits here until
        // the process ends.
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
#else
    PyEval_RestoreThread(state);
#endif
}

/// Runs f with the interpreter's lock from a thread that gave it up elsewhere (in a callback of the
/// core's, which knows no thread state), and gives it up again; f must not throw. A daemon thread
/// that the interpreter ends while it asks stops as in TakeLockBack.
template <class F>
auto WithLock(F f) noexcept {
#if defined(__GLIBCXX__)
    PyGILState_STATE state{};
    try {
        state = PyGILState_Ensure();
    } catch (abi::__forced_unwind&) {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
#else
    const PyGILState_STATE state = PyGILState_Ensure();
#endif
    auto result = f();
    PyGILState_Release(state);
    return result;
}

/// The interpreter's lock given up for the object's scope (the caller holds it on entry).
class Unlocked {
public:
    Unlocked() noexcept : m_state(PyEval_SaveThread()) {}
    ~Unlocked() { TakeLockBack(m_state); }
    Unlocked(const Unlocked&) = delete;
    Unlocked& operator=(const Unlocked&) = delete;

    /// Runs f with the lock held for a moment and gives it up again; f must not throw.
    template <class F>
    auto Locked(F f) noexcept {
        TakeLockBack(m_state);
        auto result = f();
        m_state = PyEval_SaveThread();
        return result;
    }

private:
    PyThreadState* m_state;
};

}  // namespace uflgen::python
