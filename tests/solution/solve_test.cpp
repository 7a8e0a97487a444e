// The exact solver against brute force on small hand-made matrices, on generated instances across
// both methods, under limits, in parallel, and the cost of given solutions.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "small_matrices.h"
#include "solve_methods.h"
#include "test_support.h"
#include "uflgen/family.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/solution.h"

namespace uflgen {
namespace {

using test::BruteForce;
using test::IsConsistent;
using test::SmallCase;

// Sizes small enough for brute force, costs and fixed costs on both sides of the cover method's
// condition: a spread of costs smaller than the fixed cost (cover method), larger (general), a
// fixed cost of 0, negative costs.
const SmallCase kSmallCases[] = {
    {"CoverLikeGenerated", 9, 12, 0, 4, 3000}, {"CoverTightFixedCost", 8, 10, 0, 4, 41},
    {"GeneralSmallFixedCost", 9, 12, 0, 4, 3}, {"GeneralWideCosts", 10, 12, 0, 1000, 700},
    {"GeneralFreeFacilities", 7, 9, 0, 50, 0}, {"GeneralNegativeCosts", 8, 10, -40, 40, 25},
    {"OneFacility", 1, 6, 0, 9, 100},          {"ManyFacilitiesFewClients", 12, 3, 0, 20, 10},
};

class SmallMatrix : public ::testing::TestWithParam<SmallCase> {};

// Each case draws 25 matrices and takes the optimum from brute force. The test works out for
// itself which method the solver has to choose, then solves once with a free choice and once with
// the general method forced.
TEST_P(SmallMatrix, BothMethodsFindTheBruteForceOptimum) {
    const SmallCase& c = GetParam();
    // The seed comes from the case's name, so the cases draw different matrices. The value of
    // std::hash is up to the standard library, so another library may test other matrices.
    std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>()(c.name)));
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const CostMatrix g = test::RandomMatrix(c, random);
        const std::int64_t optimum = BruteForce(g, c.fixedCost);
        // The cover method's condition: every facility's clients vary by less than the fixed cost.
        std::int64_t widestFacility = 0;
        // For each facility the spreads of its linked clients are added up, a spread being the
        // client's highest link cost less its lowest over all facilities. With one client at costs
        // 0 to 4 and another at 1 to 3 the sum is 4 + 2 = 6, which a fixed cost of 41 exceeds and
        // one of 3 does not.
        for (int i = 1; i <= kFacilities; ++i) {
            std::int64_t spread = 0;
            for (int j = 1; j <= kClients; ++j) {
                if (g(i, j) >= InfiniteCost) continue;
                std::int64_t low = InfiniteCost;
                std::int64_t high = std::numeric_limits<std::int64_t>::min();
                for (int k = 1; k <= kFacilities; ++k) {
                    if (g(k, j) >= InfiniteCost) continue;
                    low = std::min<std::int64_t>(low, g(k, j));
                    high = std::max<std::int64_t>(high, g(k, j));
                }
                // Both ends are set by now, because facility i itself is linked to this client.
                // Without the check above, a client with no link would leave high at the smallest
                // 64-bit number and the subtraction would overflow.
                spread += high - low;
            }
            widestFacility = std::max(widestFacility, spread);
        }
        for (const bool allowCover : {true, false}) {
            SolveOptions options;
            options.fixedCost = c.fixedCost;
            const Solution s =
                exact::SolveWith(g, options, allowCover ? exact::Methods::Any : exact::Methods::GeneralOnly);
            // The comparison is strict: a spread equal to the fixed cost belongs to the general
            // method. A fixed cost of 0 therefore never leads to the cover method, since a spread
            // is not negative.
            EXPECT_EQ(s.method,
                      allowCover && widestFacility < c.fixedCost ? Solution::Method::Cover : Solution::Method::General);
            EXPECT_EQ(s.status, Solution::Status::Optimal);
            EXPECT_EQ(s.value, optimum);
            // A proven optimum closes the gap, so the bound must reach the same number as the
            // value and not just stay below it.
            EXPECT_EQ(s.bound, optimum);
            EXPECT_TRUE(IsConsistent(g, s, c.fixedCost));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallMatrix, ::testing::ValuesIn(kSmallCases),
                         [](const ::testing::TestParamInfo<SmallCase>& param) { return param.param.name; });

// A search that also prunes a bound equal to one unit below the incumbent loses the optimum here.
TEST(SolveInstance, KeepsACoverOneUnitCheaperThanTheIncumbent) {
    const CostMatrix g = test::OneUnitCheaperMatrix();
    SolveOptions options;
    options.fixedCost = test::kOneUnitCheaperFixedCost;
    const Solution s = SolveInstance(g, options);
    EXPECT_EQ(s.method, Solution::Method::Cover);
    // The expected value comes from brute force at the same fixed cost, so the matrix can change
    // without a number to adjust here.
    EXPECT_EQ(s.value, BruteForce(g, options.fixedCost));
    EXPECT_TRUE(IsConsistent(g, s, options.fixedCost));
}

// The cover of three (30), not of two (2 * 10 + 16).
TEST(SolveInstance, CoverMethodLooksBeyondTheFewestFacilities) {
    const CostMatrix g = test::BeyondTheFewestMatrix();
    SolveOptions options;
    options.fixedCost = test::kBeyondTheFewestFixedCost;
    const Solution s = SolveInstance(g, options);
    EXPECT_EQ(s.method, Solution::Method::Cover);
    EXPECT_EQ(s.status, Solution::Status::Optimal);
    // Three facilities at 10 each make 30, with nothing left for the links, while two make 20 + 16
    // = 36. A search that settled for the smallest number of facilities would return 36.
    EXPECT_EQ(s.value, 30);
    EXPECT_EQ(s.openFacilities, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(BruteForce(g, options.fixedCost), 30);
    EXPECT_EQ(exact::SolveWith(g, options, exact::Methods::GeneralOnly).value, 30);
}

TEST(SolveInstance, OpensNothingForAMatrixWithoutLinks) {
    CostMatrix g;
    g.Fill(InfiniteCost);
    const Solution s = SolveInstance(g);
    EXPECT_EQ(s.status, Solution::Status::Optimal);
    EXPECT_TRUE(s.openFacilities.empty());
    EXPECT_EQ(s.value, 0);
    EXPECT_EQ(s.bound, 0);
    // Facility 0 in an assignment means that the client is not served, which is right for a client
    // without links. Such a client needs no open facility and adds nothing to the value.
    EXPECT_EQ(s.assignment, std::vector<int>(kClients, 0));
}

// Generated instances cut to their first clients, so that the general method proves them too in a
// fraction of a second: both methods must agree, and the cover method must be the one chosen.
TEST(SolveInstance, BothMethodsAgreeOnGeneratedInstancesCutToFewerClients) {
    // Each pair is a code and the number of clients that keep their links.
    const std::pair<std::int32_t, int> cuts[] = {{332, 30}, {332, 45}, {0, 50}, {-7, 35}, {26, 30}, {3, 35},
                                                 {8, 35},   {1, 40},   {4, 40}, {6, 40},  {9, 40},  {10, 40}};
    for (const auto& [code, clients] : cuts) {
        CostMatrix g = MakeInstance(code);
        for (int j = clients + 1; j <= kClients; ++j) {
            // The matrix has a fixed size, so a client is taken out by removing its links. Without
            // a link it no longer asks for a facility, and the solution leaves it at 0.
            for (int i = 1; i <= kFacilities; ++i) g(i, j) = InfiniteCost;
        }
        const Solution cover = SolveInstance(g);
        const Solution reference = exact::SolveWith(g, {}, exact::Methods::GeneralOnly);
        SCOPED_TRACE("code " + std::to_string(code) + ", " + std::to_string(clients) + " clients");
        EXPECT_EQ(cover.method, Solution::Method::Cover);
        // Checking the method on both sides makes sure that two different searches are compared
        // and not one with itself.
        EXPECT_EQ(reference.method, Solution::Method::General);
        EXPECT_EQ(reference.status, Solution::Status::Optimal);
        EXPECT_EQ(cover.status, Solution::Status::Optimal);
        EXPECT_EQ(cover.value, reference.value);
        EXPECT_TRUE(IsConsistent(g, cover, kFixedCost));
        EXPECT_TRUE(IsConsistent(g, reference, kFixedCost));
    }
}

TEST(SolveInstance, ProvesAGeneratedInstanceWithTheCoverMethod) {
    const CostMatrix g = MakeInstance(8);
    const Solution s = SolveInstance(g);
    EXPECT_EQ(s.method, Solution::Method::Cover);
    EXPECT_EQ(s.status, Solution::Status::Optimal);
    EXPECT_EQ(s.bound, s.value);
    EXPECT_TRUE(IsConsistent(g, s, kFixedCost));
    // Every client costs 0..4: the value is 3000 per facility plus at most 400.
    EXPECT_GE(s.value, kFixedCost * static_cast<std::int64_t>(s.openFacilities.size()));
    // The range is narrow enough to tie the value to the number of facilities: 39138, for example,
    // can only be 13 facilities, 39000, plus 138 for the links.
    EXPECT_LE(s.value, kFixedCost * static_cast<std::int64_t>(s.openFacilities.size()) + 4 * kClients);
    // At least one node shows that the optimum came from a search.
    EXPECT_GT(s.nodes, 0u);
}

// The default family through the sized instance is the fixed-size matrix: the same search.
TEST(SolveInstance, TheDefaultFamilysInstanceSolvesAsItsMatrix) {
    for (const std::int32_t code : {0, 8, 332}) {
        const Solution byMatrix = SolveInstance(MakeInstance(code));
        const Solution byInstance = SolveInstance(GenerateInstance(code, kDefaultFamily));
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_EQ(byInstance.value, byMatrix.value);
        EXPECT_EQ(byInstance.openFacilities, byMatrix.openFacilities);
        EXPECT_EQ(byInstance.assignment, byMatrix.assignment);
        // Equal values would also come from two different searches. The same number of nodes
        // together with the same facilities and assignment shows that both forms take the same
        // path.
        EXPECT_EQ(byInstance.nodes, byMatrix.nodes);
    }
}

// Facility i and client j of the small matrix become i + shift and j + shift, and the remaining
// ones have no links. The shift must leave room for the 100 rows and columns of a CostMatrix: 411
// + 100 is 511, just within 512.
struct WideCase {
    const char* name;
    int size;   // facilities and clients of the instance
    int shift;  // where the small matrix's facilities and clients begin
};
void PrintTo(const WideCase& c, std::ostream* out) { *out << c.name; }

// Small matrices moved into the later words of sets of every width: across the first two words,
// into the fourth, and into the last of the widest.
const WideCase kWideCases[] = {
    {"AcrossTheSecondWord", 160, 60},
    {"FourthWord", 256, 156},
    {"LastWordOfTheWidest", 512, 411},
    {"MiddleOfTheWidest", 300, 150},
};

class WideSets : public ::testing::TestWithParam<WideCase> {};

// A shift of 60 puts facilities 1 to 9 at 61 to 69, on both sides of 64, so an error in the step
// from one word to the next changes the result. Brute force runs on the shifted instance as well,
// and both methods have to match it.
TEST_P(WideSets, BothMethodsFindTheBruteForceOptimum) {
    const WideCase& c = GetParam();
    // Two kinds for the cover method and two for the general one, the last with negative costs.
    // They are picked by position, so a new row in the middle of kSmallCases would change the
    // choice.
    const SmallCase kinds[] = {kSmallCases[0], kSmallCases[1], kSmallCases[3], kSmallCases[5]};
    std::mt19937 random(static_cast<std::uint32_t>(c.size));
    for (const SmallCase& kind : kinds) {
        for (int round = 0; round < 4; ++round) {
            const Instance instance = test::Shifted(test::RandomMatrix(kind, random), c.size, c.shift, kind.fixedCost);
            const std::int64_t optimum = BruteForce(instance);
            SCOPED_TRACE(std::string(kind.name) + ", round " + std::to_string(round));
            for (const exact::Methods methods : {exact::Methods::Any, exact::Methods::GeneralOnly}) {
                SolveOptions stopped;
                // With no node allowed, the run returns what it has before searching. Even then
                // its bound must not exceed the optimum, and its value must not fall below it.
                stopped.nodeLimit = 0;
                const Solution first = exact::SolveWith(instance, stopped, methods);
                EXPECT_LE(first.bound, optimum);
                EXPECT_GE(first.value, optimum);
                // The options stay empty because the instance carries its own fixed cost.
                const Solution s = exact::SolveWith(instance, {}, methods);
                EXPECT_EQ(s.status, Solution::Status::Optimal);
                EXPECT_EQ(s.value, optimum);
                EXPECT_EQ(SolutionCost(instance, s.openFacilities), s.value);
                ASSERT_EQ(s.assignment.size(), static_cast<std::size_t>(c.size));
                for (int j = 1; j <= c.size; ++j) {
                    const int served = s.assignment[static_cast<std::size_t>(j - 1)];
                    const bool linked = !instance.Client(j).empty();
                    // A client is served exactly when it has a link. Most clients here are the
                    // padding around the small matrix and must come back as 0.
                    EXPECT_EQ(served != 0, linked) << "client " << j;
                    if (served != 0) {
                        // The binary search relies on openFacilities being in ascending order; an
                        // unsorted list could fail here although the facility is in it.
                        EXPECT_TRUE(std::binary_search(s.openFacilities.begin(), s.openFacilities.end(), served));
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WideSets, ::testing::ValuesIn(kWideCases),
                         [](const ::testing::TestParamInfo<WideCase>& param) { return param.param.name; });

// Generated instances of other families: the two methods agree, at the instance's fixed cost.
TEST(SolveInstance, BothMethodsAgreeOnFamiliesOfOtherSizes) {
    // The test demands the cover method for all four, so a family added here must keep the spread
    // of each facility's clients below its fixed cost. With 100 instead of 3000, the last one has
    // the least room.
    const Family families[] = {
        {40, 30, 4, 0, 4, 3000},
        {150, 25, 3, 0, 4, 3000},
        {300, 20, 6, 0, 9, 3000},
        {30, 200, 3, 0, 4, 100},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(FamilyText(family));
        for (const std::int32_t code : {0, 1}) {
            const Instance instance = GenerateInstance(code, family);
            const Solution cover = SolveInstance(instance);
            const Solution general = exact::SolveWith(instance, {}, exact::Methods::GeneralOnly);
            EXPECT_EQ(cover.method, Solution::Method::Cover);
            EXPECT_EQ(cover.status, Solution::Status::Optimal);
            EXPECT_EQ(general.status, Solution::Status::Optimal);
            EXPECT_EQ(cover.value, general.value);
            // The cost is worked out again from the open facilities at the instance's fixed cost,
            // which catches a wrong set behind a right value.
            EXPECT_EQ(SolutionCost(instance, cover.openFacilities), cover.value);
        }
    }
}

TEST(SolveInstance, RefusesAnInstanceLargerThanItsSets) {
    // Each side alone goes one past 512 while the other stays small, so both need a check of their
    // own.
    for (const auto& [facilities, clients] : {std::pair{513, 10}, std::pair{10, 513}}) {
        try {
            (void)SolveInstance(Instance(facilities, clients));
            // This line is reached only when the solver did not throw.
            ADD_FAILURE() << facilities << " x " << clients;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "the solver takes at most 512 facilities and clients, not " +
                                                 std::to_string(facilities) + " x " + std::to_string(clients));
        }
    }
}

// One way to stop a run early. Each row sets one of the two limits and lifts the other with the
// largest count or infinity, so it is clear which one ended the run.
struct LimitCase {
    const char* name;
    bool allowCover;
    std::uint64_t nodeLimit;
    double timeLimit;
};
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

// A time limit of 0 is valid and still has to give a complete solution, as the test asks of every
// row.
const LimitCase kLimitCases[] = {
    {"CoverNodeLimit", true, 50, std::numeric_limits<double>::infinity()},
    {"CoverTimeLimit", true, std::numeric_limits<std::uint64_t>::max(), 0.0},
    {"GeneralNodeLimit", false, 200, std::numeric_limits<double>::infinity()},
    {"GeneralTimeLimit", false, std::numeric_limits<std::uint64_t>::max(), 0.05},
};

class Limited : public ::testing::TestWithParam<LimitCase> {};

// Code 26 takes seconds of either method: the limits stop both long before.
TEST_P(Limited, StopsWithAValidSolutionAndABoundBelowIt) {
    const CostMatrix g = MakeInstance(26);
    SolveOptions options;
    options.nodeLimit = GetParam().nodeLimit;
    options.timeLimitSeconds = GetParam().timeLimit;
    const Solution s =
        exact::SolveWith(g, options, GetParam().allowCover ? exact::Methods::Any : exact::Methods::GeneralOnly);
    EXPECT_EQ(s.status, Solution::Status::Limit);
    // Strictly below, since a bound that met the value would be a proof and the status would be
    // Optimal. No cost of this instance is negative, so a bound under 0 would be wrong as well.
    EXPECT_LT(s.bound, s.value);
    EXPECT_GE(s.bound, 0);
    EXPECT_TRUE(IsConsistent(g, s, kFixedCost));
    // This picks the two rows with a node limit, 50 and 200; in the others the limit is the
    // largest 64-bit number.
    if (GetParam().nodeLimit < 1000) {
        EXPECT_LE(s.nodes, GetParam().nodeLimit);
    }
    EXPECT_LT(s.seconds, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Limited, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& param) { return param.param.name; });

// The general method does not prove code 26 in minutes (the cover method does in under a second),
// so only a cancel ends its run soon. The run's own time limit stands behind the wait: a run that
// ignores the cancel ends there, a minute after its start, and fails the test.
TEST(SolveInstance, StopsSoonAfterAnotherThreadCancels) {
    const CostMatrix g = MakeInstance(26);
    // The options hold just a pointer to the flag, so the flag has to outlive the run. It is
    // atomic because one thread sets it while the other reads it.
    std::atomic<bool> cancel = false;
    SolveOptions options;
    options.cancel = &cancel;
    options.timeLimitSeconds = 60;
    Solution s;
    std::thread solver([&] { s = exact::SolveWith(g, options, exact::Methods::GeneralOnly); });
    // The pause gives the run time to get into its search. The test after this one covers a flag
    // that is set before the start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The clock is read before the flag is set, so the measured time covers the whole way from the
    // cancel to the end of the thread.
    const auto cancelled = std::chrono::steady_clock::now();
    cancel = true;
    // The solution is written by the solver's thread and may be read here only after the join.
    solver.join();
    // Only a hang takes this long: a cancelled run stops within milliseconds.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(20));
    EXPECT_EQ(s.status, Solution::Status::Limit);
    EXPECT_LT(s.seconds, 30.0);
    EXPECT_TRUE(IsConsistent(g, s, kFixedCost));
}

// A run cancelled before it starts stops at its first look at the flag, within its first 64 nodes,
// whichever method it takes: code 26 needs 30,000 nodes of the cover method and millions of the
// general one. The time limit ends a run that ignores the flag.
TEST(SolveInstance, ARunCancelledBeforeItStartsStopsAtOnce) {
    const CostMatrix g = MakeInstance(26);
    // The flag can be const: the solver takes a pointer through which it just reads.
    const std::atomic<bool> cancel = true;
    SolveOptions options;
    options.cancel = &cancel;
    options.timeLimitSeconds = 30;
    for (const exact::Methods methods : {exact::Methods::Any, exact::Methods::GeneralOnly}) {
        const Solution s = exact::SolveWith(g, options, methods);
        // A run that stops this early must still name the method it had chosen.
        EXPECT_EQ(s.method, methods == exact::Methods::Any ? Solution::Method::Cover : Solution::Method::General);
        EXPECT_EQ(s.status, Solution::Status::Limit);
        EXPECT_LE(s.nodes, 64u);
        EXPECT_TRUE(IsConsistent(g, s, kFixedCost));
    }
}

// One run to watch through its reports. When boundRisesBeforeTheEnd is false the rise is merely
// not demanded; a bound that falls fails in either case.
struct ProgressCase {
    const char* name;
    exact::Methods methods;
    std::uint64_t nodeLimit;
    bool boundRisesBeforeTheEnd;
};
void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }

// Code 26 takes the cover method about half a second to prove, its bound rising by levels; the
// general method does not prove it in minutes and stops at its node limit, a second or so in.
const ProgressCase kProgressCases[] = {
    {"CoverMethodToTheProof", exact::Methods::Any, std::numeric_limits<std::uint64_t>::max(), true},
    {"GeneralMethodToItsNodeLimit", exact::Methods::GeneralOnly, 60000, false},
};

class Progress : public ::testing::TestWithParam<ProgressCase> {};

// Reports come on the solving thread at least an interval apart, each with the optimum between
// its bound and value, the bound rising and the value falling as the run goes on; the last one,
// and only it, is finished and gives the solution's figures. Asking for them changes nothing.
TEST_P(Progress, ReportsOnTheSolvingThreadUntilTheLastGivesTheSolution) {
    const CostMatrix g = MakeInstance(26);
    // The value is 13 facilities at 3000 plus 138 for the links. Each report is measured against
    // it, including those of the general method, which never proves it.
    const std::int64_t optimum = 39138;  // the table's
    SolveOptions options;
    options.nodeLimit = GetParam().nodeLimit;
    // The same run without reports comes first, as the one to compare with. Its limit counts nodes
    // and not time, so both runs stop at the same place and their node counts can be equal.
    const Solution quiet = exact::SolveWith(g, options, GetParam().methods);
    std::vector<SolveProgress> reports;
    bool onTheSolvingThread = true;
    options.progressIntervalSeconds = 0.02;
    // The caller's thread id is taken when the lambda is made, on the thread that then calls the
    // solver. The flag is joined with and, so one report from another thread keeps it false to the
    // end.
    options.progress = [&reports, &onTheSolvingThread, caller = std::this_thread::get_id()](const SolveProgress& p) {
        onTheSolvingThread = onTheSolvingThread && std::this_thread::get_id() == caller;
        reports.push_back(p);
    };
    const Solution s = exact::SolveWith(g, options, GetParam().methods);
    EXPECT_TRUE(onTheSolvingThread);
    EXPECT_EQ(s.value, quiet.value);
    EXPECT_EQ(s.nodes, quiet.nodes);
    EXPECT_EQ(s.openFacilities, quiet.openFacilities);
    // Three reports are needed for the comparison of the first with the last but one below, which
    // would otherwise read out of range.
    ASSERT_GE(reports.size(), 3u) << "the run takes many intervals";
    for (std::size_t k = 0; k < reports.size(); ++k) {
        const SolveProgress& p = reports[k];
        SCOPED_TRACE("report " + std::to_string(k));
        EXPECT_LE(p.bound, optimum);
        EXPECT_GE(p.value, optimum);
        // Finished must be true for the last report and false for each one before it, so a caller
        // can rely on it as the end.
        EXPECT_EQ(p.finished, k + 1 == reports.size());
        if (k == 0) continue;
        const SolveProgress& before = reports[k - 1];
        EXPECT_GE(p.bound, before.bound);
        EXPECT_LE(p.value, before.value);
        EXPECT_GE(p.nodes, before.nodes);
        if (!p.finished) {
            // The last report is exempt, because a run may end at any moment within an interval.
            // The factor leaves room for rounding in the difference of two times: 0.01998 seconds
            // is enough.
            EXPECT_GE(p.seconds - before.seconds, 0.02 * 0.999);
        }
    }
    if (GetParam().boundRisesBeforeTheEnd) {
        // The last report is left out on purpose: at a proof its bound is the optimum in any case.
        // The rise has to be visible while the run is still going on.
        EXPECT_LT(reports.front().bound, reports[reports.size() - 2].bound);
    }
    const SolveProgress& last = reports.back();
    EXPECT_EQ(last.value, s.value);
    EXPECT_EQ(last.bound, s.bound);
    EXPECT_EQ(last.nodes, s.nodes);
    // The seconds must be exactly equal, so the last report and the solution have to share one
    // reading of the clock.
    EXPECT_EQ(last.seconds, s.seconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, Progress, ::testing::ValuesIn(kProgressCases),
                         [](const ::testing::TestParamInfo<ProgressCase>& param) { return param.param.name; });

// No interval passes within an hour, so the single report is the one for the end, which is sent
// without waiting for the interval.
TEST(Progress, ARunShorterThanTheIntervalReportsOnlyItsEnd) {
    SolveOptions options;
    int reports = 0;
    options.progressIntervalSeconds = 3600;
    options.progress = [&reports](const SolveProgress& p) {
        ++reports;
        EXPECT_TRUE(p.finished);
    };
    const Solution s = SolveInstance(MakeInstance(8), options);
    EXPECT_EQ(s.status, Solution::Status::Optimal);
    EXPECT_EQ(reports, 1);
}

TEST(Progress, AnExceptionOfTheReportEndsTheRunAndAnIntervalMustBeSeconds) {
    SolveOptions options;
    // An interval of 0 is valid. The exception thrown by the report has to pass through the solver
    // and reach the caller with its type unchanged.
    options.progressIntervalSeconds = 0;
    options.progress = [](const SolveProgress&) { throw std::runtime_error("enough"); };
    EXPECT_THROW((void)SolveInstance(MakeInstance(26), options), std::runtime_error);
    // NaN needs its own attention because the test interval < 0 is false for it. The report that
    // throws is still set here, so getting invalid_argument also shows that the interval is
    // refused before the first report.
    for (const double interval : {-0.5, std::nan("")}) {
        options.progressIntervalSeconds = interval;
        EXPECT_THROW((void)SolveInstance(MakeInstance(8), options), std::invalid_argument);
    }
}

TEST(SolveInstance, GivesTheSameAnswersInParallelAsOneAfterAnother) {
    const std::vector<std::int32_t> codes = {8, 2, 5, 1000, -1};
    std::vector<Solution> alone;
    for (const std::int32_t code : codes) alone.push_back(SolveInstance(MakeInstance(code)));
    // The vector has its full size before the threads start, and each thread writes its own
    // element. Nothing moves or is shared for writing, so no lock is needed.
    std::vector<Solution> together(codes.size());
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        // The index is captured by value, because the loop changes k while the threads are
        // running.
        threads.emplace_back([&, k] { together[k] = SolveInstance(MakeInstance(codes[k])); });
    }
    for (std::thread& t : threads) t.join();
    for (std::size_t k = 0; k < codes.size(); ++k) {
        EXPECT_EQ(together[k].value, alone[k].value);
        EXPECT_EQ(together[k].openFacilities, alone[k].openFacilities);
        // Equal node counts show that the runs do not influence each other's search, which equal
        // values alone would not.
        EXPECT_EQ(together[k].nodes, alone[k].nodes);
    }
}

TEST(SolveInstance, RefusesAFixedCostOutOfRangeAndABadTimeLimit) {
    const CostMatrix g = MakeInstance(332);
    // One step outside each end of the range, which runs from 0 to kMaxFixedCost.
    for (const std::int64_t fixedCost : {std::int64_t{-1}, kMaxFixedCost + 1}) {
        SolveOptions bad;
        bad.fixedCost = fixedCost;
        EXPECT_THROW((void)SolveInstance(g, bad), std::invalid_argument);
        EXPECT_THROW((void)SolutionCost(g, {1}, fixedCost), std::invalid_argument);
    }
    // NaN is neither below nor above 0, so a plain test for a negative limit would let it through.
    for (const double limit : {-1.0, std::nan("")}) {
        SolveOptions bad;
        bad.timeLimitSeconds = limit;
        EXPECT_THROW((void)SolveInstance(g, bad), std::invalid_argument);
    }
}

// A small matrix whose costs are known by hand: facility 3 serves client 1 at 5 and client 2 at
// 1, facility 7 serves client 2 at 4; client 3 has no link.
CostMatrix HandMatrix() {
    CostMatrix g;
    // A link that does not exist is one at InfiniteCost, so the matrix is filled with it before
    // the three links are set.
    g.Fill(InfiniteCost);
    g(3, 1) = 5;
    g(3, 2) = 1;
    g(7, 2) = 4;
    return g;
}

TEST(SolutionCost, AddsFixedCostsAndEachClientsCheapestOpenLink) {
    const CostMatrix g = HandMatrix();
    EXPECT_EQ(SolutionCost(g, {3}, 10), 10 + 5 + 1);
    // The order of the list does not matter. Facility 7 adds its fixed cost of 10 but no saving,
    // since client 2 stays with facility 3 at 1 and not 4: 26 in all.
    EXPECT_EQ(SolutionCost(g, {7, 3}, 10), 20 + 5 + 1);
    // Facility 50 has no link at all and is still accepted as open.
    EXPECT_EQ(SolutionCost(g, {3, 7, 50}, 0), 5 + 1);
}

TEST(SolutionCost, RefusesWhatIsNoSolution) {
    const CostMatrix g = HandMatrix();
    // Facility 7 reaches client 2 but not client 1, which the message names. Client 3 has no link
    // anywhere and so never counts as unserved.
    const std::pair<std::vector<int>, std::string> cases[] = {
        {{7}, "client 1 has no open facility it is linked to"},
        {{3, 0}, "facility 0 is not in 1..100"},
        {{101}, "facility 101 is not in 1..100"},
        {{3, 3}, "facility 3 is listed twice"},
    };
    for (const auto& [open, message] : cases) {
        try {
            (void)SolutionCost(g, open, 10);
            ADD_FAILURE() << "no exception for " << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(SolutionCost, TakesAnInstanceOfAnySizeAtItsFixedCost) {
    // The shift of 140 moves facility 3 to 143 and client 1 to 141, and the instance carries the
    // fixed cost of 10.
    const Instance instance = test::Shifted(HandMatrix(), 150, 140, 10);  // facilities 143 and 147
    EXPECT_EQ(SolutionCost(instance, {143}), 10 + 5 + 1);
    // Facility 150 serves nobody but is paid for, so three facilities make 30 and the links 6.
    EXPECT_EQ(SolutionCost(instance, {147, 143, 150}), 30 + 5 + 1);
    EXPECT_THROW((void)SolutionCost(instance, {147}), std::invalid_argument);
    try {
        (void)SolutionCost(instance, {143, 151});
        ADD_FAILURE() << "facility 151 taken";
    } catch (const std::invalid_argument& e) {
        // The range in the message follows the size of the instance, 1..150, and not the fixed 100
        // of a CostMatrix.
        EXPECT_EQ(std::string(e.what()), "facility 151 is not in 1..150");
    }
}

TEST(AssignmentCost, CountsTheGivenLinksAndEachUsedFacilityOnce) {
    const CostMatrix g = HandMatrix();
    // The vector starts with zeros, so client 3, which has no link, is left unserved, and that is
    // allowed.
    std::vector<int> assignment(kClients);
    assignment[0] = 3;
    assignment[1] = 7;
    // Client 2 is charged 4 for the facility it was given, although facility 3 is open and would
    // serve it at 1. SolutionCost on the same two facilities gives 26, this assignment 29.
    EXPECT_EQ(AssignmentCost(g, assignment, 10), 20 + 5 + 4);
    assignment[1] = 3;
    // Both clients now use facility 3, whose fixed cost counts once: 10 + 5 + 1 = 16.
    EXPECT_EQ(AssignmentCost(g, assignment, 10), 10 + 5 + 1);
}

TEST(AssignmentCost, RefusesALinkThatDoesNotExistAndAnUnservedClient) {
    const CostMatrix g = HandMatrix();
    std::vector<int> assignment(kClients);
    assignment[0] = 3;
    assignment[1] = 3;
    // Client 3 has no link, so no facility may be given to it.
    assignment[2] = 3;
    EXPECT_THROW((void)AssignmentCost(g, assignment, 10), std::invalid_argument);
    // The earlier error is taken back first, so that each step has a single reason to fail: here
    // client 2, which has links but gets no facility, and below a facility beyond 100.
    assignment[2] = 0;
    assignment[1] = 0;
    EXPECT_THROW((void)AssignmentCost(g, assignment, 10), std::invalid_argument);
    assignment[1] = 101;
    EXPECT_THROW((void)AssignmentCost(g, assignment, 10), std::invalid_argument);
}

TEST(AssignmentCost, TakesAnInstanceOfAnySizeAtItsFixedCost) {
    const Instance instance = test::Shifted(HandMatrix(), 150, 140, 10);  // clients 141 and 142
    std::vector<int> assignment(150);
    // The index is the client's number less one, so 140 is client 141, the shifted client 1.
    assignment[140] = 143;
    assignment[141] = 147;
    EXPECT_EQ(AssignmentCost(instance, assignment), 20 + 5 + 4);
    assignment[141] = 143;
    EXPECT_EQ(AssignmentCost(instance, assignment), 10 + 5 + 1);
    // The client is given as an index from 0, while the messages count from 1. The rows are a
    // linked client without service, a facility out of range, a client without links that is given
    // one, and a facility in range that has no link to the client.
    const struct {
        std::size_t client;
        int facility;
        std::string message;
    } cases[] = {
        {140, 0, "client 141 is not served"},
        {141, 151, "client 142: facility 151 is not in 1..150"},
        {0, 143, "client 1 has no link to facility 143"},
        {141, 146, "client 142 has no link to facility 146"},
    };
    for (const auto& c : cases) {
        // Each case spoils a fresh copy, so errors do not add up from one case to the next.
        std::vector<int> wrong = assignment;
        wrong[c.client] = c.facility;
        try {
            (void)AssignmentCost(instance, wrong);
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // One client too few has to be refused by the count itself, before the entries are matched to
    // clients.
    assignment.pop_back();
    try {
        (void)AssignmentCost(instance, assignment);
        ADD_FAILURE() << "149 clients taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "the assignment gives facilities to 149 clients; the instance has 150");
    }
}

TEST(ReadOpenFacilities, ReadsTheNumbersOfSolvesColumnAndNamesWhatItRefuses) {
    // Spaces, tabs and line ends all separate the numbers, and their order is kept: 1 stays last.
    EXPECT_EQ(ReadOpenFacilities(" 17 33\t34\n100 1 "), (std::vector<int>{17, 33, 34, 100, 1}));
    EXPECT_TRUE(ReadOpenFacilities(" \t\r\n").empty());
    // Several of these pass in common parsers: a leading plus, a hexadecimal number, or the 17 in
    // front of the comma. The last has twenty digits and does not fit into 64 bits. The valid 1 in
    // front shows that the error quotes just the bad word.
    for (const char* word : {"abc", "+5", "3.0", "0x10", "17,33", "99999999999999999999"}) {
        EXPECT_TRUE(test::ThrowsConvertError([&] { (void)ReadOpenFacilities(std::string("1 ") + word); },
                                             std::string("'") + word + "' is not a whole number"))
            << word;
    }
    // The second argument replaces the upper end of 100, so 150 is accepted here and 151 is not.
    EXPECT_EQ(ReadOpenFacilities("150 101", 150), (std::vector<int>{150, 101}));
    EXPECT_THROW((void)ReadOpenFacilities("151", 150), std::invalid_argument);
    // These are whole numbers, so the error is about the range and no longer about the form.
    // 4294967297 is 2^32 + 1: cut to 32 bits it would become facility 1 and be accepted, so the
    // range has to be checked before the number is narrowed.
    for (const char* number : {"0", "101", "-3", "4294967297"}) {
        try {
            (void)ReadOpenFacilities(number);
            ADD_FAILURE() << number;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("facility ") + number + " is not in 1..100");
        }
    }
}

}  // namespace
}  // namespace uflgen
