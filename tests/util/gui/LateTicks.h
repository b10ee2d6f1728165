#pragma once

// Whether the main thread stays free: a 60 Hz timer on it, and how long the thread itself ran
// between two of its turns. A turn that comes after more than a frame of the thread's own
// running time means the thread was busy for longer than a frame: a late tick. The time the
// thread merely waited for a processor (a loaded machine) is not counted; the wall-clock gap
// is kept for the message.
//
//   LateTicks ticks;
//   ... run a job while the event loop runs ...
//   EXPECT_EQ(ticks.late(), 0) << ticks.longestBusyMs();

#include <algorithm>

#include <time.h>

#include <QElapsedTimer>
#include <QTimer>

// The calling thread's own running time.
inline double threadRunningMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

class LateTicks {
public:
    static constexpr int kFrameMs = 16;

    LateTicks()
    {
        mTimer.setTimerType(Qt::PreciseTimer);
        mTimer.setInterval(kFrameMs);
        QObject::connect(&mTimer, &QTimer::timeout, [this] { tick(); });
        mClock.start();
        mBusySince = threadRunningMs();
        mTimer.start();
    }

    int ticks() const { return mTicks; }
    int late() const { return mLate; }
    double longestBusyMs() const { return mLongestBusy; }
    qint64 longestGapMs() const { return mLongestGap; }

private:
    void tick()
    {
        const double running = threadRunningMs();
        const double busy = running - mBusySince;
        mBusySince = running;
        ++mTicks;
        mLongestBusy = std::max(mLongestBusy, busy);
        mLongestGap = std::max(mLongestGap, mClock.restart());
        if (busy > kFrameMs)
            ++mLate;
    }

    QTimer mTimer;
    QElapsedTimer mClock;
    double mBusySince = 0;
    int mTicks = 0;
    int mLate = 0;
    double mLongestBusy = 0;
    qint64 mLongestGap = 0;
};

// The main thread's longest run between two turns of its event loop, for work done on the main
// thread in slices: a call posted again at every turn measures the thread's own running time
// since the one before (a timer's turn may wait behind several slices on a loaded machine).
// While it lives the main thread never sleeps; keep it to the work being measured.
class BusyTurns {
public:
    // A turn is late after more than allowedBusyMs of the thread's own running time.
    explicit BusyTurns(double allowedBusyMs = LateTicks::kFrameMs)
        : mAllowedBusyMs(allowedBusyMs)
    {
        mSince = threadRunningMs();
        post();
    }

    int turns() const { return mTurns; }
    int late() const { return mLate; }
    double longestBusyMs() const { return mLongestBusy; }

private:
    void post()
    {
        // Calls still queued when this goes are dropped with the context.
        QMetaObject::invokeMethod(
            &mContext, [this] { turn(); }, Qt::QueuedConnection);
    }
    void turn()
    {
        const double running = threadRunningMs();
        const double busy = running - mSince;
        mSince = running;
        ++mTurns;
        mLongestBusy = std::max(mLongestBusy, busy);
        if (busy > mAllowedBusyMs)
            ++mLate;
        post();
    }

    QObject mContext;
    double mAllowedBusyMs;
    double mSince = 0;
    int mTurns = 0;
    int mLate = 0;
    double mLongestBusy = 0;
};
