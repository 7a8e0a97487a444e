// The default job count: the run queue read from /proc/loadavg, and the idle processors it leaves.
#include "uflgen/jobs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace uflgen {
namespace {

TEST(RunnableTasks, ReadsTheFourthFieldOfLoadavg) {
    const std::vector<std::pair<std::string, std::optional<unsigned>>> cases = {
        {"0.50 0.40 0.30 3/250 12345\n", 3u},
        {"15.02 14.87 9.10 16/1022 999", 16u},
        {"0.00 0.00 0.00 1/1 1", 1u},
        {"0.50 0.40 0.30", std::nullopt},
        {"0.50 0.40 0.30 x/250 1", std::nullopt},
        {"0.50 0.40 0.30 3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(RunnableTasks(text), expected) << text;
}

TEST(DefaultJobs, TakesTheProcessorsThatOtherTasksLeaveIdle) {
    struct Case {
        unsigned processors;
        std::optional<unsigned> runnable;
        unsigned expected;
    };
    for (const Case& c : {
             Case{15, 1u, kMaxDefaultJobs},     // idle: only this task runs
             Case{15, 16u, 1u},                 // one busy loop per processor
             Case{15, 40u, 1u},                 // more work than processors
             Case{15, 12u, 4u},                 // eleven others: four idle
             Case{4, 1u, 4u},                   // a small machine, all idle
             Case{1, 1u, 1u}, Case{8, 0u, 8u},  // a reading that missed this task
             Case{15, std::nullopt, 1u},        // no load known: as if busy
         }) {
        EXPECT_EQ(DefaultJobs(c.processors, c.runnable), c.expected)
            << c.processors << " processors, " << c.runnable.value_or(0) << " runnable";
    }
    // Another bound: every idle processor for a run of long items, fewer for one with a busy writer.
    EXPECT_EQ(DefaultJobs(15, 1u, kMaxJobs), 15u);
    EXPECT_EQ(DefaultJobs(15, 4u, kMaxJobs), 12u);
    EXPECT_EQ(DefaultJobs(15, 1u, 4), 4u);
    EXPECT_EQ(DefaultJobs(15, 14u, 4), 2u);
    EXPECT_EQ(DefaultJobs(15, 1u, 0), 1u);
}

#ifdef __linux__
TEST(DefaultJobs, ReadsThisMachineWithinItsBounds) {
    std::ifstream file("/proc/loadavg");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(RunnableTasks(text).has_value()) << text;
    const unsigned jobs = DefaultJobs();
    EXPECT_GE(jobs, 1u);
    EXPECT_LE(jobs, std::min(kMaxDefaultJobs, std::max(1u, std::thread::hardware_concurrency())));
}
#endif

}  // namespace
}  // namespace uflgen
