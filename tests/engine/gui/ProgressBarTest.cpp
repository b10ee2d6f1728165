/*
 * Tests a progress reporter that drives a QProgressBar, a status label and an optional cancel
 * button, from the main thread and from a worker. StatusBar supplies real widgets and counts the
 * bar's value changes, so a test can compare the reports made with the redraws done. The worker
 * tests rest on two helpers: with runOnWorker the main thread still handles events, with
 * endsWithoutTheMainThread it handles none until the worker has ended. Views are set before Start;
 * without them the reporter still keeps its value and its clock.
 */
#include "engine/gui/ProgressBar.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include "gui/core/GuiTestSupport.h"
#include "util/process/CancelToken.h"

namespace {

// A bar and a status label in a window, and a count of the bar's redraws.
struct StatusBar {
    // The window owns both widgets and is declared before progress, so the reporter is destroyed
    // while they still exist. The lambda holds this, so a StatusBar must stay where it was built.
    StatusBar()
    {
        indicator = new QProgressBar(&window);
        status = new QLabel(&window);
        window.show();
        QObject::connect(indicator, &QProgressBar::valueChanged, [this] { ++redraws; });
        progress.SetViews(indicator, status);
    }
    QWidget window;
    QProgressBar* indicator;
    QLabel* status;
    int redraws = 0;
    CProgressBar progress;
};

const unsigned char kMessage[] = "\x07Loading";

} // namespace

TEST(ProgressBar, StartWithoutAMaximumUsesAHundred)
{
    StatusBar bar;
    // Showing the window showed the bar too; hiding it here makes the visibility check depend on
    // Start.
    bar.indicator->hide();
    bar.progress.Start(0, kMessage, nullptr);
    EXPECT_EQ(bar.indicator->maximum(), 100);
    EXPECT_EQ(bar.indicator->value(), 0);
    EXPECT_TRUE(bar.indicator->isVisible());
    EXPECT_EQ(bar.status->text(), QStringLiteral("Loading"));
    EXPECT_EQ(bar.progress.GetMax(), 100);
}

TEST(ProgressBar, UpdatesRedrawOnlyWhenTheWholePercentageChanges)
{
    StatusBar bar;
    bar.progress.Start(100, nullptr, nullptr);
    // Start can move the bar to 0 and count as a redraw, so the counting begins after it.
    bar.redraws = 0;
    // The percentage is cut, not rounded: 0.9 of 100 is still 0 percent, and 1.0 is the value that
    // reaches 1.
    for (float value : { 0.2f, 0.4f, 0.9f })
        bar.progress.Update(0, value);
    EXPECT_EQ(bar.redraws, 0);
    EXPECT_EQ(bar.indicator->value(), 0);
    bar.progress.Update(0, 1.0f);
    EXPECT_EQ(bar.redraws, 1);
    EXPECT_EQ(bar.progress.GetValue(), 1);

    bar.progress.SetValue(50);
    EXPECT_EQ(bar.indicator->value(), 50);
}

TEST(ProgressBar, WithoutABarTheValueIsTheLastReported)
{
    CProgressBar progress;
    progress.Start(10, nullptr, nullptr);
    progress.Update(0, 7.5f);
    EXPECT_EQ(progress.GetValue(), 7.5f);
}

TEST(ProgressBar, StopHidesTheBarAndEmptiesTheStatus)
{
    StatusBar bar;
    bar.progress.Start(10, kMessage, nullptr);
    bar.progress.SetStatusCString("3 of 10");
    EXPECT_EQ(bar.status->text(), QStringLiteral("3 of 10"));
    bar.progress.Stop();
    EXPECT_FALSE(bar.indicator->isVisible());
    EXPECT_EQ(bar.status->text(), QString());
}

TEST(ProgressBar, TheCancelButtonShowsWhileAJobRunsAndStopsThatJobOnly)
{
    StatusBar bar;
    auto* cancel = new QToolButton(&bar.window);
    cancel->hide();
    bar.progress.SetViews(bar.indicator, bar.status, cancel);
    // The user clicks Cancel as soon as it shows.
    QTimer user;
    // The timer fires on the main thread while the worker reports, so the click comes from outside
    // the job, as a user's would.
    QObject::connect(&user, &QTimer::timeout, cancel, [cancel] {
        if (cancel->isVisible())
            cancel->click();
    });
    user.start(5);

    bool reporterCancelled = false;
    bool jobCancelled = false;
    runOnWorker([&] {
        const CancelScope job { CancelToken() };
        bar.progress.Start(100, kMessage, nullptr);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The time limit ends the loop if the cancel never arrives, and i % 100 keeps the reports
        // below the maximum of 100.
        for (int i = 0; !bar.progress.IsCancelled() && std::chrono::steady_clock::now() < giveUp;
             ++i) {
            bar.progress.Update(0, static_cast<float>(i % 100));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        bar.progress.Update(0, 100);
        reporterCancelled = bar.progress.IsCancelled();
        jobCancelled = isJobCancelled();
        bar.progress.Stop();
    });
    // No more clicks from here on, or the second job could be cancelled as well.
    user.stop();
    EXPECT_TRUE(reporterCancelled);
    EXPECT_TRUE(jobCancelled); // its loops that only poll the token stop too
    EXPECT_FALSE(cancel->isVisible());

    // The next job starts uncancelled, with the button back.
    bar.progress.Start(10, kMessage, nullptr);
    EXPECT_FALSE(bar.progress.IsCancelled());
    EXPECT_TRUE(cancel->isVisible());
    bar.progress.Stop();
    EXPECT_FALSE(cancel->isVisible());
}

TEST(ProgressBar, AWorkerDrivesTheViewsThroughTheMainThread)
{
    StatusBar bar;
    float seen = 0;
    runOnWorker([&] {
        bar.progress.Start(1000, kMessage, nullptr);
        for (int i = 0; i <= 1000; ++i)
            bar.progress.Update(0, static_cast<float>(i));
        // The literal is split because D is a hexadecimal digit: written in one piece, the escape
        // would take it in as well.
        bar.progress.SetStatusPascal(reinterpret_cast<const unsigned char*>("\x04"
                                                                            "Done"));
        seen = bar.progress.GetValue();
    });
    EXPECT_EQ(bar.indicator->value(), 1000);
    EXPECT_EQ(seen, 1000);
    EXPECT_EQ(bar.status->text(), QStringLiteral("Done"));
    EXPECT_LE(bar.redraws, 101); // one per percent at most
}

TEST(ProgressBar, AWorkerNeverWaitsForTheViews)
{
    StatusBar bar;
    EXPECT_TRUE(endsWithoutTheMainThread([&] {
        bar.progress.Start(500, kMessage, nullptr);
        for (int i = 0; i <= 250; ++i)
            bar.progress.Update(0, static_cast<float>(i));
        EXPECT_EQ(bar.progress.GetValue(), 250);
        bar.progress.SetStatusCString("Half");
    }));
    EXPECT_EQ(bar.indicator->value(), 250);
    EXPECT_EQ(bar.status->text(), QStringLiteral("Half"));

    // Views that went first are left alone.
    EXPECT_TRUE(endsWithoutTheMainThread([&] {
        bar.progress.Update(0, 400);
        bar.progress.Stop();
    }));
    EXPECT_FALSE(bar.indicator->isVisible());
    // Deleting a child takes it out of its window, so the window does not delete it again. The
    // label stays and must still get its text.
    delete bar.indicator;
    EXPECT_TRUE(endsWithoutTheMainThread([&] {
        bar.progress.Start(10, kMessage, nullptr);
        bar.progress.Update(0, 5);
    }));
    EXPECT_EQ(bar.status->text(), QStringLiteral("Loading"));
}

// The status bar's clock is read on the main thread while a worker's job starts over; run
// under ThreadSanitizer (scripts/test.sh --tsan) a torn read shows as a report.
TEST(ProgressBar, TheTimeSinceStartIsReadWhileAWorkerRestarts)
{
    CProgressBar progress;
    EXPECT_EQ(progress.SecondsSinceStart(), 0.0);
    std::atomic<bool> started = false;
    // Stays negative if the reader never stores a time, and then the first check below fails.
    double latest = -1;
    runOnWorker([&] {
        const std::future<void> reader = std::async(std::launch::async, [&] {
            while (!started)
                std::this_thread::yield();
            for (int i = 0; i < 2000; ++i)
                latest = progress.SecondsSinceStart();
        });
        for (int i = 0; i < 2000; ++i) {
            progress.Start(10, nullptr, nullptr);
            started = true;
        }
        // latest is a plain double, so the reader must have ended before the main thread looks at
        // it.
        reader.wait();
    });
    EXPECT_GE(latest, 0.0);
    EXPECT_LT(latest, 60.0);
}
