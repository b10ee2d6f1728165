/*
 * Cancels jobs through shared flags; a child's state links to its parent's, so polling walks up
 * the chain. A thread-local pointer names the token this thread polls, and a mutex-guarded global
 * names the foreground job. Scopes swap in their own and restore the outer one, so they must end
 * in reverse order.
 */
#include "util/process/CancelToken.h"

#include <mutex>
#include <utility>

namespace {

thread_local const CancelToken* tCurrent = nullptr;

// The foreground job's token: set and cleared on the job's thread, cancelled from the thread
// that sees the key.
std::mutex gForegroundMutex;
std::shared_ptr<const CancelToken> gForeground;

std::shared_ptr<const CancelToken> exchangeForeground(std::shared_ptr<const CancelToken> token)
{
    const std::lock_guard lock(gForegroundMutex);
    return std::exchange(gForeground, std::move(token));
}

} // namespace

CancelToken::CancelToken()
    : mState(std::make_shared<State>())
{
}

CancelToken CancelToken::child() const
{
    CancelToken child;
    // Holding the parent's state keeps that flag alive after the parent token is gone.
    child.mState->parent = mState;
    return child;
}

void CancelToken::cancel() const
{
    mState->cancelled.store(true);
}

bool CancelToken::isParentCancelled() const
{
    for (const State* state = mState->parent.get(); state; state = state->parent.get()) {
        if (state->cancelled.load(std::memory_order_relaxed))
            return true;
    }
    return false;
}

CancelScope::CancelScope(CancelToken token)
    : mToken(std::move(token))
    , mOuter(std::exchange(tCurrent, &mToken))
{
}

CancelScope::~CancelScope()
{
    tCurrent = mOuter;
}

bool isJobCancelled()
{
    return tCurrent && tCurrent->isCancelled();
}

void cancelCurrentJob()
{
    if (tCurrent)
        tCurrent->cancel();
}

const CancelToken* installedJobToken()
{
    return tCurrent;
}

CancelToken currentJobToken()
{
    return tCurrent ? *tCurrent : CancelToken();
}

// mScope is declared first, so its token exists when mOuter's initialiser publishes a copy.
ForegroundJob::ForegroundJob()
    : mScope(CancelToken())
    , mOuter(exchangeForeground(std::make_shared<const CancelToken>(mScope.token())))
{
}

ForegroundJob::~ForegroundJob()
{
    exchangeForeground(std::move(mOuter));
}

void cancelForegroundJob()
{
    // The copy keeps the token alive if the job ends meanwhile, and cancel() runs outside the
    // lock.
    std::shared_ptr<const CancelToken> foreground;
    {
        const std::lock_guard lock(gForegroundMutex);
        foreground = gForeground;
    }
    if (foreground)
        foreground->cancel();
}
