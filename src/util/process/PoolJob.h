#pragma once

// A job on the process's shared pool (see PoolCall.h) whose end comes back on its own thread:
// the work runs once under the job's CancelToken (the engine loops it calls poll it), then
// finished() arrives through the event loop, after the worker has let go of the work, so that
// everything the work wrote is seen. Progress goes to a reporter of the ProgressFactory that
// the work makes; ProgressJob adds a panel of the job's own. Destroying the job cancels it:
// work that no pool thread has begun never runs, work that runs is waited for.
//
//   auto pages = std::make_shared<int>(0);
//   PoolJob::run(window, [pages] { *pages = countPages(path); }, [pages] { show(*pages); });
//
// run() hands a job to an owner that keeps it until its end and then lets it go; a job kept
// by its caller is made, connected and started as a QObject:
//
//   mBuild = std::make_unique<PoolJob>([=] { build(path); });
//   connect(mBuild.get(), &PoolJob::finished, this, &View::built);
//   mBuild->start();

#include <functional>
#include <optional>

#include <QObject>

#include "util/process/CancelToken.h"
#include "util/process/PoolCall.h"

class PoolJob : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void()>;

    explicit PoolJob(Work work, QObject* parent = nullptr);
    ~PoolJob() override;

    // Starts a job that the owner keeps (owner's thread only): ended (may be empty) runs on the
    // owner's thread once the work is over, then the job goes. Destroying the owner first
    // destroys the job as above, and ended never runs.
    static PoolJob* run(QObject* owner, Work work, std::function<void()> ended = {});

    // Hands the work to the pool; nothing when the job has already started.
    void start();
    // Asks the work to stop; it sees the request at its next poll.
    void cancel();
    bool isRunning() const { return mRunning; }
    bool isCancelled() const { return mCancel.isCancelled(); }
    const CancelToken& token() const { return mCancel; }
    // Waits for the work's end (tests and shutdown); finished() still comes through the event
    // loop.
    void waitForWorker();

signals:
    // On the job's thread once the work is over, whether it returned, threw or was cancelled.
    void finished();

private:
    void end();

    Work mWork;
    CancelToken mCancel;
    std::optional<PoolCall> mRun;
    bool mRunning = false;
};
