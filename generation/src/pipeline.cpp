// The ordered pipeline's ring. Item k lives in slot k % S from its pull until the consumer hands it
// back. The thread holding the source lock is the only one that waits for a free slot, so a pull
// never runs ahead of the ring; the others wait for the source lock. Consumers take tickets in
// order and wait for their item. Waits are notified only when someone waits for what changed.
#include "uflgen/pipeline.h"

#include <algorithm>
#include <system_error>

namespace uflgen::detail {

PipelineCore::PipelineCore(const PipelineOptions& options)
    : m_maxThreads(options.threads <= 1 ? 0 : options.threads),
      m_slots(options.inFlight > 0 ? options.inFlight : std::max<std::size_t>(1, 2 * std::size_t{m_maxThreads})) {}

PipelineCore::~PipelineCore() = default;

void PipelineCore::Cancel() noexcept {
    const std::lock_guard lock(m_mutex);
    m_cancelled = true;
    NotifyOver();
}

void PipelineCore::NotifyOver() noexcept {
    m_room.notify_all();
    for (Slot& slot : m_slots) {
        if (slot.waiters > 0) slot.ready.notify_all();
    }
}

void PipelineCore::Shutdown() noexcept {
    Cancel();
    // No thread is started once the run is cancelled, so the list stays as it is now.
    for (std::thread& thread : m_threads) thread.join();
}

std::optional<std::size_t> PipelineCore::Acquire() { return m_maxThreads == 0 ? AcquireInline() : AcquireThreaded(); }

std::optional<std::size_t> PipelineCore::Claim(std::unique_lock<std::mutex>& lock) {
    m_room.wait(lock, [this] { return Over() || m_slots[SlotOf(m_nextPull)].state == SlotState::Free; });
    if (Over()) return std::nullopt;
    const std::uint64_t sequence = m_nextPull++;
    const std::size_t slot = SlotOf(sequence);
    m_slots[slot].sequence = sequence;
    m_slots[slot].state = SlotState::Busy;
    return slot;
}

bool PipelineCore::PullInto(std::size_t slot, std::uint64_t sequence, std::unique_lock<std::mutex>& source) {
    bool pulled = false;
    std::exception_ptr failure;
    try {
        pulled = Pull(slot);
    } catch (...) {
        failure = std::current_exception();
    }
    source.unlock();
    if (pulled) return true;
    Clear(slot);
    const std::lock_guard lock(m_mutex);
    m_end = std::min(m_end, sequence);
    if (failure) Fail(sequence, std::move(failure));
    m_slots[slot].state = SlotState::Free;
    NotifyOver();  // the run ends here: every thread waiting beyond it must see that
    return false;
}

bool PipelineCore::ProcessIn(std::size_t slot, std::uint64_t sequence) {
    try {
        Process(slot);
        return true;
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        Clear(slot);
        const std::lock_guard lock(m_mutex);
        Fail(sequence, std::move(failure));
        m_slots[slot].state = SlotState::Free;
        NotifyOver();
        return false;
    }
}

void PipelineCore::Fail(std::uint64_t sequence, std::exception_ptr failure) {
    m_end = std::min(m_end, sequence);
    if (sequence < m_failureAt) {
        m_failureAt = sequence;
        m_failure = std::move(failure);
    }
}

void PipelineCore::ThrowFailureAt(std::uint64_t sequence) {
    if (m_startFailure && !m_failureThrown) {
        m_failureThrown = true;
        std::rethrow_exception(m_startFailure);
    }
    if (sequence == m_failureAt && !m_failureThrown) {
        m_failureThrown = true;
        std::rethrow_exception(m_failure);
    }
}

std::optional<std::size_t> PipelineCore::AcquireInline() {
    std::unique_lock source(m_sourceMutex);
    std::unique_lock lock(m_mutex);
    const std::optional<std::size_t> slot = Claim(lock);
    if (!slot) {
        ThrowFailureAt(m_nextPull);
        return std::nullopt;
    }
    const std::uint64_t sequence = m_slots[*slot].sequence;
    ++m_nextTicket;
    lock.unlock();
    const bool filled = PullInto(*slot, sequence, source) && ProcessIn(*slot, sequence);
    lock.lock();
    if (filled) MarkReady(*slot);
    return WaitFor(sequence, lock);
}

std::optional<std::size_t> PipelineCore::AcquireThreaded() {
    std::unique_lock lock(m_mutex);
    if (m_threads.empty() && !m_cancelled) {
        // The first worker is started by the consumer's own call, which then throws if it cannot.
        m_threads.emplace_back([this] { Work(); });
        ++m_idle;
    }
    const std::uint64_t sequence = m_nextTicket;
    if (m_cancelled || m_startFailure || sequence >= m_end) {
        ThrowFailureAt(sequence);
        return std::nullopt;
    }
    ++m_nextTicket;
    return WaitFor(sequence, lock);
}

std::optional<std::size_t> PipelineCore::WaitFor(std::uint64_t sequence, std::unique_lock<std::mutex>& lock) {
    // An item is handed out only once every item before it has been made: with several consumers,
    // a failure of an earlier item must still be able to end the run before it.
    auto ready = [&] { return sequence < m_settled; };
    auto over = [&] { return m_cancelled || m_startFailure || sequence >= m_end; };
    Slot& slot = m_slots[SlotOf(sequence)];
    if (!ready() && !over()) {
        ++slot.waiters;
        slot.ready.wait(lock, [&] { return ready() || over(); });
        --slot.waiters;
    }
    if (!ready() || m_cancelled || m_startFailure) {
        ThrowFailureAt(sequence);
        return std::nullopt;
    }
    slot.state = SlotState::Taken;
    return SlotOf(sequence);
}

void PipelineCore::MarkReady(std::size_t slot) {
    m_slots[slot].state = SlotState::Ready;
    // Items at and beyond m_settled are not taken yet, so each is busy or ready in its own slot.
    // Each consumer waits on its item's slot, so only those whose items are now settled wake.
    while (m_settled < m_nextPull) {
        Slot& next = m_slots[SlotOf(m_settled)];
        if (next.sequence != m_settled || next.state != SlotState::Ready) break;
        if (next.waiters > 0) next.ready.notify_all();
        ++m_settled;
    }
}

void PipelineCore::Release(std::size_t slot) noexcept {
    {
        const std::lock_guard lock(m_mutex);
        m_slots[slot].state = SlotState::Free;
        // The one thread that can wait for room waits for this very slot or a later one.
        if (SlotOf(m_nextPull) != slot) return;
    }
    m_room.notify_one();
}

void PipelineCore::Grow() {
    if (m_idle > 0 || m_threads.size() >= m_maxThreads || Over()) return;
    try {
        m_threads.emplace_back([this] { Work(); });
        ++m_idle;
    } catch (...) {
        m_startFailure = std::current_exception();
        NotifyOver();
    }
}

void PipelineCore::Work() noexcept {
    for (;;) {
        std::unique_lock source(m_sourceMutex);
        std::unique_lock lock(m_mutex);
        const std::optional<std::size_t> slot = Claim(lock);
        if (!slot) break;
        const std::uint64_t sequence = m_slots[*slot].sequence;
        --m_idle;
        lock.unlock();
        bool filled = PullInto(*slot, sequence, source);
        if (filled) {
            lock.lock();
            Grow();  // this item is taken: another worker may be wanted for the next one
            lock.unlock();
            filled = ProcessIn(*slot, sequence);
        }
        lock.lock();
        ++m_idle;
        if (filled) MarkReady(*slot);
    }
}

}  // namespace uflgen::detail
