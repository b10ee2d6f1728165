#pragma once

// Work split over threads so that what it makes does not depend on them.
//
// runInOrder: batches that the calling thread makes and uses one after another, while up to
// `workers` of them are processed in between on the shared pool (or by the calling thread when
// it needs one that no pool thread has begun). The batches are used in the order
// they were made, whichever finished first; with no workers the calling thread processes each
// batch itself. Returns false when use stopped the run.
//
//   runInOrder<Lines>(workersFor(size), [&](Lines& b) { return readSome(b); },  // false: no more
//       [](Lines& b) { split(b); },                                             // on a worker
//       [&](Lines& b) { file(b); return true; });                               // false: stop
//
// runEach: call(0) .. call(count - 1), call(0) on the calling thread, the others handed to the
// shared pool; the calling thread runs those that no pool thread has begun when it is done.
//
//   runEach(4, [&](int part) { sortPart(part); });
//
// runClaimed: call(chunk, worker) for chunk 0 .. chunks - 1, chunk 0 on the calling thread
// (worker 0), the others taken one at a time by it and up to `helpers` idle threads of the
// shared pool (workers 1 ..), so that a thread slowed down takes fewer. A helper that has not begun
// when the calling thread runs out of chunks is not waited for: with every pool thread busy the
// calling thread does all the work.
//
//   runClaimed(16, 3, [&](int chunk, int worker) { match(chunk, readers[worker]); });
//
// SplitRanges: items 0 .. count - 1 cut into ranges that their holders take a block at a time;
// a thread left with nothing splits off the second half of the largest rest as a range of its
// own, so that the ranges end together however unequal their items are.
//
//   SplitRanges ranges(items, 4, 256);
//   for (int range = part; range >= 0; range = ranges.split())
//       for (auto [from, to] = ranges.take(range, 64); from < to; ...) match(from, to);
//
// None of them starts a thread (see PoolCall.h). runEach and runClaimed return only when every
// call they handed over has ended, also when a call throws (the exception then comes out of
// them).

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include "util/process/PoolCall.h"
#include "util/process/TaskTrace.h"
#include "util/process/ThreadHandOff.h"

// Threads to give a job over that many bytes besides the calling thread: none below a quarter
// of a megabyte (starting them would cost more than they save), else up to three, leaving a
// core to the calling thread.
inline int workersFor(int64_t bytes)
{
    constexpr int64_t kSmallJob = 256 * 1024;
    constexpr int kMostWorkers = 3;
    return bytes < kSmallJob ? 0 : std::clamp(QThread::idealThreadCount() - 1, 0, kMostWorkers);
}

template <typename Call> void runEach(int count, Call&& call)
{
    std::vector<PoolCall> others;
    others.reserve(static_cast<size_t>(std::max(count - 1, 0)));
    for (int part = 1; part < count; ++part)
        others.emplace_back([&call, part] {
            const TraceSpan span("piece", part);
            call(part);
        });
    if (count > 0) {
        const TraceSpan span("piece", 0);
        call(0);
    }
    const TraceSpan span("pieces joined", count);
    // The last handed over are the likeliest not begun: this thread takes those itself.
    for (auto other = others.rbegin(); other != others.rend(); ++other)
        other->wait();
}

template <typename Call> void runClaimed(int chunks, int helpers, Call&& call)
{
    // Outlives the call for helpers that begin after it returned: they find it closed.
    struct Shared {
        std::mutex lock;
        std::condition_variable idle;
        bool closed = false;
        int active = 0;
        std::atomic<int> next { 1 }; // chunk 0 is the calling thread's
        std::exception_ptr failure;
    };
    const auto shared = std::make_shared<Shared>();
    const auto work = [&call, chunks, &shared = *shared](int worker) {
        try {
            for (int chunk = worker == 0 ? 0 : shared.next++; chunk < chunks;
                 chunk = shared.next++) {
                const TraceSpan span("chunk", chunk);
                call(chunk, worker);
            }
        } catch (...) {
            shared.next = chunks;
            const std::lock_guard hold(shared.lock);
            if (!shared.failure)
                shared.failure = std::current_exception();
        }
    };
    helpers = std::min(helpers, chunks - 1);
    for (int worker = 1; worker <= helpers; ++worker) {
        QRunnable* const helper = QRunnable::create(handedOver([shared, work, worker] {
            {
                const std::lock_guard hold(shared->lock);
                if (shared->closed)
                    return;
                ++shared->active;
            }
            work(worker);
            const std::lock_guard hold(shared->lock);
            if (--shared->active == 0)
                shared->idle.notify_all();
        }));
        QThreadPool::globalInstance()->start(helper);
    }
    work(0);
    std::unique_lock hold(shared->lock);
    shared->closed = true;
    shared->idle.wait(hold, [&] { return shared->active == 0; });
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

class SplitRanges {
public:
    // least: the fewest items a split leaves on either side.
    SplitRanges(size_t count, int parts, size_t least)
        : mLeast(std::max<size_t>(least, 1))
    {
        for (int part = 0; part < parts; ++part) {
            const size_t begin = count * static_cast<size_t>(part) / static_cast<size_t>(parts);
            mRanges.push_back({ begin, begin,
                count * static_cast<size_t>(part + 1) / static_cast<size_t>(parts) });
        }
        mMost = mRanges.size() + count / mLeast;
    }

    // The most ranges there can be: each holds at least `least` items once split.
    size_t mostRanges() const { return mMost; }
    // The next block of at most `block` items of the range, [first, second): empty once done.
    std::pair<size_t, size_t> take(int range, size_t block)
    {
        const std::lock_guard hold(mLock);
        Range& taken = mRanges[static_cast<size_t>(range)];
        const size_t from = taken.next;
        taken.next = std::min(taken.end, from + block);
        return { from, taken.next };
    }
    // A new range of the second half of the largest rest, when that leaves at least `least`
    // items on each side: its number, else -1.
    int split()
    {
        const std::lock_guard hold(mLock);
        if (mRanges.size() >= mMost)
            return -1;
        const auto largest = std::max_element(mRanges.begin(), mRanges.end(),
            [](const Range& a, const Range& b) { return a.end - a.next < b.end - b.next; });
        if (largest == mRanges.end() || largest->end - largest->next < 2 * mLeast)
            return -1;
        const size_t middle = largest->next + (largest->end - largest->next) / 2;
        const size_t end = largest->end;
        largest->end = middle;
        mRanges.push_back({ middle, middle, end });
        return static_cast<int>(mRanges.size() - 1);
    }
    // The ranges' numbers in the order of their items.
    std::vector<int> inOrder() const
    {
        const std::lock_guard hold(mLock);
        std::vector<int> numbers(mRanges.size());
        for (size_t range = 0; range < numbers.size(); ++range)
            numbers[range] = static_cast<int>(range);
        std::sort(numbers.begin(), numbers.end(), [&](int a, int b) {
            return mRanges[static_cast<size_t>(a)].begin < mRanges[static_cast<size_t>(b)].begin;
        });
        return numbers;
    }

private:
    struct Range {
        size_t begin;
        size_t next;
        size_t end;
    };
    size_t mLeast;
    size_t mMost = 0;
    mutable std::mutex mLock;
    std::vector<Range> mRanges;
};

template <typename Batch, typename Make, typename Work, typename Use>
bool runInOrder(int workers, Make&& make, Work&& work, Use&& use)
{
    struct InFlight {
        std::unique_ptr<Batch> batch;
        PoolCall done; // destroyed first: waits before the batch goes
    };
    std::deque<InFlight> inFlight;
    bool going = true;
    const auto useOldest = [&] {
        InFlight oldest = std::move(inFlight.front());
        inFlight.pop_front();
        oldest.done.wait();
        going = use(*oldest.batch);
    };
    while (going) {
        auto batch = std::make_unique<Batch>();
        if (!make(*batch))
            break;
        if (workers <= 0) {
            work(*batch);
            going = use(*batch);
            continue;
        }
        Batch* made = batch.get();
        inFlight.push_back({ std::move(batch), PoolCall([&work, made] { work(*made); }) });
        if (inFlight.size() > static_cast<size_t>(workers))
            useOldest();
    }
    while (going && !inFlight.empty())
        useOldest();
    return going;
}
