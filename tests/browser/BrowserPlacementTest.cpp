/*
 * Checks the cascade that places browser windows. The position lives in static state of
 * BrowserPlacement, so the fixture resets it before and after a test and no test inherits
 * another's last window. A call to place() uses up a step, nextFrame() only tells where the next
 * window would go, and the windowDid... calls change what the next window starts from.
 */
#include <gtest/gtest.h>

#include "browser/BrowserPlacement.h"

namespace {

class BrowserPlacementTest : public ::testing::Test {
protected:
    void SetUp() override { BrowserPlacement::reset(); }
    void TearDown() override { BrowserPlacement::reset(); }

    static constexpr QSize kWindow { 800, 600 };
    const QRect kScreen { 0, 0, 1280, 1024 };
};

TEST_F(BrowserPlacementTest, WindowsStepDownAndRightThenWrapAtTheMargins)
{
    // 800 x 600 on 1280 x 1024: the bottom would pass 924 after 13 steps, the right edge 1180
    // after 16.
    struct Case {
        int index;
        QPoint topLeft;
    };
    const Case cases[] = {
        { 0, { 32, 60 } },
        { 1, { 54, 82 } },
        { 12, { 296, 324 } },
        { 13, { 318, 60 } },
        { 15, { 362, 104 } },
        { 16, { 32, 126 } },
    };
    std::map<int, QRect> placed;
    // The requested corner 500, 400 has no effect; just the size is taken from it. The two axes
    // wrap on their own: at step 13 y returns to 60 while x goes on to 318.
    for (int index = 0; index <= 16; ++index)
        placed[index] = BrowserPlacement::place(QRect(QPoint(500, 400), kWindow), kScreen);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(placed[row.index], QRect(row.topLeft, kWindow));
    }
}

TEST_F(BrowserPlacementTest, TheFirstWindowKeepsItsSizeOnTheScreenItOpensOn)
{
    // Offsets count from the screen's own origin: 1280 + 32 = 1312.
    const QRect right(1280, 0, 1920, 1080);
    EXPECT_EQ(BrowserPlacement::place(QRect(0, 0, 640, 480), right), QRect(1312, 60, 640, 480));
    EXPECT_EQ(BrowserPlacement::nextFrame(), QRect(1334, 82, 640, 480));
}

TEST_F(BrowserPlacementTest, MovingResizingAndClosingLeadTheNextWindow)
{
    BrowserPlacement::place(QRect(QPoint(), kWindow), kScreen);
    BrowserPlacement::windowDidMove(QPoint(200, 300));
    EXPECT_EQ(BrowserPlacement::nextFrame(), QRect(QPoint(222, 322), kWindow));
    // A resize keeps the pending corner, and the nextFrame() call above did not advance it, so
    // 222, 322 comes back.
    BrowserPlacement::windowDidResize(QSize(500, 400));
    EXPECT_EQ(BrowserPlacement::nextFrame(), QRect(222, 322, 500, 400));
    // A closed window's successor opens 22 to its right at the same height.
    BrowserPlacement::windowDidClose(QRect(100, 100, 700, 500));
    EXPECT_EQ(
        BrowserPlacement::place(QRect(QPoint(), kWindow), kScreen), QRect(122, 100, 700, 500));
}

} // namespace
