#pragma once

// Cancelling one job without touching any other. A job gets its own CancelToken; whoever may
// stop it (a Cancel button, quitting, a newer search) keeps a copy and calls cancel(). The
// job's thread installs the token for the job's duration with a CancelScope, so the long loops
// deep inside the engine poll it (isJobCancelled) without each signature carrying it.
//
//   CancelToken token;                    // kept by whoever may stop the job
//   PoolCall index([token] {
//       const CancelScope scope(token);   // the loops on this thread now poll this token
//       dict->MakeIndex(progress);        // (PoolCall and PoolJob install their token so)
//   });
//   ...
//   token.cancel();                       // this job stops; no other job hears of it
//
// The foreground job is the one the user waits for in the front window (a search): Escape
// and Ctrl+. cancel it, and nothing else; with no foreground job they do nothing.

#include <atomic>
#include <memory>
#include <optional>

class CancelToken {
public:
    // A token of its own, not cancelled; copies share it.
    CancelToken();
    // A token of its own that is cancelled with this one too: a part of a job that can be
    // stopped alone (one dictionary of a search past its time limit).
    CancelToken child() const;

    void cancel() const;
    // Inline: hot loops poll it.
    bool isCancelled() const
    {
        for (const State* state = mState.get(); state; state = state->parent.get()) {
            if (state->cancelled.load(std::memory_order_relaxed))
                return true;
        }
        return false;
    }

private:
    struct State {
        std::atomic<bool> cancelled { false };
        std::shared_ptr<const State> parent;
    };
    std::shared_ptr<State> mState;
};

// Installs the token as the one the calling thread's loops poll while the scope lives; the
// token installed before comes back at its end, so scopes nest.
class CancelScope {
public:
    explicit CancelScope(CancelToken token);
    ~CancelScope();
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

    const CancelToken& token() const { return mToken; }

private:
    CancelToken mToken;
    const CancelToken* mOuter;
};

// Whether the job running on the calling thread is cancelled; false on a thread without a job
// token.
bool isJobCancelled();
// Cancels the job running on the calling thread; nothing on a thread without a job token.
void cancelCurrentJob();
// The token of the job running on the calling thread, for a part of the job that runs on
// another thread under its own CancelScope; a token nobody cancels on a thread without one.
CancelToken currentJobToken();
// The token of the job running on the calling thread; none on a thread without one.
std::optional<CancelToken> jobTokenIfAny();

// A job the user waits for: while it lives it runs under a new token of its own (a CancelScope)
// and is the foreground job that cancelForegroundJob reaches. The foreground job that was
// running when it began is the foreground job again at its end.
class ForegroundJob {
public:
    ForegroundJob();
    ~ForegroundJob();
    ForegroundJob(const ForegroundJob&) = delete;
    ForegroundJob& operator=(const ForegroundJob&) = delete;

    const CancelToken& token() const { return mScope.token(); }
    bool isCancelled() const { return token().isCancelled(); }

private:
    CancelScope mScope;
    std::shared_ptr<const CancelToken> mOuter;
};

// What Escape and Ctrl+. do: cancels the foreground job, if one runs.
void cancelForegroundJob();
