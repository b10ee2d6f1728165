#pragma once

// Whether the main thread stays free, by how long the thread itself ran between two of its
// turns. A turn that comes after more of the thread's own running time than allowed is a late
// turn. The time the thread merely waited for a processor (a loaded machine) is not counted.
//
//   LateTicks ticks;              // a 60 Hz timer: for jobs on workers
//   ... run a job while the event loop runs ...
//   EXPECT_EQ(ticks.late(), 0) << ticks.longestBusyMs();

#include <algorithm>

#include <time.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The turns seen so far and the thread's own running time between them.
class BusyRecord {
public:
    static constexpr int kFrameMs = 16;

    // A turn is late after more than allowedBusyMs of the thread's own running time.
    explicit BusyRecord(double allowedBusyMs)
        : mAllowedBusyMs(allowedBusyMs)
        , mSince(threadRunningMs())
    {
    }

    int turns() const { return mTurns; }
    int late() const { return mLate; }
    double longestBusyMs() const { return mLongestBusy; }

protected:
    // A turn set apart, on the measured thread: not counted, the next measured from it. How
    // long the thread ran before it (ms).
    double skipTurn()
    {
        const double running = threadRunningMs();
        const double busy = running - mSince;
        mSince = running;
        return busy;
    }
    // Called at each turn, on the measured thread.
    void turn()
    {
        const double running = threadRunningMs();
        const double busy = running - mSince;
        mSince = running;
        ++mTurns;
        mLongestBusy = std::max(mLongestBusy, busy);
        if (busy > mAllowedBusyMs)
            ++mLate;
    }

private:
    static double threadRunningMs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
    }

    double mAllowedBusyMs;
    double mSince;
    int mTurns = 0;
    int mLate = 0;
    double mLongestBusy = 0;
};

// A 60 Hz timer on the main thread; the wall-clock gap between its turns is kept for messages.
// A turn is late after two frames of the thread's own running time: on a loaded machine a
// frame's work stretches (shared caches, a slower clock), while work that belongs on a worker
// holds the thread for many frames.
class LateTicks : public BusyRecord {
public:
    LateTicks()
        : BusyRecord(2 * kFrameMs)
    {
        mTimer.setTimerType(Qt::PreciseTimer);
        mTimer.setInterval(kFrameMs);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            turn();
            mLongestGap = std::max(mLongestGap, mClock.restart());
        });
        mClock.start();
        mTimer.start();
    }

    qint64 longestGapMs() const { return mLongestGap; }

private:
    QTimer mTimer;
    QElapsedTimer mClock;
    qint64 mLongestGap = 0;
};

// Every turn of the main thread's event loop, for work done on the main thread in slices: a
// call posted again at every turn (a timer's turn may wait behind several slices on a loaded
// machine). While it lives the main thread never sleeps; keep it to the work being measured.
class BusyTurns : public BusyRecord {
public:
    explicit BusyTurns(double allowedBusyMs = kFrameMs)
        : BusyRecord(allowedBusyMs)
    {
        post();
    }

private:
    void post()
    {
        // Calls still queued when this goes are dropped with the context.
        QMetaObject::invokeMethod(
            &mContext,
            [this] {
                turn();
                post();
            },
            Qt::QueuedConnection);
    }

    QObject mContext;
};
