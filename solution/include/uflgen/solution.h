// The exact solver of an instance: the open facilities of least total cost with a proof of
// optimality, and the cost of any given solution.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "uflgen/generator.h"
#include "uflgen/instance.h"

namespace uflgen {

/// The largest fixed cost the solver takes: every sum it forms then stays exact in 64 bits.
inline constexpr std::int64_t kMaxFixedCost = 1000000000000;
/// The most facilities and the most clients of an instance the solver takes.
inline constexpr int kMaxSolvedSize = 512;

/// Where a run stands: what SolveOptions::progress is given while the run goes on.
struct SolveProgress {
    /// Total cost of the best solution found so far.
    std::int64_t value = 0;
    /// Proven lower bound of the optimum so far, never above value; it never falls from one report
    /// to the next.
    std::int64_t bound = 0;
    /// Search nodes visited so far.
    std::uint64_t nodes = 0;
    /// Wall time since the run began.
    double seconds = 0.0;
    /// True for the run's last report, made once it has ended: its figures are the solution's.
    bool finished = false;
};

/// How a run may be stopped early, what it reports while it goes on, and the fixed cost that
/// each open facility pays.
struct SolveOptions {
    /// Wall time after which the run stops with its best solution and bound: 0 stops it before
    /// its first search node, with the first solution found; infinity (or any limit beyond a
    /// century) never stops it.
    double timeLimitSeconds = std::numeric_limits<double>::infinity();
    /// Number of search nodes after which the run stops with its best solution and bound; 0 stops
    /// it before the first, with the first solution found.
    std::uint64_t nodeLimit = std::numeric_limits<std::uint64_t>::max();
    /// Cost of opening one facility, 0..kMaxFixedCost.
    std::int64_t fixedCost = kFixedCost;
    /// When set, the run stops as at a limit soon after the flag becomes true (another thread's
    /// cancel button, a stop signal).
    const std::atomic<bool>* cancel = nullptr;
    /// When set, called on the solving thread about every progressIntervalSeconds once the run
    /// has its first solution, and once more when the run has ended (finished). An exception it
    /// throws ends the run and leaves SolveInstance. Unset, a run costs nothing more.
    std::function<void(const SolveProgress&)> progress;
    /// Wall time between two reports of progress, 0 or more.
    double progressIntervalSeconds = 0.25;
};

/// The best solution a run found and what it proved about it.
struct Solution {
    enum class Status {
        Optimal,  ///< value is the optimum: bound == value
        Limit,    ///< stopped by a limit: the optimum lies in [bound, value]
    };
    enum class Method {
        /// No facility's clients vary in cost by as much as the fixed cost in total, so the
        /// optimum is a cover of the clients that needs each of its facilities; it searches covers
        /// of clients from the fewest facilities up (generated codes: only the fewest).
        Cover,
        /// Branch and bound on the facilities with dual-ascent bounds, for any matrix.
        General,
    };

    Status status = Status::Limit;
    Method method = Method::General;
    /// Open facilities, 1-based, ascending.
    std::vector<int> openFacilities;
    /// For each client (index j - 1) the open facility that serves it at least cost, 1-based;
    /// 0 for a client without any link, which takes no part in the instance. One entry a client.
    std::vector<int> assignment;
    /// Total cost of the solution: fixed cost times the open facilities plus the assignment.
    std::int64_t value = 0;
    /// Proven lower bound of the optimum, never above value; equal to value when the status is
    /// Optimal.
    std::int64_t bound = 0;
    /// Search nodes visited.
    std::uint64_t nodes = 0;
    /// Wall time of the run.
    double seconds = 0.0;
};

/// Finds the open facilities of least total cost for g: a facility i is open or not, each open
/// one costs options.fixedCost, and every client j is served by its cheapest linked open facility
/// (g(i, j) < InfiniteCost). A client without any link takes no part. Reentrant: runs on separate
/// matrices may go on in parallel. Throws std::invalid_argument for a fixed cost outside
/// 0..kMaxFixedCost or a negative or NaN time limit or interval of progress, and std::logic_error
/// should the run's own check find a bound above its value (a fault of the solver, never a
/// result).
[[nodiscard]] Solution SolveInstance(const CostMatrix& g, const SolveOptions& options = {});

/// SolveInstance for an instance of any family of up to kMaxSolvedSize facilities and clients, at
/// the instance's own fixed cost (options.fixedCost is not used). Throws std::invalid_argument for
/// an instance larger than that, and as above.
[[nodiscard]] Solution SolveInstance(const Instance& instance, const SolveOptions& options = {});

/// The open facilities a text lists, as solve's facilities column writes them: whole decimal
/// numbers, 1-based, separated by white space. Throws EConvertError ("'x' is not a whole number")
/// for a word that is none, and std::invalid_argument ("facility 101 is not in 1..100") for a
/// number outside 1..facilities.
[[nodiscard]] std::vector<int> ReadOpenFacilities(std::string_view text, int facilities = kFacilities);

/// The total cost of opening exactly the given facilities (1-based, any order) with every client
/// served by its cheapest linked one among them. Throws std::invalid_argument for a number outside
/// 1..100, a facility listed twice, a client with links of which none is open, or a fixed cost
/// outside 0..kMaxFixedCost.
[[nodiscard]] std::int64_t SolutionCost(const CostMatrix& g, const std::vector<int>& openFacilities,
                                        std::int64_t fixedCost = kFixedCost);

/// SolutionCost for an instance of any family, at its own fixed cost: the numbers are 1..its
/// facilities.
[[nodiscard]] std::int64_t SolutionCost(const Instance& instance, const std::vector<int>& openFacilities);

/// The total cost of serving each client j by assignment[j - 1] (1-based; 0 only for a client
/// without any link), opening every facility used, at the instance's own fixed cost. Throws
/// std::invalid_argument for an assignment without one entry a client, a number outside
/// 0..facilities, a client given a facility it has no link to, or a linked client given none.
[[nodiscard]] std::int64_t AssignmentCost(const Instance& instance, const std::vector<int>& assignment);

/// AssignmentCost of the 100 x 100 instance g at the given fixed cost; throws as above, and for a
/// fixed cost outside 0..kMaxFixedCost.
[[nodiscard]] std::int64_t AssignmentCost(const CostMatrix& g, const std::vector<int>& assignment,
                                          std::int64_t fixedCost = kFixedCost);

}  // namespace uflgen
