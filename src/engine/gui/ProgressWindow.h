#pragma once

// The application's progress panel for long jobs (loading dictionaries, index builds,
// installation): a bar from 0 to 100 percent, a status line and a Cancel button; and
// CProgressWin, the engine reporter that drives one. Jobs run on workers, report from there and
// never wait for the panel: a report is posted to the main thread, a bar update only when the
// whole percentage changed (at most 101 per job). Reporting never handles pending events, so
// a job on the main thread would leave the panel undrawn: long jobs belong on workers.

#include <atomic>
#include <functional>
#include <memory>

#include <QObject>
#include <QRect>
#include <QString>

#include "util/process/Progress.h"

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

class ProgressWindow : public QObject {
    Q_OBJECT

public:
    // May be made on any thread; it lives on the main thread, where its panel is built (at once
    // there, else as soon as the main thread gets to it). A non-null status and title are shown;
    // no cancel requested.
    explicit ProgressWindow(const QString& title = QString(), const QString& status = QString());
    // On the main thread.
    ~ProgressWindow() override;

    // The operations below may be called from any thread and never wait.

    // The bar goes to 0 of 100 percent of the maximum (100 when it is not above 0), the panel
    // comes to the front, a given (non-null) status and title are set.
    void start(float maximum, const QString& status, const QString& title);
    // The bar shows the whole percentage 100 * value / maximum; the panel hears of the value
    // only when that percentage changed.
    void update(float value);
    // True once Cancel was clicked (or Escape pressed in the panel).
    bool wantCancel() const { return mCancelRequested.load(); }
    // The bar to 100 percent.
    void stopP();
    // Hides the panel.
    void closePanel();
    // Sets the status line.
    void setStatus(const QString& status);

    // On the main thread, once the panel is built (null before).
    QDialog* progressPanel() const { return mPanel.get(); }
    QLabel* statusField() const { return mStatusField; }
    QProgressBar* bar() const { return mBar; }
    QPushButton* cancelButton() const { return mCancelButton; }
    // The Cancel button's frame in the panel; empty before the panel is built.
    QRect cancelButtonRect() const;
    // How often the bar was redrawn since the panel was built.
    int redrawCount() const { return mRedraws; }

public slots:
    // Cancel: remembers the request, which a reporting job hears at its next update, and
    // emits cancelRequested. The panel stays up until the job closes it.
    void requestCancel();

signals:
    // Cancel was clicked (or Escape pressed in the panel): jobs with a token of their own
    // connect it to their cancel.
    void cancelRequested();

private:
    // Runs the change on the main thread once the panel is built, without waiting.
    void post(std::function<void()> change);
    void buildPanel();
    void showPercent(int percent);

    std::unique_ptr<QDialog> mPanel;
    QProgressBar* mBar = nullptr;
    QLabel* mStatusField = nullptr;
    QPushButton* mCancelButton = nullptr;
    int mRedraws = 0;
    PercentSteps mSteps;
    std::atomic<bool> mCancelRequested { false };
};

// An engine reporter shown in its own ProgressWindow.
class CProgressWin : public CProgressT {
public:
    // Creates the panel; a non-null status becomes its status line, a non-null title its title.
    CProgressWin(const QString& title, const QString& status);
    // Closes the panel and lets it go on the main thread.
    ~CProgressWin() override;

    // Texts are length-prefixed UTF-8, or null.
    void Start(float maximum, const unsigned char* status, const unsigned char* title) override;
    // The bar to full.
    void Stop() override;
    // Once the panel's Cancel was asked for: the reporter is cancelled, and so is the job
    // running on the calling thread (cancelCurrentJob); then shows the value; 0.
    int Update(int16_t kind, float value) override;
    // The UTF-8 text becomes the status line.
    void SetStatusText(const char* text) override;
    // A non-null text becomes the status line.
    void SetInfo(const QString& info) override;
    void Close();

    ProgressWindow* Window() const { return mPanel.get(); }

private:
    struct MainThreadDelete {
        void operator()(ProgressWindow* panel) const;
    };
    std::unique_ptr<ProgressWindow, MainThreadDelete> mPanel;
};

// Makes a CProgressWin for every engine job that asks for a reporter.
class ProgressWindowFactory : public ProgressFactory {
public:
    std::unique_ptr<CProgressT> create(const QString& title, const QString& status) const override;
    // Installs one for the whole process.
    static void install();
};
