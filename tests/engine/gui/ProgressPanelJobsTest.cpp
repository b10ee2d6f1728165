// The progress panel as the jobs drive it: a worker's job through an MProgress whose target
// shows the panel; and reports that never handle the application's events, so that no job can
// re-enter the window that started it.

#include "engine/gui/ProgressWindow.h"

#include <atomic>
#include <stdexcept>

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include "dictset/MProgress.h"
#include "engine/gui/ProgressJob.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/UserInputFilter.h"

namespace {

// What the background indexer does with its reporter's calls: shows them in a panel.
class PanelTarget : public ProgressTarget {
public:
    PanelTarget()
        : progress(this)
    {
    }

    void start() override
    {
        panel.start(100, QString::fromStdString(progress.Message()), QStringLiteral("Indexing"));
    }
    void update() override { panel.update(progress.GetValue()); }
    void setInfo(const QString& info) override { panel.setStatus(info); }
    void finished() override { panel.stopP(); }

    ProgressWindow panel;
    MProgress progress;
};

// The installed input is put back at the end.
struct InputState {
    const UserInput::Installed input { UserInput::current() };
};

} // namespace

TEST(ProgressPanelJobs, AWorkerDrivesThePanelThroughAnMProgressToTheEnd)
{
    InputState state;
    PanelTarget target;
    int updatesPosted = 0;
    runOnWorker([&] {
        const std::string title = "Reading edict";
        unsigned char pascal[256] = { static_cast<unsigned char>(title.size()) };
        title.copy(reinterpret_cast<char*>(pascal + 1), title.size());
        target.progress.Start(20000, nullptr, pascal);
        for (int value = 1; value <= 20000; ++value)
            updatesPosted += target.progress.Update(0, static_cast<float>(value));
        target.progress.SetInfo(QStringLiteral("edict: 174,000 entries"));
        target.progress.Finish();
    });
    EXPECT_EQ(updatesPosted, 100);
    ProgressWindow& panel = target.panel;
    EXPECT_TRUE(panel.progressPanel()->isVisible());
    EXPECT_EQ(panel.bar()->value(), 100);
    EXPECT_EQ(panel.statusField()->text(), QStringLiteral("edict: 174,000 entries"));
    EXPECT_EQ(panel.progressPanel()->windowTitle(), QStringLiteral("Indexing"));
    EXPECT_LE(panel.redrawCount(), 100);

    EXPECT_FALSE(panel.wantCancel());
    EXPECT_TRUE(panel.cancelButtonRect().isValid());
    panel.cancelButton()->click();
    EXPECT_TRUE(panel.wantCancel());
}

TEST(ProgressPanelJobs, ReportingNeverHandlesTheApplicationsEvents)
{
    InputState state;
    UserInputFilter::install();
    CProgressWin progress(QStringLiteral("Index"), QStringLiteral("Building"));
    PanelTarget target;
    // A request that would re-enter a window if a report let the main thread's events run.
    int handledDuringReports = 0;
    bool reporting = true;
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver, [&] { handledDuringReports += reporting ? 1 : 0; }, Qt::QueuedConnection);
    progress.Start(100, nullptr, nullptr);
    target.progress.Start(100, nullptr, nullptr);
    for (int value = 1; value <= 100; ++value) {
        progress.Update(0, static_cast<float>(value));
        target.progress.Update(0, static_cast<float>(value));
        target.update();
    }
    progress.SetInfo(QStringLiteral("edict"));
    progress.Stop();
    reporting = false;
    QCoreApplication::processEvents();
    EXPECT_EQ(handledDuringReports, 0);
    EXPECT_EQ(progress.Window()->bar()->value(), 100) << "the reports reach the panel afterwards";
}

// A job with a token of its own: its body runs on a worker; its panel's Cancel reaches it and no
// other job; destroying it while it runs stops it and waits for it.
TEST(ProgressPanelJobs, AJobOfItsOwnRunsOnAWorkerAndOnlyItsCancelStopsIt)
{
    std::atomic<bool> onMainThread { true };
    std::atomic<bool> started { false };
    const auto untilCancelled = [&](CProgressT& progress) {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        progress.Start(100, nullptr, nullptr);
        progress.Update(0, 1);
        started = true;
        while (!isJobCancelled())
            QThread::msleep(1);
        return true;
    };
    const ForegroundJob search; // the main window's search meanwhile
    ProgressJob job(QStringLiteral("Convert"), QStringLiteral("edict"), untilCancelled);
    QSignalSpy finished(&job, &ProgressJob::finished);
    job.start();
    ASSERT_TRUE(waitUntil([&] { return started && job.window()->cancelButton(); }));
    EXPECT_FALSE(onMainThread);
    EXPECT_TRUE(job.isRunning());
    job.window()->cancelButton()->click();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(finished.first().first().toBool()) << "a cancelled job did not succeed";
    EXPECT_FALSE(job.isRunning());
    EXPECT_FALSE(job.window()->progressPanel()->isVisible());
    EXPECT_FALSE(search.isCancelled());

    started = false;
    auto running
        = std::make_unique<ProgressJob>(QStringLiteral("Convert"), QString(), untilCancelled);
    running->start();
    ASSERT_TRUE(waitUntil([&] { return started.load(); }));
    running.reset(); // returns only because the body heard the cancel
    EXPECT_FALSE(search.isCancelled());
}


// Jobs share the process's pool: one that no pool thread has begun when it is destroyed never
// runs, and a body that throws ends the job as failed instead of ending the program.
TEST(ProgressPanelJobs, AJobNotBegunIsDroppedAndOneThatThrowsFails)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    std::atomic<bool> release { false };
    std::atomic<int> blocking { 0 };
    for (int thread = 0; thread < pool->maxThreadCount(); ++thread) {
        pool->start([&] {
            ++blocking;
            while (!release)
                QThread::msleep(1);
        });
    }
    ASSERT_TRUE(waitUntil([&] { return blocking == pool->maxThreadCount(); }));
    std::atomic<bool> ran { false };
    auto waiting = std::make_unique<ProgressJob>(QStringLiteral("Convert"), QString(),
        [&](CProgressT&) { return ran = true; });
    waiting->start();
    waiting.reset();
    release = true;
    pool->waitForDone();
    EXPECT_FALSE(ran);

    ProgressJob throwing(QStringLiteral("Convert"), QString(),
        [](CProgressT&) -> bool { throw std::runtime_error("unreadable"); });
    QSignalSpy finished(&throwing, &ProgressJob::finished);
    throwing.start();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_FALSE(throwing.isRunning());
}
