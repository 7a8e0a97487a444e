// Speed of the core: generating an instance, rendering its text, and both together.
#include <benchmark/benchmark.h>

#include <memory>

#include "uflgen/generator.h"
#include "uflgen/instance_text.h"

namespace {

void BM_Generate(benchmark::State& state) {
    uflgen::CostMatrix g;
    uflgen::RandomSource random;
    std::int32_t code = 0;
    for (auto _ : state) {
        uflgen::GenerateInstance(code++, g, random);
        benchmark::DoNotOptimize(g.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Generate);

void BM_RenderSparseText(benchmark::State& state) {
    const uflgen::CostMatrix g = uflgen::MakeInstance(332);
    const std::unique_ptr<char[]> buffer(new char[uflgen::kInstanceTextBufferSize]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(uflgen::RenderInstanceText(g, buffer.get()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 16064);
}
BENCHMARK(BM_RenderSparseText);

// The figure that matters: one instance from its code to its bytes in memory.
void BM_GenerateAndRenderSparseText(benchmark::State& state) {
    uflgen::CostMatrix g;
    uflgen::RandomSource random;
    const std::unique_ptr<char[]> buffer(new char[uflgen::kInstanceTextBufferSize]);
    std::int32_t code = 0;
    for (auto _ : state) {
        uflgen::GenerateInstance(code++, g, random);
        benchmark::DoNotOptimize(uflgen::RenderInstanceText(g, buffer.get()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GenerateAndRenderSparseText);

}  // namespace
