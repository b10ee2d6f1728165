#include "dictset/gui/MessageBoxBridge.h"

#include <atomic>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "dictset/gui/ProgressBarWindow.h"
#include "engine/gui/ProgressBar.h"
#include "gui/core/MainThread.h"
#include "util/process/ThreadHandOff.h"

struct MessageBoxBridge::MainProgress {
    CProgressBar reporter;
    std::function<ProgressViews()> views;
    // Whether the main window had a bar at the last look, which is read on any thread.
    std::atomic<bool> hasBar { false };

    // Main thread only.
    void follow()
    {
        const ProgressViews shown = views ? views() : ProgressViews();
        reporter.SetViews(shown.indicator, shown.statusField, shown.cancelButton);
        hasBar = shown.indicator != nullptr;
    }
};

void MessageBoxBridge::addMainWindow(QObject* window, Receiver receiver)
{
    std::erase_if(mWindows, [](const Window& known) { return known.window.isNull(); });
    mWindows.push_back({ window, std::move(receiver) });
}

std::unique_ptr<QMessageBox> MessageBoxBridge::makeAlertBox(const AlertRequest& alert)
{
    auto box = std::make_unique<QMessageBox>();
    box->setWindowTitle(QApplication::applicationDisplayName());
    box->setIcon(
        alert.style == AlertStyle::Warning ? QMessageBox::Warning : QMessageBox::Information);
    box->setText(alert.message);
    box->setInformativeText(alert.informativeText);
    const QStringList titles = alert.buttons.isEmpty() ? QStringList { "OK" } : alert.buttons;
    for (qsizetype n = 0; n < titles.size() && n < 3; ++n) {
        QPushButton* button = box->addButton(titles[n], QMessageBox::AcceptRole);
        button->setProperty("alertAnswer", static_cast<int>(kAlertFirstButton + n));
        if (n == alert.defaultButton)
            box->setDefaultButton(button);
        if (n == alert.escapeButton)
            box->setEscapeButton(button);
    }
    return box;
}

int MessageBoxBridge::execAlert(QMessageBox& box)
{
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    // A box ended unanswered (the program quitting under it) counts as its Escape button,
    // else as its last button (Cancel, Stop) when it has more than one.
    if (!clicked)
        clicked = box.escapeButton();
    if (!clicked)
        return kAlertFirstButton + static_cast<int>(box.buttons().size()) - 1;
    return clicked->property("alertAnswer").toInt();
}

int MessageBoxBridge::runAlert(const AlertRequest& alert) const
{
    return execAlert(*makeAlertBox(alert));
}

bool MessageBoxBridge::continueAfterCopyError(const QString& message) const
{
    AlertRequest panel { AlertStyle::Warning, message,
        { QApplication::translate("Yomira", "Continue"),
            QApplication::translate("Yomira", "Stop") } };
    const std::unique_ptr<QMessageBox> box = makeAlertBox(panel);
    box->setWindowTitle(QStringLiteral("Yomira Alert"));
    return execAlert(*box) == kAlertFirstButton;
}

void MessageBoxBridge::toMainWindows(const WindowCall& call) const
{
    for (const Window& window : mWindows) {
        if (window.window)
            window.receiver(call);
    }
    // Keeps mainProgressBar's answer on a worker up to date with the windows.
    if (mMainProgress)
        mMainProgress->follow();
}

void MessageBoxBridge::setMainProgressBar(std::function<ProgressViews()> views)
{
    mMainProgress = std::make_shared<MainProgress>();
    mMainProgress->views = std::move(views);
}

CProgressT* MessageBoxBridge::mainProgressBar() const
{
    if (!mMainProgress)
        return nullptr;
    // Posted before anything the job reports, so its reports reach these views; on the main
    // thread it runs at once.
    postToMainThread(QCoreApplication::instance(), [main = mMainProgress] { main->follow(); });
    return mMainProgress->hasBar ? &mMainProgress->reporter : nullptr;
}

void MessageBoxBridge::closeDownloadStatus(CProgressT* progress) const
{
    // By class name: the status window belongs to the application shell, above this library.
    QWidget* window = progressBarWindow(progress);
    if (window && window->inherits("DLStatusController"))
        window->close();
}

void MessageBoxBridge::quit(int exitCode) const
{
    postToThreadOf(qApp, [exitCode] { QCoreApplication::exit(exitCode); });
}
