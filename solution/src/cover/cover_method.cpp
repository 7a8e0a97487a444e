// The minimum-cover method: the search's set-up, the branching shared by both of its searches,
// and the run, first for the fewest facilities and then for the cheapest assignment among covers of
// that size and larger.
#include "../cover_method.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

#include "cover_search.h"

namespace uflgen::exact {
namespace cover {

template <int N>
CoverSearch<N>::CoverSearch(const Problem<N>& problem, Limits& limits) : m_p(problem), m_limits(limits) {
    std::int64_t widest = 0;
    for (int i = 0; i < m_p.facilityCount; ++i) {
        for (const Link& link : m_p.FacilityLinks(i)) widest = std::max(widest, link.cost - m_p.cheapest[link.other]);
    }
    // Scaled multipliers keep the bound exact integer arithmetic (see kScaledLimit).
    m_scale = kFinestScale;
    while (m_scale > 1 && (widest + 1) * m_scale > kScaledLimit) m_scale >>= 1;
    // Numbers beyond the instance's, up to the sets' width, have no links.
    for (int i = 0; i < kN; ++i) {
        m_rowStart[i] = static_cast<int>(m_rowClient.size());
        if (i >= m_p.facilityCount) continue;
        for (const Link& link : m_p.FacilityLinks(i)) {
            m_rowClient.push_back(link.other);
            m_rowCost.push_back((link.cost - m_p.cheapest[link.other]) * m_scale);
        }
    }
    m_rowStart[kN] = static_cast<int>(m_rowClient.size());
    for (int j = 0; j < kM; ++j) {
        m_colStart[j] = static_cast<int>(m_colFacility.size());
        if (j >= m_p.clientCount) continue;
        for (const Link& link : m_p.ClientLinks(j)) {
            m_colFacility.push_back(link.other);
            m_colCost.push_back((link.cost - m_p.cheapest[j]) * m_scale);
        }
    }
    m_colStart[kM] = static_cast<int>(m_colFacility.size());
    for (int i = 0; i < kN; ++i) m_refute.stride = std::max(m_refute.stride, m_rowStart[i + 1] - m_rowStart[i]);
    m_refute.client.resize(static_cast<std::size_t>(kN * m_refute.stride));
    m_p.facilities.ForEach([&](int i) {
        m_p.facilities.ForEach([&](int k) {
            if (k == i || !Covers(i).SubsetOf(Covers(k))) return;
            bool cheaper = true;
            for (const Link& link : m_p.FacilityLinks(i)) cheaper = cheaper && m_p.Cost(k, link.other) <= link.cost;
            if (cheaper) m_costDominators[i].Set(k);
        });
    });
}

// The facilities to branch on: those that may serve the uncovered client with the fewest of them,
// the ones serving most uncovered clients first. Among clients with as few, the one whose
// facilities reach most uncovered clients in total: its branches leave the least to cover (this
// alone saves about a quarter of the nodes). Returns their number (0: the node is infeasible).
template <int N>
int CoverSearch<N>::BranchOptions(const Mask& uncovered, const Mask& allowed, Table<int, kN>& options) const {
    int bestCount = kN + 1;
    int bestReach = -1;
    Mask bestServers;
    auto reachOf = [&](const Mask& candidates) {
        int total = 0;
        candidates.ForEach([&](int i) { total += (Covers(i) & uncovered).Count(); });
        return total;
    };
    uncovered.ForEach([&](int j) {
        const Mask candidates = Servers(j) & allowed;
        const int count = candidates.Count();
        if (count > bestCount || bestCount == 0) return;
        const int reach = reachOf(candidates);
        if (count < bestCount || reach > bestReach) {
            bestCount = count;
            bestReach = reach;
            bestServers = candidates;
        }
    });
    if (bestCount == 0) return 0;
    Table<int, kN> reach{};
    int count = 0;
    bestServers.ForEach([&](int i) {
        reach[i] = (Covers(i) & uncovered).Count();
        // Insertion by reach, larger first; equal reach keeps ascending numbers.
        int k = count++;
        for (; k > 0 && reach[options[k - 1]] < reach[i]; --k) options[k] = options[k - 1];
        options[k] = i;
    });
    return count;
}

// Removes from the options, and from allowed, every option that another one dominates: it serves
// no uncovered client the other does not (and, when costsMatter, no client more cheaply). A cover
// using it stays a cover, no dearer, with the other instead. Equal options keep the lowest number.
// Only options can dominate options: a facility serving all of an option's uncovered clients
// serves the branching client too.
template <int N>
int CoverSearch<N>::DropDominated(const Mask& uncovered, Mask& allowed, Table<int, kN>& options, int count,
                                  bool costsMatter) const {
    Table<Mask, kN> reached{};
    for (int k = 0; k < count; ++k) reached[k] = Covers(options[k]) & uncovered;
    int kept = 0;
    Table<int, kN> keep{};
    for (int a = 0; a < count; ++a) {
        const int i = options[a];
        bool dominated = false;
        for (int b = 0; b < count && !dominated; ++b) {
            if (b == a || !reached[a].SubsetOf(reached[b])) continue;
            const int k = options[b];
            if (costsMatter && !m_costDominators[i].Test(k)) continue;
            const bool mutual = reached[b].SubsetOf(reached[a]) && (!costsMatter || m_costDominators[k].Test(i));
            dominated = !mutual || k < i;
        }
        if (dominated) {
            allowed.Reset(i);
        } else {
            keep[kept++] = i;
        }
    }
    for (int k = 0; k < kept; ++k) options[k] = keep[k];
    return kept;
}

template <int N>
Outcome<N> CoverSearch<N>::Run() {
    m_best = Heuristic();
    m_bestValue = Value(m_best);
    m_provenBound = m_p.cheapestTotal;
    m_haveBest = true;
    int size = m_best.Count();
    auto result = [&](std::int64_t bound, bool optimal) {
        Outcome<N> outcome;
        outcome.open = m_best;
        outcome.value = m_bestValue;
        outcome.optimal = optimal;
        outcome.bound = optimal ? outcome.value : std::min(bound, outcome.value);
        return outcome;
    };

    // The fewest facilities: prove level by level that no smaller cover exists, so that a run
    // stopped early still reports the largest size proven impossible. The first level is the
    // least number of facilities whose sizes add up to the number of clients.
    Table<int, kN> sizes{};
    m_p.facilities.ForEach([&](int i) { sizes[i] = Covers(i).Count(); });
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    int level = 0;
    for (int reach = 0; reach < m_p.clients.Count();) reach += sizes[level++];
    for (; level < size; ++level) {
        m_provenBound = m_p.fixedCost * level + m_p.cheapestTotal;
        Weights u;
        u.Fill(1.0);
        if (FindCover(m_p.clients, m_p.facilities, level, Mask{}, u)) {
            Mask fewest = m_found;
            ImproveAssignment(fewest);
            size = fewest.Count();  // level: no smaller cover exists
            // The first cover, larger, may still cost less: the cheaper one stays the best.
            if (const std::int64_t value = Value(fewest); value <= m_bestValue) {
                m_best = fewest;
                m_bestValue = value;
            }
            break;
        }
        if (m_limits.Stopped()) return result(m_provenBound, false);
    }

    // The cheapest cover of that size, then of each larger size that may still be cheaper: a
    // cover of k facilities costs at least k times the fixed cost and the cheapest links. Where
    // the whole spread of the costs stays below the fixed cost, the first size is the last.
    for (m_level = size;; ++m_level) {
        const std::int64_t levelStart = m_p.fixedCost * m_level + m_p.cheapestTotal;
        m_bestExcess = m_bestValue - levelStart;
        if (m_bestExcess <= 0) break;  // no cover of this size or larger is cheaper
        m_provenBound = levelStart;
        Weights u;
        u.Fill(1.0);
        Multipliers v{};
        Mask allowed = m_p.facilities;
        const std::int64_t rootBound = AssignmentBound(m_p.clients, Mask{}, allowed, m_level, v, kRootAssignmentSteps);
        const std::int64_t levelBound = levelStart + std::max<std::int64_t>(0, (rootBound + m_scale - 1) / m_scale);
        // Covers of this size cost levelBound at least, larger ones levelStart + fixed cost.
        m_provenBound = std::min(levelBound, levelStart + m_p.fixedCost);
        FindCheapest(m_p.clients, allowed, m_level, Mask{}, u, v);
        if (m_limits.Stopped()) return result(m_provenBound, false);
    }
    return result(m_bestValue, true);
}

UFLGEN_COVER_SEARCH_WIDTHS

}  // namespace cover

using cover::CoverSearch;

// A facility that an optimum could do without would save its fixed cost and cost its clients at
// most the spread of their links: when that spread stays below the fixed cost for every facility,
// the optimum is a cover none of whose facilities can be left out.
template <int N>
bool CoverMethodApplies(const Problem<N>& problem) noexcept {
    bool applies = true;
    problem.facilities.ForEach([&](int i) {
        std::int64_t spread = 0;
        problem.covers[i].ForEach([&](int j) {
            const std::vector<Link>& links = problem.ClientLinks(j);
            spread += links.back().cost - links.front().cost;
        });
        applies = applies && spread < problem.fixedCost;
    });
    return applies;
}

template <int N>
Outcome<N> SolveByCover(const Problem<N>& problem, Limits& limits) {
    const auto search = std::make_unique<CoverSearch<N>>(problem, limits);
    return RunWatched(*search, limits);
}

#define UFLGEN_COVER_METHOD(N)                                               \
    template bool CoverMethodApplies<N>(const Problem<N>& problem) noexcept; \
    template Outcome<N> SolveByCover<N>(const Problem<N>& problem, Limits& limits);
UFLGEN_COVER_METHOD(kFacilities)
UFLGEN_COVER_METHOD(128)
UFLGEN_COVER_METHOD(256)
UFLGEN_COVER_METHOD(512)

}  // namespace uflgen::exact
