// Speed of the exact solver: whole proofs of generated codes (the cover method), of a generated
// matrix with a small fixed cost (the general branch and bound), and of generated codes at fixed
// costs just below the point where the whole spread of the costs stays below the fixed cost.
// Nodes per proof are reported beside the time.
#include <benchmark/benchmark.h>

#include "uflgen/generator.h"
#include "uflgen/solution.h"

namespace {

void Solve(benchmark::State& state, const uflgen::CostMatrix& g, const uflgen::SolveOptions& options) {
    uflgen::Solution s;
    for (auto _ : state) {
        s = uflgen::SolveInstance(g, options);
        benchmark::DoNotOptimize(s.value);
    }
    state.counters["nodes"] = static_cast<double>(s.nodes);
    state.counters["open"] = static_cast<double>(s.openFacilities.size());
    if (s.status != uflgen::Solution::Status::Optimal) state.SkipWithError("not proven");
}

// Codes 8, 0 and 332 need 11, 12 and 12 facilities; codes 3 and 26 need 13 and are among the
// slowest of 0..99.
void BM_SolveCode(benchmark::State& state) {
    Solve(state, uflgen::MakeInstance(static_cast<std::int32_t>(state.range(0))), {});
}
BENCHMARK(BM_SolveCode)->Arg(8)->Arg(0)->Arg(332)->Arg(3)->Arg(26)->Unit(benchmark::kMillisecond);

// The general method on code 332's links with fixed cost 10: clients keep their cheapest links
// and facilities compete on cost, not on cover size.
void BM_SolveGeneralFixedCost10(benchmark::State& state) {
    uflgen::SolveOptions options;
    options.fixedCost = 10;
    Solve(state, uflgen::MakeInstance(332), options);
}
BENCHMARK(BM_SolveGeneralFixedCost10)->Unit(benchmark::kMillisecond);

// Codes 0..9 at fixed costs 300, 350 and 380, where the costs of all clients together spread by
// more than the fixed cost (about 400) but each facility's clients by far less. The solver before
// the cover method took these took 220 s for code 3 at 380 (CBC does not prove it in 900 s); the
// goal is 30 s each on one thread.
void BM_SolveNearCoverThreshold(benchmark::State& state) {
    uflgen::SolveOptions options;
    options.fixedCost = state.range(1);
    Solve(state, uflgen::MakeInstance(static_cast<std::int32_t>(state.range(0))), options);
}
BENCHMARK(BM_SolveNearCoverThreshold)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {300, 350, 380}})
    ->ArgNames({"code", "fixed"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
