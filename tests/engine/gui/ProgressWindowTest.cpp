/*
 * Tests the progress panel and the reporter that feeds it. ProgressWindow is called directly for
 * its texts, percentages and redraws; CProgressWin carries a job's reports to such a window, also
 * from a worker, by calls posted to it. Cancel goes the other way: a click on the panel reaches
 * the reporting job through IsCancelled and through the token of its CancelScope. What a worker's
 * reports did to the panel is checked on the main thread after the worker has ended.
 */
#include "engine/gui/ProgressWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include "gui/core/GuiTestSupport.h"
#include "util/process/UserInput.h"

namespace {

// Length-prefixed text.
struct Pascal {
    // Byte 0 holds the length and the text follows, so the text can have at most 255 bytes:
    // "Copying" is stored as 7 and then its seven letters.
    explicit Pascal(const char* text)
    {
        bytes[0] = static_cast<unsigned char>(std::strlen(text));
        std::memcpy(bytes + 1, text, bytes[0]);
    }
    unsigned char bytes[256] {};
};

// Counts the calls posted to an object that reach it.
class PostedCalls : public QObject {
public:
    // The filter sees events before the target does. Qt requires both to live in the same thread,
    // so this is made on the main thread like the window it watches.
    explicit PostedCalls(QObject* target) { target->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Queued calls arrive as MetaCall events, one for each call posted.
        if (event->type() == QEvent::MetaCall)
            ++count;
        // False passes the event on; true would swallow the very call that was counted.
        return false;
    }
};

} // namespace

TEST(ProgressWindow, StartShowsTheTextsAndAnEmptyBarOfAHundredPercent)
{
    ProgressWindow panel;
    panel.start(0, QStringLiteral("Loading edict"), QStringLiteral("Dictionaries"));
    EXPECT_TRUE(panel.progressPanel()->isVisible());
    EXPECT_EQ(panel.bar()->maximum(), 100);
    EXPECT_EQ(panel.bar()->value(), 0);
    EXPECT_EQ(panel.statusField()->text(), QStringLiteral("Loading edict"));
    EXPECT_EQ(panel.progressPanel()->windowTitle(), QStringLiteral("Dictionaries"));
    panel.update(37); // a maximum of 0 counts as 100
    EXPECT_EQ(panel.bar()->value(), 37);
    // A negative maximum counts as 100 too, so 50 shows as 50 percent.
    panel.start(-3, QString(), QString());
    EXPECT_EQ(panel.bar()->value(), 0);
    panel.update(50);
    EXPECT_EQ(panel.bar()->value(), 50);

    panel.start(10, QString(), QString()); // null texts leave the old ones
    EXPECT_EQ(panel.statusField()->text(), QStringLiteral("Loading edict"));
    panel.update(5);
    EXPECT_EQ(panel.bar()->value(), 50);
    panel.stopP();
    EXPECT_EQ(panel.bar()->value(), 100);
    panel.closePanel();
    EXPECT_FALSE(panel.progressPanel()->isVisible());
}

TEST(ProgressWindow, TheBarIsRedrawnOnlyWhenTheWholePercentageChanges)
{
    ProgressWindow panel;
    panel.start(1000, QString(), QString());
    const int before = panel.redrawCount();
    // One percent of 1000 is 10, so 9.9 still gives 0 and the 10 below gives 1.
    for (float value : { 1.0f, 5.0f, 9.9f })
        panel.update(value);
    EXPECT_EQ(panel.redrawCount(), before);
    panel.update(10);
    EXPECT_EQ(panel.redrawCount(), before + 1);
    EXPECT_EQ(panel.bar()->value(), 1);
}

TEST(ProgressWindow, CancelReachesTheReportingJobAndNoOther)
{
    const CancelToken otherJob;
    const CancelScope job { CancelToken() };
    CProgressWin progress(QStringLiteral("Index"), QStringLiteral("Building"));
    ProgressWindow* panel = progress.Window();
    EXPECT_EQ(panel->statusField()->text(), QStringLiteral("Building"));
    progress.Start(100, nullptr, nullptr);
    progress.Update(0, 10);
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_FALSE(isUserAbort());

    // The spy has to be there before the click, since it records only the signals sent after it
    // connects.
    const QSignalSpy heard(panel, &ProgressWindow::cancelRequested);
    panel->cancelButton()->click();
    EXPECT_TRUE(panel->wantCancel());
    EXPECT_EQ(heard.count(), 1) << "what a job with a token of its own connects to";
    EXPECT_TRUE(panel->progressPanel()->isVisible()); // stays up until the job stops
    progress.Update(0, 20);
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_TRUE(isUserAbort()) << "the job's loops that poll instead of reporting";
    EXPECT_FALSE(otherJob.isCancelled());
}

TEST(ProgressWindow, ReportsFromAWorkerReachThePanelOnTheMainThread)
{
    std::unique_ptr<CProgressT> progress;
    bool cancelledSeen = false;
    {
        // Limits the window factory to this block; the reporter it makes is still used after the
        // block ends.
        const ProgressFactory::Installed restored(ProgressFactory::current());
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
    }
    auto* window = dynamic_cast<CProgressWin*>(progress.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Window()->progressPanel()->windowTitle(), QStringLiteral("Install"));
    // 100 of 200 is 50 percent, and the status shows the last of the three texts sent.
    EXPECT_EQ(window->Window()->bar()->value(), 50);
    EXPECT_EQ(window->Window()->statusField()->text(), QStringLiteral("edict.dz"));
    EXPECT_FALSE(cancelledSeen);
    EXPECT_EQ(progress->GetMax(), 200);
    // A QPointer turns null when its object is destroyed, so it can tell that letting go of the
    // reporter on a worker ended the window too.
    const QPointer<ProgressWindow> panel = window->Window();
    runOnWorker([&] { progress.reset(); });
    EXPECT_TRUE(panel.isNull()); // it went on the main thread
}

TEST(ProgressWindow, AJobOnAWorkerNeverWaitsForTheMainThread)
{
    QPointer<ProgressWindow> panel;
    // The whole life of a reporter, while the main thread handles no event.
    EXPECT_TRUE(endsWithoutTheMainThread([&] {
        CProgressWin progress(QStringLiteral("Index"), QStringLiteral("Reading"));
        panel = progress.Window();
        progress.Start(5000, nullptr, nullptr);
        for (int value = 0; value <= 5000; ++value)
            progress.Update(0, static_cast<float>(value));
        progress.SetStatusText("Writing");
        progress.SetInfo(QStringLiteral("edict.idxn"));
        progress.Stop();
    }));
    EXPECT_TRUE(panel.isNull()); // built, shown and let go on the main thread afterwards

    // A reporter made on the main thread, reported to from a worker.
    CProgressWin progress(QStringLiteral("Index"), QString());
    EXPECT_TRUE(endsWithoutTheMainThread([&] {
        progress.Start(200, nullptr, nullptr);
        progress.Update(0, 150);
        progress.SetInfo(QStringLiteral("edict.idxl"));
    }));
    EXPECT_EQ(progress.Window()->bar()->value(), 75);
    EXPECT_EQ(progress.Window()->statusField()->text(), QStringLiteral("edict.idxl"));
    EXPECT_TRUE(progress.Window()->progressPanel()->isVisible());
}

TEST(ProgressWindow, UpdatesWithinTheSameWholePercentagePostNothing)
{
    CProgressWin progress(QStringLiteral("Index"), QString());
    const PostedCalls posted(progress.Window());
    runOnWorker([&] {
        progress.Start(1000, nullptr, nullptr);
        // All four values are 0 percent of 1000, which the start has already shown, so none of
        // them needs a call.
        for (float value : { 0.0f, 1.0f, 5.0f, 9.9f })
            progress.Update(0, value);
    });
    EXPECT_EQ(posted.count, 1); // the start alone
    runOnWorker([&] {
        for (int tenth = 100; tenth < 10000; ++tenth) // 10.0 to 999.9: 1 to 99 percent
            progress.Update(0, static_cast<float>(tenth) / 10);
    });
    // The filter counts across both runs: one start, then one call for each percentage from 1 to
    // 99.
    EXPECT_EQ(posted.count, 1 + 99);
    EXPECT_EQ(progress.Window()->bar()->value(), 99);
}

TEST(ProgressWindow, CancelReachesAJobOnAWorker)
{
    CProgressWin progress(QStringLiteral("Index"), QString());
    progress.Start(100, nullptr, nullptr);
    std::atomic<bool> running { false };
    long updates = 0;
    // Made outside the worker so that the main thread can ask it afterwards.
    const CancelToken workerJob;
    std::future<void> job = std::async(std::launch::async, [&] {
        const CancelScope scope(workerJob);
        running = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The deadline ends the job if the cancel is missed. At 100,000 updates for one percent,
        // the value creeps up slowly.
        while (!progress.IsCancelled() && std::chrono::steady_clock::now() < deadline)
            progress.Update(0, static_cast<float>(++updates) / 100000);
    });
    // running is set once the scope is in place, so the click meets a job whose token can be
    // cancelled.
    while (!running)
        std::this_thread::yield();
    progress.Window()->cancelButton()->click();
    handleEventsUntilEnded(job);
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_TRUE(workerJob.isCancelled()) << "the worker's loops without a reporter hear of it";
    EXPECT_FALSE(isUserAbort()) << "the main thread runs no job";
}
