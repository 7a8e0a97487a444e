// The batch pipeline. Position k of the list goes to slot k % S of a ring; worker w renders the
// positions w, w + N, w + 2N, ... and the sink's thread takes them in order. Each slot has a
// sequence word: 2r means free for round r, 2r + 1 filled in round r.
#include "batch.h"

#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "uflgen/generator.h"
#include "uflgen/instance_text.h"
#include "uflgen/solver_formats.h"

namespace uflgen::cli {
namespace {

constexpr std::uint64_t kProgressEvery = 256;

// One rendered instance. The sparse text goes straight into a buffer large enough for any
// matrix (only the part used is ever touched); the other formats into a string.
struct Rendered {
    std::unique_ptr<char[]> sparse;
    std::string text;
    std::string_view view;
};

struct Slot {
    std::atomic<std::uint64_t> sequence{0};
    Rendered rendered;
};

// Generation and rendering with a matrix and a random source kept across calls.
class Renderer {
public:
    explicit Renderer(Format format) : m_format(format) {}

    void Render(std::int32_t code, Rendered& out) {
        GenerateInstance(code, m_matrix, m_random);
        switch (m_format) {
            case Format::Sparse:
                if (!out.sparse) out.sparse.reset(new char[kInstanceTextBufferSize]);
                out.view = std::string_view(out.sparse.get(), RenderInstanceText(m_matrix, out.sparse.get()));
                return;
            case Format::OrLib:
                out.text.clear();
                AppendOrLibText(m_matrix, out.text);
                break;
            case Format::Lp:
                out.text.clear();
                AppendLpText(code, m_matrix, out.text);
                break;
        }
        out.view = out.text;
    }

private:
    Format m_format;
    CostMatrix m_matrix;
    RandomSource m_random;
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

void RunBatch(const CodeList& codes, Format format, unsigned jobs, const InstanceSink& sink,
              const ProgressCallback& progress) {
    const std::uint64_t total = codes.Count();
    if (jobs <= 1 || total <= 1) {
        Renderer renderer(format);
        Rendered rendered;
        for (std::uint64_t k = 0; k < total; ++k) {
            const std::int32_t code = codes.At(k);
            renderer.Render(code, rendered);
            sink(k, code, rendered.view);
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
            renderer.Render(codes.At(k), slot.rendered);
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
                sink(k, codes.At(k), slot.rendered.view);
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
