// The solver's entry points: the choice of method, the solution record, and the cost of a given
// solution.
#include <algorithm>
#include <charconv>
#include <memory>
#include <stdexcept>
#include <string>

#include "cover_method.h"
#include "general_method.h"
#include "problem.h"
#include "solve_methods.h"
#include "uflgen/errors.h"
#include "uflgen/solution.h"

namespace uflgen {
namespace {

// Both ends of the range are accepted. The matrix overloads below call this before they build an
// Instance from the cost, and the overload they hand on to checks it again.
void CheckFixedCost(std::int64_t fixedCost) {
    if (fixedCost < 0 || fixedCost > kMaxFixedCost) {
        throw std::invalid_argument("the fixed cost must be 0 to " + std::to_string(kMaxFixedCost));
    }
}

}  // namespace

namespace exact {
namespace {

// Needs an instance with at most N facilities and N clients, since Problem<N> indexes its tables
// without checking; SolveWith picks N accordingly.
template <int N>
Solution SolveAt(const Instance& instance, const SolveOptions& options, Methods methods) {
    // Constructed first because its constructor starts the clock, so building the problem counts
    // towards the time limit and the reported seconds.
    Limits limits(options);
    // Kept on the heap for its size: with N = 512, covers and servers each hold 512 sets of 8
    // words, 32 KiB apiece, before the other tables.
    const auto problem = std::make_unique<const Problem<N>>(instance);
    // The cover method runs only if the caller leaves the choice open and the instance qualifies;
    // every other value of methods leads to branch and bound.
    const bool byCover = methods == Methods::Any && CoverMethodApplies(*problem);
    const Outcome<N> outcome = byCover ? SolveByCover(*problem, limits) : SolveByBranchAndBound(*problem, limits);
    // The proof's own check, cheap beside any search: a bound above the value, or a proof that
    // does not meet its value, is a fault of the solver and never a result.
    if (outcome.bound > outcome.value || (outcome.optimal && outcome.bound != outcome.value)) {
        throw std::logic_error("the solver's bound " + std::to_string(outcome.bound) + " does not fit its value " +
                               std::to_string(outcome.value));
    }

    Solution solution;
    solution.method = byCover ? Solution::Method::Cover : Solution::Method::General;
    // A stopped run whose bound has reached its value has proven it all the same.
    const bool proven = outcome.optimal || outcome.bound == outcome.value;
    solution.status = proven ? Solution::Status::Optimal : Solution::Status::Limit;
    // ForEach visits in ascending order, so the list comes out sorted; the + 1 returns to the
    // 1-based numbers of the instance.
    outcome.open.ForEach([&](int i) { solution.openFacilities.push_back(i + 1); });
    // A 0 stays for a client without links, which the loop below never visits.
    solution.assignment.assign(static_cast<std::size_t>(instance.Clients()), 0);
    problem->clients.ForEach([&](int j) {
        // Links are sorted cheapest first, so the first open facility is the client's cheapest
        // open one.
        for (const Link& link : problem->ClientLinks(j)) {
            if (!outcome.open.Test(link.other)) continue;
            solution.assignment[static_cast<std::size_t>(j)] = link.other + 1;
            break;
        }
    });
    solution.value = outcome.value;
    solution.bound = outcome.bound;
    solution.nodes = limits.Nodes();
    solution.seconds = limits.Seconds();
    // Must come after the fields above are filled, as the final report copies value, bound, nodes
    // and seconds from the solution.
    limits.Finish(solution);
    return solution;
}

}  // namespace

// Checks cost and size before any Problem is built, then picks the width by the larger dimension:
// 90 facilities and 130 clients give size 130, which runs as SolveAt<256>.
Solution SolveWith(const Instance& instance, const SolveOptions& options, Methods methods) {
    CheckFixedCost(instance.FixedCost());
    const int size = std::max(instance.Facilities(), instance.Clients());
    if (size > kMaxSolvedSize) {
        throw std::invalid_argument("the solver takes at most " + std::to_string(kMaxSolvedSize) +
                                    " facilities and clients, not " + std::to_string(instance.Facilities()) + " x " +
                                    std::to_string(instance.Clients()));
    }
    // The smallest tables and sets that hold the instance.
    if (size <= kFacilities) return SolveAt<kFacilities>(instance, options, methods);
    if (size <= 128) return SolveAt<128>(instance, options, methods);
    if (size <= 256) return SolveAt<256>(instance, options, methods);
    // The size check above and the static_assert on kCapacities together ensure that whatever gets
    // here fits in 512.
    return SolveAt<512>(instance, options, methods);
}

// Only this overload takes the fixed cost from the options; the other uses the one stored in the
// instance.
Solution SolveWith(const CostMatrix& g, const SolveOptions& options, Methods methods) {
    CheckFixedCost(options.fixedCost);
    return SolveWith(Instance(g, options.fixedCost), options, methods);
}

}  // namespace exact

Solution SolveInstance(const CostMatrix& g, const SolveOptions& options) {
    return exact::SolveWith(g, options, exact::Methods::Any);
}

Solution SolveInstance(const Instance& instance, const SolveOptions& options) {
    return exact::SolveWith(instance, options, exact::Methods::Any);
}

// Keeps the order and repeats of the text: "3 1 3" with 5 facilities gives {3, 1, 3}. Blank text
// gives an empty list.
std::vector<int> ReadOpenFacilities(std::string_view text, int facilities) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    std::vector<int> open;
    for (std::size_t begin = text.find_first_not_of(kBlanks); begin != std::string_view::npos;) {
        // The last word may have no blank after it; the search then returns npos, which min turns
        // into the text's length.
        const std::size_t end = std::min(text.find_first_of(kBlanks, begin), text.size());
        const std::string_view word = text.substr(begin, end - begin);
        long long number = 0;
        const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        // Parsing must use up the whole word, so "3x" and "2.5" fail here, as does a number too
        // large for long long. "-2" parses and is caught by the range check.
        if (error != std::errc() || stop != word.data() + word.size()) {
            throw EConvertError("'" + std::string(word) + "' is not a whole number");
        }
        if (number < 1 || number > facilities) {
            throw std::invalid_argument("facility " + std::to_string(number) + " is not in 1.." +
                                        std::to_string(facilities));
        }
        open.push_back(static_cast<int>(number));
        begin = text.find_first_not_of(kBlanks, end);
    }
    return open;
}

// Charges the fixed cost for each listed facility, even one that serves nobody, plus each client's
// cheapest open link. With fixed cost 10, facilities 1 and 3 open, client 1 paying 4 or 6 there
// and client 2 linked only to 3 at 5, the total is 20 + 4 + 5 = 29.
std::int64_t SolutionCost(const Instance& instance, const std::vector<int>& openFacilities) {
    CheckFixedCost(instance.FixedCost());
    std::vector<bool> open(static_cast<std::size_t>(instance.Facilities()));
    for (const int i : openFacilities) {
        if (i < 1 || i > instance.Facilities()) {
            throw std::invalid_argument("facility " + std::to_string(i) + " is not in 1.." +
                                        std::to_string(instance.Facilities()));
        }
        // A repeat has to be refused, because the fixed costs are counted from the length of the
        // list.
        if (open[static_cast<std::size_t>(i - 1)]) {
            throw std::invalid_argument("facility " + std::to_string(i) + " is listed twice");
        }
        open[static_cast<std::size_t>(i - 1)] = true;
    }
    std::int64_t total = instance.FixedCost() * static_cast<std::int64_t>(openFacilities.size());
    for (int j = 1; j <= instance.Clients(); ++j) {
        const ClientLinks links = instance.Client(j);
        if (links.empty()) continue;
        std::int64_t cheapest = InfiniteCost;
        for (const uflgen::Link& link : links) {
            if (open[static_cast<std::size_t>(link.facility - 1)])
                cheapest = std::min<std::int64_t>(cheapest, link.cost);
        }
        // Still at its starting value means that no linked facility is open.
        if (cheapest >= InfiniteCost) {
            throw std::invalid_argument("client " + std::to_string(j) + " has no open facility it is linked to");
        }
        total += cheapest;
    }
    return total;
}

std::int64_t SolutionCost(const CostMatrix& g, const std::vector<int>& openFacilities, std::int64_t fixedCost) {
    CheckFixedCost(fixedCost);
    return SolutionCost(Instance(g, fixedCost), openFacilities);
}

// Takes the assignment as given, cheapest or not, and charges only facilities that serve someone.
// In the example of SolutionCost, sending both clients to facility 3 costs 10 + 6 + 5 = 21.
std::int64_t AssignmentCost(const Instance& instance, const std::vector<int>& assignment) {
    CheckFixedCost(instance.FixedCost());
    if (assignment.size() != static_cast<std::size_t>(instance.Clients())) {
        throw std::invalid_argument("the assignment gives facilities to " + std::to_string(assignment.size()) +
                                    " clients; the instance has " + std::to_string(instance.Clients()));
    }
    std::vector<bool> used(static_cast<std::size_t>(instance.Facilities()));
    std::int64_t total = 0;
    for (int j = 1; j <= instance.Clients(); ++j) {
        const int i = assignment[static_cast<std::size_t>(j - 1)];
        // 0 passes here since it means "not served", which is valid only for a client without
        // links.
        if (i < 0 || i > instance.Facilities()) {
            throw std::invalid_argument("client " + std::to_string(j) + ": facility " + std::to_string(i) +
                                        " is not in 1.." + std::to_string(instance.Facilities()));
        }
        const ClientLinks links = instance.Client(j);
        if (i == 0) {
            if (!links.empty()) throw std::invalid_argument("client " + std::to_string(j) + " is not served");
            continue;
        }
        // The links are in ascending facility order.
        const Link* link = std::lower_bound(links.begin(), links.end(), i,
                                            [](const Link& l, int facility) { return l.facility < facility; });
        // The search stops at the first facility not below i, which may be a later one: among
        // links to 2, 5 and 9, looking for 6 lands on 9.
        if (link == links.end() || link->facility != i) {
            throw std::invalid_argument("client " + std::to_string(j) + " has no link to facility " +
                                        std::to_string(i));
        }
        total += link->cost;
        used[static_cast<std::size_t>(i - 1)] = true;
    }
    // Summed from flags so that a facility serving several clients is charged once.
    for (const bool u : used) total += u ? instance.FixedCost() : 0;
    return total;
}

std::int64_t AssignmentCost(const CostMatrix& g, const std::vector<int>& assignment, std::int64_t fixedCost) {
    CheckFixedCost(fixedCost);
    return AssignmentCost(Instance(g, fixedCost), assignment);
}

}  // namespace uflgen
