#pragma once

// The application's progress panel for long jobs (loading dictionaries, index builds,
// installation): a bar from 0 to 100 percent, a status line and a Cancel button; and
// CProgressWin, the engine reporter that drives one. Jobs report from worker threads as well
// as from the main thread: every change of the panel runs on the main thread, a worker waiting
// until it is done.

#include <atomic>
#include <memory>

#include <QDialog>
#include <QString>

#include "engine/Progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    // Built on the main thread; no cancel requested.
    explicit ProgressWindow(QWidget* parent = nullptr);

    // The bar goes to 0 of 100 percent of the maximum (100 when it is not above 0), the panel
    // comes to the front, a given (non-null) status and title are set, then pending events are
    // handled.
    void start(float maximum, const QString& status, const QString& title);
    // The bar shows the whole percentage 100 * value / maximum; it is redrawn only when that
    // percentage changed. Then pending events are handled (a click on Cancel among them).
    void update(float value);
    // True once Cancel was clicked (or Escape pressed in the panel).
    bool wantCancel() const { return mCancelRequested.load(); }
    // The bar to 100 percent.
    void stopP();
    // Hides the panel.
    void closePanel();
    // Sets the status line.
    void setStatus(const QString& status);

    QLabel* statusField() const { return mStatusField; }
    QDialog* progressPanel() { return this; }
    QProgressBar* bar() const { return mBar; }
    QPushButton* cancelButton() const { return mCancelButton; }
    // How often the bar was redrawn since the panel was built.
    int redrawCount() const { return mRedraws; }

public slots:
    // Cancel: remembers the request and asks the running job to stop.
    void reject() override;

private:
    void showPercent(int percent);

    QProgressBar* mBar;
    QLabel* mStatusField;
    QPushButton* mCancelButton;
    float mMaximum = 100;
    int mRedraws = 0;
    std::atomic<bool> mCancelRequested { false };
};

// An engine reporter shown in its own ProgressWindow.
class CProgressWin : public CProgressT {
public:
    // Creates the panel; a non-null status becomes its status line, a non-null title its title.
    CProgressWin(const QString& title, const QString& status);
    // Closes the panel and lets it go.
    ~CProgressWin() override;

    // Texts are length-prefixed UTF-8, or null.
    void Start(float maximum, const unsigned char* status, const unsigned char* title) override;
    // The bar to full.
    void Stop() override;
    // Copies the panel's cancel request into the cancel flag, then shows the value; 0.
    int Update(int16_t kind, float value) override;
    // The UTF-8 text becomes the status line.
    void SetStatusText(const char* text) override;
    // A non-null text becomes the status line; then pending events are handled.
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
