#pragma once

// What engine jobs ask of the windows: modal alerts, the copy-error panel, messages to every
// main window, the main window's progress bar and quitting. The views install a UiBridge at
// start-up; until then an alert is logged and answers its second button when it has one (the
// Cancel or Stop of every two-button alert), else its first.
//
// Any thread may call the free functions: an alert raised on a worker runs on the main thread
// while the worker waits for the answer; the installed bridge is always called on the main
// thread.
//
//   const int answer = runAlert({ AlertStyle::Informational, text, { "Install", "Cancel" } });
//   if (answer == kAlertFirstButton) ...

#include <functional>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "util/process/Service.h"

class CProgressT;
class QObject;

// The answers of an alert: the button clicked.
inline constexpr int kAlertFirstButton = 1000;
inline constexpr int kAlertSecondButton = 1001;
inline constexpr int kAlertThirdButton = 1002;

enum class AlertStyle { Warning = 0, Informational = 1 };

struct AlertRequest {
    AlertStyle style = AlertStyle::Warning;
    QString message;
    QStringList buttons; // one to three titles
    // The position (0-2) of the button that Escape presses, which is also the answer when the
    // box ends unanswered; -1: no key presses one.
    int escapeButton = -1;
    // The position of the button Return presses: the first, unless pressing it by habit
    // would lose the user's work.
    int defaultButton = 0;
    // What follows from the answer, shown under the message in smaller type; may be empty.
    QString informativeText {};
};

// The messages every main window hears (the document's methods of the same names).
enum class WindowMessage {
    StartProgress, // text: the reporter's status; the bar from 0 to 100, the info field cleared
    UpdateProgress, // value: the whole percentage
    SetStatus, // text: the status line
    FinishProgress, // bar hidden, status cleared, dictionaries table reloaded and re-sorted
    UpdateDictList, // the dictionaries table re-sorted
    ClearInfo, // the info field emptied
    SelectDict, // value: the dictionaries table row to select
    UserDictChanged, // sender: who changed the user dictionary (its table need not reload)
};

struct WindowCall {
    WindowMessage message;
    QString text;
    int value = 0;
    const QObject* sender = nullptr;
};

class UiBridge : public Service<UiBridge> {
public:
    ~UiBridge() override;

    // Runs the alert modally: kAlertFirstButton + the button's position. Called on the main
    // thread only. The default logs it and answers as the header says.
    virtual int runAlert(const AlertRequest& alert) const;
    // The panel "Yomira Alert" of a failed file copy with the message: true to go on
    // ("Continue"), false to stop. The default logs and stops.
    virtual bool continueAfterCopyError(const QString& message) const;
    // Delivers the call to every open main window; the default has none.
    virtual void toMainWindows(const WindowCall& call) const;
    // The main window's progress bar reporter, owned by the window; null by default.
    virtual CProgressT* mainProgressBar() const;
    // Closes the download status window when the reporter's bar lies in one (an install from
    // a download is over); nothing by default.
    virtual void closeDownloadStatus(CProgressT* progress) const;
    // Ends the application with the exit code once the event loop is reached again; the
    // default only logs it.
    virtual void quit(int exitCode) const;
};

// The installed bridge's answers, from any thread (the bridge runs on the main thread).
int runAlert(const AlertRequest& alert);
bool continueAfterCopyError(const QString& message);
void toMainWindows(const WindowCall& call);
void toMainWindows(WindowMessage message, const QString& text = {}, int value = 0);
CProgressT* mainProgressBar();
void closeDownloadStatus(CProgressT* progress);
void quitApplication(int exitCode);

// Runs the work on the main thread and returns when it is done: directly on the main thread
// (and when no application exists), else blocking the caller, which must not be a thread the
// main thread waits for.
void runOnMainThreadBlocking(const std::function<void()>& work);
