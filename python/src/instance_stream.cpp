// The ordered stream of instances: a ring of chunks that workers fill in any order and the
// consumer empties strictly in sequence, as the command-line tool's batches do for files.
#include "instance_stream.h"

#include <algorithm>
#include <utility>

namespace uflgen::python {
namespace {

// Enough for the arrays of a few rings in flight; about 10 MB at most.
constexpr std::size_t kPooledMatrices = 256;

struct Pool {
    Pool() { free.reserve(kPooledMatrices); }  // so that handing back never allocates
    std::mutex mutex;
    std::vector<CostMatrix*> free;
};

Pool& ThePool() {
    // Never destroyed: arrays may hand their matrices back while the interpreter shuts down.
    static Pool* pool = new Pool;
    return *pool;
}

}  // namespace

std::unique_ptr<CostMatrix> MatrixPool::Take() {
    Pool& pool = ThePool();
    {
        const std::lock_guard lock(pool.mutex);
        if (!pool.free.empty()) {
            CostMatrix* g = pool.free.back();
            pool.free.pop_back();
            return std::unique_ptr<CostMatrix>(g);
        }
    }
    return std::make_unique<CostMatrix>();
}

void MatrixPool::Give(CostMatrix* g) noexcept {
    Pool& pool = ThePool();
    {
        const std::lock_guard lock(pool.mutex);
        if (pool.free.size() < kPooledMatrices) {
            pool.free.push_back(g);
            return;
        }
    }
    delete g;
}

InstanceStream::InstanceStream(CodeList codes, std::optional<InstanceFormat> format, unsigned jobs)
    : m_format(format), m_codes(std::move(codes)) {
    m_total = m_codes->Count();
    m_ended = true;
    Start(jobs);
}

InstanceStream::InstanceStream(std::optional<InstanceFormat> format, unsigned jobs) : m_format(format) { Start(jobs); }

void InstanceStream::Start(unsigned jobs) {
    m_inline = jobs <= 1;
    // Room for every worker's chunk in progress and as many done ahead of the consumer.
    m_ring.resize(m_inline ? 1 : 2 * std::size_t{jobs} + 2);
    if (m_inline) return;
    m_workers.reserve(jobs);
    for (unsigned k = 0; k < jobs; ++k) m_workers.emplace_back([this] { Work(); });
}

InstanceStream::~InstanceStream() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_workReady.notify_all();
    for (std::thread& worker : m_workers) worker.join();
}

std::size_t InstanceStream::Wanted() const {
    const std::lock_guard lock(m_mutex);
    if (m_ended) return 0;
    const std::uint64_t room = (m_released + m_ring.size()) * kChunk;
    return static_cast<std::size_t>(room - m_total);
}

void InstanceStream::Feed(const std::vector<std::int32_t>& codes) {
    {
        const std::lock_guard lock(m_mutex);
        for (const std::int32_t code : codes) {
            Chunk& chunk = SlotOf(m_total / kChunk);
            if (m_total % kChunk == 0) {
                chunk.sequence = m_total / kChunk;
                chunk.codes.clear();
            }
            chunk.codes.push_back(code);
            ++m_total;
        }
    }
    m_workReady.notify_all();
}

void InstanceStream::EndOfCodes() {
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_workReady.notify_all();
}

bool InstanceStream::HasNext() const {
    // Both are written by the consumer's thread only, the one that asks.
    return m_consumed < m_total;
}

void InstanceStream::TakeCodes(std::uint64_t sequence, Chunk& chunk) const {
    chunk.codes.clear();
    const std::uint64_t end = std::min(m_total, (sequence + 1) * kChunk);
    for (std::uint64_t position = sequence * kChunk; position < end; ++position) {
        chunk.codes.push_back(m_codes->At(position));
    }
}

void InstanceStream::Generate(Chunk& chunk) const noexcept {
    try {
        chunk.items.resize(chunk.codes.size());
        CostMatrix scratch;
        for (std::size_t k = 0; k < chunk.codes.size(); ++k) {
            StreamItem& item = chunk.items[k];
            item.code = chunk.codes[k];
            if (!m_format) {
                item.matrix = MatrixPool::Take();
                GenerateInstance(item.code, *item.matrix);
            } else {
                GenerateInstance(item.code, scratch);
                AppendInstanceText(*m_format, item.code, scratch, item.text);
            }
        }
    } catch (...) {
        chunk.failure = std::current_exception();
    }
}

void InstanceStream::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A chunk can be taken once all its codes are known and its slot is free.
        auto takeable = [this] {
            const std::uint64_t first = m_nextChunk * kChunk;
            return first < m_total && (m_ended || first + kChunk <= m_total) &&
                   m_nextChunk < m_released + m_ring.size();
        };
        m_workReady.wait(lock, [&] { return m_stop || takeable() || (m_ended && m_nextChunk * kChunk >= m_total); });
        if (m_stop || !takeable()) return;
        const std::uint64_t sequence = m_nextChunk++;
        Chunk& chunk = SlotOf(sequence);
        chunk.sequence = sequence;
        if (m_codes) TakeCodes(sequence, chunk);
        // The slot is this worker's until it is marked ready: nobody else touches a taken chunk.
        lock.unlock();
        Generate(chunk);
        lock.lock();
        chunk.ready = true;
        m_itemReady.notify_one();  // the consumer is the only one waiting for it
    }
}

StreamItem InstanceStream::Next() {
    const std::uint64_t sequence = m_consumed / kChunk;
    Chunk& chunk = SlotOf(sequence);
    if (!m_holding) {
        std::unique_lock lock(m_mutex);
        if (m_inline) {
            chunk.sequence = sequence;
            if (m_codes) TakeCodes(sequence, chunk);
            lock.unlock();
            Generate(chunk);
        } else {
            m_itemReady.wait(lock, [&] { return chunk.ready && chunk.sequence == sequence; });
        }
        m_holding = true;
    }
    if (chunk.failure) {
        // The stream cannot go on past an item it could not make.
        const std::lock_guard lock(m_mutex);
        m_total = m_consumed;
        m_ended = true;
        m_workReady.notify_all();
        std::rethrow_exception(chunk.failure);
    }
    StreamItem item = std::move(chunk.items[m_consumed % kChunk]);
    ++m_consumed;
    if (m_consumed % kChunk == 0 || (m_ended && m_consumed == m_total)) {
        {
            const std::lock_guard lock(m_mutex);
            chunk.ready = false;
            chunk.items.clear();
            chunk.codes.clear();
            chunk.failure = nullptr;
            ++m_released;
        }
        m_holding = false;
        m_workReady.notify_one();  // one chunk's slot is free: one worker can take it
    }
    return item;
}

}  // namespace uflgen::python
