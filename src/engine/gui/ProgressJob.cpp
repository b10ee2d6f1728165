/*
 * Joins a pool run to a progress panel: the panel's cancel request cancels the run, and the end of
 * the run closes the panel before the result is passed on.
 */
#include "engine/gui/ProgressJob.h"

#include "engine/gui/ProgressWindow.h"

ProgressJob::ProgressJob(const QString& title, const QString& status, Body body, QObject* parent)
    : QObject(parent)
    , mBody(std::move(body))
    , mProgress(std::make_unique<CProgressWin>(title, status))
    , mRun([this] { mSucceeded = mBody(*mProgress); })
{
    connect(mProgress->Window(), &ProgressWindow::cancelRequested, this, &ProgressJob::cancel);
    connect(&mRun, &PoolJob::finished, this, &ProgressJob::end);
}

ProgressJob::~ProgressJob() = default;

void ProgressJob::start()
{
    mRun.start();
}

void ProgressJob::cancel()
{
    mRun.cancel();
}

ProgressWindow* ProgressJob::window() const
{
    return mProgress->Window();
}

void ProgressJob::waitForWorker()
{
    mRun.waitForWorker();
}

void ProgressJob::end()
{
    mProgress->Close();
    // A body that returns true despite a cancel request is still reported as not succeeded.
    emit finished(mSucceeded && !isCancelled());
}
