#include "engine/gui/ProgressJob.h"

#include "engine/gui/ProgressWindow.h"

#include <QScopeGuard>

ProgressJob::ProgressJob(const QString& title, const QString& status, Body body, QObject* parent)
    : QObject(parent)
    , mBody(std::move(body))
    , mProgress(std::make_unique<CProgressWin>(title, status))
{
    connect(mProgress->Window(), &ProgressWindow::cancelRequested, this, &ProgressJob::cancel);
}

ProgressJob::~ProgressJob()
{
    cancel();
    if (mRun && !mRun->takeBack())
        mRun->waitUntilEnded();
}

void ProgressJob::start()
{
    if (mRun)
        return;
    mRunning = true;
    mRun.emplace(
        [this] {
            // A body that throws ends as a failed job, not as one that never ends.
            const auto ended = qScopeGuard(
                [this] { QMetaObject::invokeMethod(this, &ProgressJob::end, Qt::QueuedConnection); });
            mSucceeded = mBody(*mProgress);
        },
        mCancel);
}

void ProgressJob::cancel()
{
    mCancel.cancel();
}

ProgressWindow* ProgressJob::window() const
{
    return mProgress->Window();
}

void ProgressJob::waitForWorker()
{
    if (mRun)
        mRun->waitUntilEnded();
}

void ProgressJob::end()
{
    waitForWorker();
    mProgress->Close();
    mRunning = false;
    emit finished(mSucceeded && !isCancelled());
}
