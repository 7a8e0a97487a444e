// Throughput of the batch pipeline, with a sink that only counts bytes.
#include <benchmark/benchmark.h>

#include "batch.h"

namespace {

void BM_BatchSparse(benchmark::State& state) {
    uflgen::CodeList codes;
    codes.Add("0..9999");
    const auto jobs = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        std::uint64_t bytes = 0;
        uflgen::cli::RunBatch(codes, uflgen::cli::Format::Sparse, jobs,
                              [&bytes](std::uint64_t, std::int32_t, std::string_view text) { bytes += text.size(); });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_BatchSparse)->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
