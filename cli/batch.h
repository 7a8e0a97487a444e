// Batch generation: instances rendered in parallel into a bounded ring of buffers and handed to a
// sink strictly in code order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "uflgen/code_text.h"

namespace uflgen::cli {

enum class Format { Sparse, OrLib, Lp };

/// Receives each instance in order: its position, its code and its bytes. May throw; the run then
/// stops and the exception reaches the caller after the workers have ended.
using InstanceSink = std::function<void(std::uint64_t index, std::int32_t code, std::string_view text)>;

/// Called now and then from the sink's thread with the number of instances done.
using ProgressCallback = std::function<void(std::uint64_t done)>;

/// Generates every code of the list with jobs threads (1: all on the calling thread) and passes the
/// texts to sink in list order. Memory stays bounded by a few buffers per thread.
void RunBatch(const CodeList& codes, Format format, unsigned jobs, const InstanceSink& sink,
              const ProgressCallback& progress = {});

}  // namespace uflgen::cli
