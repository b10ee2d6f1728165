#pragma once

// The windows' side of the UI bridge: alerts and the copy-error panel as message boxes, the
// calls to every main window through the receivers the windows register, the main window's
// progress bar, and quitting through the event loop. Install it once at start-up:
//
//   auto bridge = std::make_shared<MessageBoxBridge>();
//   UiBridge::install(bridge);
//   bridge->addMainWindow(window, [window](const WindowCall& call) { window->handle(call); });

#include <functional>
#include <memory>
#include <vector>

#include <QPointer>

#include "util/process/UiBridge.h"

class QAbstractButton;
class QLabel;
class QMessageBox;
class QProgressBar;

class MessageBoxBridge : public UiBridge {
public:
    using Receiver = std::function<void(const WindowCall&)>;

    // The window hears every call while it exists. Main thread only.
    void addMainWindow(QObject* window, Receiver receiver);
    // The main window's progress bar, status line and Cancel button of the moment; any may be
    // null.
    struct ProgressViews {
        QProgressBar* indicator = nullptr;
        QLabel* statusField = nullptr;
        QAbstractButton* cancelButton = nullptr;
    };
    // From now on mainProgressBar answers a reporter of the bridge's own, which drives the
    // views the function names, asked on the main thread at each mainProgressBar and each
    // window call: a job never holds a reporter that goes with its window.
    void setMainProgressBar(std::function<ProgressViews()> views);

    int runAlert(const AlertRequest& alert) const override;
    bool continueAfterCopyError(const QString& message) const override;
    void toMainWindows(const WindowCall& call) const override;
    // Null until setMainProgressBar, and while no main window has a bar (on a worker: at the
    // last look), so that a job shows its own progress window. Any thread.
    CProgressT* mainProgressBar() const override;
    // Closes the reporter's window when it is a download status window (DLStatusController).
    void closeDownloadStatus(CProgressT* progress) const override;
    void quit(int exitCode) const override;

    // The message box of an alert, not yet shown: buttons in the order given, its informative
    // text under the message.
    static std::unique_ptr<QMessageBox> makeAlertBox(const AlertRequest& alert);

private:
    // Shows the box modally: the answer of the button clicked.
    static int execAlert(QMessageBox& box);

    struct Window {
        QPointer<QObject> window;
        Receiver receiver;
    };
    std::vector<Window> mWindows;
    struct MainProgress;
    std::shared_ptr<MainProgress> mMainProgress;
};
