// Batch generation: instances rendered by worker threads in chunks of consecutive codes and handed
// to a sink on the calling thread strictly in code order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "uflgen/code_text.h"
#include "uflgen/formats.h"

namespace uflgen::cli {

/// Receives each instance in list order: its code and its bytes, valid during the call. May throw;
/// the run then stops and the exception reaches the caller after the workers have ended.
using InstanceSink = std::function<void(std::int32_t code, std::string_view text)>;

/// Called now and then from the sink's thread with the number of instances done.
using ProgressCallback = std::function<void(std::uint64_t done)>;

/// The codes of a run, one at a time in order: the next, or nothing at the end. May throw; the run
/// then ends after the instances of the codes before.
using CodeFeed = std::function<std::optional<std::int32_t>()>;

/// Generates every code of the feed in the format with up to jobs worker threads and passes the
/// texts to sink in the feed's order. The feed is called by one thread at a time. jobs 1, or a
/// total too short to share, runs on the calling thread alone; otherwise no more workers are
/// started than there are chunks of codes (total, when known). Every wait blocks: a thread that has
/// nothing to do takes no processor time. Memory stays bounded by a few chunks per worker,
/// whatever the feed's length.
void RunBatch(const CodeFeed& feed, std::optional<std::uint64_t> total, InstanceFormat format, unsigned jobs,
              const InstanceSink& sink, const ProgressCallback& progress = {});

/// RunBatch of every code of the list.
void RunBatch(const CodeList& codes, InstanceFormat format, unsigned jobs, const InstanceSink& sink,
              const ProgressCallback& progress = {});

}  // namespace uflgen::cli
