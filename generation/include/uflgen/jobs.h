// How many threads a run of many instances uses: the limit every front end takes, and the default
// from the processors that other programs leave idle, so that a run next to a busy solver takes no
// time from it and is not slowed by waiting for it.
#pragma once

#include <optional>
#include <string_view>

namespace uflgen {

/// The most threads a run may be asked for.
inline constexpr unsigned kMaxJobs = 1024;

/// The most threads the default asks for: beyond it a run into one stream or folder is bound by
/// the writing thread, not by generation.
inline constexpr unsigned kMaxDefaultJobs = 8;

/// The number of runnable tasks in the whole system, this one included, from the text of
/// /proc/loadavg ("0.50 0.40 0.30 3/250 12345": 3); nothing when the text has no such field.
[[nodiscard]] std::optional<unsigned> RunnableTasks(std::string_view loadavg) noexcept;

/// The default for a machine of that many processors with that many runnable tasks (this one
/// included): the processors no other task is running on, at least 1 and at most `most`
/// (kMaxDefaultJobs for a stream of instances, which one writing thread bounds; a run whose items
/// each keep a thread busy for long, such as solving, takes every idle processor). Without a count
/// of runnable tasks: 1, as a busy machine would get.
[[nodiscard]] unsigned DefaultJobs(unsigned processors, std::optional<unsigned> runnableTasks,
                                   unsigned most = kMaxDefaultJobs) noexcept;

/// The default for this process now: its processors (the affinity mask on Linux) and the system's
/// runnable tasks at this moment.
[[nodiscard]] unsigned DefaultJobs(unsigned most = kMaxDefaultJobs);

}  // namespace uflgen
