#include "util/process/ThreadHandOff.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QProcess>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"
#include "util/process/PoolCall.h"

// Under ThreadSanitizer these are the hand-overs themselves: captures built on one thread and
// read on another with only Qt's (unseen) queue between them, with nothing suppressed.

TEST(ThreadHandOff, AWorkersPostedWorkRunsOnTheReceiversThreadWithItsCapturesWhole)
{
    QObject receiver;
    std::vector<std::string> seen;
    bool onMainThread = false;
    std::thread worker([&] {
        for (int post = 0; post < 50; ++post) {
            std::string built = "report " + std::to_string(post);
            postToThreadOf(&receiver, [&, built = std::move(built)] {
                seen.push_back(built);
                onMainThread = QThread::currentThread() == qApp->thread();
            });
        }
    });
    worker.join();
    EXPECT_TRUE(waitUntil([&] { return seen.size() == 50; }));
    ASSERT_EQ(seen.size(), 50u);
    EXPECT_EQ(seen.front(), "report 0");
    EXPECT_EQ(seen.back(), "report 49") << "in the order posted";
    EXPECT_TRUE(onMainThread);
}

TEST(ThreadHandOff, WorkPostedToAReceiverDestroyedFirstIsDroppedAndItsCapturesFreed)
{
    auto receiver = std::make_unique<QObject>();
    const auto captured = std::make_shared<int>(7);
    std::atomic<bool> ran = false;
    std::thread worker([&, watched = captured] {
        postToThreadOf(receiver.get(), [&ran, watched] { ran = *watched == 7; });
    });
    worker.join();
    receiver.reset();
    settle(std::chrono::milliseconds(20));
    EXPECT_FALSE(ran);
    EXPECT_EQ(captured.use_count(), 1) << "the dropped call's copy is gone";
}

TEST(ThreadHandOff, APoolTaskSeesWhatItsStarterWrote)
{
    std::vector<int> numbers;
    std::atomic<int> sum = -1;
    for (int n = 1; n <= 100; ++n)
        numbers.push_back(n);
    QThreadPool::globalInstance()->start(QRunnable::create(handedOver([&sum, numbers] {
        int total = 0;
        for (const int n : numbers)
            total += n;
        sum = total;
    })));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(sum, 5050);
}

// QProcess's child shares the parent's memory until its exec: under ThreadSanitizer the hand-overs
// of the thread that started it must still order what it wrote before.
TEST(ThreadHandOff, APoolCallStartedAfterAChildProcessSeesWhatItsStarterWrote)
{
    const auto written = std::make_shared<std::string>("before");
    QProcess child;
    child.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(child.waitForFinished(10000));
    *written = "after the child";
    std::string seen;
    PoolCall reading([&seen, written] { seen = *written; });
    reading.waitUntilEnded();
    EXPECT_EQ(seen, "after the child");
}

TEST(ThreadHandOff, ABlockingCallRunsOnTheReceiversThreadAndTheCallerSeesItsWrites)
{
    QObject receiver;
    std::string written;
    bool ran = false;
    std::atomic<bool> returned = false;
    std::thread worker([&] {
        ran = runOnThreadOfBlocking(&receiver, [&] {
            written = QThread::currentThread() == qApp->thread() ? "on the main thread" : "elsewhere";
        });
        // Read by the caller after the call: ordered only by Qt's wait.
        written += ", read by the worker";
        returned = true;
    });
    EXPECT_TRUE(waitUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(written, "on the main thread, read by the worker");

    bool direct = false;
    EXPECT_TRUE(runOnThreadOfBlocking(&receiver, [&] { direct = true; })) << "at once on its thread";
    EXPECT_TRUE(direct);
}

// Qt drops a queued call's last reference on whichever thread comes last: here the poster's,
// after the receiver ran the call. The semaphore is Qt's futex wait, unseen like Qt's counting.
TEST(ThreadHandOff, TheThreadThatDestroysWorkAfterItRanSeesWhatTheRunWrote)
{
    auto work = std::make_unique<HandedOver<std::function<void()>>>(
        [text = std::make_shared<std::string>()] { *text = std::string(100, 'x'); });
    HandedOver<std::function<void()>>& running = *work;
    QSemaphore ran;
    std::thread dropper([&ran, work = std::move(work)]() mutable {
        ran.acquire();
        work.reset();
    });
    running();
    ran.release();
    dropper.join();
}
