/*
 * Checks that a gate runs a worker's function on the main thread and holds the worker until it has
 * run or the gate closes. The test body is the main thread: the first test lets queued work run
 * while it waits, the second processes events only after the join.
 */
#include "util/process/MainThreadGate.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"

TEST(MainThreadGate, AWorkersWorkRunsOnTheMainThreadWhileTheWorkerWaits)
{
    MainThreadGate gate;
    std::atomic<bool> answered = false;
    bool ranOnMainThread = false;
    bool done = false;
    std::thread worker([&] {
        done = gate.run([&] { ranOnMainThread = QThread::currentThread() == qApp->thread(); });
        answered = true;
    });
    // Joining first would block the thread the worker is waiting for.
    EXPECT_TRUE(waitUntil([&] { return answered.load(); }));
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(ranOnMainThread);

    bool direct = false;
    EXPECT_TRUE(gate.run([&] { direct = true; })) << "on the main thread at once";
    EXPECT_TRUE(direct);
}

TEST(MainThreadGate, ClosingReleasesAWaitingWorkerAndLeavesItsWorkUndone)
{
    MainThreadGate gate;
    std::atomic<int> runs = 0;
    std::atomic<bool> waiting = false;
    // Starts true, so that false can only come from run().
    bool firstDone = true;
    bool laterDone = true;
    std::thread worker([&] {
        waiting = true;
        firstDone = gate.run([&] { ++runs; });
        laterDone = gate.run([&] { ++runs; });
    });
    while (!waiting)
        std::this_thread::yield();
    // The flag is set just before run(), so the pause gives the worker time to begin waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The main thread now waits for the worker, as an owner joining its threads does.
    gate.close();
    worker.join();
    EXPECT_FALSE(firstDone);
    EXPECT_FALSE(laterDone);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "the queued call finds the gate closed";
    EXPECT_TRUE(gate.isClosed());
}
