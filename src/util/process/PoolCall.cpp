/*
 * Runs a call once, on whichever thread claims it first: a pool thread, or one that waits for it.
 * The pool task and the handle share one state, whose phase goes from queued through running to
 * done under its lock. Waiting with wait, destroying and assigning over a handle claim a queued
 * call themselves, while waitUntilEnded leaves it to the pool.
 */
#include "util/process/PoolCall.h"

#include "util/process/CancelToken.h"
#include "util/process/ThreadHandOff.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include <QRunnable>
#include <QThreadPool>

struct PoolCall::State {
    enum class Phase { Queued, Running, Done };

    std::mutex lock;
    std::condition_variable ended;
    Phase phase = Phase::Queued;
    // Belongs to the thread that moved the phase to running, which therefore reads it without the
    // lock.
    std::function<void()> call;
    std::optional<CancelToken> token;
    std::exception_ptr failure;
};

namespace {

// Runs the call unless another thread has begun it: false then.
bool claimAndRun(PoolCall::State& state)
{
    {
        const std::lock_guard hold(state.lock);
        if (state.phase != PoolCall::State::Phase::Queued)
            return false;
        state.phase = PoolCall::State::Phase::Running;
    }
    try {
        std::optional<CancelScope> scope;
        if (state.token)
            scope.emplace(*state.token);
        state.call();
    } catch (...) {
        // Written without the lock, before the phase becomes done: readers look at it only after
        // seeing done under the lock.
        state.failure = std::current_exception();
    }
    {
        const std::lock_guard hold(state.lock);
        state.phase = PoolCall::State::Phase::Done;
        // Its captures go now, not when the pool lets go of the task.
        state.call = nullptr;
    }
    state.ended.notify_all();
    return true;
}

void waitUntilDone(PoolCall::State& state)
{
    std::unique_lock hold(state.lock);
    state.ended.wait(hold, [&] { return state.phase == PoolCall::State::Phase::Done; });
}

void waitUntilRun(PoolCall::State& state)
{
    if (!claimAndRun(state))
        waitUntilDone(state);
}

} // namespace

PoolCall::PoolCall(std::function<void()> call, std::optional<CancelToken> token)
    : mState(std::make_shared<State>())
{
    mState->call = std::move(call);
    mState->token = std::move(token);
    // The task holds the state by its own shared pointer, so one that begins after the handle has
    // gone finds the phase done and returns.
    QThreadPool::globalInstance()->start(
        QRunnable::create(handedOver([state = mState] { claimAndRun(*state); })));
}

PoolCall::~PoolCall()
{
    // The state is null once the handle was moved from. A failure stays in the state here, since
    // only wait rethrows it.
    if (mState)
        waitUntilRun(*mState);
}

PoolCall& PoolCall::operator=(PoolCall&& other) noexcept
{
    if (this != &other) {
        if (mState)
            waitUntilRun(*mState);
        mState = std::move(other.mState);
    }
    return *this;
}

void PoolCall::wait()
{
    // After takeBack the phase is already done, so this returns at once with no failure.
    waitUntilRun(*mState);
    // Several threads may wait for one call (a chain of calls, and the thread that started
    // them): each sees its failure.
    std::exception_ptr failure;
    {
        const std::lock_guard hold(mState->lock);
        failure = mState->failure;
    }
    if (failure)
        std::rethrow_exception(failure);
}

void PoolCall::waitUntilEnded()
{
    waitUntilDone(*mState);
}

bool PoolCall::takeBack()
{
    const std::lock_guard hold(mState->lock);
    if (mState->phase != State::Phase::Queued)
        return false;
    mState->phase = State::Phase::Done;
    mState->call = nullptr;
    return true;
}

bool PoolCall::hasEnded() const
{
    const std::lock_guard hold(mState->lock);
    return mState->phase == State::Phase::Done;
}
