// Stopped runs against known optima: whatever stops a run, its bound never passes the optimum and
// its value never falls below it. The cover method is held against the shipped table, the general
// method against its own full runs on matrices whose cost spread defeats the cover argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "optima_table.h"
#include "solve_methods.h"
#include "uflgen/generator.h"
#include "uflgen/solution.h"

namespace uflgen {
namespace {

constexpr std::uint64_t kNoNodeLimit = std::numeric_limits<std::uint64_t>::max();
constexpr double kNoTimeLimit = std::numeric_limits<double>::infinity();

struct Stop {
    std::uint64_t nodes;
    double seconds;
};

// Node limits from the first node on, and time limits that stop the heuristics, the first level
// and the middle of the search.
const Stop kStops[] = {{0, kNoTimeLimit},   {1, kNoTimeLimit},     {10, kNoTimeLimit},
                       {100, kNoTimeLimit}, {1000, kNoTimeLimit},  {10000, kNoTimeLimit},
                       {kNoNodeLimit, 0.0}, {kNoNodeLimit, 0.002}, {kNoNodeLimit, 0.02}};

std::string Describe(const Stop& stop) {
    return stop.nodes == kNoNodeLimit ? "time limit " + std::to_string(stop.seconds) + " s"
                                      : "node limit " + std::to_string(stop.nodes);
}

// Everything a stopped run must keep: the optimum in [bound, value], the node limit, the value
// what its facilities cost, and a status that says whether the bound met the value.
void ExpectBracketed(const CostMatrix& g, const SolveOptions& options, exact::Methods methods, const Stop& stop,
                     std::int64_t optimum) {
    SolveOptions limited = options;
    limited.nodeLimit = stop.nodes;
    limited.timeLimitSeconds = stop.seconds;
    const Solution s = exact::SolveWith(g, limited, methods);
    SCOPED_TRACE(Describe(stop));
    EXPECT_LE(s.bound, optimum);
    EXPECT_GE(s.value, optimum);
    EXPECT_EQ(SolutionCost(g, s.openFacilities, options.fixedCost), s.value);
    EXPECT_EQ(s.status == Solution::Status::Optimal, s.bound == s.value);
    if (stop.nodes != kNoNodeLimit) {
        EXPECT_LE(s.nodes, stop.nodes);
    }
}

// 31 codes spread over the table, among them its slowest and those that need 13 facilities.
TEST(StoppedRuns, CoverMethodBoundsNeverPassTheTablesOptimum) {
    const std::vector<test::OptimaRow> table = test::ReadOptima(UFLGEN_OPTIMA_CSV);
    std::vector<std::int32_t> codes = {3, 26, 40};
    for (std::int32_t code = 1; codes.size() < 31; code += 33) codes.push_back(code);
    for (const std::int32_t code : codes) {
        const test::OptimaRow& row = table.at(static_cast<std::size_t>(code));
        ASSERT_EQ(row.status, "optimal");
        const CostMatrix g = MakeInstance(code);
        SCOPED_TRACE("code " + std::to_string(code));
        for (const Stop& stop : kStops) ExpectBracketed(g, {}, exact::Methods::Any, stop, row.value);
    }
}

// A generated code's links with costs times spread, cut to the first clients: facilities then
// compete on cost, and the cover argument fails.
CostMatrix Spread(std::int32_t code, int clients, int spread) {
    CostMatrix g = MakeInstance(code);
    for (int j = 1; j <= kClients; ++j) {
        for (int i = 1; i <= kFacilities; ++i) {
            if (g(i, j) >= InfiniteCost) continue;
            g(i, j) = j > clients ? InfiniteCost : g(i, j) * spread;
        }
    }
    return g;
}

struct SpreadCase {
    std::int32_t code;
    int clients;
    int spread;
    std::int64_t fixedCost;
};

TEST(StoppedRuns, GeneralMethodBoundsNeverPassTheOptimumOfAFullRun) {
    const SpreadCase cases[] = {{332, 40, 10, 10},  {332, 40, 10, 100}, {0, 40, 10, 300},  {7, 40, 20, 30},
                                {26, 40, 10, 60},   {5, 40, 50, 300},   {11, 40, 10, 200}, {-3, 40, 30, 150},
                                {100, 100, 10, 10}, {8, 60, 10, 40}};
    for (const SpreadCase& c : cases) {
        const CostMatrix g = Spread(c.code, c.clients, c.spread);
        SolveOptions options;
        options.fixedCost = c.fixedCost;
        const Solution full = exact::SolveWith(g, options, exact::Methods::GeneralOnly);
        SCOPED_TRACE("code " + std::to_string(c.code) + ", " + std::to_string(c.clients) + " clients, costs x" +
                     std::to_string(c.spread) + ", fixed cost " + std::to_string(c.fixedCost));
        ASSERT_EQ(full.status, Solution::Status::Optimal);
        ASSERT_EQ(full.method, Solution::Method::General);
        for (const Stop& stop : kStops) {
            ExpectBracketed(g, options, exact::Methods::GeneralOnly, stop, full.value);
        }
    }
}

// A stopped general run reports the least bound of what it left unsearched: it grows with the
// node limit, and passes the root's once the search has closed part of the tree.
TEST(StoppedRuns, GeneralMethodBoundRisesAboveTheRootsAsTheSearchGoesOn) {
    const CostMatrix g = Spread(332, 60, 10);
    SolveOptions options;
    options.fixedCost = 40;
    options.nodeLimit = 0;
    const std::int64_t root = exact::SolveWith(g, options, exact::Methods::GeneralOnly).bound;
    std::int64_t previous = root;
    for (const std::uint64_t nodes : {1u, 10u, 100u, 1000u, 3000u}) {
        options.nodeLimit = nodes;
        const Solution s = exact::SolveWith(g, options, exact::Methods::GeneralOnly);
        SCOPED_TRACE("node limit " + std::to_string(nodes));
        EXPECT_GE(s.bound, previous);
        previous = s.bound;
    }
    EXPECT_GT(previous, root);
}

// Limits at their edges: 0 stops before the first node (both of them, the same way), a limit of N
// nodes searches exactly N, and time limits up to infinity do not stop a run that ends by itself.
TEST(Limits, ZeroStopsBeforeTheFirstNodeAndAnyLongLimitIsNoLimit) {
    const CostMatrix g = MakeInstance(332);
    for (const exact::Methods methods : {exact::Methods::Any, exact::Methods::GeneralOnly}) {
        SolveOptions byNodes;
        byNodes.nodeLimit = 0;
        byNodes.fixedCost = methods == exact::Methods::Any ? kFixedCost : 100;
        SolveOptions byTime = byNodes;
        byTime.nodeLimit = kNoNodeLimit;
        byTime.timeLimitSeconds = 0;
        const Solution first = exact::SolveWith(g, byNodes, methods);
        const Solution sameByTime = exact::SolveWith(g, byTime, methods);
        EXPECT_EQ(first.nodes, 0u);
        EXPECT_EQ(sameByTime.nodes, 0u);
        EXPECT_EQ(first.status, Solution::Status::Limit);
        EXPECT_EQ(sameByTime.value, first.value);
        EXPECT_EQ(sameByTime.bound, first.bound);
        EXPECT_LT(first.bound, first.value);
    }
    SolveOptions some;
    some.nodeLimit = 77;
    EXPECT_EQ(SolveInstance(g, some).nodes, 77u);
    // Code 5 takes a tenth of a second.
    const CostMatrix quick = MakeInstance(5);
    const Solution free = SolveInstance(quick);
    for (const double seconds :
         {9999999999.0, 1e10, 4.6e9, 9.3e9, 1e300, std::numeric_limits<double>::max(), kNoTimeLimit}) {
        SolveOptions options;
        options.timeLimitSeconds = seconds;
        const Solution s = SolveInstance(quick, options);
        SCOPED_TRACE("time limit " + std::to_string(seconds));
        EXPECT_EQ(s.status, Solution::Status::Optimal);
        EXPECT_EQ(s.nodes, free.nodes);
        EXPECT_EQ(s.value, free.value);
    }
}

}  // namespace
}  // namespace uflgen
