#pragma once

// A long job on the process's shared pool (a PoolJob), with a progress panel of its own. The body
// runs under the job's CancelToken (the engine loops it calls poll it) and reports through a
// CProgressWin, whose panel is fed by queued calls: the main thread never waits for the job and
// never handles events on its behalf. The panel's Cancel, or Escape in the panel, cancels this
// job and no other. The job's end comes back on the main thread as finished(). Destroying a
// running job cancels it and waits for it to end; one that no pool thread has begun yet never
// runs.
//
//   auto job = std::make_unique<ProgressJob>(tr("Print"), name, [=](CProgressT& progress) {
//       progress.Start(pages, nullptr, nullptr);
//       for (...) { if (isJobCancelled()) return false; ...; progress.Update(0, done); }
//       return true;
//   });
//   connect(job.get(), &ProgressJob::finished, window, [](bool done) { ... });
//   job->start();

#include <atomic>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "util/process/PoolJob.h"

class CProgressT;
class CProgressWin;
class ProgressWindow;

class ProgressJob : public QObject {
    Q_OBJECT

public:
    // Runs on the worker; true when the job did all it had to.
    using Body = std::function<bool(CProgressT& progress)>;

    // On the main thread. The panel shows the title and the status once the job starts.
    ProgressJob(const QString& title, const QString& status, Body body, QObject* parent = nullptr);
    ~ProgressJob() override;

    // Hands the job to the pool; nothing when the job has already started.
    void start();
    // Asks the body to stop; it sees the request at its next poll.
    void cancel();
    bool isRunning() const { return mRun.isRunning(); }
    bool isCancelled() const { return mRun.isCancelled(); }
    // The job's panel; built on the main thread once the job reported.
    ProgressWindow* window() const;
    // Waits for the job's end (tests and shutdown); finished() still comes through the event
    // loop.
    void waitForWorker();

signals:
    // On the main thread once the job has ended: true when the body succeeded and the job
    // was not cancelled. The panel is closed by then.
    void finished(bool succeeded);

private:
    void end();

    Body mBody;
    std::unique_ptr<CProgressWin> mProgress;
    std::atomic<bool> mSucceeded { false };
    // Last: it goes first, cancelling and waiting for the body while what it uses still lives.
    PoolJob mRun;
};
