// The minimum-cover method: a greedy and local-search cover for the first incumbent, then an exact
// search on client sets held in masks, first for the fewest facilities and then for the cheapest
// assignment among covers of that size.
#include "cover_method.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace uflgen::exact {
namespace {

// Small deterministic random numbers for the greedy restarts: the same instance always gets the
// same incumbents, so the solver's answers repeat from run to run.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() noexcept {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t m_state;
};

// Greedy covers after the plain one, each with random near-ties: 16 find the least cover size on
// nearly every generated code while costing less than a millisecond together.
constexpr int kGreedyRestarts = 16;
// The restarts' fixed seed: the same instance always gets the same incumbents.
constexpr std::uint64_t kGreedySeed = 0x5EED;
// A greedy score counts the newly served clients in units of kGreedyUnit and adds noise below
// kGreedyNoise: 1.5 units, so a facility serving one client fewer than the best still wins now and
// then, and one serving two fewer never does.
constexpr std::int64_t kGreedyUnit = 4096;
constexpr std::uint64_t kGreedyNoise = 6144;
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
// The assignment bound's first step is kAssignmentFirstStep times the Polyak length towards the
// incumbent, and each next one shrinks by kAssignmentDecay: 16 steps end at a quarter of the
// Polyak length, 300 settle. The classical factor of at most 2, which guarantees convergence,
// moves the few steps of a node too little from the multipliers of a parent that had fewer
// facilities chosen: on the table's first 40 codes, 1 searches 795,000 nodes, 2 535,000, 3
// 471,000, 4 500,000 and 6 939,000 (with 12 steps). Every multiplier gives a valid bound, so the
// factor changes only how soon the bound prunes.
constexpr double kAssignmentFirstStep = 3.0;
constexpr double kAssignmentDecay = 0.85;
// The refutation's integer weights have 30 bits: a client's weight times 100 facilities and 100
// clients stays far inside 64 bits, and rounding moves each by less than 2^-30 of the largest.
constexpr int kSettleBits = 30;
// The assignment bound's scale: costs above the cheapest times it stay below kScaledLimit, the
// multipliers below kMultiplierCap. Its sums add at most kM multipliers and kN * kM reduced
// costs, each within kMultiplierCap. The finest scale, 2^16 steps per unit, lets the multipliers
// move by fractions of the small integer costs of generated codes.
constexpr std::int64_t kFinestScale = std::int64_t{1} << 16;
constexpr std::int64_t kScaledLimit = std::int64_t{1} << 40;
constexpr std::int64_t kMultiplierCap = std::int64_t{1} << 42;
static_assert(kMultiplierCap <= std::numeric_limits<std::int64_t>::max() / (kN * kM + kM),
              "the assignment bound's sums stay inside 64 bits");
static_assert(std::int64_t{InfiniteCost} - std::numeric_limits<std::int32_t>::min() + 1 <= kScaledLimit,
              "every matrix's costs fit at scale 1");

using Weights = Table<double, kM>;            // client weights of the cover refutation
using Multipliers = Table<std::int64_t, kM>;  // scaled multipliers of the assignment bound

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
template <class Key, class Better>
Mask SelectBest(const Table<int, kN>& items, int count, int budget, const Table<Key, kN>& key, Better better, Key& sum,
                Key& last) {
    Table<int, kN> top;
    Table<Key, kN> topKey;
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
    Mask selected;
    for (int k = 0; k < budget; ++k) {
        selected.Set(top[k]);
        sum += key[top[k]];
    }
    last = key[top[budget - 1]];
    return selected;
}

// One node's refutation laid out for its steps, in numbers of its own: the uncovered clients
// 0..clientCount - 1 and the allowed facilities that serve one of them 0..facilityCount - 1, each
// facility with its uncovered clients. Built once per node, it spares every step the walk over
// sets and over clients covered already, and keeps the facilities' weights side by side. Every
// facility's list is as long as the longest, filled up with kNoClient, whose weight is 0: loops
// of one length, which a branch predictor learns, beat shorter ones of changing lengths.
struct RefuteLinks {
    Table<int, kM> clients;  // the client of each number
    int clientCount = 0;
    Table<int, kN> facilities;  // the facility of each number
    Table<int, kN> numbers;     // 0, 1, 2, ...: the facilities as items of SelectBest
    int facilityCount = 0;
    int stride = 0;           // facility f's clients: client[f * stride] to client[f * stride + width - 1]
    int width = 0;            // the most uncovered clients of one facility
    std::vector<int> client;  // kN rows of stride: the longest row of the matrix
};

// The client number that fills up the refutation's lists, and its weights with room for it.
constexpr int kNoClient = kM;
using RefuteWeights = Table<double, kM + 1>;

// SelectBest that tries the items that match or beat bars[0], then bars[1], before all: when at
// least budget items do, they hold the best ones, and SelectBest picks the same from them alone.
// The bars are a little worse than the last pick of the step before, which moves little from step
// to step; they spare the small sorted buffer most of its insertions.
template <class Key, class Better>
Mask SelectBestNear(const Table<int, kN>& items, int count, int budget, const Table<Key, kN>& key, Better better,
                    const Key (&bars)[2], Key& sum, Key& last) {
    Table<int, kN> near;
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

// The members of a cover, for the shrinking steps.
struct Members {
    Table<int, kN> items{};
    int count = 0;
};

class CoverSearch final : public ProgressSource {
public:
    CoverSearch(const Problem& problem, Limits& limits);
    Outcome Run();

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
    [[nodiscard]] Mask ServedWithout(const Members& m, int skipA, int skipB, int skipC) const;
    [[nodiscard]] bool DropOne(const Members& m, Mask& open) const;
    [[nodiscard]] bool TwoByOne(const Members& m, Mask& open) const;
    [[nodiscard]] bool ThreeByTwo(const Members& m, Mask& open) const;
    [[nodiscard]] bool ShrinkOnce(Mask& open) const;
    void ImproveAssignment(Mask& open) const;
    [[nodiscard]] Mask Heuristic() const;

    [[nodiscard]] int BranchOptions(const Mask& uncovered, const Mask& allowed, Table<int, kN>& options) const;
    [[nodiscard]] int DropDominated(const Mask& uncovered, Mask& allowed, Table<int, kN>& options, int count,
                                    bool costsMatter) const;
    void GatherRefuteLinks(const Mask& uncovered, const Mask& allowed) const;
    void FacilityWeights(const RefuteWeights& w, Table<double, kN>& weight) const;
    [[nodiscard]] bool RefuteStep(const Mask& top, double gap, double& total, RefuteWeights& w) const;
    [[nodiscard]] CoverTest TestCover(const Mask& uncovered, Mask& allowed, int budget, Weights& u, Mask& cover,
                                      Refute refute) const;
    [[nodiscard]] bool FinishRefutation(const Mask& uncovered, Mask& allowed, int budget, const Mask& chosen,
                                        Weights& u);
    [[nodiscard]] bool Settle(Mask& allowed, int budget, const RefuteWeights& w) const;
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

    const Problem& m_p;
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
    mutable RefuteLinks m_refute;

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

CoverSearch::CoverSearch(const Problem& problem, Limits& limits) : m_p(problem), m_limits(limits) {
    std::int64_t widest = 0;
    for (int i = 0; i < kN; ++i) {
        for (const Link& link : m_p.FacilityLinks(i)) widest = std::max(widest, link.cost - m_p.cheapest[link.other]);
    }
    // Scaled multipliers keep the bound exact integer arithmetic (see kScaledLimit).
    m_scale = kFinestScale;
    while (m_scale > 1 && (widest + 1) * m_scale > kScaledLimit) m_scale >>= 1;
    for (int i = 0; i < kN; ++i) {
        m_rowStart[i] = static_cast<int>(m_rowClient.size());
        for (const Link& link : m_p.FacilityLinks(i)) {
            m_rowClient.push_back(link.other);
            m_rowCost.push_back((link.cost - m_p.cheapest[link.other]) * m_scale);
        }
    }
    m_rowStart[kN] = static_cast<int>(m_rowClient.size());
    for (int j = 0; j < kM; ++j) {
        m_colStart[j] = static_cast<int>(m_colFacility.size());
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

// Opens, one after another, the facility that serves the most clients still unserved; with noise,
// near-ties are broken at random so that restarts explore different covers.
Mask CoverSearch::Greedy(SplitMix* noise) const {
    Mask open;
    Mask uncovered = m_p.clients;
    while (uncovered.Any()) {
        int best = -1;
        std::int64_t bestScore = -1;
        m_p.facilities.ForEach([&](int i) {
            if (open.Test(i)) return;
            std::int64_t score = std::int64_t{(Covers(i) & uncovered).Count()} * kGreedyUnit;
            if (noise != nullptr) score += static_cast<std::int64_t>(noise->Next() % kGreedyNoise);
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        });
        open.Set(best);
        uncovered = Minus(uncovered, Covers(best));
    }
    return open;
}

// The clients served by the members of a cover other than the skipped ones (-1: none).
Mask CoverSearch::ServedWithout(const Members& m, int skipA, int skipB, int skipC) const {
    Mask served;
    for (int k = 0; k < m.count; ++k) {
        const int i = m.items[k];
        if (i != skipA && i != skipB && i != skipC) served |= Covers(i);
    }
    return served;
}

// Drops a member that the others make unnecessary.
bool CoverSearch::DropOne(const Members& m, Mask& open) const {
    for (int a = 0; a < m.count; ++a) {
        if (!m_p.clients.SubsetOf(ServedWithout(m, m.items[a], -1, -1))) continue;
        open.Reset(m.items[a]);
        return true;
    }
    return false;
}

// Replaces two members by one facility that serves all they alone served.
bool CoverSearch::TwoByOne(const Members& m, Mask& open) const {
    for (int a = 0; a < m.count; ++a) {
        for (int b = a + 1; b < m.count; ++b) {
            const Mask rest = Minus(m_p.clients, ServedWithout(m, m.items[a], m.items[b], -1));
            bool done = false;
            Servers(rest.First()).ForEach([&](int x) {
                if (done || !rest.SubsetOf(Covers(x))) return;
                open.Reset(m.items[a]);
                open.Reset(m.items[b]);
                open.Set(x);
                done = true;
            });
            if (done) return true;
        }
    }
    return false;
}

// Replaces three members by two facilities; of the two, one serves the first client left unserved.
bool CoverSearch::ThreeByTwo(const Members& m, Mask& open) const {
    for (int a = 0; a < m.count; ++a) {
        for (int b = a + 1; b < m.count; ++b) {
            for (int c = b + 1; c < m.count; ++c) {
                const Mask rest = Minus(m_p.clients, ServedWithout(m, m.items[a], m.items[b], m.items[c]));
                bool done = false;
                Servers(rest.First()).ForEach([&](int x) {
                    if (done) return;
                    const Mask left = Minus(rest, Covers(x));
                    m_p.facilities.ForEach([&](int y) {
                        if (done || !left.SubsetOf(Covers(y))) return;
                        open.Reset(m.items[a]);
                        open.Reset(m.items[b]);
                        open.Reset(m.items[c]);
                        open.Set(x);
                        open.Set(y);
                        done = true;
                    });
                });
                if (done) return true;
            }
        }
    }
    return false;
}

// One step that makes the cover smaller: drops a facility that is not needed, or replaces two
// facilities by one, or three by two. Returns false when none applies.
bool CoverSearch::ShrinkOnce(Mask& open) const {
    Members m;
    open.ForEach([&](int i) { m.items[m.count++] = i; });
    return DropOne(m, open) || TwoByOne(m, open) || ThreeByTwo(m, open);
}

// Swaps one open facility for a closed one while that keeps every client served and lowers the
// assignment cost.
void CoverSearch::ImproveAssignment(Mask& open) const {
    std::int64_t cost = m_p.AssignmentCostOf(open);
    for (bool improved = true; improved;) {
        improved = false;
        for (int a = 0; a < kN && !improved; ++a) {
            if (!open.Test(a)) continue;
            Mask rest = open;
            rest.Reset(a);
            const Mask needed = Minus(m_p.clients, Served(rest));
            m_p.facilities.ForEach([&](int b) {
                if (improved || open.Test(b) || !needed.SubsetOf(Covers(b))) return;
                Mask trial = rest;
                trial.Set(b);
                const std::int64_t trialCost = m_p.AssignmentCostOf(trial);
                if (trialCost < cost) {
                    open = trial;
                    cost = trialCost;
                    improved = true;
                }
            });
        }
    }
}

Mask CoverSearch::Heuristic() const {
    SplitMix noise(kGreedySeed);
    Mask best;
    std::int64_t bestValue = 0;
    for (int round = 0; round <= kGreedyRestarts && (round == 0 || !m_limits.Expired()); ++round) {
        Mask open = Greedy(round == 0 ? nullptr : &noise);
        while (ShrinkOnce(open)) {
        }
        ImproveAssignment(open);
        const std::int64_t value = Value(open);
        if (round == 0 || value < bestValue) {
            best = open;
            bestValue = value;
        }
    }
    return best;
}

// The facilities to branch on: those that may serve the uncovered client with the fewest of them,
// the ones serving most uncovered clients first. Among clients with as few, the one whose
// facilities reach most uncovered clients in total: its branches leave the least to cover (this
// alone saves about a quarter of the nodes). Returns their number (0: the node is infeasible).
int CoverSearch::BranchOptions(const Mask& uncovered, const Mask& allowed, Table<int, kN>& options) const {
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
int CoverSearch::DropDominated(const Mask& uncovered, Mask& allowed, Table<int, kN>& options, int count,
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

// Tries to prove that no budget allowed facilities serve every uncovered client. Weights u >= 0 on
// the clients prove it when the budget heaviest facilities (a facility weighs the sum of its
// uncovered clients' weights) weigh less in total than all clients: any cover by budget facilities
// would weigh at least as much. The weights start from the parent's and move by subgradient steps
// of that difference: up for clients the heaviest facilities miss, down for those they share. The
// best weights reach the linear programming bound of the covering problem. Without a proof, the
// best weights still close the facilities that no cover by budget facilities can contain.
CoverTest CoverSearch::TestCover(const Mask& uncovered, Mask& allowed, int budget, Weights& u, Mask& cover,
                                 Refute refute) const {
    GatherRefuteLinks(uncovered, allowed);
    const RefuteLinks& links = m_refute;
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
void CoverSearch::GatherRefuteLinks(const Mask& uncovered, const Mask& allowed) const {
    RefuteLinks& links = m_refute;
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
void CoverSearch::FacilityWeights(const RefuteWeights& w, Table<double, kN>& weight) const {
    const RefuteLinks& links = m_refute;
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
bool CoverSearch::RefuteStep(const Mask& top, double gap, double& total, RefuteWeights& w) const {
    const RefuteLinks& links = m_refute;
    Table<int, kM + 1> miss;  // 1 - the number of heavy facilities serving each client
    for (int c = 0; c < links.clientCount; ++c) miss[c] = 1;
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
bool CoverSearch::Settle(Mask& allowed, int budget, const RefuteWeights& w) const {
    const RefuteLinks& links = m_refute;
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

// True when a scaled lower bound on the assignment excess leaves no room below the incumbent.
// Excesses are whole numbers, so a better cover has one of m_bestExcess - 1 at most, a scaled
// m_bestExcess * m_scale - m_scale: only a bound strictly above that rules it out. Equal to it,
// the bound may be exact for a cover one unit better, which must still be found.
bool CoverSearch::NothingBetter(std::int64_t scaledBound) const {
    return scaledBound > m_bestExcess * m_scale - m_scale;
}

// Each allowed facility's reduced cost at multipliers v: the sum over its clients j of
// min(0, cost_ij - v_j). Each client's links are cheapest first, so only those below v_j are
// visited.
void CoverSearch::ReducedCosts(const Multipliers& v, Table<std::int64_t, kN>& reduced) const {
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
bool CoverSearch::AssignmentStep(const Mask& open, std::int64_t value, double theta, Multipliers& v) const {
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
std::int64_t CoverSearch::AssignmentBound(const Mask& uncovered, const Mask& chosen, Mask& allowed, int budget,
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
void CoverSearch::CloseByReducedCost(std::int64_t bound, const Table<int, kN>& items, int count, int budget,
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

// Searches a cover of the uncovered clients by at most budget allowed facilities; on success it is
// left, with the chosen ones, in m_found. Branch k opens the k-th option and closes the ones
// before it, so no cover is visited twice.
bool CoverSearch::FindCover(const Mask& uncovered, Mask allowed, int budget, const Mask& chosen, Weights u) {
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
bool CoverSearch::FinishRefutation(const Mask& uncovered, Mask& allowed, int budget, const Mask& chosen, Weights& u) {
    Mask cover;
    const CoverTest test = TestCover(uncovered, allowed, budget, u, cover, Refute::Fully);
    if (test == CoverTest::Covered) Offer(chosen | cover);
    return test != CoverTest::Refuted;
}

void CoverSearch::Offer(const Mask& open) {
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
void CoverSearch::CapAtChosen(int facility, Multipliers& v) const {
    for (int p = m_rowStart[facility]; p < m_rowStart[facility + 1]; ++p) {
        const int j = m_rowClient[static_cast<std::size_t>(p)];
        v[j] = std::min(v[j], m_rowCost[static_cast<std::size_t>(p)]);
    }
}

// Searches the cheapest cover by exactly budget more facilities, the fewest possible, and improves
// m_best with what it finds.
void CoverSearch::FindCheapest(const Mask& uncovered, Mask allowed, int budget, const Mask& chosen, Weights u,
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

Outcome CoverSearch::Run() {
    m_best = Heuristic();
    m_bestValue = Value(m_best);
    m_provenBound = m_p.cheapestTotal;
    m_haveBest = true;
    int size = m_best.Count();
    auto result = [&](std::int64_t bound, bool optimal) {
        Outcome outcome;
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

}  // namespace

// A facility that an optimum could do without would save its fixed cost and cost its clients at
// most the spread of their links: when that spread stays below the fixed cost for every facility,
// the optimum is a cover none of whose facilities can be left out.
bool CoverMethodApplies(const Problem& problem) noexcept {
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

Outcome SolveByCover(const Problem& problem, Limits& limits) {
    CoverSearch search(problem, limits);
    return RunWatched(search, limits);
}

}  // namespace uflgen::exact
