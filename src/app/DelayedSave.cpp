#include "app/DelayedSave.h"

DelayedSave::DelayedSave(
    std::chrono::milliseconds delay, std::function<void()> save, QObject* parent)
    : QObject(parent)
    , mSave(std::move(save))
{
    mTimer.setSingleShot(true);
    // A coarse timer may fire 5 % early: the save is promised after the delay.
    mTimer.setTimerType(Qt::PreciseTimer);
    mTimer.setInterval(delay);
    connect(&mTimer, &QTimer::timeout, this, [this] { mSave(); });
}

void DelayedSave::noteChange()
{
    if (!mTimer.isActive())
        mTimer.start();
}
