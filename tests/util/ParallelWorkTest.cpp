#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include <QThreadPool>

#include <gtest/gtest.h>

#include "util/process/ParallelWork.h"
#include "util/process/ThreadHandOff.h"

// Every chunk is run once whoever takes it, the first by the calling thread (it may report
// progress), and a failure comes out of the call after every
// helper that began has ended.
TEST(ParallelWork, ClaimedChunksRunOnceAndAFailureComesOut)
{
    for (const int chunks : { 1, 2, 7, 64 }) {
        for (const int helpers : { 0, 1, 3, 16 }) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(chunks));
            std::atomic<int> badWorker = 0;
            runClaimed(chunks, helpers, [&](int chunk, int worker) {
                if (worker < 0 || worker > helpers || (chunk == 0 && worker != 0))
                    ++badWorker;
                ++runs[static_cast<size_t>(chunk)];
            });
            for (int chunk = 0; chunk < chunks; ++chunk)
                EXPECT_EQ(runs[static_cast<size_t>(chunk)], 1) << chunks << " " << helpers;
            EXPECT_EQ(badWorker, 0);
        }
    }
    EXPECT_THROW(runClaimed(16, 3,
                     [](int chunk, int) {
                         if (chunk == 5)
                             throw std::runtime_error("chunk 5");
                     }),
        std::runtime_error);
}

// Called from every thread of the shared pool at once, no helper can begin: each caller does
// its own chunks instead of waiting for one (which would never come).
TEST(ParallelWork, ClaimedChunksEndWhenEveryPoolThreadIsACaller)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int callers = pool->maxThreadCount();
    std::atomic<int> waiting = callers;
    std::atomic<int> chunksRun = 0;
    std::vector<std::future<void>> ends;
    for (int caller = 0; caller < callers; ++caller) {
        auto ended = std::make_shared<std::promise<void>>();
        ends.push_back(ended->get_future());
        QRunnable* const task = QRunnable::create([&, ended] {
            takeHandOff();
            // Every pool thread is taken before any of them asks for helpers.
            --waiting;
            while (waiting > 0)
                std::this_thread::yield();
            runClaimed(8, 3, [&](int, int) { ++chunksRun; });
            ended->set_value();
        });
        markHandOff();
        pool->start(task);
    }
    for (std::future<void>& ended : ends)
        ASSERT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    pool->waitForDone();
    EXPECT_EQ(chunksRun, callers * 8);
}

// Ranges taken in blocks and split by threads that ran out cover every item once, and in the
// ranges' order the items come in order (what a merge in that order relies on).
TEST(ParallelWork, SplitRangesCoverEveryItemOnceInOrder)
{
    struct Case {
        size_t items;
        int parts;
        size_t least;
        int threads;
    };
    for (const Case& c : { Case { 0, 1, 4, 1 }, Case { 10, 1, 4, 1 }, Case { 1000, 4, 16, 4 },
             Case { 4099, 4, 256, 8 }, Case { 500, 3, 1, 6 } }) {
        SplitRanges ranges(c.items, c.parts, c.least);
        std::vector<std::vector<size_t>> taken(ranges.mostRanges());
        std::atomic<int> nextPart = 0;
        std::vector<std::thread> threads;
        for (int thread = 0; thread < c.threads; ++thread) {
            threads.emplace_back([&, thread] {
                for (int part = nextPart++; part < c.parts; part = nextPart++) {
                    for (int range = part; range >= 0; range = ranges.split()) {
                        ASSERT_LT(static_cast<size_t>(range), taken.size());
                        for (auto [from, to] = ranges.take(range, 7); from < to;
                             std::tie(from, to) = ranges.take(range, 7)) {
                            for (size_t item = from; item < to; ++item)
                                taken[static_cast<size_t>(range)].push_back(item);
                            if (thread % 2 == 0)
                                std::this_thread::yield();
                        }
                    }
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        std::vector<size_t> all;
        for (const int range : ranges.inOrder())
            all.insert(all.end(), taken[static_cast<size_t>(range)].begin(),
                taken[static_cast<size_t>(range)].end());
        ASSERT_EQ(all.size(), c.items) << c.items << " items in " << c.parts;
        for (size_t item = 0; item < all.size(); ++item)
            ASSERT_EQ(all[item], item) << c.items << " items in " << c.parts;
    }
}
