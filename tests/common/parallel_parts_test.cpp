// Parts run side by side: each once, failures told, callers at the same time served.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/parallel_parts.h"

namespace {

TEST(ParallelParts, EveryPartRunsOnceAndAFailureIsTold) {
    std::vector<std::atomic<int>> runs(40);
    EXPECT_TRUE(weld_parallel::runParts(runs.size(), [&](std::size_t i) { return ++runs[i] > 0; }));
    weld_parallel::expectParts(std::chrono::milliseconds(5));  // the threads wait awake for the next parts
    EXPECT_TRUE(weld_parallel::runParts(runs.size(), [&](std::size_t i) { return ++runs[i] > 1; }));
    for (const auto& r : runs) EXPECT_EQ(r, 2);
    EXPECT_TRUE(weld_parallel::runParts(0, [](std::size_t) { return false; }));
    EXPECT_FALSE(weld_parallel::runParts(8, [](std::size_t i) { return i != 5; }));
    EXPECT_FALSE(weld_parallel::runParts(8, [](std::size_t i) -> bool {
        if (i == 7) throw std::runtime_error("part failed");
        return true;
    }));
}

TEST(ParallelParts, CallersAtTheSameTimeAllFinish) {
    std::atomic<long> sum{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 6; ++c)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round)
                EXPECT_TRUE(weld_parallel::runParts(16, [&](std::size_t i) {
                    sum += static_cast<long>(i);
                    return true;
                }));
        });
    for (auto& t : callers) t.join();
    EXPECT_EQ(sum, 6L * 50 * (15 * 16 / 2));
}

// Jobs one after another, some expected and some not, with parts of uneven length: every part
// runs once and within its own job, never after its caller has gone on.
TEST(ParallelParts, JobsInQuickSuccessionKeepToTheirOwnParts) {
    std::atomic<int> job_running{-1};
    std::atomic<int> strays{0};
    for (int job = 0; job < 300; ++job) {
        if (job % 3 == 0) weld_parallel::expectParts(std::chrono::microseconds(job % 2 ? 50 : 2000));
        const std::size_t count = 2 + static_cast<std::size_t>(job % 29);
        std::vector<std::atomic<int>> runs(count);
        job_running = job;
        EXPECT_TRUE(weld_parallel::runParts(count, [&, job](std::size_t i) {
            if (job_running.load() != job) ++strays;
            if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
            return ++runs[i] == 1;
        }));
        job_running = -1;
        for (const auto& r : runs) ASSERT_EQ(r, 1) << "job " << job;
    }
    EXPECT_EQ(strays, 0);
}

TEST(ParallelParts, WorthSplittingOnlyWhenLarge) {
    EXPECT_EQ(weld_parallel::partsWorth(1000, 64 << 10), 1u);
    EXPECT_LE(weld_parallel::partsWorth(std::size_t{1} << 40, 64 << 10), 64u);
    EXPECT_EQ(weld_parallel::partsWorth(std::size_t{1} << 20, 0), 1u);
}

}  // namespace
