// The general branch and bound: depth first over open and closed facilities, bounded by the dual
// ascent of the linear programming relaxation, with the dual's tight facilities as a primal
// solution at every node and a local search at the root.
#include "general_method.h"

#include <algorithm>
#include <limits>

namespace uflgen::exact {
namespace {

constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
// Rounds of the local search at the root; each round tries every single drop, add and swap.
constexpr int kLocalSearchRounds = 50;

class GeneralSearch {
public:
    GeneralSearch(const Problem& problem, Limits& limits) : m_p(problem), m_limits(limits) {}
    Outcome Run();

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
    [[nodiscard]] std::int64_t DualBound(const Mask& open, const Mask& free, Mask& tight) const;
    void DropWhileCheaper(Mask& open, std::int64_t& value) const;
    void LocalSearch(Mask& open, std::int64_t& value) const;
    void Search(const Mask& open, const Mask& free);

    const Problem& m_p;
    Limits& m_limits;
    Mask m_best;
    std::int64_t m_bestValue = kNone;
};

// A lower bound on every solution that opens the open facilities, some of the free ones and no
// other: a feasible solution v of the dual of the relaxation, raised client by client to its next
// cost level while every free facility's slack (fixed cost minus what the clients' values above
// their costs there take) allows, and never above the client's cost at an open facility. The
// bound is the open facilities' fixed costs plus the sum of v. The free facilities left without
// slack go to tight. kNone when some client has no facility left.
std::int64_t GeneralSearch::DualBound(const Mask& open, const Mask& free, Mask& tight) const {
    const Mask usable = open | free;
    Table<std::int64_t, kM> value{};
    Table<std::int64_t, kM> cap{};
    Table<std::int64_t, kN> slack{};
    free.ForEach([&](int i) { slack[i] = m_p.fixedCost; });
    bool feasible = true;
    m_p.clients.ForEach([&](int j) {
        cap[j] = kNone;
        value[j] = kNone;
        for (const Link& link : m_p.ClientLinks(j)) {
            if (!usable.Test(link.other)) continue;
            value[j] = std::min(value[j], link.cost);
            if (open.Test(link.other)) {
                cap[j] = link.cost;
                break;
            }
        }
        feasible = feasible && value[j] != kNone;
    });
    if (!feasible) return kNone;
    for (bool raised = true; raised;) {
        raised = false;
        m_p.clients.ForEach([&](int j) {
            if (value[j] >= cap[j]) return;
            std::int64_t next = cap[j];
            std::int64_t room = kNone;
            for (const Link& link : m_p.ClientLinks(j)) {
                if (!free.Test(link.other)) continue;
                if (link.cost > value[j]) {
                    next = std::min(next, link.cost);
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
    std::int64_t bound = m_p.fixedCost * open.Count();
    m_p.clients.ForEach([&](int j) { bound += value[j]; });
    free.ForEach([&](int i) {
        if (slack[i] == 0) tight.Set(i);
    });
    return bound;
}

// Closes open facilities one at a time while that lowers the total cost.
void GeneralSearch::DropWhileCheaper(Mask& open, std::int64_t& value) const {
    for (bool improved = true; improved;) {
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
void GeneralSearch::LocalSearch(Mask& open, std::int64_t& value) const {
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

void GeneralSearch::Search(const Mask& open, const Mask& free) {
    if (m_limits.Tick()) return;
    Mask tight;
    const std::int64_t bound = DualBound(open, free, tight);
    if (bound == kNone || bound >= m_bestValue) return;
    Mask primal = open | tight;
    std::int64_t primalValue = ValueOf(primal);
    if (primalValue != kNone) {
        DropWhileCheaper(primal, primalValue);
        Offer(primal, primalValue);
    }
    if (bound >= m_bestValue) return;
    // Without a tight free facility every client sits at its cost at an open one: the open
    // facilities alone reach the bound.
    if (tight.None()) return;
    // Branch on the tight facility that serves most clients, opened first.
    int pick = -1;
    int reach = -1;
    tight.ForEach([&](int i) {
        const int r = m_p.covers[i].Count();
        if (r > reach) {
            reach = r;
            pick = i;
        }
    });
    Mask withPick = open;
    withPick.Set(pick);
    Mask rest = free;
    rest.Reset(pick);
    Search(withPick, rest);
    if (m_limits.Stopped()) return;
    Search(open, rest);
}

Outcome GeneralSearch::Run() {
    Outcome outcome;
    Mask tight;
    const std::int64_t rootBound = DualBound(Mask{}, m_p.facilities, tight);
    // Every client has a link, so opening all linked facilities serves them all.
    Mask start = m_p.facilities;
    std::int64_t startValue = ValueOf(start);
    LocalSearch(start, startValue);
    Offer(start, startValue);
    Mask primal = tight;
    std::int64_t primalValue = ValueOf(primal);
    if (primalValue != kNone) {
        LocalSearch(primal, primalValue);
        Offer(primal, primalValue);
    }
    Search(Mask{}, m_p.facilities);
    outcome.open = m_best;
    outcome.value = m_bestValue;
    outcome.optimal = !m_limits.Stopped();
    outcome.bound = outcome.optimal ? m_bestValue : std::min(rootBound, m_bestValue);
    return outcome;
}

}  // namespace

Outcome SolveByBranchAndBound(const Problem& problem, Limits& limits) { return GeneralSearch(problem, limits).Run(); }

}  // namespace uflgen::exact
