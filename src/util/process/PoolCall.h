#pragma once

// One call handed to the process's shared pool (QThreadPool::globalInstance()), run once under
// a cancel token (by default the job token of the thread that handed it over, see
// CancelToken.h), so that no thread is started per call or per job.
//
// Work split into pieces waits with wait(): a call no pool thread has begun is then run by the
// waiting thread itself, so work nested in pool tasks never waits for a pool thread that is
// itself waiting.
//
//   PoolCall sorting([&] { sortPart(1); });
//   sortPart(0);
//   sorting.wait(); // an exception of the call comes out here
//
// A long job that must not run on the thread that started it (the main thread) waits with
// waitUntilEnded() instead, and can be taken back before it began:
//
//   PoolCall index([dict] { dict->MakeIndex(progress); }, token);
//   ...
//   token.cancel();
//   if (!index.takeBack())
//       index.waitUntilEnded();
//
// Destroying a call that has neither run nor been taken back runs it (or waits for it) first:
// what it captured by reference stays valid until it ended.

#include <functional>
#include <memory>
#include <optional>

#include "util/process/CancelToken.h"

class PoolCall {
public:
    explicit PoolCall(
        std::function<void()> call, std::optional<CancelToken> token = jobTokenIfAny());
    PoolCall(PoolCall&& other) noexcept = default;
    // Runs (or waits for) the call it held first, as destroying it does.
    PoolCall& operator=(PoolCall&& other) noexcept;
    PoolCall(const PoolCall&) = delete;
    PoolCall& operator=(const PoolCall&) = delete;
    ~PoolCall();

    // Returns once the call has run, on this thread when no other had begun it; rethrows what
    // it threw, to every thread that waits.
    void wait();
    // Returns once a pool thread has run the call (or it was taken back).
    void waitUntilEnded();
    // True when no thread had begun the call: it never runs then.
    bool takeBack();
    // Whether the call has run (or was taken back).
    bool hasEnded() const;

    struct State;

private:
    std::shared_ptr<State> mState;
};
