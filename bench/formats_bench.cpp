// Speed of the instance formats: each writer per instance, from the matrix in memory to its text,
// over a set of generated instances so that no single matrix's layout decides the figure; the same
// writers over the sized instance of the default family and of larger families beside them.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"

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

// Writes the instances in turn, one a round; the figure is the time of one.
template <class Instances>
void WriteInTurn(benchmark::State& state, uflgen::InstanceFormat format, const Instances& instances) {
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

void BM_WriteFormat(benchmark::State& state, uflgen::InstanceFormat format) { WriteInTurn(state, format, Instances()); }

BENCHMARK_CAPTURE(BM_WriteFormat, sparse, uflgen::InstanceFormat::Sparse);
BENCHMARK_CAPTURE(BM_WriteFormat, orlib, uflgen::InstanceFormat::OrLib);
BENCHMARK_CAPTURE(BM_WriteFormat, lp, uflgen::InstanceFormat::Lp);
BENCHMARK_CAPTURE(BM_WriteFormat, mps, uflgen::InstanceFormat::Mps);
BENCHMARK_CAPTURE(BM_WriteFormat, simple, uflgen::InstanceFormat::Simple);

const std::vector<uflgen::Instance>& FamilyInstances(const uflgen::Family& family) {
    static std::vector<std::pair<uflgen::Family, std::vector<uflgen::Instance>>> made;
    for (const auto& [key, instances] : made) {
        if (key == family) return instances;
    }
    std::vector<uflgen::Instance> all;
    for (int code = 0; code < 8; ++code) all.push_back(uflgen::GenerateInstance(code, family));
    made.emplace_back(family, std::move(all));
    return made.back().second;
}

// The writers over Instance: for the default family the same bytes as the matrix's, to be compared
// with BM_WriteFormat side by side.
void BM_WriteInstanceFormat(benchmark::State& state, uflgen::InstanceFormat format, uflgen::Family family) {
    WriteInTurn(state, format, FamilyInstances(family));
}

constexpr uflgen::Family kWide{300, 300, 30, 0, 49999, 3000};

BENCHMARK_CAPTURE(BM_WriteInstanceFormat, sparse, uflgen::InstanceFormat::Sparse, uflgen::kDefaultFamily);
BENCHMARK_CAPTURE(BM_WriteInstanceFormat, orlib, uflgen::InstanceFormat::OrLib, uflgen::kDefaultFamily);
BENCHMARK_CAPTURE(BM_WriteInstanceFormat, lp, uflgen::InstanceFormat::Lp, uflgen::kDefaultFamily);
BENCHMARK_CAPTURE(BM_WriteInstanceFormat, mps, uflgen::InstanceFormat::Mps, uflgen::kDefaultFamily);
BENCHMARK_CAPTURE(BM_WriteInstanceFormat, simple, uflgen::InstanceFormat::Simple, uflgen::kDefaultFamily);
BENCHMARK_CAPTURE(BM_WriteInstanceFormat, sparse_300x300, uflgen::InstanceFormat::Sparse, kWide);
BENCHMARK_CAPTURE(BM_WriteInstanceFormat, lp_300x300, uflgen::InstanceFormat::Lp, kWide);

}  // namespace
