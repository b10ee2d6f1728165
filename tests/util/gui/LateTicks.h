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
    // The calling thread's own running time.
    static double threadRunningMs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
    }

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
