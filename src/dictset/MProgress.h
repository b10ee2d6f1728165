#pragma once

// The reporter of jobs on worker threads whose progress an object of the main thread shows
// (the background indexer and its windows). Each report becomes a call of one of the target's
// ProgressTarget functions, queued to the target's thread; the job never waits, except in
// Finish:
//
//   start()            Start: the maximum is in GetMax(), the status text in Message()
//   update()           Update, only when the whole percentage changed: GetValue() holds it
//   setInfo(QString)   SetInfo
//   finished()         Finish, which returns once the target has handled it
//
// The target reads the reporter when a call arrives, so a later value may already stand there.
// A job may update after every record: the target hears of at most 101 percentages.
//
//   MProgress progress(indexer);   // the indexer is a ProgressTarget
//   progress.Start(1000, nullptr, title);
//   for (int n = 1; n <= 1000; ++n)
//       progress.Update(0, n);     // 100 calls of update(): 1 to 100 percent
//   progress.Finish();

#include <QObject>
#include <QString>

#include "util/process/Progress.h"

// What an MProgress reports to, on the thread the target lives in.
class ProgressTarget : public QObject {
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void update() = 0;
    virtual void setInfo(const QString& info) = 0;
    virtual void finished() = 0;
};

class MProgress : public CProgressT {
public:
    // The target is not owned and must outlive the reporter; null reports to nobody.
    explicit MProgress(ProgressTarget* target);

    // The maximum (100 when not above 0 for the percentages), the status text (the title when
    // one is given, else the status when one is given), then start().
    void Start(float maximum, const unsigned char* status, const unsigned char* title) override;
    // The whole percentage of the value: when it differs from the last one sent, it becomes
    // the value and update() is posted (1); otherwise nothing (0).
    int Update(int16_t kind, float value) override;
    // Nothing: this reporter shows no status text.
    void SetStatusText(const char* text) override;
    void SetInfo(const QString& info) override;

    // update() whatever the percentage.
    void PostUpdate();
    // finished(), waiting until the target has handled it: called directly on the target's
    // thread, else blocking the calling thread (which must not be one the target's thread
    // waits for).
    void Finish();

private:
    // The target's function, queued to its thread.
    void post(void (ProgressTarget::*report)()) const;

    ProgressTarget* mTarget;
};
