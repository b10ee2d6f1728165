#pragma once

// One save a while after the first of any number of changes: the web history is written 60 s
// after it first changes, however often it changes meanwhile. Main thread only.
//
//   DelayedSave historySave(std::chrono::seconds(60), [] { saveHistory(); });
//   historySave.noteChange();      // each change

#include <chrono>
#include <functional>

#include <QObject>
#include <QTimer>

class DelayedSave : public QObject {
    Q_OBJECT

public:
    DelayedSave(
        std::chrono::milliseconds delay, std::function<void()> save, QObject* parent = nullptr);

    // Schedules the save unless one is pending.
    void noteChange();
    bool isPending() const { return mTimer.isActive(); }
    // A pending save is dropped (termination saves anyway).
    void cancel() { mTimer.stop(); }

private:
    QTimer mTimer;
    std::function<void()> mSave;
};
