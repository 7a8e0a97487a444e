// The batch run on the core's ordered pipeline: the feed is cut into chunks of consecutive codes,
// each rendered by a worker into one buffer, and the chunks come back to the calling thread in
// order, where the sink gets each chunk's texts as one run.
#include "batch.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/instance_text.h"
#include "uflgen/pipeline.h"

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
// A chunk of a family's large texts holds about this many bytes, one text at least, and the ring
// this many bytes in all, one chunk per slot of one worker at least.
constexpr std::uint64_t kChunkBytes = std::uint64_t{256} << 10;
constexpr std::uint64_t kMaxRingBytes = std::uint64_t{256} << 20;
// Instances the whole ring holds at most, beyond one per slot: with many threads the chunks get
// smaller, so that memory stays near 4 MB of sparse texts whatever -j says.
constexpr std::uint64_t kMaxRingInstances = 256;

// The texts of consecutive positions, back to back. The sparse text is drawn straight into its
// lines, in place in a buffer with room for the chunk; the other formats append to a string.
class Chunk {
public:
    /// The codes to render, pulled from the feed in order.
    std::vector<std::int32_t> codes;

    // The other formats of the default family need the whole matrix; a family's instance holds the
    // links alone.
    void Render(InstanceFormat format, const Family& family, CostMatrix& g, Instance& instance) {
        m_ends.clear();
        m_text.clear();
        if (family != kDefaultFamily) {
            for (const std::int32_t code : codes) {
                GenerateInstance(code, family, instance);
                AppendInstanceText(format, code, instance, m_text, family);
                m_ends.push_back(m_text.size());
            }
            m_bytes = m_text.data();
            return;
        }
        if (format == InstanceFormat::Sparse) {
            // Generated texts all have one size, so the buffer is made once and kept.
            const std::size_t wanted = codes.size() * kGeneratedInstanceTextSize;
            if (m_capacity < wanted) {
                // Not value-initialised: only the pages a text reaches are ever touched.
                m_sparse.reset(new char[wanted]);
                m_capacity = wanted;
            }
            std::size_t used = 0;
            for (const std::int32_t code : codes) {
                used += GenerateInstanceText(code, m_sparse.get() + used);
                m_ends.push_back(used);
            }
            m_bytes = m_sparse.get();
            return;
        }
        for (const std::int32_t code : codes) {
            GenerateInstance(code, g);
            AppendInstanceText(format, code, g, m_text);
            m_ends.push_back(m_text.size());
        }
        m_bytes = m_text.data();
    }

    [[nodiscard]] InstanceRun Run() const noexcept { return {codes, m_ends, m_bytes}; }

private:
    std::vector<std::size_t> m_ends;  // end of each text
    std::string m_text;
    std::unique_ptr<char[]> m_sparse;
    std::size_t m_capacity = 0;
    const char* m_bytes = nullptr;
};

// Chunks done with, kept for their buffers: a rendered chunk reuses pages already touched.
class ChunkPool {
public:
    Chunk Take() {
        const std::lock_guard lock(m_mutex);
        if (m_spare.empty()) return {};
        Chunk chunk = std::move(m_spare.back());
        m_spare.pop_back();
        return chunk;
    }
    void Give(Chunk chunk) {
        const std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(chunk));
    }

private:
    std::mutex m_mutex;
    std::vector<Chunk> m_spare;
};

// The feed as chunks of up to size codes, each ending early where the feed would wait. A failure
// of the feed ends the chunk it falls in, which then holds the codes before it, and is thrown at
// the next call: every code before it is rendered.
class ChunkFeed {
public:
    ChunkFeed(const CodeFeed& feed, const FeedReady& ready, std::uint64_t size)
        : m_feed(feed), m_ready(ready), m_size(size) {}

    std::optional<std::vector<std::int32_t>> Next() {
        if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
        if (m_ended) return std::nullopt;
        std::vector<std::int32_t> codes;
        try {
            while (codes.size() < m_size) {
                if (!codes.empty() && m_ready && !m_ready()) break;
                const std::optional<std::int32_t> code = m_feed();
                if (!code) {
                    m_ended = true;
                    break;
                }
                codes.push_back(*code);
            }
        } catch (...) {
            m_failure = std::current_exception();
            m_ended = true;
        }
        if (codes.empty()) return Next();
        return codes;
    }

private:
    const CodeFeed& m_feed;
    const FeedReady& m_ready;
    std::uint64_t m_size;
    bool m_ended = false;
    std::exception_ptr m_failure;
};

}  // namespace

std::size_t InstanceRun::CompleteWithin(std::size_t size) const noexcept {
    return static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), size) - ends.begin());
}

namespace {

// About how many bytes a text of the family takes in the format: the instance text's bound, the
// solver models some times that, and the dense formats a number for every facility and client.
std::uint64_t TextSizeOf(InstanceFormat format, const Family& family) {
    const std::uint64_t sparse = InstanceTextBound(family);
    const auto entries = static_cast<std::uint64_t>(family.facilities) * static_cast<std::uint64_t>(family.clients);
    switch (format) {
        case InstanceFormat::Sparse:
            return sparse;
        case InstanceFormat::OrLib:
        case InstanceFormat::Simple:
            return sparse + 7 * entries;
        case InstanceFormat::Lp:
        case InstanceFormat::Mps:
            return 8 * sparse;
    }
    return sparse;
}

}  // namespace

void RunBatchInRuns(const CodeFeed& feed, std::optional<std::uint64_t> total, InstanceFormat format,
                    const Family& family, unsigned jobs, const InstanceRunSink& sink, const ProgressCallback& progress,
                    const FeedReady& ready) {
    // A family's large texts: fewer to a chunk, fewer workers.
    const std::uint64_t textSize = family == kDefaultFamily ? 0 : TextSizeOf(format, family);
    if (textSize > 0) {
        const std::uint64_t perChunk = std::max<std::uint64_t>(1, kChunkBytes / textSize);
        jobs = static_cast<unsigned>(
            std::clamp<std::uint64_t>(kMaxRingBytes / (kSlotsPerWorker * perChunk * textSize), 1, jobs));
    }
    // Four chunks per worker at least, so that short lists still spread over the workers. One thread
    // takes whole chunks of a list too (fewer hand-overs), but codes from a pipe one at a time.
    std::uint64_t largest = std::min(format == InstanceFormat::Sparse ? kMaxSparseChunkSize : kMaxChunkSize,
                                     kMaxRingInstances / (kSlotsPerWorker * jobs));
    if (textSize > 0)
        largest = std::clamp<std::uint64_t>(kChunkBytes / textSize, 1, std::max<std::uint64_t>(largest, 1));
    const std::uint64_t chunkSize =
        jobs <= 1 ? (total ? largest : 1)
                  : std::clamp<std::uint64_t>(total ? *total / (std::uint64_t{jobs} * 4) : largest, 1,
                                              std::max<std::uint64_t>(largest, 1));
    const auto workers =
        static_cast<unsigned>(total ? std::min<std::uint64_t>(jobs, (*total + chunkSize - 1) / chunkSize) : jobs);

    ChunkFeed chunks(feed, ready, chunkSize);
    ChunkPool pool;
    OrderedPipeline<std::vector<std::int32_t>, Chunk> pipeline(
        [&chunks] { return chunks.Next(); },
        [format, &family, &pool](std::vector<std::int32_t> codes) {
            thread_local CostMatrix g;
            thread_local Instance instance;
            Chunk chunk = pool.Take();
            chunk.codes = std::move(codes);
            chunk.Render(format, family, g, instance);
            return chunk;
        },
        {.threads = workers <= 1 ? 0 : workers, .inFlight = std::size_t{workers} * kSlotsPerWorker});
    std::uint64_t delivered = 0;
    std::uint64_t reported = 0;
    while (std::optional<Chunk> chunk = pipeline.Next()) {
        const InstanceRun run = chunk->Run();
        sink(run);
        delivered += run.Count();
        if (progress && delivered / kProgressEvery != reported / kProgressEvery) {
            progress(delivered);
            reported = delivered;
        }
        pool.Give(std::move(*chunk));
    }
    if (progress && delivered != reported) progress(delivered);
}

void RunBatch(const CodeFeed& feed, std::optional<std::uint64_t> total, InstanceFormat format, unsigned jobs,
              const InstanceSink& sink, const ProgressCallback& progress) {
    RunBatchInRuns(
        feed, total, format, kDefaultFamily, jobs,
        [&sink](const InstanceRun& run) {
            for (std::size_t k = 0; k < run.Count(); ++k) sink(run.codes[k], run.Text(k));
        },
        progress);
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
