// The refutation: client weights that prove no budget of the allowed facilities serves every
// uncovered client, improved by subgradient steps and settled in integers; and the search for the
// fewest facilities that it prunes.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "cover_search.h"

namespace uflgen::exact::cover {
namespace {

// A refutation that may give up does so once its least gap, in units of the weight that each
// facility of a cover needs on average (the total over the budget), still exceeds the limit for
// its step. Of the refutations that give up on codes 26 and 52, run to their end, about 8 in 100
// would have succeeded: those nodes pay for an assignment bound before their refutation is
// finished (see FindCheapest), while the steps given up are half of all refutation steps, spared
// wherever the assignment bound then prunes. The limits make codes 0, 3, 13, 26, 46 and 52 5 %
// faster than no giving up; limits half again as large, which give up less often, do as well.
struct HopelessGap {
    int step;
    double gap;
};
constexpr HopelessGap kHopelessGaps[] = {{2, 1.0}, {4, 0.75}, {6, 0.5}, {10, 0.3}};

// True when a refutation whose least gap per facility of a cover is gap after step is to give up.
bool Hopeless(int step, double gap) {
    for (const HopelessGap& limit : kHopelessGaps) {
        if (limit.step == step) return gap > limit.gap;
    }
    return false;
}

// The refutation's step is kRefuteStepFactor times the Polyak length that would just close the
// gap: a length of exactly that would stop short of the proof as the steps shrink, and a factor
// near 2 lets a node's few steps go past it. On the table's first 40 codes the search takes
// 399,000 nodes with a length aimed at 5 % of the total beyond the proof, 336,000 with 1.75,
// 331,000 with 1.9 (no faster) and 482,000 with 2.5.
constexpr double kRefuteStepFactor = 1.75;
// The refutation's integer weights have 30 bits: a client's weight times 512 facilities and 512
// clients stays far inside 64 bits, and rounding moves each by less than 2^-30 of the largest.
constexpr int kSettleBits = 30;

}  // namespace

// Tries to prove that no budget allowed facilities serve every uncovered client. Weights u >= 0 on
// the clients prove it when the budget heaviest facilities (a facility weighs the sum of its
// uncovered clients' weights) weigh less in total than all clients: any cover by budget facilities
// would weigh at least as much. The weights start from the parent's and move by subgradient steps
// of that difference: up for clients the heaviest facilities miss, down for those they share. The
// best weights reach the linear programming bound of the covering problem. Without a proof, the
// best weights still close the facilities that no cover by budget facilities can contain.
template <int N>
CoverTest CoverSearch<N>::TestCover(const Mask& uncovered, Mask& allowed, int budget, Weights& u, Mask& cover,
                                    Refute refute) const {
    GatherRefuteLinks(uncovered, allowed);
    const RefuteLinks<N>& links = m_refute;
    if (links.facilityCount <= budget) {
        // Every useful facility fits in the budget; each uncovered client has one (checked by the caller).
        for (int f = 0; f < links.facilityCount; ++f) cover.Set(links.facilities[f]);
        return CoverTest::Covered;
    }
    const int size = links.clientCount;
    // The steps work on the weights by the refutation's client numbers. The proof compares weights
    // with their total only, so the steps need not scale them back to one per client: the weights
    // handed on are scaled once at the end.
    RefuteWeights w;
    w[kNoClient] = 0;
    double total = 0;
    for (int c = 0; c < size; ++c) total += (w[c] = u[links.clients[c]]);
    if (!(total > 0)) {
        for (int c = 0; c < size; ++c) w[c] = 1;
        total = size;
    }
    RefuteWeights best = w;
    double bestTotal = total;
    double bestShare = std::numeric_limits<double>::infinity();  // the least gap per unit of total
    Table<double, kN> weight;
    double threshold = 0;
    bool gaveUp = false;
    for (int step = 0; step < kRefuteSteps; ++step) {
        FacilityWeights(w, weight);
        double heaviest = 0;
        const double bars[] = {threshold * kNearShares[0], threshold * kNearShares[1]};
        const Mask top = SelectBestNear(links.numbers, links.facilityCount, budget, weight, std::greater<>(), bars,
                                        heaviest, threshold);
        const double gap = heaviest - total;
        if (gap / total < bestShare) {
            bestShare = gap / total;
            best = w;
            bestTotal = total;
        }
        if (gap < 0) break;
        if (refute == Refute::WhileHopeful && Hopeless(step, bestShare * budget)) {
            gaveUp = true;
            break;
        }
        if (!RefuteStep(top, gap, total, w)) {
            top.ForEach([&](int f) { cover.Set(links.facilities[f]); });
            return CoverTest::Covered;
        }
    }
    const double rescale = size / bestTotal;
    for (int c = 0; c < size; ++c) u[links.clients[c]] = best[c] * rescale;
    if (Settle(allowed, budget, best)) return CoverTest::Refuted;
    return gaveUp ? CoverTest::GaveUp : CoverTest::Open;
}

// Numbers the uncovered clients and the allowed facilities that serve one, and lists each such
// facility's uncovered clients (see RefuteLinks).
template <int N>
void CoverSearch<N>::GatherRefuteLinks(const Mask& uncovered, const Mask& allowed) const {
    RefuteLinks<N>& links = m_refute;
    Table<int, kM> number;
    number.Fill(kNoClient);
    int size = 0;
    uncovered.ForEach([&](int j) {
        links.clients[size] = j;
        number[j] = size++;
    });
    links.clientCount = size;
    Table<int, kN> length;
    int count = 0;
    int width = 0;
    allowed.ForEach([&](int i) {
        if (!Covers(i).Intersects(uncovered)) return;
        int* row = links.client.data() + static_cast<std::ptrdiff_t>(count) * links.stride;
        int n = 0;
        for (int p = m_rowStart[i]; p < m_rowStart[i + 1]; ++p) {
            const int j = m_rowClient[static_cast<std::size_t>(p)];
            row[n] = number[j];
            n += uncovered.Test(j) ? 1 : 0;
        }
        width = std::max(width, n);
        length[count] = n;
        links.facilities[count++] = i;
    });
    for (int f = 0; f < count; ++f) {
        int* row = links.client.data() + static_cast<std::ptrdiff_t>(f) * links.stride;
        for (int p = length[f]; p < width; ++p) row[p] = kNoClient;
        links.numbers[f] = f;
    }
    links.facilityCount = count;
    links.width = width;
}

// Each facility's weight: the sum of its uncovered clients' weights w, both by the refutation's
// numbers.
template <int N>
void CoverSearch<N>::FacilityWeights(const RefuteWeights& w, Table<double, kN>& weight) const {
    const RefuteLinks<N>& links = m_refute;
    for (int f = 0; f < links.facilityCount; ++f) {
        const int* row = links.client.data() + static_cast<std::ptrdiff_t>(f) * links.stride;
        double sum = 0;
        for (int p = 0; p < links.width; ++p) sum += w[row[p]];
        weight[f] = sum;
    }
}

// One subgradient step of the refutation from the budget heaviest facilities, whose weight exceeds
// the clients' total by gap: up for the clients they miss, down for those they share; total
// becomes the new weights' sum. Returns false, leaving w, when they serve every uncovered client:
// a cover within the budget.
template <int N>
bool CoverSearch<N>::RefuteStep(const Mask& top, double gap, double& total, RefuteWeights& w) const {
    const RefuteLinks<N>& links = m_refute;
    Table<int, kM + 1> miss;  // 1 - the number of heavy facilities serving each client
    for (int c = 0; c < links.clientCount; ++c) miss[c] = 1;
    miss[kNoClient] = 0;  // the filler of shorter lists counts down too, and is never read
    top.ForEach([&](int f) {
        const int* row = links.client.data() + static_cast<std::ptrdiff_t>(f) * links.stride;
        for (int p = 0; p < links.width; ++p) --miss[row[p]];
    });
    int norm = 0;
    bool missed = false;
    for (int c = 0; c < links.clientCount; ++c) {
        norm += miss[c] * miss[c];
        missed = missed || miss[c] == 1;
    }
    if (!missed) return false;
    // A Polyak step beyond the proof (kRefuteStepFactor).
    const double length = kRefuteStepFactor * gap / norm;
    total = 0;
    for (int c = 0; c < links.clientCount; ++c) {
        w[c] = std::max(0.0, w[c] + length * miss[c]);
        total += w[c];
    }
    return true;
}

// The refutation's comparison in integers, so that no proof rests on rounding: true when the
// weights w (by the refutation's numbers) prove that no budget facilities serve every client.
// Otherwise it closes each facility that is too light to be part of such a cover: its weight and
// the budget - 1 heaviest others together stay below the total.
template <int N>
bool CoverSearch<N>::Settle(Mask& allowed, int budget, const RefuteWeights& w) const {
    const RefuteLinks<N>& links = m_refute;
    double largest = 0;
    for (int c = 0; c < links.clientCount; ++c) largest = std::max(largest, w[c]);
    if (!(largest > 0)) return false;
    Table<std::int64_t, kM + 1> q;
    q[kNoClient] = 0;
    std::int64_t total = 0;
    for (int c = 0; c < links.clientCount; ++c) {
        q[c] = static_cast<std::int64_t>(w[c] / largest * static_cast<double>(std::int64_t{1} << kSettleBits));
        total += q[c];
    }
    const int count = links.facilityCount;
    Table<std::int64_t, kN> weight;
    Table<std::int64_t, kN> sorted;
    for (int f = 0; f < count; ++f) {
        const int* row = links.client.data() + static_cast<std::ptrdiff_t>(f) * links.stride;
        std::int64_t sum = 0;
        for (int p = 0; p < links.width; ++p) sum += q[row[p]];
        sorted[f] = weight[f] = sum;
    }
    std::partial_sort(sorted.begin(), sorted.begin() + budget, sorted.begin() + count, std::greater<>());
    std::int64_t others = 0;  // the budget - 1 heaviest
    for (int k = 0; k + 1 < budget; ++k) others += sorted[k];
    if (total > others + sorted[budget - 1]) return true;
    for (int f = 0; f < count; ++f) {
        if (weight[f] + others < total) allowed.Reset(links.facilities[f]);
    }
    return false;
}

// Searches a cover of the uncovered clients by at most budget allowed facilities; on success it is
// left, with the chosen ones, in m_found. Branch k opens the k-th option and closes the ones
// before it, so no cover is visited twice.
template <int N>
bool CoverSearch<N>::FindCover(const Mask& uncovered, Mask allowed, int budget, const Mask& chosen, Weights u) {
    if (uncovered.None()) {
        m_found = chosen;
        return true;
    }
    if (budget == 0 || m_limits.Tick()) return false;
    Table<int, kN> options;
    int count = BranchOptions(uncovered, allowed, options);
    if (count == 0) return false;
    if (budget == 1) {
        for (int k = 0; k < count; ++k) {
            if (!uncovered.SubsetOf(Covers(options[k]))) continue;
            m_found = chosen;
            m_found.Set(options[k]);
            return true;
        }
        return false;
    }
    Mask cover;
    const Mask before = allowed;
    switch (TestCover(uncovered, allowed, budget, u, cover, Refute::Fully)) {
        case CoverTest::Refuted:
            return false;
        case CoverTest::Covered:
            m_found = chosen | cover;
            return true;
        case CoverTest::Open:
        case CoverTest::GaveUp:
            break;
    }
    if (allowed != before && (count = BranchOptions(uncovered, allowed, options)) == 0) return false;
    count = DropDominated(uncovered, allowed, options, count, false);
    for (int k = 0; k < count; ++k) {
        const int i = options[k];
        Mask next = chosen;
        next.Set(i);
        allowed.Reset(i);  // chosen now, and then closed for the later branches
        if (FindCover(Minus(uncovered, Covers(i)), allowed, budget - 1, next, u)) return true;
        if (m_limits.Stopped()) return false;
    }
    return false;
}

// Runs a refutation that gave up to its end, from its best weights: false when it refutes.
// A cover it finds is offered.
template <int N>
bool CoverSearch<N>::FinishRefutation(const Mask& uncovered, Mask& allowed, int budget, const Mask& chosen,
                                      Weights& u) {
    Mask cover;
    const CoverTest test = TestCover(uncovered, allowed, budget, u, cover, Refute::Fully);
    if (test == CoverTest::Covered) Offer(chosen | cover);
    return test != CoverTest::Refuted;
}

UFLGEN_COVER_SEARCH_WIDTHS

}  // namespace uflgen::exact::cover
