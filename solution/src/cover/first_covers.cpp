// The first covers: greedy covers, the plain one and restarts with random near-ties, each made
// smaller by local steps and its assignment improved by swaps; the cheapest is the first incumbent.
#include <cstdint>

#include "cover_search.h"

namespace uflgen::exact::cover {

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

namespace {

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

}  // namespace

// Opens, one after another, the facility that serves the most clients still unserved; with noise,
// near-ties are broken at random so that restarts explore different covers.
template <int N>
BitSet<Words(N)> CoverSearch<N>::Greedy(SplitMix* noise) const {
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
template <int N>
BitSet<Words(N)> CoverSearch<N>::ServedWithout(const Members<N>& m, int skipA, int skipB, int skipC) const {
    Mask served;
    for (int k = 0; k < m.count; ++k) {
        const int i = m.items[k];
        if (i != skipA && i != skipB && i != skipC) served |= Covers(i);
    }
    return served;
}

// Drops a member that the others make unnecessary.
template <int N>
bool CoverSearch<N>::DropOne(const Members<N>& m, Mask& open) const {
    for (int a = 0; a < m.count; ++a) {
        if (!m_p.clients.SubsetOf(ServedWithout(m, m.items[a], -1, -1))) continue;
        open.Reset(m.items[a]);
        return true;
    }
    return false;
}

// Replaces two members by one facility that serves all they alone served.
template <int N>
bool CoverSearch<N>::TwoByOne(const Members<N>& m, Mask& open) const {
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
template <int N>
bool CoverSearch<N>::ThreeByTwo(const Members<N>& m, Mask& open) const {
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
template <int N>
bool CoverSearch<N>::ShrinkOnce(Mask& open) const {
    Members<N> m;
    open.ForEach([&](int i) { m.items[m.count++] = i; });
    return DropOne(m, open) || TwoByOne(m, open) || ThreeByTwo(m, open);
}

// Swaps one open facility for a closed one while that keeps every client served and lowers the
// assignment cost.
template <int N>
void CoverSearch<N>::ImproveAssignment(Mask& open) const {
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

template <int N>
BitSet<Words(N)> CoverSearch<N>::Heuristic() const {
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

UFLGEN_COVER_SEARCH_WIDTHS

}  // namespace uflgen::exact::cover
