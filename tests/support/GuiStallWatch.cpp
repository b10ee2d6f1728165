#include "support/GuiStallWatch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

#include <execinfo.h>
#include <unistd.h>

#include "util/process/ThreadHandOff.h"

// Sanitizer builds have it: frames named with their source lines.
extern "C" __attribute__((weak)) void __sanitizer_symbolize_pc(
    void* pc, const char* format, char* out, size_t size);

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

// The GUI thread's stack is taken by a signal it is sent while it is held.

const int kStackSignal = SIGRTMIN + 5;
constexpr int kMaxFrames = 48;
void* gFrames[kMaxFrames];
std::atomic<int> gFrameCount = -1;

void takeStack(int)
{
    gFrameCount.store(backtrace(gFrames, kMaxFrames), std::memory_order_release);
}

std::string namedFrames(int count)
{
    std::string text;
    char** names = __sanitizer_symbolize_pc ? nullptr : backtrace_symbols(gFrames, count);
    for (int frame = 0; frame < count; ++frame) {
        char line[512] = {};
        if (names)
            std::snprintf(line, sizeof line, "%s", names[frame]);
        else
            __sanitizer_symbolize_pc(gFrames[frame], "%p %F %L", line, sizeof line);
        text += "  #" + std::to_string(frame) + ' ' + line + '\n';
    }
    std::free(names);
    return text;
}

} // namespace

struct GuiStallWatch::State {
    // Between two calls: the thread is asked often enough to see a stall soon after it
    // passes the limit, and seldom enough to leave it idle most of the time.
    static constexpr std::chrono::milliseconds kPause { 10 };

    const pid_t guiThread = ::gettid();
    // The GUI thread's scheduler statistics.
    const std::string statistics
        = "/proc/self/task/" + std::to_string(guiThread) + "/schedstat";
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

    // The GUI thread's stack at the first stall, for the report.
    std::string stallStack;

    // Called without the lock, while the GUI thread is held.
    std::string sampleStack() const
    {
        gFrameCount.store(-1, std::memory_order_relaxed);
        if (::tgkill(::getpid(), guiThread, kStackSignal) != 0)
            return {};
        const Clock::time_point until = Clock::now() + std::chrono::seconds(1);
        while (gFrameCount.load(std::memory_order_acquire) < 0 && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int count = gFrameCount.load(std::memory_order_acquire);
        return count > 0 ? namedFrames(count) : std::string();
    }
};

GuiStallWatch::GuiStallWatch()
    : mState(std::make_shared<State>())
{
    // The unwinder loads on first use, which a signal handler must not do.
    backtrace(gFrames, 1);
    struct sigaction action = {};
    action.sa_handler = takeStack;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(kStackSignal, &action, nullptr);
    mWatcher = std::jthread([this, state = mState](std::stop_token stop) {
        std::unique_lock lock(state->mutex);
        while (!stop.stop_requested()) {
            state->post();
            postToThreadOf(&mContext, [state] { state->answer(); });
            const auto answered = [&] { return !state->waiting || stop.stop_requested(); };
            while (!state->changed.wait_for(lock, State::kPause, answered)) {
                if (state->stallStack.empty() && state->heldFor() > kStallLimit) {
                    lock.unlock();
                    std::string stack = state->sampleStack();
                    lock.lock();
                    state->stallStack = stack.empty() ? "(not taken)\n" : std::move(stack);
                }
            }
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
    signal(kStackSignal, SIG_DFL);
    if (!mState->stallStack.empty())
        std::fprintf(stderr, "The GUI thread's stack when a call's wait passed %lld ms:\n%s",
            static_cast<long long>(kStallLimit.count()), mState->stallStack.c_str());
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

std::string GuiStallWatch::stallStack() const
{
    const std::lock_guard lock(mState->mutex);
    return mState->stallStack;
}

} // namespace yomira::test
