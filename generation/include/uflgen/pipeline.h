// The ordered parallel map: items pulled from a source one at a time, transformed by worker threads,
// and handed to the consumer strictly in the source's order, with a bounded number in flight.
//
//     uflgen::OrderedPipeline<std::int32_t, std::string> texts(
//         [&]() -> std::optional<std::int32_t> { ... the next code, or std::nullopt at the end ... },
//         [](std::int32_t code) { ... its text ... }, {.threads = 4});
//     while (std::optional<std::string> text = texts.Next()) Write(*text);
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace uflgen {

struct PipelineOptions {
    /// Worker threads at most. 0 or 1: no thread is started, and Next pulls and transforms on the
    /// caller's thread. Workers are started as items arrive, one more only when every started one is
    /// busy, so a short source never gets as many threads as asked for.
    unsigned threads = 1;
    /// Items pulled and not yet taken by the consumer at most; 0: two per thread (one for inline
    /// work). This bounds the memory the pipeline's items hold.
    std::size_t inFlight = 0;
};

namespace detail {

/// The type-free part of OrderedPipeline: the ring of slots and their states, the workers, the
/// failures and the waits. Every wait blocks on a condition variable or a mutex; nothing spins.
class PipelineCore {
public:
    PipelineCore(const PipelineCore&) = delete;
    PipelineCore& operator=(const PipelineCore&) = delete;

    /// Ends the run early, from any thread: no more items are pulled, waiting calls return, and Next
    /// returns std::nullopt from now on. Items being transformed finish first; their results are
    /// dropped.
    void Cancel() noexcept;

protected:
    explicit PipelineCore(const PipelineOptions& options);
    virtual ~PipelineCore();

    [[nodiscard]] std::size_t SlotCount() const noexcept { return m_slots.size(); }

    /// Called with the source lock held, for one slot at a time in sequence order: fills the slot's
    /// input and returns true, or returns false when the source has ended. May throw.
    virtual bool Pull(std::size_t slot) = 0;
    /// Transforms the slot's input into its output, with no lock held; several slots at once on
    /// different threads. May throw.
    virtual void Process(std::size_t slot) = 0;
    /// Drops whatever the slot holds.
    virtual void Clear(std::size_t slot) noexcept = 0;

    /// Waits for the next item in order and returns its slot, whose output the caller takes and
    /// then hands back with Release; std::nullopt once the source has ended or the run was
    /// cancelled. Rethrows the failure of the item whose turn it is, or of a worker that could not
    /// start, once; after that the run has ended.
    std::optional<std::size_t> Acquire();
    void Release(std::size_t slot) noexcept;

    /// Cancels and waits for every worker. The derived class calls it in its destructor, while the
    /// slots it owns still exist.
    void Shutdown() noexcept;

private:
    enum class SlotState : std::uint8_t { Free, Busy, Ready, Taken };
    struct Slot {
        std::uint64_t sequence = 0;
        SlotState state = SlotState::Free;
        unsigned waiters = 0;           // consumers waiting for an item of this slot
        std::condition_variable ready;  // to them: their item may be taken, or the run is over
    };

    std::optional<std::size_t> AcquireInline();
    std::optional<std::size_t> AcquireThreaded();
    void Work() noexcept;
    /// Claims the next sequence number's slot for a pull; std::nullopt when the run is over (both
    /// locks held by the caller).
    std::optional<std::size_t> Claim(std::unique_lock<std::mutex>& lock);
    /// Pulls into the claimed slot with the source lock held, and releases that lock. Returns false
    /// when the source ended there or failed, and records that.
    bool PullInto(std::size_t slot, std::uint64_t sequence, std::unique_lock<std::mutex>& source);
    /// Transforms the pulled slot; returns false when that failed, and records the failure.
    bool ProcessIn(std::size_t slot, std::uint64_t sequence);
    /// Ends the run at this item with its failure (lock held).
    void Fail(std::uint64_t sequence, std::exception_ptr failure);
    /// Starts one more worker when every started one is busy (lock held). A thread that cannot
    /// start ends the run with its failure.
    void Grow();
    /// Throws the failure that ends the run at this sequence number, if it is that one's turn.
    void ThrowFailureAt(std::uint64_t sequence);
    [[nodiscard]] bool Over() const noexcept { return m_cancelled || m_startFailure || m_nextPull >= m_end; }
    [[nodiscard]] std::size_t SlotOf(std::uint64_t sequence) const noexcept {
        return static_cast<std::size_t>(sequence % m_slots.size());
    }
    /// Waits until the item may be handed out; its slot, or std::nullopt or the failure at the end.
    std::optional<std::size_t> WaitFor(std::uint64_t sequence, std::unique_lock<std::mutex>& lock);
    /// Marks the slot's item made, and wakes the consumers that may now take theirs (lock held).
    void MarkReady(std::size_t slot);
    /// Wakes every waiting thread to see that the run is over (lock held).
    void NotifyOver() noexcept;

    const unsigned m_maxThreads;
    std::mutex m_sourceMutex;        // held while pulling: one pull at a time, in sequence order
    std::mutex m_mutex;              // everything below
    std::condition_variable m_room;  // a slot freed, or the run over: to the one waiting puller
    std::vector<Slot> m_slots;
    std::uint64_t m_nextPull = 0;
    std::uint64_t m_nextTicket = 0;    // the next item a consumer asks for
    std::uint64_t m_settled = 0;       // items 0..m_settled-1 are all made
    std::uint64_t m_end = UINT64_MAX;  // the source ended, or an item failed, here
    std::uint64_t m_failureAt = UINT64_MAX;
    std::exception_ptr m_failure;       // of the item at m_failureAt
    std::exception_ptr m_startFailure;  // of a worker that could not start
    bool m_failureThrown = false;       // a run ends with one exception at most
    bool m_cancelled = false;
    std::vector<std::thread> m_threads;
    unsigned m_idle = 0;  // started workers not holding an item
};

}  // namespace detail

/// An ordered parallel map from In to Out. The source is called by one thread at a time, in order,
/// and returns the next input or std::nullopt at its end; the transform runs on up to
/// options.threads workers at once. Next hands the results out in the source's order, at most
/// options.inFlight of them pulled ahead of the consumer.
///
/// Failures: an exception from the source or the transform for item k is thrown by the Next call
/// whose turn is item k, after items 0..k-1 were handed out, as a loop on one thread would; nothing
/// after it is pulled or delivered. A worker that cannot start (the system is out of threads) makes
/// the next Next call throw std::system_error, never std::terminate. One exception at most is
/// thrown per run: later Next calls return std::nullopt.
///
/// Next may be called from several threads at once: each item goes to exactly one of them, taken in
/// order. Cancel may be called from any thread. The destructor cancels and waits for the workers; a
/// source that may block for long (a pipe) must be made to return first by its owner.
template <class In, class Out>
class OrderedPipeline : private detail::PipelineCore {
public:
    using Source = std::function<std::optional<In>()>;
    using Transform = std::function<Out(In)>;

    OrderedPipeline(Source source, Transform transform, const PipelineOptions& options = {})
        : PipelineCore(options), m_source(std::move(source)), m_transform(std::move(transform)), m_items(SlotCount()) {}
    ~OrderedPipeline() { Shutdown(); }
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    /// The next result in order, waiting for it; std::nullopt at the end or after Cancel.
    std::optional<Out> Next() {
        const std::optional<std::size_t> slot = Acquire();
        if (!slot) return std::nullopt;
        std::optional<Out> result = std::move(m_items[*slot].output);
        Clear(*slot);
        Release(*slot);
        return result;
    }

    using PipelineCore::Cancel;

private:
    struct Item {
        std::optional<In> input;
        std::optional<Out> output;
    };

    bool Pull(std::size_t slot) override {
        m_items[slot].input = m_source();
        return m_items[slot].input.has_value();
    }
    void Process(std::size_t slot) override {
        Item& item = m_items[slot];
        item.output.emplace(m_transform(std::move(*item.input)));
        item.input.reset();
    }
    void Clear(std::size_t slot) noexcept override {
        m_items[slot].input.reset();
        m_items[slot].output.reset();
    }

    Source m_source;
    Transform m_transform;
    std::vector<Item> m_items;
};

}  // namespace uflgen
