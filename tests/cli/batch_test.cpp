// The batch pipeline against the per-code functions: every format, several thread counts, each
// instance's bytes and order; a failing sink stops the run; waiting threads take no processor time.
#include "batch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#endif

#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/instance_text.h"

namespace uflgen {
// Test names and failures show the format by its name.
void PrintTo(InstanceFormat format, std::ostream* out) { *out << InstanceFormatInfoOf(format).name; }
}  // namespace uflgen

namespace uflgen::cli {
namespace {

// About 40 codes: negative and positive, the ends of the code space, a hexadecimal range.
CodeList TableCodes() {
    CodeList codes;
    for (const char* text : {"-12..20", "$7FFFFFFE..$7FFFFFFF", "-2147483648", "332", "$FFFFFFF0..$FFFFFFF2"}) {
        codes.Add(text);
    }
    return codes;
}

// The text of one code as the library's per-code functions give it.
std::string ExpectedText(InstanceFormat format, std::int32_t code) {
    CostMatrix g;
    GenerateInstance(code, g);
    if (format == InstanceFormat::Sparse) return RenderInstanceText(g);
    std::string text;
    AppendInstanceText(format, code, g, text);
    return text;
}

class BatchTable : public ::testing::TestWithParam<std::tuple<InstanceFormat, unsigned>> {};

TEST_P(BatchTable, GivesEachCodeTheBytesOfThePerCodeFunctionsInListOrder) {
    const auto [format, jobs] = GetParam();
    const CodeList codes = TableCodes();
    ASSERT_GE(codes.Count(), 40u);
    std::vector<std::int32_t> seen;
    std::vector<std::string> texts;
    std::uint64_t lastProgress = 0;
    RunBatch(
        codes, format, jobs,
        [&](std::int32_t code, std::string_view text) {
            seen.push_back(code);
            texts.emplace_back(text);
        },
        [&](std::uint64_t done) {
            EXPECT_GT(done, lastProgress);
            EXPECT_LE(done, seen.size());
            lastProgress = done;
        });
    ASSERT_EQ(seen.size(), codes.Count());
    EXPECT_EQ(lastProgress, codes.Count()) << "the last report is the whole list";
    for (std::uint64_t k = 0; k < codes.Count(); ++k) {
        ASSERT_EQ(seen[k], codes.At(k)) << "position " << k;
        const std::string expected = ExpectedText(format, seen[k]);
        ASSERT_TRUE(texts[k] == expected) << "code " << seen[k] << ", " << jobs << " jobs: " << texts[k].size()
                                          << " bytes, expected " << expected.size();
    }
}

std::vector<InstanceFormat> EveryFormat() {
    std::vector<InstanceFormat> formats;
    for (const InstanceFormatInfo& info : InstanceFormats()) formats.push_back(info.format);
    return formats;
}

INSTANTIATE_TEST_SUITE_P(FormatsAndJobs, BatchTable,
                         ::testing::Combine(::testing::ValuesIn(EveryFormat()), ::testing::Values(1u, 2u, 8u)),
                         [](const auto& test) {
                             return std::string(InstanceFormatInfoOf(std::get<0>(test.param)).name) + "_jobs" +
                                    std::to_string(std::get<1>(test.param));
                         });

TEST(RunBatch, KeepsOrderOverManyChunksAndOddJobCounts) {
    CodeList codes;
    codes.Add("-3000..3000");
    for (const unsigned jobs : {3u, 64u}) {
        std::uint64_t k = 0;
        RunBatch(codes, InstanceFormat::Sparse, jobs, [&](std::int32_t code, std::string_view text) {
            ASSERT_EQ(code, codes.At(k)) << jobs << " jobs";
            ASSERT_EQ(text.size(), kGeneratedInstanceTextSize);
            // A slot written twice, or handed out before it was written, shows as another code's text.
            if (k % 97 == 0) {
                ASSERT_EQ(text, ExpectedText(InstanceFormat::Sparse, code)) << "code " << code;
            }
            ++k;
        });
        EXPECT_EQ(k, codes.Count());
    }
}

TEST(RunBatch, StopsAtTheFirstFailureOfTheSinkAndPassesItOn) {
    CodeList codes;
    codes.Add("0..100000");
    for (const unsigned jobs : {1u, 4u}) {
        std::uint64_t calls = 0;
        EXPECT_THROW(RunBatch(codes, InstanceFormat::Sparse, jobs,
                              [&](std::int32_t code, std::string_view) {
                                  ++calls;
                                  if (code == 50) throw std::runtime_error("disk gone");
                              }),
                     std::runtime_error);
        EXPECT_EQ(calls, 51u) << jobs << " jobs";
    }
}

#ifdef __linux__
std::size_t ThreadsOfThisProcess() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

TEST(RunBatch, StartsNoThreadWithoutACodeToWorkOn) {
    CodeList codes;
    codes.Add("1..20");
    // A first threaded run, so that threads a sanitizer's run time starts with the first one are counted.
    RunBatch(codes, InstanceFormat::Sparse, 2, [](std::int32_t, std::string_view) {});
    const std::size_t before = ThreadsOfThisProcess();
    codes = CodeList();
    codes.Add("1..3");
    std::size_t most = 0;
    RunBatch(codes, InstanceFormat::Sparse, 64,
             [&](std::int32_t, std::string_view) { most = std::max(most, ThreadsOfThisProcess()); });
    EXPECT_LE(most, before + 3) << "three codes, at most three workers";
    codes = CodeList();
    codes.Add("7");
    RunBatch(codes, InstanceFormat::Sparse, 64, [&](std::int32_t, std::string_view) {
        EXPECT_EQ(ThreadsOfThisProcess(), before) << "one code: no worker";
    });
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TEST(RunBatch, WorkersWaitingForASlowSinkTakeNoProcessorTime) {
    // Eight workers fill the ring at once and then wait 5 ms per instance for the sink. Waiting by
    // spinning or yielding would cost about eight processors for the whole run; blocking costs the
    // rendering alone, measured first with a sink that does not wait.
    CodeList codes;
    codes.Add("0..99");
    const double renderStart = ProcessorSeconds();
    RunBatch(codes, InstanceFormat::Sparse, 1, [](std::int32_t, std::string_view) {});
    const double rendering = ProcessorSeconds() - renderStart;

    const double processorBefore = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    RunBatch(codes, InstanceFormat::Sparse, 8,
             [](std::int32_t, std::string_view) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processor = ProcessorSeconds() - processorBefore;
    EXPECT_LT(processor, rendering + wall / 4)
        << processor << " processor seconds in " << wall << " s; the rendering alone took " << rendering;
}
#endif

}  // namespace
}  // namespace uflgen::cli
