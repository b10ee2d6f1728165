#include "support/GuiStallWatch.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>

#include <unistd.h>

#include "util/process/ThreadHandOff.h"

namespace yomira::test {

using Clock = std::chrono::steady_clock;

namespace {

// How long the thread has waited for a core so far (runnable, not running), from the kernel's
// scheduler statistics; zero where the system does not keep them.
Clock::duration queuedFor(const std::string& statistics)
{
    std::ifstream file(statistics);
    long long running = 0;
    long long queued = 0;
    if (!(file >> running >> queued))
        return {};
    return std::chrono::nanoseconds(queued);
}

} // namespace

struct GuiStallWatch::State {
    // Between two calls: the thread is asked often enough to see a stall soon after it
    // passes the limit, and seldom enough to leave it idle most of the time.
    static constexpr std::chrono::milliseconds kPause { 10 };

    // The GUI thread's scheduler statistics.
    const std::string statistics
        = "/proc/self/task/" + std::to_string(::gettid()) + "/schedstat";
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool waiting = false;
    Clock::time_point posted;
    Clock::duration queuedAtPost {};
    int stalls = 0;
    int answered = 0;
    Clock::duration longest {};

    // The call's wait so far, less the time the GUI thread only waited for a core: a loaded
    // machine delays every thread, while a held thread runs its own work or sleeps on another.
    Clock::duration heldFor() const
    {
        return Clock::now() - posted - (queuedFor(statistics) - queuedAtPost);
    }

    void post()
    {
        waiting = true;
        queuedAtPost = queuedFor(statistics);
        posted = Clock::now();
    }

    void answer()
    {
        const std::lock_guard lock(mutex);
        const Clock::duration waited = heldFor();
        longest = std::max(longest, waited);
        if (waited > kStallLimit)
            ++stalls;
        ++answered;
        waiting = false;
        changed.notify_all();
    }

    // What the call still waiting has waited so far; zero when none waits.
    Clock::duration pendingWait() const { return waiting ? heldFor() : Clock::duration {}; }
};

GuiStallWatch::GuiStallWatch()
    : mState(std::make_shared<State>())
{
    mWatcher = std::jthread([this, state = mState](std::stop_token stop) {
        std::unique_lock lock(state->mutex);
        while (!stop.stop_requested()) {
            state->post();
            postToThreadOf(&mContext, [state] { state->answer(); });
            state->changed.wait(lock, [&] { return !state->waiting || stop.stop_requested(); });
            lock.unlock();
            std::this_thread::sleep_for(State::kPause);
            lock.lock();
        }
    });
}

GuiStallWatch::~GuiStallWatch()
{
    {
        const std::lock_guard lock(mState->mutex);
        mWatcher.request_stop();
        mState->changed.notify_all();
    }
    mWatcher.join();
}

int GuiStallWatch::stalls() const
{
    const std::lock_guard lock(mState->mutex);
    return mState->stalls + (mState->pendingWait() > kStallLimit ? 1 : 0);
}

int GuiStallWatch::answered() const
{
    const std::lock_guard lock(mState->mutex);
    return mState->answered;
}

double GuiStallWatch::longestWaitMs() const
{
    const std::lock_guard lock(mState->mutex);
    return std::chrono::duration<double, std::milli>(std::max(mState->longest, mState->pendingWait()))
        .count();
}

} // namespace yomira::test
