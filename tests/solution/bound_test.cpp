// Stopped runs against known optima: whatever stops a run, its bound never passes the optimum and
// its value never falls below it. Small matrices are held against brute force at every node limit,
// the cover method against the shipped table, the general method against its own full runs on
// matrices whose cost spread defeats the cover argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "optima_table.h"
#include "small_matrices.h"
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

// What a run stopped at a node limit must keep: the optimum in [bound, value], a value that its
// facilities really cost, and "optimal" only where the bound has met the value, which is then the
// optimum.
::testing::AssertionResult BracketsTheOptimum(const CostMatrix& g, std::int64_t fixedCost, const Solution& s,
                                              std::int64_t optimum, std::uint64_t nodeLimit) {
    auto failure = [&] {
        return ::testing::AssertionFailure() << "node limit " << nodeLimit << ", optimum " << optimum << ": ";
    };
    if (s.bound > optimum) return failure() << "bound " << s.bound << " above the optimum";
    if (s.value < optimum) return failure() << "value " << s.value << " below the optimum";
    const std::int64_t cost = SolutionCost(g, s.openFacilities, fixedCost);
    if (cost != s.value) return failure() << "value " << s.value << " but its facilities cost " << cost;
    if ((s.status == Solution::Status::Optimal) != (s.bound == s.value)) {
        return failure() << "status " << (s.status == Solution::Status::Optimal ? "optimal" : "limit") << " with bound "
                         << s.bound << " and value " << s.value;
    }
    if (s.nodes > nodeLimit) return failure() << s.nodes << " nodes searched";
    return ::testing::AssertionSuccess();
}

struct StoppedCase {
    std::string name;
    CostMatrix g;
    std::int64_t fixedCost;
    std::int64_t optimum;
    /// Node limits to stop at; empty: every one from 0 to the number of nodes of the full run.
    std::vector<std::uint64_t> nodeLimits;
    /// The methods to run: the cover method where the matrix permits it (Any), the general one.
    std::vector<exact::Methods> methods = {exact::Methods::Any, exact::Methods::GeneralOnly};
};

// Kinds of small random matrices: the cover method where larger covers cannot pay (costs 0..4 at
// 3000), where they may (wide costs, a small fixed cost, few links per client, so that each
// facility's clients still spread by less), and the general method with small, wide and negative
// costs.
const test::SmallCase kStoppedKinds[] = {
    {"CoverFewest", 11, 16, 0, 4, 3000, 3},     {"CoverBeyondFewest", 11, 16, 0, 20, 50, 2},
    {"CoverTight", 10, 12, 0, 4, 41},           {"GeneralSmallFixedCost", 10, 14, 0, 4, 3},
    {"GeneralWideCosts", 10, 12, 0, 1000, 700}, {"GeneralNegativeCosts", 10, 12, -40, 40, 25},
};
constexpr int kMatricesOfAKind = 10;

// Twenty clients split exactly among four facilities of five clients each; eight more facilities
// serve six clients each. The first cover found takes the larger ones and needs five facilities,
// while the sizes alone show that no three serve everyone (three of six are 18): the first level
// tried is that of the optimum, the partition.
CostMatrix ExactPartitionMatrix() {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> cost(0, 4);
    CostMatrix g;
    g.Fill(InfiniteCost);
    const int partition[] = {3, 31, 58, 90};
    for (int j = 1; j <= 20; ++j) g(partition[(j - 1) / 5], j) = cost(random);
    std::vector<int> clients(20);
    for (int j = 0; j < 20; ++j) clients[static_cast<std::size_t>(j)] = j + 1;
    for (const int i : {5, 12, 27, 40, 44, 63, 77, 99}) {
        std::shuffle(clients.begin(), clients.end(), random);
        for (int k = 0; k < 6; ++k) g(i, clients[static_cast<std::size_t>(k)]) = cost(random);
    }
    return g;
}

std::vector<StoppedCase> StoppedCases() {
    std::vector<StoppedCase> cases;
    // A matrix small enough for brute force, stopped at the given node limits (none: every one).
    auto small = [&cases](std::string name, const CostMatrix& g, std::int64_t fixedCost,
                          std::vector<std::uint64_t> nodeLimits) {
        cases.push_back({std::move(name), g, fixedCost, test::BruteForce(g, fixedCost), std::move(nodeLimits)});
    };
    for (const test::SmallCase& kind : kStoppedKinds) {
        std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>()(kind.name)));
        for (int k = 0; k < kMatricesOfAKind; ++k) {
            small(std::string(kind.name) + " " + std::to_string(k), test::RandomMatrix(kind, random), kind.fixedCost,
                  {});
        }
    }
    small("BeyondTheFewest", test::BeyondTheFewestMatrix(), test::kBeyondTheFewestFixedCost, {0});
    small("OneUnitCheaper", test::OneUnitCheaperMatrix(), test::kOneUnitCheaperFixedCost, {0});
    small("ExactPartition", ExactPartitionMatrix(), 1000, {});
    // Code 0 at the largest fixed cost: the table's cover of 12 facilities stays the optimum, and
    // the general method's scaled sums come nearest to their limit.
    const test::OptimaRow row = test::ReadOptima(UFLGEN_OPTIMA_CSV).at(0);
    cases.push_back({"Code0AtTheLargestFixedCost",
                     MakeInstance(0),
                     kMaxFixedCost,
                     row.value + (kMaxFixedCost - kFixedCost) * row.open,
                     {0, 1, 10, 100, 1000},
                     {exact::Methods::GeneralOnly}});
    return cases;
}

TEST(StoppedRuns, EveryNodeLimitBracketsTheKnownOptimum) {
    for (const StoppedCase& c : StoppedCases()) {
        SolveOptions options;
        options.fixedCost = c.fixedCost;
        for (const exact::Methods methods : c.methods) {
            options.nodeLimit = 0;
            const Solution first = exact::SolveWith(c.g, options, methods);
            // Where the matrix does not permit the cover method, Any is the general method again.
            if (methods == exact::Methods::Any && first.method != Solution::Method::Cover) continue;
            SCOPED_TRACE(c.name + (first.method == Solution::Method::Cover ? ", cover method" : ", general method"));
            std::vector<std::uint64_t> limits = c.nodeLimits;
            if (limits.empty()) {
                options.nodeLimit = kNoNodeLimit;
                const Solution full = exact::SolveWith(c.g, options, methods);
                EXPECT_EQ(full.status, Solution::Status::Optimal);
                EXPECT_EQ(full.value, c.optimum);
                for (std::uint64_t n = 0; n <= full.nodes; ++n) limits.push_back(n);
            }
            for (const std::uint64_t limit : limits) {
                options.nodeLimit = limit;
                EXPECT_TRUE(
                    BracketsTheOptimum(c.g, c.fixedCost, exact::SolveWith(c.g, options, methods), c.optimum, limit));
            }
            options.nodeLimit = kNoNodeLimit;
        }
    }
}

// The partition keeps its point only while the first cover is larger than the optimum's: a run
// stopped at once must then still bound the optimum by the size proven, not by the one found.
TEST(StoppedRuns, ThePartitionsFirstCoverIsLargerThanItsOptimum) {
    SolveOptions options;
    options.fixedCost = 1000;
    options.nodeLimit = 0;
    const Solution first = SolveInstance(ExactPartitionMatrix(), options);
    EXPECT_EQ(first.method, Solution::Method::Cover);
    EXPECT_EQ(first.openFacilities.size(), 5u);
    options.nodeLimit = kNoNodeLimit;
    EXPECT_EQ(SolveInstance(ExactPartitionMatrix(), options).openFacilities, (std::vector<int>{3, 31, 58, 90}));
}

// The cover method proves code 0 at the largest fixed cost, at the optimum the stopped general
// runs above are held against.
TEST(StoppedRuns, CoverMethodProvesCode0AtTheLargestFixedCost) {
    SolveOptions options;
    options.fixedCost = kMaxFixedCost;
    const Solution s = SolveInstance(MakeInstance(0), options);
    EXPECT_EQ(s.method, Solution::Method::Cover);
    EXPECT_EQ(s.status, Solution::Status::Optimal);
    EXPECT_EQ(s.value, 12000000000134);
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
