// The ordered stream of instances behind uflgen.instances: codes go in, matrices or texts come out
// in code order, generated ahead by the core's ordered pipeline on threads that never touch a
// Python object.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "uflgen/code_text.h"
#include "uflgen/family.h"
#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/pipeline.h"

namespace uflgen::python {

/// Matrices for the stream's items, kept for reuse when their arrays are collected: memory that was
/// just written is in the cache and mapped, where a fresh 40 KB block would take page faults.
/// Process-wide, since arrays outlive the streams that made them.
class MatrixPool {
public:
    /// A matrix of unspecified contents, from the pool or new.
    static std::unique_ptr<CostMatrix> Take();
    /// Hands a matrix back; beyond the pool's size it is deleted.
    static void Give(CostMatrix* g) noexcept;
};

/// Writes the instance's n x m matrix (row-major, InfiniteCost where no link is) to costs.
void FillMatrix(const Instance& instance, std::int32_t* costs) noexcept;

/// Appends the text of the code's instance of the family in the format: the default family's
/// as the tool writes it, the sparse text as it is drawn. Throws what the writers throw.
void AppendCodeText(InstanceFormat format, std::int32_t code, const Family& family, std::string& text);

/// One generated instance: its code and either its matrix (no format: the default family's in a
/// CostMatrix, another's row-major in costs) or its text.
struct StreamItem {
    std::int32_t code = 0;
    std::unique_ptr<CostMatrix> matrix;
    std::unique_ptr<std::vector<std::int32_t>> costs;
    std::string text;
};

/// Codes handed from the consumer's thread, which reads them from Python, to the pipeline's
/// source on a worker.
class CodeFeed {
public:
    void Feed(const std::vector<std::int32_t>& codes);
    void End();
    /// Waits until a code is there or the codes have ended, then takes up to most of the codes
    /// there; nothing once they have ended.
    std::vector<std::int32_t> Take(std::size_t most);

private:
    std::mutex m_mutex;
    std::condition_variable m_fed;
    std::deque<std::int32_t> m_codes;
    bool m_ended = false;
};

/// Generates the instances of a family for a sequence of codes with up to jobs threads (one: on the
/// consumer's thread, in Next), in chunks of consecutive codes. Fewer threads and smaller chunks
/// are taken for large instances, so that those generated ahead take a bounded memory. The caller either gives every
/// code up front (a CodeList) or feeds them as it goes (Feed, for a Python iterable that can only be read with the
/// interpreter's lock held), keeping Wanted() codes ahead of what it has taken.
///
/// One thread at a time calls the members; Next and the destructor may block, so the caller
/// releases the interpreter's lock around them.
class InstanceStream {
public:
    /// Every code given up front.
    InstanceStream(CodeList codes, std::optional<InstanceFormat> format, const Family& family, unsigned jobs);
    /// Codes to come by Feed and EndOfCodes.
    InstanceStream(std::optional<InstanceFormat> format, const Family& family, unsigned jobs);
    ~InstanceStream();
    InstanceStream(const InstanceStream&) = delete;
    InstanceStream& operator=(const InstanceStream&) = delete;

    /// Number of codes the stream takes now before its window is full; 0 for a stream given its
    /// codes up front or told their end.
    [[nodiscard]] std::size_t Wanted() const noexcept;
    /// Adds codes in order (at most Wanted()).
    void Feed(const std::vector<std::int32_t>& codes);
    /// No codes follow the ones fed.
    void EndOfCodes();

    /// Whether Next returns at once, its item made already: the caller need not give up the
    /// interpreter's lock for it.
    [[nodiscard]] bool NextIsReady() const noexcept { return m_taken < m_chunk.size(); }
    /// The next item in code order, waiting for it (or generating it, with one job); nothing after
    /// the last. Rethrows a failure of its generation, and std::system_error for a thread that
    /// could not start.
    std::optional<StreamItem> Next();

private:
    using Chunk = std::vector<std::int32_t>;
    using Items = std::vector<StreamItem>;

    /// The pipeline, made at the first Next: a stream fed codes knows by then whether they are
    /// fewer than its threads.
    void Start();
    [[nodiscard]] Items Generate(const Chunk& codes) const;

    const std::optional<InstanceFormat> m_format;
    const Family m_family;
    const std::size_t m_mostInFlight;       // items generated ahead at most, by their size
    const std::optional<CodeList> m_codes;  // the codes given up front, if so
    const unsigned m_jobs;
    std::size_t m_chunkSize = 1;
    std::uint64_t m_nextPosition = 0;  // of m_codes: the next one the source hands out
    CodeFeed m_feed;
    std::uint64_t m_fed = 0;
    bool m_ended = false;  // no codes follow the ones fed
    std::unique_ptr<OrderedPipeline<Chunk, Items>> m_pipeline;

    // The consumer's own: the chunk it is taking items from.
    Items m_chunk;
    std::size_t m_taken = 0;
    std::uint64_t m_consumed = 0;
};

}  // namespace uflgen::python
