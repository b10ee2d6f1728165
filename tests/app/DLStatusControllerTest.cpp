/*
 * Checks the download status window: its texts, its button and its progress bar, and which window
 * is closed when an install begins. The second test ties progress reporters to bars in two windows
 * and expects the message box bridge to close only the download status window.
 */
#include "app/DLStatusController.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "dictset/gui/MessageBoxBridge.h"
#include "dictset/gui/ProgressBarWindow.h"
#include "engine/gui/ProgressBar.h"
#include "gui/core/GuiTestSupport.h"

TEST(DLStatusController, TitleStatusButtonAndAProgressThatTurnsDeterminate)
{
    const PrivateSettings settings;
    DLStatusController status;
    EXPECT_EQ(status.windowTitle(), "Updating Yomira");
    int pressed = 0;
    status.setButtonTitle(
        "Cancel", [&] { ++pressed; }, false);
    status.beginActionWithTitle("Downloading update...", 0, {});
    EXPECT_EQ(status.progressBar()->maximum(), 0) << "busy until a value comes";

    // A negative maximum is taken as 0.
    status.setMaxProgressValue(-5);
    EXPECT_EQ(status.maxProgressValue(), 0);
    status.setMaxProgressValue(4.0 * 1024 * 1024);
    status.setProgressValue(1.0 * 1024 * 1024);
    status.setStatusText("1.0 MB of 4 MB ");
    // 1 MB of 4 MB must fill a quarter of the bar; comparing the ratio leaves the bar's own scale
    // open.
    EXPECT_EQ(status.progressBar()->value() * 4, status.progressBar()->maximum());
    status.show();
    status.grab().save(QDir::temp().filePath("yomira-download-status.png"));
    // 9e9 is beyond both the 4 MB maximum and the range of a 32-bit int, so the value has to be
    // limited before it becomes the bar's int.
    status.setProgressValue(9e9);
    EXPECT_EQ(status.progressBar()->value(), status.progressBar()->maximum()) << "kept full";

    // Takes the first push button found, so a second one in this window could be clicked instead.
    status.findChild<QPushButton*>()->click();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(status.title(), "Downloading update...");
    EXPECT_EQ(status.buttonTitle(), "Cancel");
}

TEST(DLStatusController, AnInstallClosesTheStatusWindowOfItsReporterOnly)
{
    const PrivateSettings settings;
    DLStatusController status;
    auto* statusLine = new QLabel(&status);
    CProgressBar downloadBar;
    // The bar belongs to the status window, which is how the window is found from the reporter.
    downloadBar.SetViews(status.progressBar(), statusLine);
    QWidget mainWindow;
    auto* mainBar = new QProgressBar(&mainWindow);
    CProgressBar mainProgress;
    mainProgress.SetViews(mainBar, nullptr);
    CProgressT plain;

    EXPECT_EQ(progressBarWindow(&downloadBar), &status);
    EXPECT_EQ(progressBarWindow(&mainProgress), &mainWindow);
    // A reporter that was given no bar has no window, and neither has a null pointer.
    EXPECT_EQ(progressBarWindow(&plain), nullptr);
    EXPECT_EQ(progressBarWindow(nullptr), nullptr);

    status.show();
    mainWindow.show();
    const MessageBoxBridge bridge;
    // The calls that must change nothing come first, while both windows are showing; only then is
    // the download's own reporter passed.
    bridge.closeDownloadStatus(&mainProgress);
    bridge.closeDownloadStatus(&plain);
    EXPECT_TRUE(mainWindow.isVisible()) << "not a download status window";
    EXPECT_TRUE(status.isVisible());
    bridge.closeDownloadStatus(&downloadBar);
    EXPECT_FALSE(status.isVisible());
}
