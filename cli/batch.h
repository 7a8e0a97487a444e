// Batch generation: instances rendered by worker threads in chunks of consecutive codes and handed
// to a sink on the calling thread strictly in code order.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "uflgen/code_text.h"
#include "uflgen/formats.h"

namespace uflgen::cli {

/// Receives each instance in list order: its code and its bytes, valid during the call. May throw;
/// the run then stops and the exception reaches the caller after the workers have ended.
using InstanceSink = std::function<void(std::int32_t code, std::string_view text)>;

/// Called now and then from the sink's thread with the number of instances done.
using ProgressCallback = std::function<void(std::uint64_t done)>;

/// Generates every code of the list in the format with up to jobs worker threads and passes the
/// texts to sink in list order. jobs 1, or a list too short to share, runs on the calling thread
/// alone; otherwise no more workers are started than there are chunks of codes. Every wait blocks:
/// a thread that has nothing to do takes no processor time. Memory stays bounded by a few chunks
/// per worker.
void RunBatch(const CodeList& codes, InstanceFormat format, unsigned jobs, const InstanceSink& sink,
              const ProgressCallback& progress = {});

}  // namespace uflgen::cli
