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

#include "util/process/CancelToken.h"
#include "util/process/ParallelWork.h"
#include "util/process/PoolCall.h"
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

namespace {

// Runs the job on every thread of the shared pool at once, each thread taken before any of them
// begins it; false when they do not all end within 20 seconds.
template <typename Job> bool endsFromEveryPoolThread(Job job)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    std::atomic<int> waiting = pool->maxThreadCount();
    std::vector<std::future<void>> ends;
    for (int caller = 0; caller < pool->maxThreadCount(); ++caller) {
        auto ended = std::make_shared<std::promise<void>>();
        ends.push_back(ended->get_future());
        pool->start(QRunnable::create(handedOver([&, ended] {
            --waiting;
            while (waiting > 0)
                std::this_thread::yield();
            job();
            ended->set_value();
        })));
    }
    for (std::future<void>& ended : ends) {
        if (ended.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
            return false;
    }
    pool->waitForDone();
    return true;
}

} // namespace

// Called from every thread of the shared pool at once, no helper can begin: each caller does
// its own chunks instead of waiting for one (which would never come).
// An index build chains each sorter's calls, each waiting for the one before, while the reading
// thread waits for them too: a failure comes out of every wait, not only the first.
TEST(PoolCall, AFailureComesOutOfEveryWaitForTheCall)
{
    PoolCall failing([] { throw std::runtime_error("no room"); });
    PoolCall chained([&failing] { failing.wait(); });
    EXPECT_THROW(chained.wait(), std::runtime_error);
    EXPECT_THROW(failing.wait(), std::runtime_error);
    EXPECT_THROW(failing.wait(), std::runtime_error);
}

TEST(ParallelWork, ClaimedChunksEndWhenEveryPoolThreadIsACaller)
{
    const int callers = QThreadPool::globalInstance()->maxThreadCount();
    std::atomic<int> chunksRun = 0;
    ASSERT_TRUE(endsFromEveryPoolThread([&] { runClaimed(8, 3, [&](int, int) { ++chunksRun; }); }));
    EXPECT_EQ(chunksRun, callers * 8);
}

// The same for batches whose work is split again (an index build filing from a search task):
// a call no pool thread can begin is run by the thread that waits for it.
TEST(ParallelWork, NestedPiecesEndWhenEveryPoolThreadIsACaller)
{
    const int callers = QThreadPool::globalInstance()->maxThreadCount();
    std::atomic<int> piecesRun = 0;
    ASSERT_TRUE(endsFromEveryPoolThread([&] {
        int batches = 0;
        runInOrder<int>(
            3, [&](int& batch) { return (batch = batches++) < 6; },
            [&](int&) { runEach(4, [&](int) { ++piecesRun; }); }, [](int&) { return true; });
    }));
    EXPECT_EQ(piecesRun, callers * 6 * 4);
}

namespace {

std::atomic<int> gThreadsSeen = 0;

// Counts the threads that ran a piece: one count per thread, however many pieces it ran.
void countThisThread()
{
    thread_local const bool counted = (++gThreadsSeen, true);
    (void)counted;
}

} // namespace

// Pieces and batches run on the shared pool's threads and the calling one: however many calls,
// no more threads than those ever run them (a thread started per call costs milliseconds on a
// loaded machine; an index build makes thousands of calls).
TEST(ParallelWork, EachAndInOrderStartNoThreadPerCall)
{
    const int most = QThreadPool::globalInstance()->maxThreadCount() + 1;
    gThreadsSeen = 0;
    for (int call = 0; call < 50; ++call) {
        runEach(4, [](int) { countThisThread(); });
        int batches = 0;
        runInOrder<int>(
            3, [&](int& batch) { return (batch = batches++) < 8; },
            [](int&) { countThisThread(); }, [](int&) { return true; });
    }
    EXPECT_LE(gThreadsSeen, most);
}

// Batches are processed once each and used in the order they were made whichever ended first;
// a use that says stop ends the run (false) with no batch used after it, and the pieces of
// runEach each run once, under the job token of the calling thread.
TEST(ParallelWork, BatchesUsedInOrderAndPiecesRunOnce)
{
    struct Case {
        int workers;
        int batches;
        int stopAfter; // the use of this batch says stop; -1: never
    };
    for (const Case& c : { Case { 0, 5, -1 }, Case { 1, 0, -1 }, Case { 3, 40, -1 },
             Case { 3, 40, 10 }, Case { 8, 3, 0 } }) {
        std::vector<std::atomic<int>> processed(static_cast<size_t>(c.batches));
        std::vector<int> used;
        int made = 0;
        const bool whole = runInOrder<int>(
            c.workers, [&](int& batch) { return (batch = made++) < c.batches; },
            [&](int& batch) {
                // Later batches end first.
                std::this_thread::sleep_for(std::chrono::microseconds((c.batches - batch) * 20));
                ++processed[static_cast<size_t>(batch)];
            },
            [&](int& batch) {
                used.push_back(batch);
                return batch != c.stopAfter;
            });
        const int usedCount = c.stopAfter < 0 ? c.batches : c.stopAfter + 1;
        EXPECT_EQ(whole, c.stopAfter < 0) << c.workers << " " << c.batches;
        ASSERT_EQ(used.size(), static_cast<size_t>(usedCount)) << c.workers << " " << c.batches;
        for (int batch = 0; batch < usedCount; ++batch) {
            EXPECT_EQ(used[static_cast<size_t>(batch)], batch);
            EXPECT_EQ(processed[static_cast<size_t>(batch)], 1);
        }
    }
    for (const int parts : { 0, 1, 2, 9 }) {
        CancelToken token;
        token.cancel();
        const CancelScope scope(token);
        std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
        std::atomic<int> notCancelled = 0;
        runEach(parts, [&](int part) {
            ++runs[static_cast<size_t>(part)];
            if (!isJobCancelled())
                ++notCancelled;
        });
        for (int part = 0; part < parts; ++part)
            EXPECT_EQ(runs[static_cast<size_t>(part)], 1) << parts;
        EXPECT_EQ(notCancelled, 0) << parts;
    }
    EXPECT_THROW(runEach(6,
                     [](int part) {
                         if (part == 4)
                             throw std::runtime_error("part 4");
                     }),
        std::runtime_error);
    int made = 0;
    EXPECT_THROW(runInOrder<int>(
                     2, [&](int& batch) { return (batch = made++) < 10; },
                     [](int& batch) {
                         if (batch == 3)
                             throw std::runtime_error("batch 3");
                     },
                     [](int&) { return true; }),
        std::runtime_error);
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
