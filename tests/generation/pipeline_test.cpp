// The ordered pipeline with real threads: order under uneven work, the bound on items in flight,
// blocking waits, cancel, the first failure in order, a worker the system cannot start, and several
// consumers sharing one pipeline.
#include "uflgen/pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace uflgen {
namespace {

using namespace std::chrono_literals;

// A source of 0, 1, ..., count-1 that counts its calls.
class Counter {
public:
    explicit Counter(int count) : m_count(count) {}
    std::optional<int> operator()() {
        // The load and the store are separate steps, so two overlapping calls could give the same
        // number twice; the class relies on the pipeline calling its source one call at a time.
        // The atomic lets a test read Pulled() while workers run. At the end the count stays put,
        // however often the source is asked.
        const int next = m_pulled.load();
        if (next >= m_count) return std::nullopt;
        m_pulled.store(next + 1);
        return next;
    }
    [[nodiscard]] int Pulled() const { return m_pulled.load(); }

private:
    const int m_count;
    std::atomic<int> m_pulled{0};
};

// std::function needs a callable it can copy, and the atomic member makes Counter uncopyable, so
// the pipeline gets a lambda that refers to it. The counter must outlive the pipeline, which is
// why the tests declare it first.
std::function<std::optional<int>()> Ref(Counter& counter) {
    return [&counter] { return counter(); };
}

// Runs to the end of the items. An exception from Next passes through and the collected items are
// lost with it, so tests that expect a failure collect in a loop of their own.
std::vector<int> Drain(OrderedPipeline<int, int>& pipeline) {
    std::vector<int> out;
    while (const std::optional<int> value = pipeline.Next()) out.push_back(*value);
    return out;
}

std::vector<int> Iota(int count) {
    std::vector<int> values(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) values[static_cast<std::size_t>(k)] = k;
    return values;
}

// Per-process processor time, user and system, of every thread.
std::chrono::microseconds ProcessorTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::microseconds(now.tv_nsec / 1000);
}

// The parameter is the worker count that each TEST_P passes to its pipeline.
class PipelineThreads : public ::testing::TestWithParam<unsigned> {};

INSTANTIATE_TEST_SUITE_P(Inline, PipelineThreads, ::testing::Values(0u, 1u));
// 8 and 32 workers exceed the 4 or 5 items some tests allow in flight, so there the bound is the
// limit and not the number of threads.
INSTANTIATE_TEST_SUITE_P(Workers, PipelineThreads, ::testing::Values(2u, 3u, 8u, 32u));

TEST_P(PipelineThreads, KeepsTheSourceOrderWhateverEachItemTakes) {
    Counter source(400);
    // Early items are the slow ones, so later items finish first on other workers.
    OrderedPipeline<int, int> pipeline(Ref(source),
                                       [](int k) {
                                           // Every seventh item sleeps between 0 and 200
                                           // microseconds: item 7 for 100, item 14 for 200, item
                                           // 35 not at all. Neighbours therefore finish out of
                                           // step.
                                           if (k % 7 == 0)
                                               std::this_thread::sleep_for(std::chrono::microseconds(50 * (k % 5)));
                                           return k * 3;
                                       },
                                       {GetParam()});
    std::vector<int> expected = Iota(400);
    for (int& value : expected) value *= 3;
    EXPECT_EQ(Drain(pipeline), expected);
    EXPECT_EQ(pipeline.Next(), std::nullopt) << "the end stays the end";
}

TEST_P(PipelineThreads, NeverHoldsMoreItemsThanItsBoundWithASlowConsumer) {
    constexpr std::size_t kInFlight = 5;
    Counter source(200);
    std::atomic<int> alive{0};
    std::atomic<int> mostAlive{0};
    struct Tracked {
        // Points to the test's counter, so that the deleter can count the item out when its last
        // owner lets go.
        std::atomic<int>* alive;
        int value;
    };
    OrderedPipeline<int, std::shared_ptr<Tracked>> pipeline(
        Ref(source),
        [&](int k) {
            // Raises the maximum without a lock. A failed exchange loads the current maximum into
            // most, so the loop ends once this thread has stored its value or another has stored
            // one at least as high.
            const int now = ++alive;
            int most = mostAlive.load();
            while (now > most && !mostAlive.compare_exchange_weak(most, now)) {
            }
            // The custom deleter runs when the last shared_ptr goes, so alive counts the results
            // that exist anywhere, in the pipeline or with the consumer.
            return std::shared_ptr<Tracked>(new Tracked{&alive, k}, [](Tracked* t) {
                --*t->alive;
                delete t;
            });
        },
        {GetParam(), kInFlight});
    for (int taken = 0; taken < 200; ++taken) {
        // Everything the source gave and the consumer has not taken sits in the pipeline.
        EXPECT_LE(source.Pulled() - taken, static_cast<int>(kInFlight));
        if (taken % 50 == 0) std::this_thread::sleep_for(5ms);  // the workers run into the bound
        const auto item = pipeline.Next();
        ASSERT_TRUE(item);
        EXPECT_EQ((*item)->value, taken);
    }
    EXPECT_FALSE(pipeline.Next());
    // The one extra is the item the consumer still holds while the pipeline is full again.
    EXPECT_LE(mostAlive.load(), static_cast<int>(kInFlight) + 1);
    // The pipeline still exists at this point, so this also shows that it keeps no reference to
    // results it has handed out.
    EXPECT_EQ(alive.load(), 0);
}

TEST_P(PipelineThreads, ThrowsTheFirstFailureInOrderAfterEveryItemBeforeIt) {
    Counter source(100);
    OrderedPipeline<int, int> pipeline(Ref(source),
                                       [](int k) {
                                           // Item 9 fails late, after item 20 has failed on another worker.
                                           if (k == 9) {
                                               // With 16 items in flight, item 20 can be pulled as
                                               // soon as five items are taken, so on several
                                               // workers it has time to fail during this sleep. Its
                                               // failure must wait behind item 9.
                                               std::this_thread::sleep_for(20ms);
                                               throw std::runtime_error("item 9");
                                           }
                                           if (k == 20) throw std::runtime_error("item 20");
                                           return k;
                                       },
                                       {GetParam(), 16});
    std::vector<int> got;
    try {
        // If the pipeline ended early, value() would throw std::bad_optional_access. That is not a
        // std::runtime_error, so it would escape the handler and fail the test.
        for (;;) got.push_back(pipeline.Next().value());
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "item 9");
    }
    EXPECT_EQ(got, Iota(9));
    EXPECT_EQ(pipeline.Next(), std::nullopt) << "one exception per run";
    // Nine items delivered, 16 in flight and the failed item itself: 26 at most.
    EXPECT_LE(source.Pulled(), 9 + 16 + 1) << "nothing pulled beyond the bound after the failure";
}

TEST_P(PipelineThreads, ThrowsTheSourcesFailureAtItsPosition) {
    // A plain int is enough only because the pipeline must not run two source calls at once, even
    // when they come from different workers.
    int next = 0;
    OrderedPipeline<int, int> pipeline(
        [&]() -> std::optional<int> {
            if (next == 12) throw std::invalid_argument("bad input line 13");
            return next++;
        },
        [](int k) { return k; }, {GetParam()});
    std::vector<int> got;
    // The loop has no exit but an exception. An early end would give std::bad_optional_access,
    // which is the wrong type and fails the expectation.
    EXPECT_THROW(
        {
            for (;;) got.push_back(pipeline.Next().value());
        },
        std::invalid_argument);
    EXPECT_EQ(got, Iota(12));
    EXPECT_EQ(next, 12) << "the source is not called again after it failed";
    EXPECT_EQ(pipeline.Next(), std::nullopt);
}

TEST_P(PipelineThreads, StopsPullingOnCancelFromTheConsumer) {
    // Far more items than the test takes, so the end seen after Cancel cannot be the source
    // running dry.
    Counter source(1000000);
    OrderedPipeline<int, int> pipeline(Ref(source), [](int k) { return k; }, {GetParam(), 4});
    for (int k = 0; k < 10; ++k) EXPECT_EQ(pipeline.Next(), k);
    pipeline.Cancel();
    EXPECT_EQ(pipeline.Next(), std::nullopt);
    // Ten items taken, four in flight and one for a pull already under way.
    EXPECT_LE(source.Pulled(), 10 + 4 + 1);
}

TEST(Pipeline, CancelFromAnotherThreadEndsAWaitingConsumer) {
    std::atomic<bool> release{false};
    Counter source(100);
    OrderedPipeline<int, int> pipeline(Ref(source),
                                       [&](int k) {
                                           // Item 0 takes until the test lets it go; a consumer waits for it meanwhile.
                                           while (k == 0 && !release) std::this_thread::sleep_for(1ms);
                                           return k;
                                       },
                                       {4});
    std::thread canceller([&] {
        // Gives the main thread time to block in Next, so that Cancel has a waiting consumer to
        // wake.
        std::this_thread::sleep_for(50ms);
        pipeline.Cancel();
        // Has to follow Cancel: released earlier, item 0 could finish first and Next would return
        // it. It is needed all the same, because the worker loops until then and the pipeline's
        // destructor waits for its workers.
        release = true;
    });
    EXPECT_EQ(pipeline.Next(), std::nullopt);
    // The thread refers to the pipeline and the flag, so it must end before they go out of scope.
    canceller.join();
}

TEST(Pipeline, WaitsWithoutUsingTheProcessor) {
    Counter source(64);
    std::atomic<bool> started{false};
    OrderedPipeline<int, int> pipeline(Ref(source),
                                       [&](int k) {
                                           if (k == 0) {
                                               started = true;
                                               std::this_thread::sleep_for(400ms);  // sleeping, not computing
                                           }
                                           return k;
                                       },
                                       {8});
    // While item 0 sleeps, the consumer waits for it and the other workers wait for room.
    const auto before = ProcessorTime();
    EXPECT_EQ(pipeline.Next(), 0);
    const auto used = ProcessorTime() - before;
    EXPECT_TRUE(started);
    // The sum covers all threads of the process. A single thread that spun through the 400 ms
    // sleep would already use far more than 150 ms.
    EXPECT_LT(used, 150ms) << "waiting threads took " << used.count() << " us of processor time";
    const std::vector<int> rest = Iota(64);
    // Item 0 was taken above, so 1 to 63 remain.
    EXPECT_EQ(Drain(pipeline), std::vector<int>(rest.begin() + 1, rest.end()));
}

TEST(Pipeline, StartsWorkersOnlyWhileEveryStartedOneIsBusy) {
    std::mutex mutex;
    std::set<std::thread::id> pullers;
    std::set<std::thread::id> workers;
    int next = 0;
    OrderedPipeline<int, int> pipeline(
        [&]() -> std::optional<int> {
            // The source and the work function run on different threads and both record into plain
            // sets, so they share one mutex.
            const std::lock_guard lock(mutex);
            pullers.insert(std::this_thread::get_id());
            if (next == 3) return std::nullopt;
            return next++;
        },
        [&](int k) {
            {
                const std::lock_guard lock(mutex);
                workers.insert(std::this_thread::get_id());
            }
            // Sleeps after the lock is released. Held during the sleep, it would make the items
            // take turns, and the workers would not be busy at the same time.
            std::this_thread::sleep_for(20ms);
            return k;
        },
        {64});
    EXPECT_EQ(Drain(pipeline), Iota(3));
    // Three items: three workers busy at once, and a fourth at most that finds the end.
    EXPECT_EQ(workers.size(), 3u);
    EXPECT_LE(pullers.size(), 4u);
    // With this many workers permitted, the consumer only waits and never calls the source itself.
    EXPECT_EQ(pullers.count(std::this_thread::get_id()), 0u);
}

// Several threads take from one pipeline: every item reaches exactly one of them, and each thread's
// items come in order. Run under ThreadSanitizer by the tsan stage.
TEST_P(PipelineThreads, SharesItsItemsAmongConsumerThreadsExactlyOnce) {
    constexpr int kItems = 5000;
    constexpr int kConsumers = 8;
    Counter source(kItems);
    // XOR with the same constant undoes itself: 3 becomes 0x5a59 and the consumer's XOR turns it
    // back into 3. An item that skipped the work function would come out wrong.
    OrderedPipeline<int, int> pipeline(Ref(source), [](int k) { return k ^ 0x5a5a; }, {GetParam()});
    // Sized before any thread starts and never resized afterwards. Each consumer appends only to
    // its own inner vector, so no lock is needed.
    std::vector<std::vector<int>> taken(kConsumers);
    std::vector<std::thread> consumers;
    for (int c = 0; c < kConsumers; ++c) {
        // c is captured by value because the loop changes it while earlier threads are still
        // running.
        consumers.emplace_back([&, c] {
            while (const std::optional<int> value = pipeline.Next())
                taken[static_cast<std::size_t>(c)].push_back(*value ^ 0x5a5a);
        });
    }
    for (std::thread& consumer : consumers) consumer.join();
    std::vector<int> all;
    for (const std::vector<int>& mine : taken) {
        EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
        all.insert(all.end(), mine.begin(), mine.end());
    }
    std::sort(all.begin(), all.end());
    // Once sorted, a lost item or one given to two consumers would break the sequence 0 to 4999.
    EXPECT_EQ(all, Iota(kItems));
}

TEST_P(PipelineThreads, GivesOneFailureToOneOfSeveralConsumers) {
    Counter source(5000);
    OrderedPipeline<int, int> pipeline(Ref(source),
                                       [](int k) {
                                           if (k == 3000) throw std::runtime_error("item 3000");
                                           return k;
                                       },
                                       {GetParam()});
    std::atomic<int> failures{0};
    std::atomic<int> items{0};
    std::vector<std::thread> consumers;
    for (int c = 0; c < 6; ++c) {
        consumers.emplace_back([&] {
            // The handler must be inside the thread, since an exception that leaves a thread's
            // function ends the process. The consumer that catches it stops, and the others have
            // to see an ordinary end.
            try {
                while (pipeline.Next()) ++items;
            } catch (const std::runtime_error&) {
                ++failures;
            }
        });
    }
    for (std::thread& consumer : consumers) consumer.join();
    EXPECT_EQ(failures.load(), 1);
    // Items 0 to 2999 come before the failure, and all of them must still reach some consumer.
    EXPECT_EQ(items.load(), 3000);
}

TEST(Pipeline, DestroyedWhileWorkersAreBusyWaitsForThem) {
    // Lives outside the inner block because it is read after the pipeline is destroyed.
    std::atomic<int> done{0};
    {
        Counter source(1000);
        OrderedPipeline<int, int> pipeline(Ref(source),
                                           [&](int k) {
                                               std::this_thread::sleep_for(2ms);
                                               ++done;
                                               return k;
                                           },
                                           {8});
        // Takes a single item and leaves the block, so the destructor runs while other workers are
        // still sleeping in their items.
        EXPECT_EQ(pipeline.Next(), 0);
    }
    const int atEnd = done.load();
    // Ten times the length of one item, long enough for a worker left running to raise the count.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(done.load(), atEnd) << "no worker runs after the pipeline is gone";
}

#ifndef _WIN32
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Address space in use now, from /proc/self/statm (pages).
long AddressSpaceBytes() {
    // The first number in statm is the total size in pages. If the file cannot be read, the result
    // is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

// A child process whose address space leaves room for a few thread stacks only: the pipeline asked
// for 200 workers must throw std::system_error from Next, not end the process in std::terminate.
TEST(Pipeline, ReportsAWorkerThatCannotStartAsTheCallersFailure) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' shadow memory needs the address space this test takes away";
    // The limit set below cannot be confined to one test, so it is applied in a child process. The
    // child reports through its exit status, because the parent's GoogleTest state would not see
    // its assertions.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 48l << 20 is 50331648 bytes, or 48 MiB, above the present use. With the usual Linux
        // stack of 8 MiB for each thread, that is room for six at most, far short of 200.
        const rlimit limit{static_cast<rlim_t>(AddressSpaceBytes() + (48l << 20)),
                           static_cast<rlim_t>(AddressSpaceBytes() + (48l << 20))};
        // _exit ends the child without running exit handlers or flushing output buffers copied
        // from the parent, which could print text twice.
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
        int status = 11;  // every item came: no thread ever failed to start
        try {
            Counter source(100000);
            OrderedPipeline<int, int> pipeline(
                Ref(source),
                [](int k) {
                    std::this_thread::sleep_for(1ms);  // every worker stays busy, so more are started
                    return k;
                },
                {200, 400});
            for (int k = 0; pipeline.Next(); ++k) {
                if (k >= 100000) break;
            }
        } catch (const std::system_error& failure) {
            // std::thread reports a lack of resources with this code; any other system error is a
            // different failure and gets its own status.
            status = failure.code() == std::errc::resource_unavailable_try_again ? 0 : 12;
        } catch (...) {
            status = 13;
        }
        // The pipeline lives inside the try block, so it has been destroyed and its workers have
        // ended by the time the status is reported.
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // std::terminate would abort the child with a signal, which shows up here as a process that
    // did not exit by itself.
    ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit, 11: no failure, 12: another error code, 13: another exception";
}
#endif

}  // namespace
}  // namespace uflgen
