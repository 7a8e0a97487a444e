// The batch pipeline. Position k of the list goes to slot k % S of a ring; worker w renders the
// positions w, w + N, w + 2N, ... and the sink's thread takes them in order. Each slot has a
// sequence word: 2r means free for round r, 2r + 1 filled in round r.
#include "batch.h"

#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "uflgen/generator.h"
#include "uflgen/instance_text.h"
#include "uflgen/solver_formats.h"

namespace uflgen::cli {
namespace {

constexpr std::uint64_t kProgressEvery = 256;

struct Slot {
    std::atomic<std::uint64_t> sequence{0};
    std::string text;
};

// Instance rendering with buffers kept across calls.
class Renderer {
public:
    explicit Renderer(Format format) : m_format(format) {
        if (format == Format::Sparse) m_sparse.reset(new char[kInstanceTextBufferSize]);
    }

    void Render(std::int32_t code, std::string& text) {
        GenerateInstance(code, m_matrix, m_random);
        text.clear();
        switch (m_format) {
            case Format::Sparse:
                text.append(m_sparse.get(), RenderInstanceText(m_matrix, m_sparse.get()));
                break;
            case Format::OrLib:
                AppendOrLibText(m_matrix, text);
                break;
            case Format::Lp:
                AppendLpText(code, m_matrix, text);
                break;
        }
    }

private:
    Format m_format;
    CostMatrix m_matrix;
    RandomSource m_random;
    std::unique_ptr<char[]> m_sparse;  // large enough for any matrix; only the used part is touched
};

void WaitFor(std::atomic<std::uint64_t>& word, std::uint64_t wanted, const std::atomic<bool>& stop) {
    // An instance takes microseconds: a short spin usually sees it done, and saves the sleep and
    // wake-up of a blocking wait.
    constexpr int kSpins = 4000;
    for (int spin = 0; spin < kSpins; ++spin) {
        if (word.load(std::memory_order_acquire) == wanted) return;
        std::this_thread::yield();
    }
    for (std::uint64_t seen = word.load(std::memory_order_acquire); seen != wanted;
         seen = word.load(std::memory_order_acquire)) {
        if (stop.load(std::memory_order_relaxed)) return;
        word.wait(seen, std::memory_order_acquire);
    }
}

}  // namespace

void RenderInstance(Format format, std::int32_t code, std::string& text) { Renderer(format).Render(code, text); }

void RunBatch(const CodeList& codes, Format format, unsigned jobs, const InstanceSink& sink,
              const ProgressCallback& progress) {
    const std::uint64_t total = codes.Count();
    if (jobs <= 1 || total <= 1) {
        Renderer renderer(format);
        std::string text;
        for (std::uint64_t k = 0; k < total; ++k) {
            const std::int32_t code = codes.At(k);
            renderer.Render(code, text);
            sink(k, code, text);
            if (progress && (k + 1) % kProgressEvery == 0) progress(k + 1);
        }
        if (progress) progress(total);
        return;
    }

    const std::size_t slotCount = std::size_t{jobs} * 4;
    std::vector<Slot> slots(slotCount);
    std::atomic<bool> stop{false};

    auto work = [&](unsigned worker) {
        Renderer renderer(format);
        for (std::uint64_t k = worker; k < total && !stop.load(std::memory_order_relaxed); k += jobs) {
            Slot& slot = slots[k % slotCount];
            const std::uint64_t round = k / slotCount;
            WaitFor(slot.sequence, 2 * round, stop);
            if (stop.load(std::memory_order_relaxed)) return;
            renderer.Render(codes.At(k), slot.text);
            slot.sequence.store(2 * round + 1, std::memory_order_release);
            slot.sequence.notify_all();
        }
    };

    std::exception_ptr failure;
    {
        std::vector<std::jthread> workers;
        workers.reserve(jobs);
        for (unsigned w = 0; w < jobs; ++w) workers.emplace_back(work, w);
        try {
            for (std::uint64_t k = 0; k < total; ++k) {
                Slot& slot = slots[k % slotCount];
                const std::uint64_t round = k / slotCount;
                WaitFor(slot.sequence, 2 * round + 1, stop);
                sink(k, codes.At(k), slot.text);
                slot.sequence.store(2 * round + 2, std::memory_order_release);
                slot.sequence.notify_all();
                if (progress && (k + 1) % kProgressEvery == 0) progress(k + 1);
            }
            if (progress) progress(total);
        } catch (...) {
            failure = std::current_exception();
            stop.store(true);
            for (Slot& slot : slots) {
                // A waiter wakes only for a changed value: an impossible one makes it look at stop.
                slot.sequence.store(std::numeric_limits<std::uint64_t>::max(), std::memory_order_release);
                slot.sequence.notify_all();
            }
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace uflgen::cli
