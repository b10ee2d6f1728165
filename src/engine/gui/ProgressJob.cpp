#include "engine/gui/ProgressJob.h"

#include <QThread>

#include "engine/gui/ProgressWindow.h"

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
    waitForWorker();
}

void ProgressJob::start()
{
    if (mThread)
        return;
    mRunning = true;
    mThread.reset(QThread::create([this, token = mCancel] {
        const CancelScope scope(token);
        mSucceeded = mBody(*mProgress);
    }));
    connect(mThread.get(), &QThread::finished, this, &ProgressJob::end, Qt::QueuedConnection);
    mThread->start();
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
    if (mThread)
        mThread->wait();
}

void ProgressJob::end()
{
    waitForWorker();
    mProgress->Close();
    mRunning = false;
    emit finished(mSucceeded && !isCancelled());
}
