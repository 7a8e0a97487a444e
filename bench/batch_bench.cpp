// Throughput of the batch pipeline by thread count, with a sink that only counts bytes: the
// speed-up of -j N over -j 1 on an idle machine. bench/busy_machine.sh measures the tool itself
// next to one busy loop per processor.
#include <benchmark/benchmark.h>

#include "batch.h"

namespace {

void RunBatchOf(benchmark::State& state, uflgen::InstanceFormat format, const char* range, std::int64_t count) {
    uflgen::CodeList codes;
    codes.Add(range);
    const auto jobs = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        std::uint64_t bytes = 0;
        uflgen::cli::RunBatch(codes, format, jobs,
                              [&bytes](std::int32_t, std::string_view text) { bytes += text.size(); });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}

void BM_BatchSparse(benchmark::State& state) { RunBatchOf(state, uflgen::InstanceFormat::Sparse, "0..9999", 10000); }
BENCHMARK(BM_BatchSparse)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BatchLp(benchmark::State& state) { RunBatchOf(state, uflgen::InstanceFormat::Lp, "0..1999", 2000); }
BENCHMARK(BM_BatchLp)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
