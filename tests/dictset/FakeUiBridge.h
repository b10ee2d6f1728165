#pragma once

// A UI bridge that records what the windows would show and answers alerts from a script
// (the first button when the script is empty).
//
//   const auto bridge = std::make_shared<FakeUiBridge>();
//   const UiBridge::Installed installed(bridge);
//   bridge->answers = { kAlertSecondButton };

#include <deque>
#include <vector>

#include <QCoreApplication>
#include <QThread>

#include "gui/core/GuiTestSupport.h"
#include "util/process/UiBridge.h"

class FakeUiBridge : public UiBridge {
public:
    int runAlert(const AlertRequest& alert) const override
    {
        alerts.push_back(alert);
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        if (answers.empty())
            return kAlertFirstButton;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool continueAfterCopyError(const QString& message) const override
    {
        copyErrors.push_back(message);
        return false;
    }
    void toMainWindows(const WindowCall& call) const override { windowCalls.push_back(call); }
    void quit(int exitCode) const override { exitCodes.push_back(exitCode); }
    void closeDownloadStatus(CProgressT* progress) const override
    {
        closedStatus.push_back(progress);
    }

    // The alert messages so far.
    QStringList messages() const
    {
        QStringList texts;
        for (const AlertRequest& alert : alerts)
            texts << alert.message;
        return texts;
    }
    // The texts of the status lines the windows were given.
    QStringList statusLines() const
    {
        QStringList texts;
        for (const WindowCall& call : windowCalls) {
            if (call.message == WindowMessage::SetStatus)
                texts << call.text;
        }
        return texts;
    }
    int count(WindowMessage message) const
    {
        return static_cast<int>(std::count_if(windowCalls.begin(), windowCalls.end(),
            [message](const WindowCall& call) { return call.message == message; }));
    }

    mutable std::deque<int> answers;
    mutable std::vector<AlertRequest> alerts;
    mutable QStringList copyErrors;
    mutable std::vector<WindowCall> windowCalls;
    mutable std::vector<int> exitCodes;
    mutable std::vector<CProgressT*> closedStatus; // the reporters whose status window closed
    mutable bool onMainThread = true;
};
