// The watchdog the window tests use to show that a job leaves the GUI thread free: it must see
// the thread held past its limit, and nothing while the event loop turns.

#include <chrono>
#include <string>
#include <thread>

#include <QTest>

#include <gtest/gtest.h>

#include "support/GuiStallWatch.h"

using yomira::test::GuiStallWatch;
using namespace std::chrono_literals;

TEST(GuiStallWatch, SeesTheThreadHeldPastTheLimitAndNothingWhileTheLoopTurns)
{
    const GuiStallWatch watch;
    QTest::qWait(200);
    EXPECT_EQ(watch.stalls(), 0) << "longest wait " << watch.longestWaitMs() << " ms";
    EXPECT_GT(watch.answered(), 2);

    // Work of the thread's own, as a job run on it instead of the pool would be.
    std::this_thread::sleep_for(GuiStallWatch::kStallLimit + 150ms);
    EXPECT_EQ(watch.stalls(), 1) << "counted while the call still waits";
    QTest::qWait(50);
    EXPECT_EQ(watch.stalls(), 1);
    EXPECT_GE(watch.longestWaitMs(), 250);
    // The stack is named on the watch's thread, which takes seconds where names come from an
    // outside symbolizer (the sanitizer builds).
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watch.stallStack().empty(); }, 60000));
    EXPECT_NE(watch.stallStack().find("sleep"), std::string::npos)
        << "what held the thread:\n" << watch.stallStack();
}
