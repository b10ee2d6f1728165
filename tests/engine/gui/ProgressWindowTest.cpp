#include "engine/gui/ProgressWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "engine/UserInput.h"
#include "util/gui/GuiTestSupport.h"

namespace {

// Length-prefixed text.
struct Pascal {
    explicit Pascal(const char* text)
    {
        bytes[0] = static_cast<unsigned char>(std::strlen(text));
        std::memcpy(bytes + 1, text, bytes[0]);
    }
    unsigned char bytes[256] {};
};

// Clears the process-wide cancel request before and after a test.
struct CancelState {
    CancelState() { searchControl(kSearchEnd); }
    ~CancelState() { searchControl(kSearchEnd); }
};

// Runs the job on a worker while the main thread handles the events it sends.
void runOnWorker(const std::function<void()>& job)
{
    std::atomic<bool> done { false };
    std::thread worker([&] {
        job();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
}

} // namespace

TEST(ProgressWindow, StartShowsTheTextsAndAnEmptyBarOfAHundredPercent)
{
    ProgressWindow panel;
    panel.start(0, QStringLiteral("Loading edict"), QStringLiteral("Dictionaries"));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.bar()->maximum(), 100);
    EXPECT_EQ(panel.bar()->value(), 0);
    EXPECT_EQ(panel.statusField()->text(), QStringLiteral("Loading edict"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Dictionaries"));

    panel.start(10, QString(), QString()); // null texts leave the old ones
    EXPECT_EQ(panel.statusField()->text(), QStringLiteral("Loading edict"));
    panel.update(5);
    EXPECT_EQ(panel.bar()->value(), 50);
    panel.stopP();
    EXPECT_EQ(panel.bar()->value(), 100);
    panel.closePanel();
    EXPECT_FALSE(panel.isVisible());
}

TEST(ProgressWindow, TheBarIsRedrawnOnlyWhenTheWholePercentageChanges)
{
    ProgressWindow panel;
    panel.start(1000, QString(), QString());
    const int before = panel.redrawCount();
    for (float value : { 1.0f, 5.0f, 9.9f })
        panel.update(value);
    EXPECT_EQ(panel.redrawCount(), before);
    panel.update(10);
    EXPECT_EQ(panel.redrawCount(), before + 1);
    EXPECT_EQ(panel.bar()->value(), 1);
}

TEST(ProgressWindow, CancelSetsTheFlagThatLoopsAndTheJobRead)
{
    CancelState state;
    CProgressWin progress(QStringLiteral("Index"), QStringLiteral("Building"));
    ProgressWindow* panel = progress.Window();
    EXPECT_EQ(panel->statusField()->text(), QStringLiteral("Building"));
    progress.Start(100, nullptr, nullptr);
    progress.Update(0, 10);
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_FALSE(isUserAbort());

    panel->cancelButton()->click();
    EXPECT_TRUE(panel->wantCancel());
    EXPECT_TRUE(isUserAbort());
    EXPECT_TRUE(panel->isVisible()); // stays up until the job stops
    progress.Update(0, 20);
    EXPECT_TRUE(progress.IsCancelled());
}

TEST(ProgressWindow, ReportsFromAWorkerReachThePanelOnTheMainThread)
{
    CancelState state;
    std::unique_ptr<CProgressT> progress;
    bool cancelledSeen = false;
    ProgressWindowFactory::install();
    runOnWorker([&] {
        progress = ProgressFactory::current()->create(QStringLiteral("Install"), QString());
        const Pascal status("Copying");
        progress->Start(200, status.bytes, nullptr);
        progress->Update(0, 100);
        progress->SetStatusText("Almost done");
        progress->SetInfo(QStringLiteral("edict.dz"));
        cancelledSeen = progress->IsCancelled();
    });
    ProgressFactory::install(nullptr);
    auto* window = dynamic_cast<CProgressWin*>(progress.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Window()->windowTitle(), QStringLiteral("Install"));
    EXPECT_EQ(window->Window()->bar()->value(), 50);
    EXPECT_EQ(window->Window()->statusField()->text(), QStringLiteral("edict.dz"));
    EXPECT_FALSE(cancelledSeen);
    EXPECT_EQ(progress->GetMax(), 200);
    runOnWorker([&] { progress.reset(); }); // the panel goes on the main thread
}
