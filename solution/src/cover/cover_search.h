// The cover method's search, shared by its parts: the first covers, the refutation that proves a
// budget of facilities too small, and the cheapest cover. The sets are masks of as many words as
// the instance needs; the parts instantiate the search for every size of kCapacities.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "../mask.h"
#include "../problem.h"

namespace uflgen::exact::cover {

#if defined(__GNUC__) || defined(__clang__)
#define UFLGEN_STEP [[gnu::always_inline]] inline
#else
#define UFLGEN_STEP inline
#endif

// Subgradient steps per node of the cover refutation and of the assignment bound; the children
// start from their parent's values, so the steps add up along a path. More steps at a node prove
// little more there; the root's many steps give every node good multipliers to start from. On
// the table's first 40 codes, 16 assignment steps instead of 12 search 10 % fewer nodes, at a
// few percent less time; 20 save no more time.
constexpr int kRefuteSteps = 20;
constexpr int kAssignmentSteps = 16;
constexpr int kRootAssignmentSteps = 300;
// The bars of SelectBestNear: the next step's picks nearly always weigh at least these shares of
// the last step's lightest pick (the refutation), or have reduced costs at most those less these
// fractions of them (the assignment bound).
constexpr double kNearShares[] = {0.95, 0.8};
constexpr std::int64_t kNearSlack[] = {20, 5};
// The assignment bound's scale: costs above the cheapest times it stay below kScaledLimit, the
// multipliers below kMultiplierCap. Its sums add at most m multipliers and n * m reduced
// costs, each within kMultiplierCap (see CoverSearch). The finest scale, 2^16 steps per unit, lets the multipliers
// move by fractions of the small integer costs of generated codes.
constexpr std::int64_t kFinestScale = std::int64_t{1} << 16;
constexpr std::int64_t kScaledLimit = std::int64_t{1} << 40;
constexpr std::int64_t kMultiplierCap = std::int64_t{1} << 42;
static_assert(std::int64_t{InfiniteCost} - std::numeric_limits<std::int32_t>::min() + 1 <= kScaledLimit,
              "every matrix's costs fit at scale 1");

enum class CoverTest {
    Refuted,  // no budget facilities serve every uncovered client
    Covered,  // budget facilities that do were found
    Open,     // neither: branch
    GaveUp,   // neither, and the refutation stopped early, as its gap stayed large (kHopelessGaps)
};

// How far a refutation goes: to the end of its steps, or only while its gap keeps shrinking fast
// enough to look like a proof.
enum class Refute {
    Fully,
    WhileHopeful,
};

// Picks the budget items that rank first by better (1 <= budget <= count): returns them as a set,
// adds their keys to sum and gives the key of the last one picked. Earlier items win ties. A
// small sorted buffer beats a general selection here: the budget is a handful, most items fail
// the first comparison.
template <int N, class Key, class Better>
BitSet<Words(N)> SelectBest(const Table<int, N>& items, int count, int budget, const Table<Key, N>& key, Better better,
                            Key& sum, Key& last) {
    Table<int, N> top;
    Table<Key, N> topKey;
    int size = 0;
    for (int k = 0; k < count; ++k) {
        const Key x = key[items[k]];
        if (size == budget) {
            if (!better(x, topKey[size - 1])) continue;
            --size;
        }
        int position = size++;
        for (; position > 0 && better(x, topKey[position - 1]); --position) {
            top[position] = top[position - 1];
            topKey[position] = topKey[position - 1];
        }
        top[position] = items[k];
        topKey[position] = x;
    }
    BitSet<Words(N)> selected;
    for (int k = 0; k < budget; ++k) {
        selected.Set(top[k]);
        sum += key[top[k]];
    }
    last = key[top[budget - 1]];
    return selected;
}

// SelectBest that tries the items that match or beat bars[0], then bars[1], before all: when at
// least budget items do, they hold the best ones, and SelectBest picks the same from them alone.
// The bars are a little worse than the last pick of the step before, which moves little from step
// to step; they spare the small sorted buffer most of its insertions.
template <int N, class Key, class Better>
BitSet<Words(N)> SelectBestNear(const Table<int, N>& items, int count, int budget, const Table<Key, N>& key,
                                Better better, const Key (&bars)[2], Key& sum, Key& last) {
    Table<int, N> near;
    for (const Key bar : bars) {
        int nearCount = 0;
        for (int k = 0; k < count; ++k) {
            near[nearCount] = items[k];
            nearCount += better(bar, key[items[k]]) ? 0 : 1;
        }
        if (nearCount >= budget) return SelectBest(near, nearCount, budget, key, better, sum, last);
    }
    return SelectBest(items, count, budget, key, better, sum, last);
}

// One node's refutation laid out for its steps, in numbers of its own: the uncovered clients
// 0..clientCount - 1 and the allowed facilities that serve one of them 0..facilityCount - 1, each
// facility with its uncovered clients. Built once per node, it spares every step the walk over
// sets and over clients covered already, and keeps the facilities' weights side by side. Every
// facility's list is as long as the longest, filled up with kNoClient, whose weight is 0: loops
// of one length, which a branch predictor learns, beat shorter ones of changing lengths.
template <int N>
struct RefuteLinks {
    static constexpr int kN = N;
    static constexpr int kM = N;

    Table<int, kM> clients;  // the client of each number
    int clientCount = 0;
    Table<int, kN> facilities;  // the facility of each number
    Table<int, kN> numbers;     // 0, 1, 2, ...: the facilities as items of SelectBest
    int facilityCount = 0;
    int stride = 0;           // facility f's clients: client[f * stride] to client[f * stride + width - 1]
    int width = 0;            // the most uncovered clients of one facility
    std::vector<int> client;  // kN rows of stride: the longest row of the matrix
};

// The members of a cover, for the shrinking steps.
template <int N>
struct Members {
    Table<int, N> items{};
    int count = 0;
};

// The random numbers of the first covers' restarts.
class SplitMix;

template <int N>
class CoverSearch final : public ProgressSource {
public:
    using Mask = BitSet<Words(N)>;
    static constexpr int kN = N;
    static constexpr int kM = N;
    using Weights = Table<double, kM>;            // client weights of the cover refutation
    using Multipliers = Table<std::int64_t, kM>;  // scaled multipliers of the assignment bound
    // The client number that fills up the refutation's lists, and its weights with room for it.
    static constexpr int kNoClient = kM;
    using RefuteWeights = Table<double, kM + 1>;
    static_assert(kMultiplierCap <= std::numeric_limits<std::int64_t>::max() / (kN * kM + kM),
                  "the assignment bound's sums stay inside 64 bits");

    CoverSearch(const Problem<N>& problem, Limits& limits);
    Outcome<N> Run();

    bool Current(std::int64_t& value, std::int64_t& bound) const override {
        if (!m_haveBest) return false;
        value = m_bestValue;
        bound = m_provenBound;
        return true;
    }

private:
    [[nodiscard]] const Mask& Covers(int facility) const { return m_p.covers[facility]; }
    [[nodiscard]] const Mask& Servers(int client) const { return m_p.servers[client]; }
    [[nodiscard]] Mask Served(const Mask& open) const {
        Mask served;
        open.ForEach([&](int i) { served |= Covers(i); });
        return served;
    }
    [[nodiscard]] std::int64_t Value(const Mask& open) const {
        return m_p.fixedCost * open.Count() + m_p.AssignmentCostOf(open);
    }

    [[nodiscard]] Mask Greedy(SplitMix* noise) const;
    [[nodiscard]] Mask ServedWithout(const Members<N>& m, int skipA, int skipB, int skipC) const;
    [[nodiscard]] bool DropOne(const Members<N>& m, Mask& open) const;
    [[nodiscard]] bool TwoByOne(const Members<N>& m, Mask& open) const;
    [[nodiscard]] bool ThreeByTwo(const Members<N>& m, Mask& open) const;
    [[nodiscard]] bool ShrinkOnce(Mask& open) const;
    void ImproveAssignment(Mask& open) const;
    [[nodiscard]] Mask Heuristic() const;

    [[nodiscard]] int BranchOptions(const Mask& uncovered, const Mask& allowed, Table<int, kN>& options) const;
    [[nodiscard]] int DropDominated(const Mask& uncovered, Mask& allowed, Table<int, kN>& options, int count,
                                    bool costsMatter) const;
    // The refutation's steps, each called from one place: inlined there, as the node's work is
    // mostly theirs.
    UFLGEN_STEP void GatherRefuteLinks(const Mask& uncovered, const Mask& allowed) const;
    UFLGEN_STEP void FacilityWeights(const RefuteWeights& w, Table<double, kN>& weight) const;
    UFLGEN_STEP bool RefuteStep(const Mask& top, double gap, double& total, RefuteWeights& w) const;
    [[nodiscard]] CoverTest TestCover(const Mask& uncovered, Mask& allowed, int budget, Weights& u, Mask& cover,
                                      Refute refute) const;
    [[nodiscard]] bool FinishRefutation(const Mask& uncovered, Mask& allowed, int budget, const Mask& chosen,
                                        Weights& u);
    UFLGEN_STEP bool Settle(Mask& allowed, int budget, const RefuteWeights& w) const;
    [[nodiscard]] bool NothingBetter(std::int64_t scaledBound) const;
    void ReducedCosts(const Multipliers& v, Table<std::int64_t, kN>& reduced) const;
    [[nodiscard]] bool AssignmentStep(const Mask& open, std::int64_t value, double theta, Multipliers& v) const;
    [[nodiscard]] std::int64_t AssignmentBound(const Mask& uncovered, const Mask& chosen, Mask& allowed, int budget,
                                               Multipliers& v, int steps) const;
    void CloseByReducedCost(std::int64_t bound, const Table<int, kN>& items, int count, int budget,
                            const Multipliers& v, Mask& allowed) const;

    bool FindCover(const Mask& uncovered, Mask allowed, int budget, const Mask& chosen, Weights u);
    void CapAtChosen(int facility, Multipliers& v) const;
    void FindCheapest(const Mask& uncovered, Mask allowed, int budget, const Mask& chosen, Weights u, Multipliers v);
    void Offer(const Mask& open);

    const Problem<N>& m_p;
    Limits& m_limits;
    // Each facility's clients and their costs as below, packed: facility i's are
    // [m_rowStart[i], m_rowStart[i + 1]).
    Table<int, kN + 1> m_rowStart{};
    std::vector<int> m_rowClient;
    std::vector<std::int64_t> m_rowCost;
    // Each client's facilities, cheapest first, with the costs above the client's cheapest link
    // times m_scale: client j's links are [m_colStart[j], m_colStart[j + 1]).
    Table<int, kM + 1> m_colStart{};
    std::vector<int> m_colFacility;
    std::vector<std::int64_t> m_colCost;
    std::int64_t m_scale = 1;
    // costDominators[i]: facilities that serve each of i's clients at no higher cost than i.
    Table<Mask, kN> m_costDominators{};
    // The refutation's scratch: TestCover fills it for its node and reads it only until it returns,
    // so that one buffer serves every node, whatever the depth of the search.
    mutable RefuteLinks<N> m_refute;

    Mask m_found;
    Mask m_best;
    std::int64_t m_bestValue = 0;
    // The size of the covers that the cheapest search looks at, and what their assignment cost
    // above the cheapest links must stay below to beat m_best.
    int m_level = 0;
    std::int64_t m_bestExcess = 0;
    // For the reports of progress: whether m_best is set, and what the run has proven so far.
    bool m_haveBest = false;
    std::int64_t m_provenBound = 0;
};

// Every width the parts instantiate the search for.
#define UFLGEN_COVER_SEARCH_WIDTHS           \
    template class CoverSearch<kFacilities>; \
    template class CoverSearch<128>;         \
    template class CoverSearch<256>;         \
    template class CoverSearch<512>;

}  // namespace uflgen::exact::cover
