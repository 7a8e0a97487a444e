// The instance as the searches see it: 0-based costs, link sets as masks, each client's links by
// cost and each facility's links packed; and the node and time limits that a run's searches share.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "mask.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/solution.h"

namespace uflgen::exact {

/// The sizes the searches are built for, each its sets of Words(N) words and its tables of N
/// entries: an instance takes the first that holds both its facilities and its clients. The
/// default family's 100 has its own, so that its tables are no longer than it needs.
inline constexpr int kCapacities[] = {kFacilities, 128, 256, 512};
static_assert(kFacilities == kClients, "the default family is square");
static_assert(kCapacities[sizeof kCapacities / sizeof kCapacities[0] - 1] == kMaxSolvedSize,
              "the largest capacity holds the largest instance");

// One link of a client (other: the facility) or of a facility (other: the client).
struct Link {
    int other;
    std::int64_t cost;
};

/// The instance for sets of up to N members: facilities 0..n - 1 and clients 0..m - 1, n and m at
/// most N.
template <int N>
struct Problem {
    using Mask = BitSet<Words(N)>;
    static constexpr int kN = N;
    static constexpr int kM = N;

    /// The instance must fit (n, m <= kN) and its fixed cost be 0..kMaxFixedCost (SolveInstance
    /// checks both).
    explicit Problem(const Instance& instance);

    /// The cost of the link, InfiniteCost where there is none.
    [[nodiscard]] std::int64_t Cost(int facility, int client) const noexcept {
        return cost[static_cast<std::size_t>(facility) * static_cast<std::size_t>(clientCount) +
                    static_cast<std::size_t>(client)];
    }
    [[nodiscard]] const std::vector<Link>& ClientLinks(int client) const noexcept {
        return links[static_cast<std::size_t>(client)];
    }
    [[nodiscard]] const std::vector<Link>& FacilityLinks(int facility) const noexcept {
        return rows[static_cast<std::size_t>(facility)];
    }

    /// The assignment cost of serving every client by its cheapest facility in open; a client
    /// that open does not serve adds nothing. Fixed costs not included.
    [[nodiscard]] std::int64_t AssignmentCostOf(const Mask& open) const noexcept {
        std::int64_t total = 0;
        clients.ForEach([&](int j) {
            for (const Link& link : ClientLinks(j)) {
                if (open.Test(link.other)) {
                    total += link.cost;
                    break;
                }
            }
        });
        return total;
    }

    int facilityCount;  // n
    int clientCount;    // m
    std::int64_t fixedCost;
    Mask clients;                        // clients with at least one link: the ones to serve
    Mask facilities;                     // facilities with at least one link: the only ones worth opening
    Table<Mask, kN> covers{};            // covers[i]: the clients linked to facility i
    Table<Mask, kM> servers{};           // servers[j]: the facilities linked to client j
    Table<std::int64_t, kM> cheapest{};  // each client's cheapest link
    std::int64_t cheapestTotal = 0;      // their sum
    std::int64_t dearestTotal = 0;       // the sum of each client's dearest link

private:
    std::vector<std::vector<Link>> links;  // links[j]: client j's links, cheapest first
    std::vector<std::vector<Link>> rows;   // rows[i]: facility i's links by client
    std::vector<std::int64_t> cost;        // cost[i * m + j]
};

/// What a search tells the reports of progress: its best value and proven bound at this moment.
class ProgressSource {
public:
    /// False while the search has no solution yet.
    virtual bool Current(std::int64_t& value, std::int64_t& bound) const = 0;

protected:
    ProgressSource() = default;
    ProgressSource(const ProgressSource&) = default;
    ProgressSource& operator=(const ProgressSource&) = default;
    ~ProgressSource() = default;
};

/// The node and time limits of one run, and its reports of progress. Searches call Tick() before
/// each node and give up, keeping what they have, as soon as it returns true; long loops within a
/// node call Expired().
class Limits {
public:
    /// Throws std::invalid_argument for a negative or NaN time limit or interval of progress. A
    /// node limit of 0 or a time limit of 0 stops the run before its first node: it reports the
    /// first solution found.
    explicit Limits(const SolveOptions& options);

    /// Counts a node; true when the node limit is reached, the time is up or the run is
    /// cancelled, and then the node is not to be searched.
    bool Tick() {
        if (m_stopped) return true;
        if (m_nodes >= m_nodeLimit) {
            m_stopped = true;
            return true;
        }
        ++m_nodes;
        // Reading the clock costs about as much as a small node; every 64 nodes keeps the
        // overshoot of a time limit small.
        if ((m_nodes & 63u) == 0) return Expired();
        return false;
    }
    /// Reads the clock and the cancel flag now, for long steps between nodes such as the
    /// heuristics' rounds; reports the progress when it is due.
    bool Expired() {
        if (m_stopped) return true;
        const auto now = std::chrono::steady_clock::now();
        m_stopped = (m_cancel != nullptr && m_cancel->load(std::memory_order_relaxed)) || now >= m_deadline;
        if (m_progress != nullptr && now >= m_nextReport) Report(now);
        return m_stopped;
    }
    [[nodiscard]] bool Stopped() const noexcept { return m_stopped; }
    [[nodiscard]] std::uint64_t Nodes() const noexcept { return m_nodes; }
    [[nodiscard]] double Seconds() const noexcept;

    /// The search that the reports of progress ask, while it runs (nullptr: none).
    void Watch(const ProgressSource* source) noexcept { m_source = source; }
    /// The last report, of the run's solution, when progress is asked for.
    void Finish(const Solution& solution);

private:
    void Report(std::chrono::steady_clock::time_point now);

    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_deadline;
    std::uint64_t m_nodeLimit;
    const std::atomic<bool>* m_cancel;
    std::uint64_t m_nodes = 0;
    bool m_stopped = false;
    // The reports: nullptr when none is asked for.
    const std::function<void(const SolveProgress&)>* m_progress = nullptr;
    std::chrono::steady_clock::duration m_interval{};
    std::chrono::steady_clock::time_point m_nextReport;
    const ProgressSource* m_source = nullptr;
    // The highest bound reported: a bound once proven stays proven.
    std::int64_t m_reportedBound = std::numeric_limits<std::int64_t>::min();
};

/// What a method hands back: the best open set found (serving every client), its value and the
/// proven lower bound of the optimum.
template <int N>
struct Outcome {
    BitSet<Words(N)> open;
    std::int64_t value = 0;
    std::int64_t bound = 0;
    bool optimal = false;
};

/// Runs a search that the reports of progress ask while it runs.
template <class Search>
auto RunWatched(Search& search, Limits& limits) {
    limits.Watch(&search);
    const auto outcome = search.Run();
    limits.Watch(nullptr);
    return outcome;
}

}  // namespace uflgen::exact
