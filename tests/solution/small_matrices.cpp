// The small matrices of the solver's tests and their brute-force optima.
#include "small_matrices.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

namespace uflgen::test {

// The shuffled row and column numbers spread the small case over the whole matrix. The first
// c.facilities rows are the candidates shared by all clients, and the first c.clients columns are
// the clients; other entries stay at InfiniteCost. A candidate that no client draws has no links.
CostMatrix RandomMatrix(const SmallCase& c, std::mt19937& random) {
    std::vector<int> rows(kFacilities);
    std::vector<int> columns(kClients);
    for (int k = 0; k < kFacilities; ++k) rows[static_cast<std::size_t>(k)] = k + 1;
    for (int k = 0; k < kClients; ++k) columns[static_cast<std::size_t>(k)] = k + 1;
    std::shuffle(rows.begin(), rows.end(), random);
    std::shuffle(columns.begin(), columns.end(), random);
    std::uniform_int_distribution<int> cost(c.lowestCost, c.highestCost);
    // The cap at c.facilities matters because a larger draw would make resize below pad the list
    // with zeros, and facilities count from 1. With 5 facilities, maxLinks 3 draws 1..3 links and
    // maxLinks 0 draws 1..5.
    std::uniform_int_distribution<int> links(1, c.maxLinks > 0 ? std::min(c.maxLinks, c.facilities) : c.facilities);
    CostMatrix g;
    g.Fill(InfiniteCost);
    for (int j = 0; j < c.clients; ++j) {
        std::vector<int> mine(rows.begin(), rows.begin() + c.facilities);
        // Shuffling a copy and cutting it gives distinct facilities, at least one for each client.
        std::shuffle(mine.begin(), mine.end(), random);
        mine.resize(static_cast<std::size_t>(links(random)));
        for (const int i : mine) g(i, columns[static_cast<std::size_t>(j)]) = cost(random);
    }
    return g;
}

// Numbers the linked facilities from 0, so that a set of open ones is a bit mask, then prices each
// mask: the fixed cost per set bit plus every client's cheapest open link. Facilities without
// links are left out, which keeps the count of masks down.
std::int64_t BruteForce(const Instance& instance) {
    std::vector<int> linked;  // the facilities with a link, each with its number among them
    std::vector<int> number(static_cast<std::size_t>(instance.Facilities()) + 1, -1);
    for (int j = 1; j <= instance.Clients(); ++j) {
        for (const Link& link : instance.Client(j)) {
            if (number[static_cast<std::size_t>(link.facility)] >= 0) continue;
            number[static_cast<std::size_t>(link.facility)] = static_cast<int>(linked.size());
            linked.push_back(link.facility);
        }
    }
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    // Each further linked facility doubles the work, and the shift needs fewer than 32 of them.
    // The empty set counts too: it wins with value 0 when no client has links.
    for (std::uint32_t set = 0; set < (1u << linked.size()); ++set) {
        std::int64_t value = instance.FixedCost() * static_cast<std::int64_t>(std::popcount(set));
        bool servesAll = true;
        for (int j = 1; j <= instance.Clients() && servesAll; ++j) {
            const ClientLinks links = instance.Client(j);
            // A client without links costs nothing and rules out no set.
            if (links.empty()) continue;
            std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
            for (const Link& link : links) {
                if ((set >> number[static_cast<std::size_t>(link.facility)]) & 1u) {
                    cheapest = std::min<std::int64_t>(cheapest, link.cost);
                }
            }
            // The maximum still standing means that no open facility reaches this client, which
            // ends the loop and discards the set.
            servesAll = cheapest != std::numeric_limits<std::int64_t>::max();
            value += servesAll ? cheapest : 0;
        }
        if (servesAll) best = std::min(best, value);
    }
    return best;
}

std::int64_t BruteForce(const CostMatrix& g, std::int64_t fixedCost) { return BruteForce(Instance(g, fixedCost)); }

// Client j takes column j - shift of g: with shift 100, the link g(2, 5) becomes facility 102 of
// client 105. The size must be at least shift plus the highest linked facility, and columns beyond
// size - shift are dropped.
Instance Shifted(const CostMatrix& g, int size, int shift, std::int64_t fixedCost) {
    Instance instance(size, size, fixedCost);
    for (int j = 1; j <= size; ++j) {
        std::vector<Link> links;
        if (j - shift >= 1 && j - shift <= kClients) {
            for (int i = 1; i <= kFacilities; ++i) {
                if (g(i, j - shift) < InfiniteCost) links.push_back({i + shift, g(i, j - shift)});
            }
        }
        // Runs for clients without links too, since appending in order is what gives each client
        // its number.
        instance.AppendClient(ClientLinks(links.data(), links.size()));
    }
    return instance;
}

::testing::AssertionResult IsConsistent(const CostMatrix& g, const Solution& s, std::int64_t fixedCost) {
    if (s.bound > s.value) return ::testing::AssertionFailure() << "bound " << s.bound << " above value " << s.value;
    // is_sorted accepts equal neighbours, so adjacent_find is needed to rule out duplicates. The
    // binary search below relies on this order.
    if (!std::is_sorted(s.openFacilities.begin(), s.openFacilities.end()) ||
        std::adjacent_find(s.openFacilities.begin(), s.openFacilities.end()) != s.openFacilities.end()) {
        return ::testing::AssertionFailure() << "open facilities not strictly ascending";
    }
    if (SolutionCost(g, s.openFacilities, fixedCost) != s.value) {
        return ::testing::AssertionFailure()
               << "value " << s.value << " but the facilities cost " << SolutionCost(g, s.openFacilities, fixedCost);
    }
    for (int j = 1; j <= kClients; ++j) {
        const int served = s.assignment[static_cast<std::size_t>(j - 1)];
        std::int64_t cheapest = InfiniteCost;
        for (const int i : s.openFacilities) cheapest = std::min<std::int64_t>(cheapest, g(i, j));
        // An assignment of 0 is right only when no open facility links the client. Otherwise any
        // facility that ties for the cheapest cost passes, but it must be open, as a closed one
        // may have the same cost.
        if (served == 0 ? cheapest < InfiniteCost
                        : g(served, j) != cheapest ||
                              !std::binary_search(s.openFacilities.begin(), s.openFacilities.end(), served)) {
            return ::testing::AssertionFailure() << "client " << j << " assigned to " << served;
        }
    }
    return ::testing::AssertionSuccess();
}

// At fixed cost 10, facilities 1 and 2 cost 2 * 10 + 8 * 2 = 36, while 3, 4 and 5 cost 3 * 10 + 0
// = 30.
CostMatrix BeyondTheFewestMatrix() {
    CostMatrix g;
    g.Fill(InfiniteCost);
    for (int j = 1; j <= 8; ++j) {
        g(j <= 4 ? 1 : 2, j) = 2;
        g(j <= 3 ? 3 : j <= 6 ? 4 : 5, j) = 0;
    }
    return g;
}

CostMatrix OneUnitCheaperMatrix() {
    // Each triple is facility, client, cost. Client 1 has a single link, to facility 56, so every
    // solution opens 56.
    const int links[][3] = {{2, 24, 2},  {2, 27, 1},  {2, 52, 2},  {2, 58, 0},  {2, 81, 3},  {25, 24, 0}, {25, 52, 1},
                            {25, 64, 3}, {25, 69, 2}, {25, 81, 1}, {30, 24, 2}, {30, 26, 2}, {30, 58, 0}, {30, 69, 1},
                            {30, 81, 4}, {49, 24, 4}, {49, 27, 3}, {49, 48, 3}, {49, 52, 1}, {49, 58, 2}, {49, 64, 1},
                            {49, 69, 1}, {56, 1, 0},  {56, 24, 3}, {56, 48, 3}, {56, 69, 3}, {65, 24, 0}, {65, 69, 4},
                            {76, 24, 4}, {76, 26, 0}, {76, 27, 0}, {76, 58, 4}, {76, 64, 1}, {76, 69, 0}, {99, 24, 1},
                            {99, 27, 0}, {99, 52, 0}, {99, 69, 0}};
    CostMatrix g;
    g.Fill(InfiniteCost);
    for (const auto& link : links) g(link[0], link[1]) = link[2];
    return g;
}

}  // namespace uflgen::test
