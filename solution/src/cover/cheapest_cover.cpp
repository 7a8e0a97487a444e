// The cheapest cover: a search over covers of exactly the fewest (or a given number of)
// facilities, pruned by the refutation and by a Lagrangian bound on the assignment cost with
// scaled integer multipliers.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "cover_search.h"

namespace uflgen::exact::cover {
namespace {

// The assignment bound's first step is kAssignmentFirstStep times the Polyak length towards the
// incumbent, and each next one shrinks by kAssignmentDecay: 16 steps end at a quarter of the
// Polyak length, 300 settle. The classical factor of at most 2, which guarantees convergence,
// moves the few steps of a node too little from the multipliers of a parent that had fewer
// facilities chosen: on the table's first 40 codes, 1 searches 795,000 nodes, 2 535,000, 3
// 471,000, 4 500,000 and 6 939,000 (with 12 steps). Every multiplier gives a valid bound, so the
// factor changes only how soon the bound prunes.
constexpr double kAssignmentFirstStep = 3.0;
constexpr double kAssignmentDecay = 0.85;

}  // namespace

// True when a scaled lower bound on the assignment excess leaves no room below the incumbent.
// Excesses are whole numbers, so a better cover has one of m_bestExcess - 1 at most, a scaled
// m_bestExcess * m_scale - m_scale: only a bound strictly above that rules it out. Equal to it,
// the bound may be exact for a cover one unit better, which must still be found.
template <int N>
bool CoverSearch<N>::NothingBetter(std::int64_t scaledBound) const {
    return scaledBound > m_bestExcess * m_scale - m_scale;
}

// Each allowed facility's reduced cost at multipliers v: the sum over its clients j of
// min(0, cost_ij - v_j). Each client's links are cheapest first, so only those below v_j are
// visited.
template <int N>
void CoverSearch<N>::ReducedCosts(const Multipliers& v, Table<std::int64_t, kN>& reduced) const {
    const int* facility = m_colFacility.data();
    const std::int64_t* cost = m_colCost.data();
    reduced.Fill(0);
    m_p.clients.ForEach([&](int j) {
        const std::int64_t vj = v[j];
        for (int p = m_colStart[j]; p < m_colStart[j + 1] && cost[p] < vj; ++p) reduced[facility[p]] += cost[p] - vj;
    });
}

// One subgradient step of the assignment bound: each client's multiplier moves by 1 - the number
// of open facilities that take it at a reduced cost, by a Polyak length towards the incumbent.
// Returns false when the relaxed solution serves every client once: the bound is then exact.
template <int N>
bool CoverSearch<N>::AssignmentStep(const Mask& open, std::int64_t value, double theta, Multipliers& v) const {
    Table<int, kM> takers{};
    open.ForEach([&](int i) {
        for (int p = m_rowStart[i]; p < m_rowStart[i + 1]; ++p) {
            const int j = m_rowClient[static_cast<std::size_t>(p)];
            takers[j] += m_rowCost[static_cast<std::size_t>(p)] < v[j] ? 1 : 0;
        }
    });
    std::int64_t norm = 0;
    m_p.clients.ForEach([&](int j) { norm += std::int64_t{1 - takers[j]} * (1 - takers[j]); });
    if (norm == 0) return false;
    const double length = theta * static_cast<double>(m_bestExcess * m_scale - value) / static_cast<double>(norm);
    // The change is clamped while still a double: a double beyond 64 bits would not convert.
    const auto cap = static_cast<double>(kMultiplierCap);
    m_p.clients.ForEach([&](int j) {
        const double change = std::clamp(length * (1 - takers[j]), -cap, cap);
        v[j] = std::clamp<std::int64_t>(v[j] + static_cast<std::int64_t>(change), 0, kMultiplierCap);
    });
    return true;
}

// A lower bound, times m_scale, on the assignment cost above the cheapest links when the chosen
// facilities and exactly budget more of the allowed ones are open. It is the Lagrangian
// relaxation of "every client is served once" with multipliers v: the bound
//     sum_j v_j + sum over the chosen and the budget selected facilities of reduced_i,
//     reduced_i = sum over facility i's clients j of min(0, cost_ij - v_j),
// selecting the budget allowed facilities of least reduced cost, holds for any v. The chosen
// facilities are never among the allowed ones (the searches take a facility out of allowed as
// they choose it), so none is counted twice. Subgradient steps from the parent's multipliers
// improve v; the best are left in v.
template <int N>
std::int64_t CoverSearch<N>::AssignmentBound(const Mask& uncovered, const Mask& chosen, Mask& allowed, int budget,
                                             Multipliers& v, int steps) const {
    // Only facilities that serve an uncovered client can join: the search adds a facility to
    // serve one.
    Table<int, kN> items;
    int count = 0;
    allowed.ForEach([&](int i) {
        if (Covers(i).Intersects(uncovered)) items[count++] = i;
    });
    // Fewer than budget facilities left: no cover of this size here, a bound that prunes.
    if (count < budget) return m_bestExcess * m_scale;
    if (budget == 0) return 0;
    Table<std::int64_t, kN> reduced;
    std::int64_t best = std::numeric_limits<std::int64_t>::min();
    Multipliers bestV = v;
    double theta = kAssignmentFirstStep;
    std::int64_t threshold = 0;  // the last step's dearest pick: none at first, as 0 lets all in
    for (int step = 0; step < steps; ++step) {
        ReducedCosts(v, reduced);
        std::int64_t value = 0;
        m_p.clients.ForEach([&](int j) { value += v[j]; });
        chosen.ForEach([&](int i) { value += reduced[i]; });
        // Reduced costs are at most 0: a share of the last pick is a larger bar.
        const std::int64_t bars[] = {threshold - threshold / kNearSlack[0], threshold - threshold / kNearSlack[1]};
        const Mask open = chosen | SelectBestNear(items, count, budget, reduced, std::less<>(), bars, value, threshold);
        if (value > best) {
            best = value;
            bestV = v;
        }
        if (NothingBetter(best) || !AssignmentStep(open, value, theta, v)) break;
        theta *= kAssignmentDecay;
    }
    v = bestV;
    if (!NothingBetter(best)) CloseByReducedCost(best, items, count, budget, v, allowed);
    return best;
}

// Fixing by reduced cost: opening an unselected facility i instead of the selected one of
// largest reduced cost raises the bound by their difference; where that leaves nothing better
// than the incumbent, no better cover contains i, and i leaves allowed.
template <int N>
void CoverSearch<N>::CloseByReducedCost(std::int64_t bound, const Table<int, kN>& items, int count, int budget,
                                        const Multipliers& v, Mask& allowed) const {
    Table<std::int64_t, kN> reduced;
    ReducedCosts(v, reduced);
    std::int64_t sum = 0;
    std::int64_t threshold = 0;
    const Mask selected = SelectBest(items, count, budget, reduced, std::less<>(), sum, threshold);
    for (int k = 0; k < count; ++k) {
        const int i = items[k];
        if (!selected.Test(i) && NothingBetter(bound - threshold + reduced[i])) allowed.Reset(i);
    }
}

template <int N>
void CoverSearch<N>::Offer(const Mask& open) {
    if (!m_p.clients.SubsetOf(Served(open))) return;  // only whole covers compete
    const std::int64_t value = Value(open);
    if (value < m_bestValue) {
        m_bestValue = value;
        m_best = open;
        m_bestExcess = value - m_p.fixedCost * m_level - m_p.cheapestTotal;
    }
}

// Caps the multipliers of a newly chosen facility's clients at their costs from it. Above its cost
// c_ij, a unit more of v_j adds one to the bound's sum of multipliers and takes one from the chosen
// facility's reduced cost, which the bound always counts, and at most takes more from others: the
// cap lowers no bound, and spares the child's steps the walk down to it.
template <int N>
void CoverSearch<N>::CapAtChosen(int facility, Multipliers& v) const {
    for (int p = m_rowStart[facility]; p < m_rowStart[facility + 1]; ++p) {
        const int j = m_rowClient[static_cast<std::size_t>(p)];
        v[j] = std::min(v[j], m_rowCost[static_cast<std::size_t>(p)]);
    }
}

// Searches the cheapest cover by exactly budget more facilities, the fewest possible, and improves
// m_best with what it finds.
template <int N>
void CoverSearch<N>::FindCheapest(const Mask& uncovered, Mask allowed, int budget, const Mask& chosen, Weights u,
                                  Multipliers v) {
    if (uncovered.None()) {
        Offer(chosen);
        return;
    }
    if (budget == 0 || m_limits.Tick()) return;
    Table<int, kN> options;
    int count = BranchOptions(uncovered, allowed, options);
    if (count == 0) return;
    Mask cover;
    const Mask before = allowed;
    // A refutation that looks hopeless gives way to the assignment bound, which prunes about half
    // the nodes it is asked about, and is finished only where the node is to be branched on: there
    // its weights are the children's start and its closings cut their options.
    const CoverTest test = TestCover(uncovered, allowed, budget, u, cover, Refute::WhileHopeful);
    if (test == CoverTest::Refuted) return;
    if (test == CoverTest::Covered) Offer(chosen | cover);
    if (NothingBetter(AssignmentBound(uncovered, chosen, allowed, budget, v, kAssignmentSteps))) return;
    if (test == CoverTest::GaveUp && !FinishRefutation(uncovered, allowed, budget, chosen, u)) return;
    if (allowed != before && (count = BranchOptions(uncovered, allowed, options)) == 0) return;
    count = DropDominated(uncovered, allowed, options, count, true);
    for (int k = 0; k < count; ++k) {
        const int i = options[k];
        Mask next = chosen;
        next.Set(i);
        allowed.Reset(i);  // chosen now, and then closed for the later branches
        Multipliers capped = v;
        CapAtChosen(i, capped);
        FindCheapest(Minus(uncovered, Covers(i)), allowed, budget - 1, next, u, capped);
        if (m_limits.Stopped()) return;
    }
}

UFLGEN_COVER_SEARCH_WIDTHS

}  // namespace uflgen::exact::cover
