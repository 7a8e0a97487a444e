// Speed of the exact solver: whole proofs of generated codes (the minimum-cover method) and of a
// generated matrix with a small fixed cost (the general branch and bound). Nodes per proof are
// reported beside the time.
#include <benchmark/benchmark.h>

#include "uflgen/generator.h"
#include "uflgen/solution.h"

namespace {

// Codes 8, 0 and 332 need 11, 12 and 12 facilities; code 26 needs 13 and is among the slowest of
// 0..99.
void BM_SolveCode(benchmark::State& state) {
    const uflgen::CostMatrix g = uflgen::MakeInstance(static_cast<std::int32_t>(state.range(0)));
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        const uflgen::Solution s = uflgen::SolveInstance(g);
        nodes = s.nodes;
        benchmark::DoNotOptimize(s.value);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_SolveCode)->Arg(8)->Arg(0)->Arg(332)->Arg(26)->Unit(benchmark::kMillisecond);

// The general method on code 332's links with fixed cost 10: clients keep their cheapest links
// and facilities compete on cost, not on cover size.
void BM_SolveGeneralFixedCost10(benchmark::State& state) {
    const uflgen::CostMatrix g = uflgen::MakeInstance(332);
    uflgen::SolveOptions options;
    options.fixedCost = 10;
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        const uflgen::Solution s = uflgen::SolveInstance(g, options);
        nodes = s.nodes;
        benchmark::DoNotOptimize(s.value);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_SolveGeneralFixedCost10)->Unit(benchmark::kMillisecond);

}  // namespace
