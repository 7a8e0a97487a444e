// Batch generation: instances rendered by worker threads in chunks of consecutive codes and handed
// to a sink on the calling thread strictly in code order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "uflgen/code_text.h"
#include "uflgen/family.h"
#include "uflgen/formats.h"

namespace uflgen::cli {

/// Receives each instance in list order: its code and its bytes, valid during the call. May throw;
/// the run then stops and the exception reaches the caller after the workers have ended.
using InstanceSink = std::function<void(std::int32_t code, std::string_view text)>;

/// Consecutive instances of a run, their texts back to back in one piece of memory: what a worker
/// rendered at once, handed over in one call so that a stream can write it with one call too.
struct InstanceRun {
    std::span<const std::int32_t> codes;
    std::span<const std::size_t> ends;  // where each text ends, counted from bytes
    const char* bytes = nullptr;

    [[nodiscard]] std::size_t Count() const noexcept { return codes.size(); }
    [[nodiscard]] std::string_view Text(std::size_t k) const noexcept {
        const std::size_t begin = k == 0 ? 0 : ends[k - 1];
        return {bytes + begin, ends[k] - begin};
    }
    /// Every text, back to back.
    [[nodiscard]] std::string_view Bytes() const noexcept { return {bytes, ends.empty() ? 0 : ends.back()}; }
    /// How many texts lie wholly within the first size bytes.
    [[nodiscard]] std::size_t CompleteWithin(std::size_t size) const noexcept;
};

/// Receives runs of instances in list order, valid during the call. May throw, as InstanceSink.
using InstanceRunSink = std::function<void(const InstanceRun& run)>;

/// Called now and then from the sink's thread with the number of instances done.
using ProgressCallback = std::function<void(std::uint64_t done)>;

/// The codes of a run, one at a time in order: the next, or nothing at the end. May throw; the run
/// then ends after the instances of the codes before.
using CodeFeed = std::function<std::optional<std::int32_t>()>;

/// Whether the feed's next call returns without waiting (for codes from a pipe, say). May throw,
/// as the feed.
using FeedReady = std::function<bool()>;

/// Generates every code of the feed in the format with up to jobs worker threads and passes the
/// texts to sink in the feed's order. The feed is called by one thread at a time. jobs 1, or a
/// total too short to share, runs on the calling thread alone; otherwise no more workers are
/// started than there are chunks of codes (total, when known). Every wait blocks: a thread that has
/// nothing to do takes no processor time. Memory stays bounded by a few chunks per worker,
/// whatever the feed's length. With ready given, a chunk ends where the feed would wait, so that
/// the instances of the codes that came are written before the wait.
void RunBatch(const CodeFeed& feed, std::optional<std::uint64_t> total, InstanceFormat format, unsigned jobs,
              const InstanceSink& sink, const ProgressCallback& progress = {});

/// RunBatch of the family's instances, handing the sink whole runs of instances rather than one at
/// a time. The larger the family's texts, the fewer a chunk holds (one at least), and the fewer
/// workers render at once (one at least), so that the ring stays within some hundred megabytes
/// where one text does not take more.
void RunBatchInRuns(const CodeFeed& feed, std::optional<std::uint64_t> total, InstanceFormat format,
                    const Family& family, unsigned jobs, const InstanceRunSink& sink,
                    const ProgressCallback& progress = {}, const FeedReady& ready = {});

/// RunBatch of every code of the list.
void RunBatch(const CodeList& codes, InstanceFormat format, unsigned jobs, const InstanceSink& sink,
              const ProgressCallback& progress = {});

}  // namespace uflgen::cli
