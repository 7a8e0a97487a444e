// Speed of the instance formats: each writer per instance, from the matrix in memory to its text,
// over a set of generated instances so that no single matrix's layout decides the figure; the same
// writers over the sized instance of the default family and of larger families beside them, and
// the readers of both kinds.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/readers.h"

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

// The readers, each text of the default family read back: through the fixed-size model and
// through the sized instance, side by side.
template <class Read>
void ReadInTurn(benchmark::State& state, uflgen::InstanceFormat format, Read&& read) {
    std::vector<std::string> texts;
    for (const auto& g : Instances()) {
        texts.emplace_back();
        uflgen::AppendInstanceText(format, static_cast<std::int32_t>(texts.size()), g, texts.back());
    }
    std::size_t k = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(read(texts[k], format));
        bytes += static_cast<std::int64_t>(texts[k].size());
        k = (k + 1) % texts.size();
    }
    state.SetBytesProcessed(bytes);
}

void BM_ReadModel(benchmark::State& state, uflgen::InstanceFormat format) {
    ReadInTurn(state, format, [](const std::string& text, uflgen::InstanceFormat f) {
        return uflgen::ReadModelText(text, "bench", f).FixedCost();
    });
}

void BM_ReadSizedInstance(benchmark::State& state, uflgen::InstanceFormat format) {
    ReadInTurn(state, format, [](const std::string& text, uflgen::InstanceFormat f) {
        return uflgen::ReadSizedInstanceText(text, "bench", f).TotalLinks();
    });
}

BENCHMARK_CAPTURE(BM_ReadModel, sparse, uflgen::InstanceFormat::Sparse);
BENCHMARK_CAPTURE(BM_ReadModel, orlib, uflgen::InstanceFormat::OrLib);
BENCHMARK_CAPTURE(BM_ReadModel, lp, uflgen::InstanceFormat::Lp);
BENCHMARK_CAPTURE(BM_ReadModel, mps, uflgen::InstanceFormat::Mps);
BENCHMARK_CAPTURE(BM_ReadModel, simple, uflgen::InstanceFormat::Simple);
BENCHMARK_CAPTURE(BM_ReadSizedInstance, sparse, uflgen::InstanceFormat::Sparse);
BENCHMARK_CAPTURE(BM_ReadSizedInstance, orlib, uflgen::InstanceFormat::OrLib);
BENCHMARK_CAPTURE(BM_ReadSizedInstance, lp, uflgen::InstanceFormat::Lp);
BENCHMARK_CAPTURE(BM_ReadSizedInstance, mps, uflgen::InstanceFormat::Mps);
BENCHMARK_CAPTURE(BM_ReadSizedInstance, simple, uflgen::InstanceFormat::Simple);

}  // namespace
