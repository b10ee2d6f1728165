#include "util/process/MainThreadGate.h"

#include <condition_variable>
#include <mutex>

#include <QCoreApplication>
#include <QThread>

#include "util/process/ThreadHandOff.h"

struct MainThreadGate::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
};

namespace {

bool onMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

} // namespace

MainThreadGate::MainThreadGate()
    : mState(std::make_shared<State>())
{
}

MainThreadGate::~MainThreadGate()
{
    close();
}

bool MainThreadGate::run(const std::function<void()>& work)
{
    if (onMainThread()) {
        work();
        return true;
    }
    const std::shared_ptr<State> state = mState;
    const auto done = std::make_shared<bool>(false);
    // The queued call may run after the worker gave up waiting: it then finds the gate closed
    // and leaves the work, which lives on the worker's stack, alone. The gate closes on the
    // main thread only, so it cannot close while the work runs.
    postToThreadOf(QCoreApplication::instance(), [state, done, &work] {
        {
            const std::lock_guard lock(state->mutex);
            if (state->closed)
                return;
        }
        work();
        {
            const std::lock_guard lock(state->mutex);
            *done = true;
        }
        state->changed.notify_all();
    });
    std::unique_lock lock(state->mutex);
    state->changed.wait(lock, [&] { return *done || state->closed; });
    return *done;
}

void MainThreadGate::close()
{
    Q_ASSERT(onMainThread());
    {
        const std::lock_guard lock(mState->mutex);
        mState->closed = true;
    }
    mState->changed.notify_all();
}

bool MainThreadGate::isClosed() const
{
    const std::lock_guard lock(mState->mutex);
    return mState->closed;
}
