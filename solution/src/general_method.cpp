// The general branch and bound: depth first over open and closed facilities. Each node is bounded
// by the Lagrangian relaxation of "every client is served once", its multipliers improved by
// subgradient steps from the parent's (the root's start from a dual ascent); the same reduced
// costs close or open facilities, give a primal solution, and pick the facility to branch on.
#include "general_method.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace uflgen::exact {
namespace {

constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
// Rounds of the local search at the root; each round tries every single drop, add and swap, so
// 50 rounds (about 50 x 5,000 evaluations) bound its time while, on the generated codes, it
// always ends by itself within a dozen.
constexpr int kLocalSearchRounds = 50;
// Subgradient steps: many at the root, whose multipliers every node inherits, few at a node,
// which starts from its parent's and needs only to follow the change of one facility.
constexpr int kRootSteps = 300;
constexpr int kNodeSteps = 15;
// Each step's length shrinks by this factor: slow enough that 15 steps still move the
// multipliers by a third of the first step, fast enough that 300 steps settle.
constexpr double kStepDecay = 0.9;
// The largest scaled number of n facilities and m clients: multipliers, scaled costs and fixed
// costs stay at or below it. The bound sums at most m multipliers and n reduced costs, each of
// those at least -m times it, so every sum stays within (n * m + m + n) * ScaledLimit < 2^63; the
// scale keeps (widest cost above the cheapest + fixed cost + 1) * scale within it.
constexpr std::int64_t ScaledLimit(std::int64_t n, std::int64_t m) {
    const std::int64_t most = std::numeric_limits<std::int64_t>::max() / (n * m + m + n);
    std::int64_t limit = 1;
    while (limit <= most / 2) limit *= 2;
    return limit;
}
// What any matrix and fixed cost can need, unscaled: a cost above a client's cheapest is at most
// InfiniteCost - 1 - INT32_MIN.
static_assert(std::int64_t{InfiniteCost} - std::numeric_limits<std::int32_t>::min() + kMaxFixedCost + 1 <=
                  ScaledLimit(kMaxSolvedSize, kMaxSolvedSize),
              "every matrix and fixed cost fits at scale 1");
// The finest scale: 2^16 steps per unit of cost let the multipliers move by fractions of a unit
// where the costs are small integers, as the generated ones (0..4) are.
constexpr std::int64_t kFinestScale = std::int64_t{1} << 16;

// from + change, kept to 0..cap. The change is clamped while still a double: converting a double
// beyond 64 bits (a step of a subgradient far from its target) would be undefined.
std::int64_t ClampedStep(std::int64_t from, double change, std::int64_t cap) {
    if (std::isnan(change)) return from;
    const double bounded = std::clamp(change, -static_cast<double>(cap), static_cast<double>(cap));
    return std::clamp<std::int64_t>(from + static_cast<std::int64_t>(bounded), 0, cap);
}

template <int N>
class GeneralSearch final : public ProgressSource {
public:
    using Mask = BitSet<Words(N)>;
    static constexpr int kN = N;
    static constexpr int kM = N;
    using Multipliers = Table<std::int64_t, kM>;

    GeneralSearch(const Problem<N>& problem, Limits& limits);
    Outcome<N> Run();

    // The least bound of what is left to search: the node at hand and the branches waiting.
    bool Current(std::int64_t& value, std::int64_t& bound) const override {
        if (m_bestValue == kNone) return false;
        value = m_bestValue;
        bound = m_current;
        for (const std::int64_t waiting : m_waiting) bound = std::min(bound, waiting);
        return true;
    }

private:
    // The total cost of opening exactly open, kNone when it leaves a client unserved.
    [[nodiscard]] std::int64_t ValueOf(const Mask& open) const {
        Mask served;
        open.ForEach([&](int i) { served |= m_p.covers[i]; });
        if (!m_p.clients.SubsetOf(served)) return kNone;
        return m_p.fixedCost * open.Count() + m_p.AssignmentCostOf(open);
    }
    void Offer(const Mask& open, std::int64_t value) {
        if (value < m_bestValue) {
            m_bestValue = value;
            m_best = open;
        }
    }
    // A cost above the client's cheapest link, times m_scale.
    [[nodiscard]] std::int64_t Scaled(const Link& link, int client) const {
        return (link.cost - m_p.cheapest[client]) * m_scale;
    }
    // Scaled bounds above m_p.cheapestTotal that leave no room for a better solution. Run()
    // offers a first solution before any bound is taken, so there always is an incumbent.
    [[nodiscard]] std::int64_t PruneAbove() const { return (m_bestValue - 1 - m_p.cheapestTotal) * m_scale; }
    // The least total cost that a scaled bound allows: solutions cost whole numbers, so it
    // rounds up.
    [[nodiscard]] std::int64_t Unscaled(std::int64_t scaled) const {
        return m_p.cheapestTotal + scaled / m_scale + (scaled % m_scale > 0 ? 1 : 0);
    }
    [[nodiscard]] bool Servable(const Mask& usable) const {
        bool servable = true;
        m_p.clients.ForEach([&](int j) { servable = servable && m_p.servers[j].Intersects(usable); });
        return servable;
    }
    [[nodiscard]] std::int64_t DualAscent(const Mask& free, Table<std::int64_t, kM>& value) const;
    [[nodiscard]] std::int64_t LagrangianBound(const Mask& open, const Mask& free, Multipliers& u, int steps,
                                               Table<std::int64_t, kN>& reduced) const;
    [[nodiscard]] std::int64_t Subgradient(const Mask& open, const Mask& usable, const Multipliers& u,
                                           const Table<std::int64_t, kN>& reduced, std::int64_t value,
                                           std::int64_t limit, double theta, Multipliers& next) const;
    void FixByReducedCost(std::int64_t bound, const Table<std::int64_t, kN>& reduced, Mask& open, Mask& free) const;
    [[nodiscard]] Mask RelaxedSolution(const Mask& open, const Mask& free,
                                       const Table<std::int64_t, kN>& reduced) const;
    void DropWhileCheaper(Mask& open, std::int64_t& value) const;
    void LocalSearch(Mask& open, std::int64_t& value) const;
    void Search(Mask open, Mask free, Multipliers u, std::int64_t inherited);

    const Problem<N>& m_p;
    Limits& m_limits;
    std::int64_t m_scale = 1;
    std::int64_t m_cap = 0;  // multipliers above it never raise the bound
    Mask m_best;
    std::int64_t m_bestValue = kNone;
    // When the limits stop the search: the least bound of the parts of the tree left unsearched.
    std::int64_t m_openBound = kNone;
    // For the reports of progress: the bound of the node at hand, and of each closed branch that
    // waits for its open sibling's search to end.
    std::int64_t m_current = 0;
    std::vector<std::int64_t> m_waiting;
};

template <int N>
GeneralSearch<N>::GeneralSearch(const Problem<N>& problem, Limits& limits) : m_p(problem), m_limits(limits) {
    std::int64_t widest = 0;
    m_p.clients.ForEach([&](int j) {
        for (const Link& link : m_p.ClientLinks(j)) widest = std::max(widest, link.cost - m_p.cheapest[j]);
    });
    // Scaled integers keep the bound exact, within kScaledLimit. A client's multiplier above its
    // cheapest cost plus a fixed cost would only charge it more than a facility of its own.
    const std::int64_t limit = ScaledLimit(m_p.facilityCount, m_p.clientCount);
    m_scale = kFinestScale;
    while (m_scale > 1 && (widest + m_p.fixedCost + 1) * m_scale > limit) m_scale >>= 1;
    m_cap = (widest + m_p.fixedCost) * m_scale;
}

// Erlenkotter's dual ascent with every facility free: each client's value rises to its next cost
// level while the slack of the facilities it reaches (fixed cost minus what the values above their
// costs take) allows. Returns the sum of the values, a lower bound; value holds them.
template <int N>
std::int64_t GeneralSearch<N>::DualAscent(const Mask& free, Table<std::int64_t, kM>& value) const {
    Table<std::int64_t, kN> slack{};
    free.ForEach([&](int i) { slack[i] = m_p.fixedCost; });
    m_p.clients.ForEach([&](int j) { value[j] = m_p.cheapest[j]; });
    for (bool raised = true; raised;) {
        raised = false;
        m_p.clients.ForEach([&](int j) {
            std::int64_t next = kNone;
            std::int64_t room = kNone;
            for (const Link& link : m_p.ClientLinks(j)) {
                if (!free.Test(link.other)) continue;
                if (link.cost > value[j]) {
                    next = link.cost;
                    break;
                }
                room = std::min(room, slack[link.other]);
            }
            const std::int64_t step = next == kNone ? room : std::min(next - value[j], room);
            if (step <= 0 || step == kNone) return;
            for (const Link& link : m_p.ClientLinks(j)) {
                if (link.cost > value[j]) break;
                if (free.Test(link.other)) slack[link.other] -= step;
            }
            value[j] += step;
            raised = true;
        });
    }
    std::int64_t bound = 0;
    m_p.clients.ForEach([&](int j) { bound += value[j]; });
    return bound;
}

// A lower bound, scaled and above m_p.cheapestTotal, on every solution that opens the open
// facilities, any of the free ones and no other: with multipliers u on "client j is served once",
//     sum_j u_j + sum over open i of reduced_i + sum over free i of min(0, reduced_i),
//     reduced_i = fixed cost + sum over facility i's clients j of min(0, cost_ij - u_j),
// holds for every u. Subgradient steps improve u, left at the best; reduced holds its reduced costs.
template <int N>
std::int64_t GeneralSearch<N>::LagrangianBound(const Mask& open, const Mask& free, Multipliers& u, int steps,
                                               Table<std::int64_t, kN>& reduced) const {
    const std::int64_t limit = PruneAbove();
    const Mask usable = open | free;
    std::int64_t best = std::numeric_limits<std::int64_t>::min();
    Multipliers bestU = u;
    double theta = 1.0;
    auto evaluate = [&](const Multipliers& at) {
        std::int64_t value = 0;
        m_p.clients.ForEach([&](int j) { value += at[j]; });
        usable.ForEach([&](int i) {
            std::int64_t r = m_p.fixedCost * m_scale;
            for (const Link& link : m_p.FacilityLinks(i))
                r += std::min<std::int64_t>(0, Scaled(link, link.other) - at[link.other]);
            reduced[i] = r;
            value += open.Test(i) ? r : std::min<std::int64_t>(0, r);
        });
        return value;
    };
    for (int step = 0; step < steps; ++step) {
        const std::int64_t value = evaluate(u);
        if (value > best) {
            best = value;
            bestU = u;
        }
        if (best > limit) break;
        Multipliers next;
        if (Subgradient(open, usable, u, reduced, value, limit, theta, next) == 0) break;
        u = next;
        theta *= kStepDecay;
    }
    u = bestU;
    (void)evaluate(u);  // the reduced costs of the best multipliers
    return best;
}

// One subgradient step from u, into next: each client's multiplier moves by 1 - the number of
// facilities of the relaxed solution that take it at a reduced cost, by a Polyak length towards
// one unit above limit, the bound that would prune. Returns the subgradient's squared norm: 0
// when the relaxed solution serves every client once, and the bound is exact.
template <int N>
std::int64_t GeneralSearch<N>::Subgradient(const Mask& open, const Mask& usable, const Multipliers& u,
                                           const Table<std::int64_t, kN>& reduced, std::int64_t value,
                                           std::int64_t limit, double theta, Multipliers& next) const {
    Table<int, kM> takers{};
    usable.ForEach([&](int i) {
        if (!open.Test(i) && reduced[i] >= 0) return;
        for (const Link& link : m_p.FacilityLinks(i)) takers[link.other] += Scaled(link, link.other) < u[link.other];
    });
    std::int64_t norm = 0;
    m_p.clients.ForEach([&](int j) { norm += std::int64_t{1 - takers[j]} * (1 - takers[j]); });
    if (norm == 0) return 0;
    const double length = theta *
                          (static_cast<double>(limit) + static_cast<double>(m_scale) - static_cast<double>(value)) /
                          static_cast<double>(norm);
    next = u;
    m_p.clients.ForEach([&](int j) { next[j] = ClampedStep(u[j], length * (1 - takers[j]), m_cap); });
    return norm;
}

// Closes open facilities one at a time while that lowers the total cost.
// Each round reads the clock: a round takes up to 100 evaluations of a whole solution.
template <int N>
void GeneralSearch<N>::DropWhileCheaper(Mask& open, std::int64_t& value) const {
    for (bool improved = true; improved && !m_limits.Expired();) {
        improved = false;
        open.ForEach([&](int i) {
            if (improved) return;
            Mask trial = open;
            trial.Reset(i);
            const std::int64_t trialValue = ValueOf(trial);
            if (trialValue < value) {
                open = trial;
                value = trialValue;
                improved = true;
            }
        });
    }
}

// Single drops, adds and swaps, the first that lowers the cost taken, until none does.
template <int N>
void GeneralSearch<N>::LocalSearch(Mask& open, std::int64_t& value) const {
    for (int round = 0; round < kLocalSearchRounds && !m_limits.Expired(); ++round) {
        bool improved = false;
        auto consider = [&](const Mask& trial) {
            const std::int64_t trialValue = ValueOf(trial);
            if (trialValue < value) {
                open = trial;
                value = trialValue;
                improved = true;
            }
        };
        const Mask current = open;
        current.ForEach([&](int i) {
            Mask trial = current;
            trial.Reset(i);
            if (!improved) consider(trial);
        });
        Minus(m_p.facilities, current).ForEach([&](int k) {
            Mask trial = current;
            trial.Set(k);
            if (!improved) consider(trial);
        });
        current.ForEach([&](int i) {
            Minus(m_p.facilities, current).ForEach([&](int k) {
                Mask trial = current;
                trial.Reset(i);
                trial.Set(k);
                if (!improved) consider(trial);
            });
        });
        if (!improved) return;
    }
}

// Fixing by reduced cost: a free facility whose opening (closing) alone lifts the bound past the
// incumbent is closed (opened).
template <int N>
void GeneralSearch<N>::FixByReducedCost(std::int64_t bound, const Table<std::int64_t, kN>& reduced, Mask& open,
                                        Mask& free) const {
    const Mask undecided = free;
    const std::int64_t room = PruneAbove() - bound;
    undecided.ForEach([&](int i) {
        const std::int64_t lift = reduced[i] >= 0 ? reduced[i] : -reduced[i];
        if (lift <= room) return;
        free.Reset(i);
        if (reduced[i] < 0) open.Set(i);
    });
}

// The relaxed solution's facilities, and for each client they leave unserved its cheapest free
// one.
template <int N>
BitSet<Words(N)> GeneralSearch<N>::RelaxedSolution(const Mask& open, const Mask& free,
                                                   const Table<std::int64_t, kN>& reduced) const {
    Mask primal = open;
    free.ForEach([&](int i) {
        if (reduced[i] < 0) primal.Set(i);
    });
    m_p.clients.ForEach([&](int j) {
        if (m_p.servers[j].Intersects(primal)) return;
        for (const Link& link : m_p.ClientLinks(j)) {
            if (!free.Test(link.other)) continue;
            primal.Set(link.other);
            break;
        }
    });
    return primal;
}

// Searches every solution that opens open, any of free and no other; inherited is a proven lower
// bound (unscaled) of them all, which a stopped search leaves in m_openBound for what it did not
// search.
template <int N>
void GeneralSearch<N>::Search(Mask open, Mask free, Multipliers u, std::int64_t inherited) {
    m_current = inherited;
    if (m_limits.Tick()) {
        m_openBound = std::min(m_openBound, inherited);
        return;
    }
    if (!Servable(open | free)) return;
    Table<std::int64_t, kN> reduced{};
    const std::int64_t bound = LagrangianBound(open, free, u, kNodeSteps, reduced);
    if (bound > PruneAbove()) return;
    FixByReducedCost(bound, reduced, open, free);
    if (!Servable(open | free)) return;
    Mask primal = RelaxedSolution(open, free, reduced);
    std::int64_t primalValue = ValueOf(primal);
    DropWhileCheaper(primal, primalValue);
    Offer(primal, primalValue);
    if (free.None()) {
        Offer(open, ValueOf(open));
        return;
    }
    // The heuristic may have lowered the incumbent, or the limits stopped it.
    if (bound > PruneAbove()) return;
    // Branch on the free facility the relaxation wants most, opened first. The same multipliers
    // bound both children: opening it counts its reduced cost whole, closing it drops its share.
    int pick = free.First();
    free.ForEach([&](int i) {
        if (reduced[i] < reduced[pick]) pick = i;
    });
    const std::int64_t here = std::max(inherited, Unscaled(bound));
    const std::int64_t openedBound = std::max(here, Unscaled(bound + std::max<std::int64_t>(0, reduced[pick])));
    const std::int64_t closedBound = std::max(here, Unscaled(bound - std::min<std::int64_t>(0, reduced[pick])));
    free.Reset(pick);
    Mask withPick = open;
    withPick.Set(pick);
    if (m_limits.Stopped()) {
        m_openBound = std::min(m_openBound, std::min(openedBound, closedBound));
        return;
    }
    m_waiting.push_back(closedBound);
    Search(withPick, free, u, openedBound);
    m_waiting.pop_back();
    if (m_limits.Stopped()) {
        m_openBound = std::min(m_openBound, closedBound);
        return;
    }
    Search(open, free, u, closedBound);
}

template <int N>
Outcome<N> GeneralSearch<N>::Run() {
    Outcome<N> outcome;
    m_current = m_p.cheapestTotal;
    // Every client has a link, so opening all linked facilities serves them all: the first
    // incumbent, before any bound.
    Mask start = m_p.facilities;
    std::int64_t startValue = ValueOf(start);
    LocalSearch(start, startValue);
    Offer(start, startValue);

    Table<std::int64_t, kM> value{};
    const std::int64_t ascent = DualAscent(m_p.facilities, value);
    Multipliers u{};
    m_p.clients.ForEach(
        [&](int j) { u[j] = std::clamp<std::int64_t>((value[j] - m_p.cheapest[j]) * m_scale, 0, m_cap); });
    Table<std::int64_t, kN> reduced{};
    const std::int64_t lagrangian = LagrangianBound(Mask{}, m_p.facilities, u, kRootSteps, reduced);
    const std::int64_t rootBound = std::max(ascent, Unscaled(lagrangian));
    Search(Mask{}, m_p.facilities, u, rootBound);
    outcome.open = m_best;
    outcome.value = m_bestValue;
    outcome.optimal = !m_limits.Stopped();
    outcome.bound = outcome.optimal ? m_bestValue : std::min(m_openBound, m_bestValue);
    return outcome;
}

}  // namespace

template <int N>
Outcome<N> SolveByBranchAndBound(const Problem<N>& problem, Limits& limits) {
    const auto search = std::make_unique<GeneralSearch<N>>(problem, limits);
    return RunWatched(*search, limits);
}

template Outcome<kFacilities> SolveByBranchAndBound<kFacilities>(const Problem<kFacilities>& problem, Limits& limits);
template Outcome<128> SolveByBranchAndBound<128>(const Problem<128>& problem, Limits& limits);
template Outcome<256> SolveByBranchAndBound<256>(const Problem<256>& problem, Limits& limits);
template Outcome<512> SolveByBranchAndBound<512>(const Problem<512>& problem, Limits& limits);

}  // namespace uflgen::exact
