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
// Both return only when every thread they started has ended, also when a call throws (the
// exception then comes out of them).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <vector>

#include <QThread>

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
        others.push_back(std::async(std::launch::async, [&call, part] { call(part); }));
    if (count > 0)
        call(0);
    for (std::future<void>& other : others)
        other.get();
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
