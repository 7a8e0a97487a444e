// Speed of the core: generating an instance, rendering its text, and both together, next to a
// hand-written generator of the same bytes (mask_generator.cpp) in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "mask_generator.h"
#include "uflgen/family.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/instance_text.h"
#include "uflgen/links.h"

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

void BM_GenerateLinks(benchmark::State& state) {
    uflgen::LinkTable links;
    std::int32_t code = 0;
    for (auto _ : state) {
        uflgen::GenerateInstance(code++, links);
        benchmark::DoNotOptimize(&links);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GenerateLinks);

// The family's generator for the default family, beside BM_GenerateLinks: the same links through
// the loop that serves every size.
void BM_GenerateFamily(benchmark::State& state, uflgen::Family family) {
    uflgen::Instance instance;
    uflgen::RandomSource random;
    std::int32_t code = 0;
    for (auto _ : state) {
        uflgen::GenerateInstance(code++, family, instance, random);
        benchmark::DoNotOptimize(&instance);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * family.clients * family.links);  // links
}
BENCHMARK_CAPTURE(BM_GenerateFamily, default, uflgen::kDefaultFamily);
BENCHMARK_CAPTURE(BM_GenerateFamily, 1000x1000x100, uflgen::Family{1000, 1000, 100, 0, 4, 3000});
BENCHMARK_CAPTURE(BM_GenerateFamily, 10000x100x10000, uflgen::Family{10000, 100, 10000, 0, 4, 3000});

// A family's text straight from its code, beside BM_GenerateText for the default family.
void BM_GenerateFamilyText(benchmark::State& state, uflgen::Family family) {
    const std::unique_ptr<char[]> buffer(new char[uflgen::InstanceTextBound(family)]);
    std::int32_t code = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        bytes += static_cast<std::int64_t>(uflgen::GenerateInstanceText(code++, family, buffer.get()));
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK_CAPTURE(BM_GenerateFamilyText, default, uflgen::kDefaultFamily);
BENCHMARK_CAPTURE(BM_GenerateFamilyText, 1000x1000x100, uflgen::Family{1000, 1000, 100, 0, 4, 3000});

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

void BM_RenderSparseTextFromLinks(benchmark::State& state) {
    const uflgen::LinkTable links(uflgen::MakeInstance(332));
    const std::unique_ptr<char[]> buffer(new char[uflgen::kInstanceTextBufferSize]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(uflgen::RenderInstanceText(links, buffer.get()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 16064);
}
BENCHMARK(BM_RenderSparseTextFromLinks);

void BM_FindLinks(benchmark::State& state) {
    const uflgen::CostMatrix g = uflgen::MakeInstance(332);
    uflgen::LinkTable links;
    for (auto _ : state) {
        links.Assign(g);
        benchmark::DoNotOptimize(&links);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FindLinks);

// The figures that matter: one instance from its code to its bytes in memory, four ways.

// Through a matrix, for callers who want one: generate it, then find its links and write them.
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

// Through a link table: the links drawn straight into it and written from it.
void BM_StreamSparseText(benchmark::State& state) {
    uflgen::LinkTable links;
    const std::unique_ptr<char[]> buffer(new char[uflgen::kInstanceTextBufferSize]);
    std::int32_t code = 0;
    for (auto _ : state) {
        uflgen::GenerateInstance(code++, links);
        benchmark::DoNotOptimize(uflgen::RenderInstanceText(links, buffer.get()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StreamSparseText);

// The stream's path (the tool's, Python's and the web page's): each client's lines written as
// soon as its links are drawn.
void BM_GenerateSparseText(benchmark::State& state) {
    const std::unique_ptr<char[]> buffer(new char[uflgen::kGeneratedInstanceTextSize]);
    std::int32_t code = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(uflgen::GenerateInstanceText(code++, buffer.get()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GenerateSparseText);

// The yardstick: the hand-written mask generator. It first proves it writes the library's bytes.
void BM_MaskGeneratorSparseText(benchmark::State& state) {
    const std::unique_ptr<char[]> buffer(new char[uflgen::kInstanceTextBufferSize]);
    for (const std::int32_t code : {332, 0, -1, 2147483647, -2147483647 - 1, 123456789}) {
        const std::string expected = uflgen::RenderInstanceText(uflgen::MakeInstance(code));
        const std::size_t size = bench::MaskInstanceText(code, buffer.get());
        if (size != expected.size() || std::memcmp(buffer.get(), expected.data(), size) != 0) {
            state.SkipWithError("the mask generator's bytes differ from the library's");
            return;
        }
    }
    std::int32_t code = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::MaskInstanceText(code++, buffer.get()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MaskGeneratorSparseText);

}  // namespace
