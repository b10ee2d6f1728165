#pragma once

// An engine reporter that drives a progress bar and a status label already placed in a window
// (the browser's status bar, the simple downloader), and a Cancel button beside them when the
// window has one: shown while a job runs, it cancels the job at its next update. Jobs report
// from worker threads as well as from the main thread and never wait for the views: a change
// from a worker is posted to the main thread. The bar hears of a value only when the whole
// percentage changes, so a job causes at most about 100 redraws whatever the number of updates.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include <QPointer>
#include <QString>

#include "util/process/Progress.h"

class QAbstractButton;
class QLabel;
class QProgressBar;

class CProgressBar : public CProgressT {
public:
    // No views yet; no cancel.
    CProgressBar();

    // The views to drive; none is owned (any may be null, and any may go away first).
    void SetViews(
        QProgressBar* indicator, QLabel* statusField, QAbstractButton* cancelButton = nullptr);
    // The bar driven, null when none or gone. Main thread only.
    QProgressBar* Indicator() const;
    // The status label driven, null when none or gone. Main thread only.
    QLabel* StatusField() const;
    // The Cancel button driven, null when none or gone. Main thread only.
    QAbstractButton* CancelButton() const;

    // With a bar, the value it was last set to; else the last value reported.
    float GetValue() const override;
    // Update(value).
    void SetValue(float value) override;
    // A given UTF-8 text becomes the status (the second argument is not shown).
    void SetMessage(const unsigned char* text, const unsigned char* title) override;
    // The maximum (100 when not above 0) becomes the bar's, the value 0; bar and status are
    // shown, the status set to the given message.
    void Start(float maximum, const unsigned char* message, const unsigned char* title) override;
    // Hides the bar and the Cancel button and empties the status.
    void Stop() override;
    // Polls the cancel keys and the Cancel button (a click cancels the reporter and the job
    // running on the calling thread), keeps the value and, when the whole percentage of the
    // bar's maximum changes, sets the bar; 0.
    int Update(int16_t kind, float value) override;
    void SetStatusPascal(const unsigned char* text) override;
    void SetStatusCString(const char* text) override;
    // True once the Cancel button was clicked during this job.
    bool IsCancelled() const override;

    // Seconds since Start; 0 before it. Any thread.
    double SecondsSinceStart() const;

private:
    // Read and written on the main thread only.
    struct Views {
        QPointer<QProgressBar> indicator;
        QPointer<QLabel> statusField;
        QPointer<QAbstractButton> cancelButton;
        QMetaObject::Connection cancelClicked;
    };

    // Runs the change on the main thread without waiting; it outlives this reporter if need be.
    void post(std::function<void(Views&)> change) const;
    void setStatus(const QString& status);

    std::shared_ptr<Views> mViews;
    // Set by the button on the main thread, read by the job: it outlives this reporter with
    // the button's connection.
    std::shared_ptr<std::atomic<bool>> mCancelClicked = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> mHasIndicator { false };
    std::atomic<float> mShownValue { 0 };
    PercentSteps mSteps;
    // When Start last ran, in steady-clock ticks: read by any thread while a job restarts it.
    static constexpr std::chrono::steady_clock::rep kNotStarted = -1;
    std::atomic<std::chrono::steady_clock::rep> mStarted { kNotStarted };
};
