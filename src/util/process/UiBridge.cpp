/*
 * Carries requests from engine code to the installed bridge and supplies the bridge's behaviour
 * for a process without windows. Apart from mainProgressBar, which asks the bridge on the calling
 * thread, the free functions hand a lambda to runOnMainThreadBlocking. That call waits, so the
 * lambdas can capture the caller's locals by reference and write answers into them.
 */
#include "util/process/UiBridge.h"

#include <functional>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

#include "util/process/ThreadHandOff.h"

Q_LOGGING_CATEGORY(lcUiBridge, "yomira.ui.bridge")

UiBridge::~UiBridge() = default;

int UiBridge::runAlert(const AlertRequest& alert) const
{
    // Goes by the number of buttons alone; escapeButton is not consulted, and three buttons also
    // give the second.
    const int answer = alert.buttons.size() >= 2 ? kAlertSecondButton : kAlertFirstButton;
    qCWarning(lcUiBridge).noquote()
        << "Alert without a window:" << alert.message << "- answered" << answer;
    return answer;
}

bool UiBridge::continueAfterCopyError(const QString& message) const
{
    qCWarning(lcUiBridge).noquote() << message;
    return false;
}

void UiBridge::toMainWindows(const WindowCall&) const { }

CProgressT* UiBridge::mainProgressBar() const
{
    return nullptr;
}

void UiBridge::closeDownloadStatus(CProgressT*) const { }

void UiBridge::quit(int exitCode) const
{
    qCWarning(lcUiBridge) << "Quit requested with code" << exitCode;
}

void runOnMainThreadBlocking(const std::function<void()>& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        work();
        return;
    }
    // False means the queued work was dropped unrun, so whatever the caller set beforehand stands.
    if (!runOnThreadOfBlocking(application, work))
        qCWarning(lcUiBridge) << "A call to the main thread was not made";
}

int runAlert(const AlertRequest& alert)
{
    int answer = kAlertFirstButton;
    runOnMainThreadBlocking([&] { answer = UiBridge::current()->runAlert(alert); });
    return answer;
}

bool continueAfterCopyError(const QString& message)
{
    // Remains the answer, meaning stop, if the call never runs.
    bool goOn = false;
    runOnMainThreadBlocking([&] { goOn = UiBridge::current()->continueAfterCopyError(message); });
    return goOn;
}

void toMainWindows(const WindowCall& call)
{
    runOnMainThreadBlocking([&] { UiBridge::current()->toMainWindows(call); });
}

void toMainWindows(WindowMessage message, const QString& text, int value)
{
    // Leaves sender null; a message that must name its sender needs the WindowCall overload.
    toMainWindows(WindowCall { message, text, value });
}

CProgressT* mainProgressBar()
{
    return UiBridge::current()->mainProgressBar();
}

void closeDownloadStatus(CProgressT* progress)
{
    runOnMainThreadBlocking([&] { UiBridge::current()->closeDownloadStatus(progress); });
}

void quitApplication(int exitCode)
{
    runOnMainThreadBlocking([&] { UiBridge::current()->quit(exitCode); });
}
