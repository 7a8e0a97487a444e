// The searches' view of an instance, and the limits of a run.
#include "problem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace uflgen::exact {

template <int N>
Problem<N>::Problem(const Instance& instance)
    : facilityCount(instance.Facilities()),
      clientCount(instance.Clients()),
      fixedCost(instance.FixedCost()),
      links(static_cast<std::size_t>(clientCount)),
      rows(static_cast<std::size_t>(facilityCount)),
      cost(static_cast<std::size_t>(facilityCount) * static_cast<std::size_t>(clientCount), InfiniteCost) {
    for (int j = 0; j < clientCount; ++j) {
        for (const uflgen::Link& link : instance.Client(j + 1)) {
            const int i = link.facility - 1;
            cost[static_cast<std::size_t>(i) * static_cast<std::size_t>(clientCount) + static_cast<std::size_t>(j)] =
                link.cost;
            covers[i].Set(j);
            servers[j].Set(i);
            links[static_cast<std::size_t>(j)].push_back({i, link.cost});
            rows[static_cast<std::size_t>(i)].push_back({j, link.cost});
        }
    }
    for (int j = 0; j < clientCount; ++j) {
        auto& row = links[static_cast<std::size_t>(j)];
        if (row.empty()) continue;
        clients.Set(j);
        std::stable_sort(row.begin(), row.end(), [](const Link& a, const Link& b) { return a.cost < b.cost; });
        cheapest[j] = row.front().cost;
        cheapestTotal += row.front().cost;
        dearestTotal += row.back().cost;
    }
    for (int i = 0; i < facilityCount; ++i) {
        if (covers[i].Any()) facilities.Set(i);
    }
}

template struct Problem<kFacilities>;
template struct Problem<128>;
template struct Problem<256>;
template struct Problem<512>;

Limits::Limits(const SolveOptions& options)
    : m_start(std::chrono::steady_clock::now()),
      m_deadline(m_start),
      m_nodeLimit(options.nodeLimit),
      m_cancel(options.cancel) {
    if (std::isnan(options.timeLimitSeconds) || options.timeLimitSeconds < 0) {
        throw std::invalid_argument("the time limit must be a number of seconds, zero or more");
    }
    // The clock counts nanoseconds in 64 bits and ends about 292 years after its start: a limit
    // beyond half of what is left of it is no limit (it ends after 100 years at the least), and
    // converting it would overflow the clock. Half keeps the rounding of the conversion to double
    // far away from the end. Compared in double, where infinity fits too.
    const double reachable =
        std::chrono::duration<double>(std::chrono::steady_clock::time_point::max() - m_start).count() / 2;
    if (options.timeLimitSeconds >= reachable) {
        m_deadline = std::chrono::steady_clock::time_point::max();
    } else {
        m_deadline += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(options.timeLimitSeconds));
    }
    m_stopped = options.nodeLimit == 0 || options.timeLimitSeconds == 0;
    if (std::isnan(options.progressIntervalSeconds) || options.progressIntervalSeconds < 0) {
        throw std::invalid_argument("the interval of progress must be a number of seconds, zero or more");
    }
    if (options.progress) {
        m_progress = &options.progress;
        // Beyond a day between reports is as good as none before the end.
        m_interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(std::min(options.progressIntervalSeconds, 86400.0)));
        m_nextReport = m_start + m_interval;
    }
}

void Limits::Report(std::chrono::steady_clock::time_point now) {
    m_nextReport = now + m_interval;
    SolveProgress progress;
    if (m_source == nullptr || !m_source->Current(progress.value, progress.bound)) return;
    m_reportedBound = std::max(m_reportedBound, std::min(progress.bound, progress.value));
    progress.bound = m_reportedBound;
    progress.nodes = m_nodes;
    progress.seconds = std::chrono::duration<double>(now - m_start).count();
    (*m_progress)(progress);
}

void Limits::Finish(const Solution& solution) {
    if (m_progress == nullptr) return;
    SolveProgress progress;
    progress.value = solution.value;
    progress.bound = solution.bound;
    progress.nodes = solution.nodes;
    progress.seconds = solution.seconds;
    progress.finished = true;
    (*m_progress)(progress);
}

double Limits::Seconds() const noexcept {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

}  // namespace uflgen::exact
