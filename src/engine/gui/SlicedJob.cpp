/*
 * Runs a job in short slices from a zero-interval timer on the event loop: slice() calls the step,
 * shows the share done and finishes through end(), which cancel() uses too.
 */
#include "engine/gui/SlicedJob.h"

#include <QElapsedTimer>

#include "engine/gui/ProgressWindow.h"

namespace {
constexpr float kPanelSteps = 1000;
}

SlicedJob::SlicedJob(
    const QString& title, const QString& status, Step step, DoneShare done, QObject* parent)
    : QObject(parent)
    , mStep(std::move(step))
    , mDone(std::move(done))
    , mPanel(std::make_unique<ProgressWindow>(title, status))
    , mTitle(title)
    , mStatus(status)
{
    mTimer.setInterval(0);
    connect(&mTimer, &QTimer::timeout, this, &SlicedJob::slice);
    connect(mPanel.get(), &ProgressWindow::cancelRequested, this, &SlicedJob::cancel);
}

SlicedJob::~SlicedJob() = default;

void SlicedJob::start()
{
    mPanel->start(kPanelSteps, mStatus, mTitle);
    mTimer.start();
}

void SlicedJob::cancel()
{
    // The timer is the running state: a cancel before start or after the end does nothing, so
    // finished is not emitted twice.
    if (!mTimer.isActive())
        return;
    mCancelled = true;
    end(false);
}

void SlicedJob::slice()
{
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    // The clock is read between steps, so one long step can overrun the slice.
    while (!done && clock.elapsed() < kSliceMs)
        done = mStep();
    mPanel->update(static_cast<float>(mDone() * kPanelSteps));
    if (done)
        end(true);
}

void SlicedJob::end(bool completed)
{
    mTimer.stop();
    mPanel->stopP();
    mPanel->closePanel();
    emit finished(completed);
}
