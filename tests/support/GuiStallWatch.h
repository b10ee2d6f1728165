#pragma once

// Whether the GUI thread stays free while a job runs. A watcher thread hands the GUI thread a
// call every few milliseconds and times how long each call waits for its turn; a wait past
// kStallLimit is a stall: the thread was held by work of its own or waited on another thread.
// The time the thread was runnable but had no core (a loaded machine) is taken off the wait,
// so that work that belongs on a worker shows and a busy machine does not.
// How long the thread's own turns take is a speed goal: bench/window_turns_bench.cpp.
//
//   const GuiStallWatch watch;   // on the GUI thread; its event loop runs meanwhile
//   ... run the job ...
//   EXPECT_EQ(watch.stalls(), 0) << "longest wait " << watch.longestWaitMs() << " ms";

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <QObject>

namespace yomira::test {

class GuiStallWatch {
public:
    static constexpr std::chrono::milliseconds kStallLimit { 250 };

    // On the GUI thread: the thread it watches.
    GuiStallWatch();
    ~GuiStallWatch();
    GuiStallWatch(const GuiStallWatch&) = delete;
    GuiStallWatch& operator=(const GuiStallWatch&) = delete;

    // The calls that waited past the limit, the one still waiting counted once it has.
    int stalls() const;
    // The calls the GUI thread has taken.
    int answered() const;
    double longestWaitMs() const;
    // The GUI thread's stack when a call first waited past the limit (one frame a line, named
    // with source lines in sanitizer builds); empty without a stall. Printed on standard error
    // when the watch ends.
    std::string stallStack() const;

private:
    struct State;
    std::shared_ptr<State> mState;
    // Receives the calls on the GUI thread; calls still queued when it goes are dropped.
    QObject mContext;
    std::jthread mWatcher;
};

} // namespace yomira::test
