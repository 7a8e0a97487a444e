// The ordered stream of instances behind uflgen.instances: codes go in, matrices or texts come out
// in code order, generated ahead by C++ threads that never touch a Python object.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "uflgen/code_text.h"
#include "uflgen/formats.h"
#include "uflgen/generator.h"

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

/// One generated instance: its code and either its matrix (no format) or its text.
struct StreamItem {
    std::int32_t code = 0;
    std::unique_ptr<CostMatrix> matrix;
    std::string text;
};

/// Generates the instances of a sequence of codes in chunks. With one job the caller generates each
/// chunk when it needs it; with more, that many threads generate ahead, into a bounded ring of
/// chunks. The caller either gives every code up front (a CodeList) or feeds codes as it goes
/// (Feed, for a Python iterable that can only be read with the interpreter's lock held).
///
/// All members are called from one thread, the consumer's; Next and the destructor may block, so
/// the consumer releases the interpreter's lock around them.
class InstanceStream {
public:
    static constexpr std::size_t kChunk = 16;

    /// Every code given up front.
    InstanceStream(CodeList codes, std::optional<InstanceFormat> format, unsigned jobs);
    /// Codes to come by Feed and EndOfCodes.
    InstanceStream(std::optional<InstanceFormat> format, unsigned jobs);
    ~InstanceStream();
    InstanceStream(const InstanceStream&) = delete;
    InstanceStream& operator=(const InstanceStream&) = delete;

    /// Number of codes the stream takes now before its ring is full; 0 for a stream given its
    /// codes up front or told their end.
    [[nodiscard]] std::size_t Wanted() const;
    /// Adds codes in order (at most Wanted()).
    void Feed(const std::vector<std::int32_t>& codes);
    /// No codes follow the ones fed.
    void EndOfCodes();

    /// Whether another item follows: false once every code given has been taken.
    [[nodiscard]] bool HasNext() const;
    /// Whether Next returns at once, the next item being made already: the caller need not give
    /// up the interpreter's lock for it.
    [[nodiscard]] bool NextIsReady() const noexcept { return m_holding; }
    /// The next item in code order, waiting for it (or generating it, with one job). Rethrows a
    /// failure of its generation.
    StreamItem Next();

private:
    struct Chunk {
        std::uint64_t sequence = 0;  // which chunk the slot holds
        bool ready = false;
        std::vector<std::int32_t> codes;
        std::vector<StreamItem> items;
        std::exception_ptr failure;
    };

    void Start(unsigned jobs);
    void Work();
    /// Generates the items of the chunk's codes; fills chunk.failure instead of throwing.
    void Generate(Chunk& chunk) const noexcept;
    [[nodiscard]] Chunk& SlotOf(std::uint64_t sequence) { return m_ring[sequence % m_ring.size()]; }
    /// Fills the slot's codes of a stream with all its codes given (lock held).
    void TakeCodes(std::uint64_t sequence, Chunk& chunk) const;

    const std::optional<InstanceFormat> m_format;
    const std::optional<CodeList> m_codes;  // the codes given up front, if so
    bool m_inline = true;                   // one job: the consumer generates

    mutable std::mutex m_mutex;
    std::condition_variable m_workReady;  // to the workers: a chunk to take, or stop
    std::condition_variable m_itemReady;  // to the consumer: a chunk done
    std::vector<Chunk> m_ring;
    std::uint64_t m_total = 0;  // codes known so far (all of them once m_ended)
    bool m_ended = false;
    std::uint64_t m_nextChunk = 0;  // the next chunk a worker takes
    std::uint64_t m_released = 0;   // chunks the consumer is done with
    bool m_stop = false;

    // The consumer's own: read and written by its thread only, so Next locks once a chunk.
    std::uint64_t m_consumed = 0;  // items taken
    bool m_holding = false;        // the chunk of m_consumed is ready and being taken
    std::vector<std::thread> m_workers;
};

}  // namespace uflgen::python
