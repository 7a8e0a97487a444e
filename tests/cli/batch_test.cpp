// The batch pipeline: every code once, in order, whatever the number of threads; a failing sink
// stops the run.
#include "batch.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "uflgen/generator.h"
#include "uflgen/instance_text.h"
#include "uflgen/solver_formats.h"

namespace uflgen::cli {
namespace {

TEST(RunBatch, HandsEveryInstanceToTheSinkInCodeOrder) {
    CodeList codes;
    codes.Add("-20..40");
    codes.Add("7");
    codes.Add("$FFFFFFF0..$FFFFFFF3");
    for (const unsigned jobs : {1u, 2u, 3u, 8u, 64u}) {
        std::vector<std::int32_t> seen;
        RunBatch(codes, Format::Sparse, jobs, [&](std::uint64_t index, std::int32_t code, std::string_view text) {
            ASSERT_EQ(index, seen.size());
            seen.push_back(code);
            ASSERT_EQ(text, RenderInstanceText(MakeInstance(code))) << "code " << code << ", " << jobs << " jobs";
        });
        ASSERT_EQ(seen.size(), codes.Count()) << jobs << " jobs";
        for (std::uint64_t k = 0; k < codes.Count(); ++k) EXPECT_EQ(seen[k], codes.At(k));
    }
}

TEST(RunBatch, RendersEachFormat) {
    CodeList codes;
    codes.Add("332");
    for (const Format format : {Format::OrLib, Format::Lp}) {
        std::string expected;
        if (format == Format::OrLib) {
            AppendOrLibText(MakeInstance(332), expected);
        } else {
            AppendLpText(332, MakeInstance(332), expected);
        }
        RunBatch(codes, format, 2,
                 [&](std::uint64_t, std::int32_t, std::string_view text) { EXPECT_EQ(text, expected); });
    }
}

TEST(RunBatch, StopsAtTheFirstFailureOfTheSinkAndPassesItOn) {
    CodeList codes;
    codes.Add("0..100000");
    for (const unsigned jobs : {1u, 4u}) {
        std::uint64_t calls = 0;
        EXPECT_THROW(RunBatch(codes, Format::Sparse, jobs,
                              [&](std::uint64_t index, std::int32_t, std::string_view) {
                                  ++calls;
                                  if (index == 50) throw std::runtime_error("disk gone");
                              }),
                     std::runtime_error);
        EXPECT_EQ(calls, 51u) << jobs << " jobs";
    }
}

}  // namespace
}  // namespace uflgen::cli
