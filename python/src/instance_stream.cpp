// The ordered stream of instances: chunks of codes through the core's ordered pipeline, from a code
// list or from codes that the consumer feeds, and the pool of matrices that arrays hand back.
#include "instance_stream.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "uflgen/instance.h"
#include "uflgen/instance_text.h"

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

void CodeFeed::Feed(const std::vector<std::int32_t>& codes) {
    {
        const std::lock_guard lock(m_mutex);
        m_codes.insert(m_codes.end(), codes.begin(), codes.end());
    }
    m_fed.notify_one();  // one source at a time takes codes
}

void CodeFeed::End() {
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_fed.notify_all();
}

std::vector<std::int32_t> CodeFeed::Take(std::size_t most) {
    std::unique_lock lock(m_mutex);
    m_fed.wait(lock, [this] { return m_ended || !m_codes.empty(); });
    const std::size_t count = std::min(most, m_codes.size());
    std::vector<std::int32_t> codes(m_codes.begin(), m_codes.begin() + static_cast<std::ptrdiff_t>(count));
    m_codes.erase(m_codes.begin(), m_codes.begin() + static_cast<std::ptrdiff_t>(count));
    return codes;
}

namespace {

// Codes per chunk: one wake-up of the consumer serves some 100 microseconds of generation. With
// many jobs the chunks get smaller, so that the items in flight stay near the stream's most.
constexpr std::size_t kLargestChunk = 16;
constexpr std::size_t kMostItemsInFlight = 512;
// The memory the items in flight may take together: a family's instance may take hundreds of
// megabytes (400 MB for a matrix of 10,000 x 10,000), where the default family's takes 40 KB.
constexpr std::uint64_t kMostBytesInFlight = std::uint64_t{256} << 20;
// Chunks per thread in flight: one being generated, one waiting for the consumer.
constexpr std::size_t kChunksPerThread = 2;

/// About the bytes of one item: its matrix, or its text.
std::uint64_t ItemBytes(std::optional<InstanceFormat> format, const Family& family) {
    const auto n = static_cast<std::uint64_t>(family.facilities);
    const auto m = static_cast<std::uint64_t>(family.clients);
    if (!format) return n * m * sizeof(std::int32_t);
    switch (*format) {
        case InstanceFormat::Sparse:
            return InstanceTextBound(family);
        case InstanceFormat::OrLib:
        case InstanceFormat::Simple:
            return n * m * 8 + n * 32;  // every entry, linked or not
        case InstanceFormat::Lp:
        case InstanceFormat::Mps:
            break;
    }
    return (m * static_cast<std::uint64_t>(family.links) + n + m) * 64;  // a few terms per link
}

/// The items that may be in flight at once.
std::size_t MostInFlight(std::optional<InstanceFormat> format, const Family& family) {
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(
        kMostBytesInFlight / std::max<std::uint64_t>(ItemBytes(format, family), 1), 1, kMostItemsInFlight));
}

/// The jobs asked for, fewer where the chunks of that many threads would not fit in the items in flight.
unsigned JobsFor(unsigned jobs, std::size_t mostInFlight) {
    return static_cast<unsigned>(std::clamp<std::size_t>(mostInFlight / kChunksPerThread, 1, jobs));
}

std::size_t ChunkSize(unsigned jobs, std::size_t mostInFlight, std::optional<std::uint64_t> total) {
    std::size_t size = std::clamp<std::size_t>(mostInFlight / (kChunksPerThread * jobs), 1, kLargestChunk);
    // A short list is cut finer, so that it still spreads over the threads.
    if (total) size = std::clamp<std::size_t>(static_cast<std::size_t>(*total / (std::uint64_t{jobs} * 4)), 1, size);
    return size;
}

}  // namespace

InstanceStream::InstanceStream(CodeList codes, std::optional<InstanceFormat> format, const Family& family,
                               unsigned jobs)
    : m_format(format),
      m_family(family),
      m_mostInFlight(MostInFlight(format, family)),
      m_codes(std::move(codes)),
      m_jobs(JobsFor(jobs, m_mostInFlight)),
      m_ended(true) {
    m_chunkSize = ChunkSize(m_jobs, m_mostInFlight, m_codes->Count());
}

InstanceStream::InstanceStream(std::optional<InstanceFormat> format, const Family& family, unsigned jobs)
    : m_format(format),
      m_family(family),
      m_mostInFlight(MostInFlight(format, family)),
      m_jobs(JobsFor(jobs, m_mostInFlight)),
      m_chunkSize(ChunkSize(m_jobs, m_mostInFlight, std::nullopt)) {}

InstanceStream::~InstanceStream() {
    // A worker waiting for codes holds the pipeline's source: it must return before the workers
    // can be joined.
    m_feed.End();
    m_pipeline.reset();
}

std::size_t InstanceStream::Wanted() const noexcept {
    if (m_ended) return 0;
    // The chunks the ring holds, one per slot, and the one the consumer takes its items from.
    const std::size_t slots = m_jobs <= 1 ? 1 : kChunksPerThread * m_jobs;
    const std::uint64_t window = std::uint64_t{slots + 1} * m_chunkSize;
    const std::uint64_t ahead = m_fed - m_consumed;
    return ahead >= window ? 0 : static_cast<std::size_t>(window - ahead);
}

void InstanceStream::Feed(const std::vector<std::int32_t>& codes) {
    m_feed.Feed(codes);
    m_fed += codes.size();
}

void InstanceStream::EndOfCodes() {
    m_ended = true;
    m_feed.End();
}

void FillMatrix(const Instance& instance, std::int32_t* costs) noexcept {
    const auto m = static_cast<std::size_t>(instance.Clients());
    std::fill(costs, costs + static_cast<std::size_t>(instance.Facilities()) * m, InfiniteCost);
    for (int j = 1; j <= instance.Clients(); ++j) {
        for (const Link& link : instance.Client(j)) {
            costs[static_cast<std::size_t>(link.facility - 1) * m + static_cast<std::size_t>(j - 1)] = link.cost;
        }
    }
}

void AppendCodeText(InstanceFormat format, std::int32_t code, const Family& family, std::string& text) {
    if (format == InstanceFormat::Sparse) {
        // Written client by client as it is drawn, as the tool writes it.
        const std::size_t start = text.size();
        if (HasDefaultMatrix(family)) {
            text.resize(start + kGeneratedInstanceTextSize);
            text.resize(start + GenerateInstanceText(code, text.data() + start));
        } else {
            text.resize(start + InstanceTextBound(family));
            text.resize(start + GenerateInstanceText(code, family, text.data() + start));
        }
    } else if (HasDefaultMatrix(family)) {
        // Off the stack, which is small in some callers' threads.
        const auto g = std::make_unique<CostMatrix>();
        GenerateInstance(code, *g);
        AppendInstanceText(format, code, UflModel(*g, family.fixedCost), text);
    } else {
        AppendInstanceText(format, code, GenerateInstance(code, family), text, family);
    }
}

InstanceStream::Items InstanceStream::Generate(const Chunk& codes) const {
    Items items(codes.size());
    // Not thread_local: glibc makes a module's thread-local data on first use and aborts the
    // process when it cannot, where this allocation throws and fails the run cleanly.
    // The sparse text is written client by client as it is drawn, as the tool's is.
    const bool defaultMatrix = HasDefaultMatrix(m_family);
    const bool sparse = m_format == InstanceFormat::Sparse && defaultMatrix;
    std::unique_ptr<char[]> buffer(sparse ? new char[kGeneratedInstanceTextSize] : nullptr);
    Instance scratch(1, 1);
    for (std::size_t k = 0; k < codes.size(); ++k) {
        StreamItem& item = items[k];
        item.code = codes[k];
        if (m_format && sparse) {
            item.text.assign(buffer.get(), GenerateInstanceText(item.code, buffer.get()));
        } else if (m_format) {
            AppendCodeText(*m_format, item.code, m_family, item.text);
        } else if (defaultMatrix) {
            item.matrix = MatrixPool::Take();
            GenerateInstance(item.code, *item.matrix);
        } else {
            GenerateInstance(item.code, m_family, scratch);
            item.costs = std::make_unique<std::vector<std::int32_t>>(static_cast<std::size_t>(m_family.facilities) *
                                                                     static_cast<std::size_t>(m_family.clients));
            FillMatrix(scratch, item.costs->data());
        }
    }
    return items;
}

void InstanceStream::Start() {
    std::optional<std::uint64_t> total;
    if (m_codes) {
        total = m_codes->Count();
    } else if (m_ended) {
        total = m_fed;
        m_chunkSize = ChunkSize(m_jobs, m_mostInFlight, total);
    }
    unsigned threads = m_jobs;
    if (total)
        threads = static_cast<unsigned>(std::min<std::uint64_t>(threads, (*total + m_chunkSize - 1) / m_chunkSize));
    auto source = [this]() -> std::optional<Chunk> {
        Chunk chunk;
        if (m_codes) {
            const std::uint64_t end = std::min<std::uint64_t>(m_codes->Count(), m_nextPosition + m_chunkSize);
            for (; m_nextPosition < end; ++m_nextPosition) chunk.push_back(m_codes->At(m_nextPosition));
        } else {
            chunk = m_feed.Take(m_chunkSize);
        }
        if (chunk.empty()) return std::nullopt;
        return chunk;
    };
    PipelineOptions options;
    options.threads = threads;
    m_pipeline = std::make_unique<OrderedPipeline<Chunk, Items>>(
        source, [this](const Chunk& codes) { return Generate(codes); }, options);
}

std::optional<StreamItem> InstanceStream::Next() {
    if (m_taken == m_chunk.size()) {
        if (!m_pipeline) Start();
        std::optional<Items> chunk = m_pipeline->Next();
        if (!chunk) {
            m_chunk.clear();
            m_taken = 0;
            return std::nullopt;
        }
        m_chunk = std::move(*chunk);
        m_taken = 0;
    }
    ++m_consumed;
    return std::move(m_chunk[m_taken++]);
}

}  // namespace uflgen::python
