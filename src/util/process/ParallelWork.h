#pragma once

// Work split over threads so that what it makes does not depend on them.
//
// runInOrder: batches that the calling thread makes and uses one after another, while up to
// `workers` other threads process the batches in between. The batches are used in the order
// they were made, whichever finished first; with no workers the calling thread processes each
// batch itself. Returns false when use stopped the run.
//
//   runInOrder<Lines>(workersFor(size), [&](Lines& b) { return readSome(b); },  // false: no more
//       [](Lines& b) { split(b); },                                             // on a worker
//       [&](Lines& b) { file(b); return true; });                               // false: stop
//
// runEach: call(0) .. call(count - 1), each on a thread of its own (call(0) on the calling one).
//
//   runEach(4, [&](int part) { sortPart(part); });
//
// runClaimed: call(chunk, worker) for chunk 0 .. chunks - 1, chunk 0 on the calling thread
// (worker 0), the others taken one at a time by it and up to `helpers` idle threads of the
// shared pool (workers 1 ..), so that a thread slowed down takes fewer. A helper that has not begun when the calling
// thread runs out of chunks is not waited for: with every pool thread busy the calling thread
// does all the work.
//
//   runClaimed(16, 3, [&](int chunk, int worker) { match(chunk, readers[worker]); });
//
// Both return only when every thread they started has ended, also when a call throws (the
// exception then comes out of them).

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <vector>

#include <QThread>
#include <QThreadPool>

#include "util/process/TaskTrace.h"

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
    std::vector<std::future<void>> others;
    for (int part = 1; part < count; ++part)
        others.push_back(std::async(std::launch::async, [&call, part] {
            const TraceSpan span("piece", part);
            call(part);
        }));
    if (count > 0) {
        const TraceSpan span("piece", 0);
        call(0);
    }
    const TraceSpan span("pieces joined", count);
    for (std::future<void>& other : others)
        other.get();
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
        QThreadPool::globalInstance()->start([shared, work, worker] {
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
        });
    }
    work(0);
    std::unique_lock hold(shared->lock);
    shared->closed = true;
    shared->idle.wait(hold, [&] { return shared->active == 0; });
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

template <typename Batch, typename Make, typename Work, typename Use>
bool runInOrder(int workers, Make&& make, Work&& work, Use&& use)
{
    struct InFlight {
        std::unique_ptr<Batch> batch;
        std::future<void> done; // destroyed first: waits before the batch goes
    };
    std::deque<InFlight> inFlight;
    bool going = true;
    const auto useOldest = [&] {
        InFlight oldest = std::move(inFlight.front());
        inFlight.pop_front();
        oldest.done.get();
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
        auto done = std::async(std::launch::async, [&work, made] { work(*made); });
        inFlight.push_back({ std::move(batch), std::move(done) });
        if (inFlight.size() > static_cast<size_t>(workers))
            useOldest();
    }
    while (going && !inFlight.empty())
        useOldest();
    return going;
}
