#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include "util/process/PoolJob.h"
#include "util/process/ThreadHandOff.h"

namespace {

// Handles events until done answers true or ten seconds passed; done's last answer.
template <typename Done> bool eventsUntil(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Keeps every thread of the shared pool busy until it goes, so that a job started meanwhile
// is not begun by any.
class BusyPool {
public:
    BusyPool()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        for (int thread = 0; thread < pool->maxThreadCount(); ++thread) {
            pool->start(QRunnable::create(handedOver([this] {
                ++mBusy;
                while (!mRelease)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            })));
        }
        while (mBusy < pool->maxThreadCount())
            std::this_thread::yield();
    }
    ~BusyPool()
    {
        mRelease = true;
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    std::atomic<int> mBusy = 0;
    std::atomic<bool> mRelease = false;
};

} // namespace

// The work runs once on a thread of the shared pool (no thread is started for it) under the
// job's token, and its end comes back on the job's thread with what it wrote, also when it
// threw.
TEST(PoolJob, RunsOnThePoolAndEndsOnItsOwnThread)
{
    for (const bool throws : { false, true }) {
        QThread* ranOn = nullptr;
        int runs = 0;
        bool cancelledInside = true;
        PoolJob job([&] {
            ranOn = QThread::currentThread();
            ++runs;
            cancelledInside = isJobCancelled();
            if (throws)
                throw std::runtime_error("work");
        });
        QThread* endedOn = nullptr;
        int seenRuns = -1;
        QObject::connect(&job, &PoolJob::finished, [&] {
            endedOn = QThread::currentThread();
            seenRuns = runs;
        });
        job.start();
        job.start(); // started once
        EXPECT_TRUE(job.isRunning());
        ASSERT_TRUE(eventsUntil([&] { return endedOn != nullptr; })) << throws;
        EXPECT_TRUE(QThreadPool::globalInstance()->contains(ranOn)) << throws;
        EXPECT_EQ(endedOn, QThread::currentThread());
        EXPECT_EQ(seenRuns, 1);
        EXPECT_FALSE(cancelledInside);
        EXPECT_FALSE(job.isRunning());
    }
}

// A job that no pool thread has begun never runs once destroyed; a cancelled one runs seeing its
// token cancelled and still ends; destroying a running job cancels it and returns once the work
// is over.
TEST(PoolJob, CancelledAndDestroyedJobs)
{
    std::atomic<int> runs = 0;
    {
        const BusyPool busy;
        PoolJob destroyed([&] { ++runs; });
        destroyed.start();
    }
    EXPECT_EQ(runs, 0);

    bool sawCancel = false;
    bool ended = false;
    {
        PoolJob cancelled([&] { sawCancel = isJobCancelled(); });
        QObject::connect(&cancelled, &PoolJob::finished, [&] { ended = true; });
        {
            const BusyPool busy;
            cancelled.start();
            cancelled.cancel();
        }
        ASSERT_TRUE(eventsUntil([&] { return ended; }));
        EXPECT_TRUE(sawCancel);
    }

    std::atomic<bool> began = false;
    std::atomic<bool> over = false;
    {
        PoolJob running([&] {
            began = true;
            while (!isJobCancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            over = true;
        });
        running.start();
        while (!began)
            std::this_thread::yield();
    }
    EXPECT_TRUE(over);
}

// run(): ended comes on the owner's thread and the job goes after it; an owner destroyed first
// takes the job with it, and ended never runs.
TEST(PoolJob, OwnedJobsGoAfterTheirEndOrWithTheirOwner)
{
    QObject owner;
    int result = 0;
    bool ended = false;
    QPointer<PoolJob> job = PoolJob::run(&owner, [&] { result = 42; }, [&] {
        ended = true;
        EXPECT_EQ(result, 42);
    });
    ASSERT_TRUE(eventsUntil([&] { return job.isNull(); }));
    EXPECT_TRUE(ended);

    std::atomic<int> runs = 0;
    bool endedAfterOwner = false;
    {
        const BusyPool busy;
        auto shortLived = std::make_unique<QObject>();
        job = PoolJob::run(shortLived.get(), [&] { ++runs; }, [&] { endedAfterOwner = true; });
        shortLived.reset();
        EXPECT_TRUE(job.isNull());
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(endedAfterOwner);
}
