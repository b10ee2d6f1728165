// Segments carry their owner's tags and can be cut back.

#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include "widgets/SegmentedControl.h"

// Takes one control through a chain of changes, so each check rests on the state the steps before
// it left. Tags are stored by index, the tail is cut while its last segment is checked, one
// segment is added again and finally the control is emptied.
TEST(SegmentedControl, TagsFollowTheirSegmentsAndTrailingSegmentsCanBeRemoved)
{
    SegmentedControl control;
    for (const char* label : { "♡", "Ru", "All" }) {
        const int index = control.addSegment(QString::fromUtf8(label));
        // Gives 10, 20 and 30, so no real tag equals the 0 that a missing segment answers.
        control.setSegmentTag(index, (index + 1) * 10);
    }
    EXPECT_EQ(control.segmentTag(0), 10);
    EXPECT_EQ(control.segmentTag(2), 30);
    EXPECT_EQ(control.segmentTag(3), 0) << "no such segment";
    EXPECT_EQ(control.segmentTag(-1), 0);

    control.segment(2)->click();
    control.removeSegmentsFrom(1);
    ASSERT_EQ(control.segmentCount(), 1);
    EXPECT_EQ(control.segment(1), nullptr);
    EXPECT_EQ(control.selectedSegment(), -1) << "the checked segment went";
    EXPECT_EQ(control.segmentTag(0), 10);

    // A new segment starts without the removed one's tag, and clicks report its index.
    QSignalSpy chosen(&control, &SegmentedControl::segmentSelected);
    EXPECT_EQ(control.addSegment(QStringLiteral("All")), 1);
    EXPECT_EQ(control.segmentTag(1), 0);
    control.segment(1)->click();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);

    // Index 5 lies past the two segments left, so nothing may go.
    control.removeSegmentsFrom(5);
    EXPECT_EQ(control.segmentCount(), 2);
    control.removeSegmentsFrom(0);
    EXPECT_EQ(control.segmentCount(), 0);
}
