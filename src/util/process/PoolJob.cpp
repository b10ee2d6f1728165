/*
 * Runs work on the shared pool and reports its end on the job's own thread. The worker posts end
 * as its last step, and end waits for the pool call to finish before it emits finished.
 */
#include "util/process/PoolJob.h"

#include <QScopeGuard>

#include "util/process/ThreadHandOff.h"

PoolJob::PoolJob(Work work, QObject* parent)
    : QObject(parent)
    , mWork(std::move(work))
{
}

PoolJob::~PoolJob()
{
    // Cancelling comes first so that running work can stop at its next poll, which shortens the
    // wait below.
    cancel();
    if (mRun && !mRun->takeBack())
        mRun->waitUntilEnded();
}

PoolJob* PoolJob::run(QObject* owner, Work work, std::function<void()> ended)
{
    auto* job = new PoolJob(std::move(work), owner);
    connect(job, &PoolJob::finished, job, [job, ended = std::move(ended)] {
        if (ended)
            ended();
        // Deferred, because the job is still emitting finished here.
        job->deleteLater();
    });
    job->start();
    return job;
}

void PoolJob::start()
{
    // The call is kept after its end, so a job starts only once.
    if (mRun)
        return;
    mRunning = true;
    mRun.emplace(
        [this] {
            // Work that throws still ends, rather than leaving its owner waiting.
            const auto ended = qScopeGuard([this] { postToThreadOf(this, [this] { end(); }); });
            mWork();
        },
        mCancel);
}

void PoolJob::cancel()
{
    mCancel.cancel();
}

void PoolJob::waitForWorker()
{
    if (mRun)
        mRun->waitUntilEnded();
}

void PoolJob::end()
{
    // The pool call's lock hands over what the work wrote.
    waitForWorker();
    mRunning = false;
    emit finished();
}
