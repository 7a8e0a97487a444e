// The default job count from the processors this process may use and the system's run queue.
#include "uflgen/jobs.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace uflgen {
namespace {

unsigned Processors() {
#ifdef __linux__
    // taskset and container limits show in the affinity mask, not in the count of the machine.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

std::optional<unsigned> RunnableTasks(std::string_view loadavg) noexcept {
    // The fourth field is "running/total": tasks on a processor or waiting for one, right now.
    std::size_t field = 0;
    for (int skip = 0; skip < 3; ++skip) {
        field = loadavg.find(' ', field);
        if (field == std::string_view::npos) return std::nullopt;
        field = loadavg.find_first_not_of(' ', field);
        if (field == std::string_view::npos) return std::nullopt;
    }
    unsigned running = 0;
    const char* first = loadavg.data() + field;
    const char* last = loadavg.data() + loadavg.size();
    const auto [end, error] = std::from_chars(first, last, running);
    if (error != std::errc() || end == first || end == last || *end != '/') return std::nullopt;
    return running;
}

unsigned DefaultJobs(unsigned processors, std::optional<unsigned> runnableTasks, unsigned most) noexcept {
    if (!runnableTasks) return 1;
    const unsigned others = *runnableTasks > 0 ? *runnableTasks - 1 : 0;  // this thread is running
    const unsigned idle = processors > others ? processors - others : 0;
    return std::clamp(idle, 1u, std::max(most, 1u));
}

unsigned DefaultJobs(unsigned most) {
    std::optional<unsigned> runnable;
#ifdef __linux__
    std::ifstream file("/proc/loadavg");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    runnable = RunnableTasks(text);
#endif
    return DefaultJobs(Processors(), runnable, most);
}

}  // namespace uflgen
