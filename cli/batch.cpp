// The batch pipeline. The list is cut into chunks of consecutive positions; chunk c lives in slot
// c % S of a ring while it is rendered and written. Workers claim the next chunk in order as soon
// as its slot is free, so a worker that the system holds back delays one chunk, not every N-th
// code. One mutex guards the claim counter, the slots' states and the stop flag; workers and the
// writer wait on condition variables, once per chunk, never by spinning.
#include "batch.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "uflgen/generator.h"
#include "uflgen/instance_text.h"

namespace uflgen::cli {
namespace {

constexpr std::uint64_t kProgressEvery = 256;
// Instances per chunk: enough that one wake-up serves some 150 microseconds of rendering, few
// enough that a chunk stays near 256 KB. The solver formats are larger and slower to render (an LP
// model is about 100 KB): four of them are already worth a wake-up.
constexpr std::uint64_t kMaxSparseChunkSize = 16;
constexpr std::uint64_t kMaxChunkSize = 4;
// Chunks per worker in the ring: one being rendered, one waiting to be written.
constexpr std::uint64_t kSlotsPerWorker = 2;
// Instances the whole ring holds at most, beyond one per slot: with many threads the chunks get
// smaller, so that memory stays near 4 MB of sparse texts whatever -j says.
constexpr std::uint64_t kMaxRingInstances = 256;

// The texts of consecutive positions, back to back. The sparse text is rendered in place into a
// buffer with room for the largest text at its end; the other formats append to a string.
class Chunk {
public:
    /// The codes to render, pulled from the feed in order.
    std::vector<std::int32_t> codes;

    void Render(std::uint64_t first, InstanceFormat format, CostMatrix& g) {
        m_first = first;
        m_ends.clear();
        m_text.clear();
        std::size_t used = 0;
        for (std::size_t k = 0; k < codes.size(); ++k) {
            const std::int32_t code = codes[k];
            GenerateInstance(code, g);
            if (format == InstanceFormat::Sparse) {
                Reserve(used, codes.size() - k);
                used += RenderInstanceText(g, m_sparse.get() + used);
            } else {
                AppendInstanceText(format, code, g, m_text);
                used = m_text.size();
            }
            m_ends.push_back(used);
        }
        m_bytes = format == InstanceFormat::Sparse ? m_sparse.get() : m_text.data();
    }

    [[nodiscard]] std::uint64_t First() const noexcept { return m_first; }
    [[nodiscard]] std::size_t Count() const noexcept { return m_ends.size(); }
    [[nodiscard]] std::string_view Text(std::size_t k) const noexcept {
        const std::size_t begin = k == 0 ? 0 : m_ends[k - 1];
        return {m_bytes + begin, m_ends[k] - begin};
    }

private:
    // Room for the next text at offset used, planning for `left` texts of a generated instance's
    // size. Generated texts all have that size, so the buffer is made once and kept.
    void Reserve(std::size_t used, std::uint64_t left) {
        if (m_sparse && m_capacity - used >= kInstanceTextBufferSize) return;
        const std::size_t wanted =
            used + static_cast<std::size_t>(left - 1) * kGeneratedInstanceTextSize + kInstanceTextBufferSize;
        const std::size_t capacity = std::max(wanted, m_capacity);
        // Not value-initialised: only the pages a text reaches are ever touched.
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (used > 0) std::copy(m_sparse.get(), m_sparse.get() + used, grown.get());
        m_sparse = std::move(grown);
        m_capacity = capacity;
    }

    std::uint64_t m_first = 0;
    std::vector<std::size_t> m_ends;  // end of each text
    std::string m_text;
    std::unique_ptr<char[]> m_sparse;
    std::size_t m_capacity = 0;
    const char* m_bytes = nullptr;
};

// Hands the chunk's texts to the sink and reports progress at every kProgressEvery-th instance.
void Deliver(const Chunk& chunk, const InstanceSink& sink, const ProgressCallback& progress) {
    for (std::size_t k = 0; k < chunk.Count(); ++k) {
        const std::uint64_t position = chunk.First() + k;
        sink(chunk.codes[k], chunk.Text(k));
        if (progress && (position + 1) % kProgressEvery == 0) progress(position + 1);
    }
}

// Pulls up to count codes into the chunk. Returns false at the end of the feed, and when the feed
// failed: then failure holds why, and the chunk the codes before it.
bool Pull(const CodeFeed& feed, std::uint64_t count, Chunk& chunk, std::exception_ptr& failure) {
    chunk.codes.clear();
    try {
        while (chunk.codes.size() < count) {
            const std::optional<std::int32_t> code = feed();
            if (!code) return false;
            chunk.codes.push_back(*code);
        }
    } catch (...) {
        failure = std::current_exception();
        return false;
    }
    return true;
}

// The shared state of a parallel run. Chunks are pulled from the feed in order under the feed's
// lock, which is taken before the state's, so that a feed waiting for a slow pipe holds up only the
// next pull, never the writer.
class Pipeline {
public:
    Pipeline(const CodeFeed& feed, InstanceFormat format, std::uint64_t chunkSize, unsigned workers)
        : m_feed(feed), m_format(format), m_chunkSize(chunkSize), m_slots(std::size_t{workers} * kSlotsPerWorker) {}

    void Work() {
        CostMatrix g;
        for (;;) {
            std::uint64_t chunk = 0;
            {
                const std::lock_guard feedLock(m_feedMutex);
                {
                    std::unique_lock lock(m_mutex);
                    m_slotFreed.wait(lock, [this] { return m_stop || m_fed || HasFreeSlot(); });
                    if (m_stop || m_fed) return;
                    chunk = m_claimed++;
                }
                Slot& slot = SlotOf(chunk);
                std::exception_ptr failure;
                const bool more = Pull(m_feed, m_chunkSize, slot.chunk, failure);
                const std::lock_guard lock(m_mutex);
                slot.last = !more;
                slot.feedFailure = failure;
                m_fed = !more;
            }
            Slot& slot = SlotOf(chunk);
            try {
                slot.chunk.Render(chunk * m_chunkSize, m_format, g);
            } catch (...) {
                Stop(std::current_exception());
                return;
            }
            {
                std::lock_guard lock(m_mutex);
                slot.filled = chunk;
            }
            m_chunkFilled.notify_all();  // only the writer waits on it
            m_slotFreed.notify_all();    // a worker may wait for the feed's end
        }
    }

    // On the calling thread: every chunk in order to the sink, then the feed's failure if it
    // failed. Returns at a worker's failure.
    void Write(const InstanceSink& sink, const ProgressCallback& progress) {
        for (std::uint64_t chunk = 0;; ++chunk) {
            Slot& slot = SlotOf(chunk);
            {
                std::unique_lock lock(m_mutex);
                m_chunkFilled.wait(lock, [&] { return m_stop || slot.filled == chunk; });
                if (slot.filled != chunk) return;
            }
            Deliver(slot.chunk, sink, progress);
            if (slot.last) {
                if (slot.feedFailure) std::rethrow_exception(slot.feedFailure);
                return;
            }
            {
                std::lock_guard lock(m_mutex);
                ++m_written;
            }
            m_slotFreed.notify_all();
        }
    }

    // Makes every worker return soon: waiting ones at once, rendering ones after their chunk.
    void Stop(std::exception_ptr failure = {}) {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            if (failure && !m_failure) m_failure = failure;
        }
        m_slotFreed.notify_all();
        m_chunkFilled.notify_all();
    }

    [[nodiscard]] std::exception_ptr WorkerFailure() {
        std::lock_guard lock(m_mutex);
        return m_failure;
    }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    struct Slot {
        Chunk chunk;
        std::uint64_t filled = kEmpty;   // the chunk the slot holds ready for the writer
        bool last = false;               // the feed ended in it
        std::exception_ptr feedFailure;  // why, when it failed
    };

    Slot& SlotOf(std::uint64_t chunk) { return m_slots[static_cast<std::size_t>(chunk % m_slots.size())]; }
    // The next chunk's slot held the chunk one ring before it, which must have been written.
    [[nodiscard]] bool HasFreeSlot() const noexcept { return m_claimed < m_written + m_slots.size(); }

    const CodeFeed& m_feed;
    const InstanceFormat m_format;
    const std::uint64_t m_chunkSize;
    std::vector<Slot> m_slots;

    std::mutex m_feedMutex;
    std::mutex m_mutex;
    std::condition_variable m_slotFreed;
    std::condition_variable m_chunkFilled;
    std::uint64_t m_claimed = 0;  // chunks handed to workers
    std::uint64_t m_written = 0;  // chunks the writer is done with
    bool m_fed = false;           // the feed has ended
    bool m_stop = false;
    std::exception_ptr m_failure;
};

}  // namespace

void RunBatch(const CodeFeed& feed, std::optional<std::uint64_t> total, InstanceFormat format, unsigned jobs,
              const InstanceSink& sink, const ProgressCallback& progress) {
    // Four chunks per worker at least, so that short lists still spread over the workers.
    const std::uint64_t largest = std::min(format == InstanceFormat::Sparse ? kMaxSparseChunkSize : kMaxChunkSize,
                                           kMaxRingInstances / (kSlotsPerWorker * jobs));
    const std::uint64_t chunkSize = std::clamp<std::uint64_t>(total ? *total / (std::uint64_t{jobs} * 4) : largest, 1,
                                                              std::max<std::uint64_t>(largest, 1));
    const auto workers =
        static_cast<unsigned>(total ? std::min<std::uint64_t>(jobs, (*total + chunkSize - 1) / chunkSize) : jobs);

    std::uint64_t delivered = 0;
    const InstanceSink counting = [&](std::int32_t code, std::string_view text) {
        sink(code, text);
        ++delivered;
    };
    if (workers <= 1) {
        CostMatrix g;
        Chunk chunk;
        std::exception_ptr failure;
        for (bool more = true; more;) {
            more = Pull(feed, 1, chunk, failure);
            chunk.Render(delivered, format, g);
            Deliver(chunk, counting, progress);
        }
        if (failure) std::rethrow_exception(failure);
    } else {
        Pipeline pipeline(feed, format, chunkSize, workers);
        // The calling thread's own failure (starting a worker, or the sink at some code) comes
        // first: a worker's failure can only concern a later chunk.
        std::exception_ptr failure;
        {
            std::vector<std::jthread> threads;
            threads.reserve(workers);
            try {
                for (unsigned w = 0; w < workers; ++w) threads.emplace_back([&pipeline] { pipeline.Work(); });
                pipeline.Write(counting, progress);
            } catch (...) {
                failure = std::current_exception();
                pipeline.Stop();
            }
        }  // the workers have ended here
        if (!failure) failure = pipeline.WorkerFailure();
        if (failure) std::rethrow_exception(failure);
    }
    if (progress && delivered % kProgressEvery != 0) progress(delivered);
}

void RunBatch(const CodeList& codes, InstanceFormat format, unsigned jobs, const InstanceSink& sink,
              const ProgressCallback& progress) {
    std::uint64_t next = 0;
    const CodeFeed feed = [&]() -> std::optional<std::int32_t> {
        if (next == codes.Count()) return std::nullopt;
        return codes.At(next++);
    };
    RunBatch(feed, codes.Count(), format, jobs, sink, progress);
}

}  // namespace uflgen::cli
