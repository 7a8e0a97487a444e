// Speed of the instance formats: each writer per instance, from the matrix in memory to its text,
// over a set of generated instances so that no single matrix's layout decides the figure.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "uflgen/formats.h"
#include "uflgen/generator.h"

namespace {

constexpr int kInstances = 64;

const std::vector<uflgen::CostMatrix>& Instances() {
    static const std::vector<uflgen::CostMatrix> instances = [] {
        std::vector<uflgen::CostMatrix> all;
        for (int code = 0; code < kInstances; ++code) all.push_back(uflgen::MakeInstance(code));
        return all;
    }();
    return instances;
}

void BM_WriteFormat(benchmark::State& state, uflgen::InstanceFormat format) {
    const auto& instances = Instances();
    std::string text;
    std::size_t k = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        text.clear();
        uflgen::AppendInstanceText(format, static_cast<std::int32_t>(k), instances[k], text);
        bytes += static_cast<std::int64_t>(text.size());
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
        k = (k + 1) % instances.size();
    }
    state.SetBytesProcessed(bytes);
}

BENCHMARK_CAPTURE(BM_WriteFormat, sparse, uflgen::InstanceFormat::Sparse);
BENCHMARK_CAPTURE(BM_WriteFormat, orlib, uflgen::InstanceFormat::OrLib);
BENCHMARK_CAPTURE(BM_WriteFormat, lp, uflgen::InstanceFormat::Lp);
BENCHMARK_CAPTURE(BM_WriteFormat, mps, uflgen::InstanceFormat::Mps);
BENCHMARK_CAPTURE(BM_WriteFormat, simple, uflgen::InstanceFormat::Simple);

}  // namespace
