#pragma once

// Work that must stay on the main thread, because it uses what the windows use there without a
// lock (the PDF translation reads and fills the shared translation memory that the PDF view's
// quick glosses use), but takes far longer than a frame: done in slices of at most kSliceMs, one
// per turn of the event loop, so the windows go on drawing and taking input. Work that touches
// nothing of the main thread's is a ProgressJob on the shared pool instead. It has a progress
// panel of its own, whose Cancel (or Escape in the panel) stops this job before its next slice
// and no other.
//
//   SlicedJob job(tr("Translate"), name, [&] { return builder.step(); },
//       [&] { return builder.doneShare(); });
//   connect(&job, &SlicedJob::finished, ...);
//   job.start();

#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QTimer>

class ProgressWindow;

class SlicedJob : public QObject {
    Q_OBJECT

public:
    static constexpr int kSliceMs = 8;

    // One step of the work: true once there is nothing left to do.
    using Step = std::function<bool()>;
    // How much is done, from 0 to 1.
    using DoneShare = std::function<double()>;

    SlicedJob(const QString& title, const QString& status, Step step, DoneShare done,
        QObject* parent = nullptr);
    ~SlicedJob() override;

    // The first slice comes at the next turn of the event loop.
    void start();
    void cancel();
    bool isRunning() const { return mTimer.isActive(); }
    bool isCancelled() const { return mCancelled; }
    ProgressWindow* window() const { return mPanel.get(); }

signals:
    // The work is done (true) or was cancelled (false); the panel is closed by then.
    void finished(bool completed);

private:
    void slice();
    void end(bool completed);

    Step mStep;
    DoneShare mDone;
    std::unique_ptr<ProgressWindow> mPanel;
    QString mTitle;
    QString mStatus;
    QTimer mTimer;
    bool mCancelled = false;
};
