#pragma once

// Whether the main thread stays free: a 60 Hz timer on it, and how late its turns came. A turn
// later than one frame beyond its time means the thread was busy for longer than a frame.
//
//   LateTicks ticks;
//   ... run a job while the event loop runs ...
//   EXPECT_EQ(ticks.late(), 0) << ticks.longestGapMs();

#include <QElapsedTimer>
#include <QTimer>

class LateTicks {
public:
    static constexpr int kFrameMs = 16;

    // Starts ticking; latenessMs is how much later than the frame a turn may come.
    explicit LateTicks(int latenessMs = kFrameMs)
        : mLatenessMs(latenessMs)
    {
        mTimer.setTimerType(Qt::PreciseTimer);
        mTimer.setInterval(kFrameMs);
        QObject::connect(&mTimer, &QTimer::timeout, [this] { tick(); });
        mClock.start();
        mTimer.start();
    }

    int ticks() const { return mTicks; }
    int late() const { return mLate; }
    qint64 longestGapMs() const { return mLongestGap; }

private:
    void tick()
    {
        const qint64 gap = mClock.restart();
        ++mTicks;
        mLongestGap = std::max(mLongestGap, gap);
        if (gap > kFrameMs + mLatenessMs)
            ++mLate;
    }

    QTimer mTimer;
    QElapsedTimer mClock;
    int mLatenessMs;
    int mTicks = 0;
    int mLate = 0;
    qint64 mLongestGap = 0;
};
