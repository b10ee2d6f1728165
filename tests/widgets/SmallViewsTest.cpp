// The pie progress view, the split view limits, the drag-through field and rounded paths.

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainterPath>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "widgets/ExMenu.h"
#include "widgets/ProgressIndicator.h"
#include "widgets/RoundedRectPath.h"
#include "widgets/SplitView.h"
#include "widgets/TextField.h"

namespace {

// Exercises several small widgets and one path helper that share no state; each test builds its
// own objects. The progress view is checked through its computed angle and wedge path, without
// painting. The split view is asked for its limits directly and then dragged with mouse events on
// a shown window, so that the limits are also seen in the pane sizes. The remaining tests send one
// drag event, store one value and inspect one path.
TEST(ProgressIndicator, EndAngleAndWedgeSide)
{
    struct Case {
        double value;
        double endAngle;
        QPointF inside; // a point the wedge covers, in a 103 x 103 view (centre 51.5)
        QPointF outside;
    };
    // Angles count counterclockwise from three o'clock, while the wedge grows clockwise from
    // twelve. So 10 of 100 is 36 degrees and ends at 90 - 36 = 54; 50 ends at 90 - 180 = -90,
    // expected as 270; and 25 ends at 0, expected as 360.
    const Case cases[] = {
        { 50, 270, { 80, 51.5 }, { 20, 51.5 } }, // right half
        { 25, 360, { 70, 30 }, { 70, 70 } }, // twelve to three
        { 10, 54, { 58, 20 }, { 80, 40 } }, // 36 degrees right of twelve
        { 75, 180, { 51.5, 80 }, { 30, 30 } },
    };
    for (const Case& c : cases) {
        ProgressIndicator view;
        view.setMaxValue(100);
        view.setDoubleValue(c.value);
        EXPECT_DOUBLE_EQ(view.endAngle(), c.endAngle) << c.value;
        const QPainterPath path = view.wedgePath(QRectF(0, 0, 103, 103));
        EXPECT_TRUE(path.contains(c.inside)) << c.value;
        EXPECT_FALSE(path.contains(c.outside)) << c.value;
    }
}

TEST(ProgressIndicator, EqualLimitsDrawTheQuarterAndFullShowsTheDisc)
{
    ProgressIndicator view;
    // The minimum is 0 as well, so the range is empty and gives no fraction to compute. The
    // expected angle 0 leaves the quarter from twelve to three.
    view.setMaxValue(0);
    EXPECT_DOUBLE_EQ(view.endAngle(), 0);
    const QPainterPath quarter = view.wedgePath(QRectF(0, 0, 103, 103));
    EXPECT_TRUE(quarter.contains(QPointF(70, 30)));
    EXPECT_FALSE(quarter.contains(QPointF(30, 30)));

    // The maximum goes up first, because a value above the maximum is cut down to it. The point
    // (30, 30) was outside the quarter and must now be covered.
    view.setMaxValue(1);
    view.setDoubleValue(1);
    EXPECT_TRUE(view.wedgePath(QRectF(0, 0, 103, 103)).contains(QPointF(30, 30)));
}

TEST(ProgressIndicator, SettersKeepMinimumValueMaximumInOrder)
{
    ProgressIndicator view;
    EXPECT_EQ(view.doubleValue(), 0);
    EXPECT_EQ(view.minValue(), 0);
    EXPECT_EQ(view.maxValue(), 1);

    view.setMaxValue(100);
    view.setDoubleValue(120);
    EXPECT_EQ(view.doubleValue(), 100);

    view.setDoubleValue(50);
    // Lowering the maximum below the value pulls the value along, from 50 to 40.
    view.setMaxValue(40);
    EXPECT_EQ(view.maxValue(), 40);
    EXPECT_EQ(view.doubleValue(), 40);

    view.setMaxValue(100);
    // A minimum above the maximum stops at the maximum, 100, and lifts the value from 40 to it.
    view.setMinValue(200);
    EXPECT_EQ(view.minValue(), 100);
    EXPECT_EQ(view.doubleValue(), 100);

    view.setMaxValue(50); // below the minimum: raised to it
    EXPECT_EQ(view.maxValue(), 100);
}

// Drags divider 0 from its handle's leading edge to the point (the split view's coordinates).
void dragDivider(SplitView& split, QPoint to)
{
    // QSplitter keeps a hidden handle 0 before the first pane, so the divider between panes 0 and
    // 1 is handle 1.
    QSplitterHandle* handle = split.handle(1);
    // Off the corner: QTest presses (0, 0) at the handle's centre.
    const QPoint start = split.orientation() == Qt::Horizontal ? QPoint(0, 1) : QPoint(1, 0);
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    // The event goes straight to the handle and so needs the handle's own coordinates. They are
    // worked out before the move, while the handle still stands where it was pressed.
    const QPoint end = handle->mapFromParent(to);
    // A move has no button of its own, hence NoButton, but it must report the left button as held
    // to count as a drag.
    QMouseEvent move(QEvent::MouseMove, end, handle->mapToGlobal(end), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
}

TEST(SplitView, DividerZeroKeepsBothPanesLimits)
{
    SplitView split(Qt::Horizontal);
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    split.setHandleWidth(1);
    split.resize(600, 300);

    EXPECT_EQ(split.constrainMaxCoordinate(500, 0), 500); // no limit yet
    split.setMinimumSize2(150);
    split.setMinimumSize1(120);
    // The lower pane limit leaves divider 0 at most 600 - 150 - 1 = 449, the 1 being the handle.
    // Each function applies one side: 500 comes back unchanged from the minimum, and 100 from the
    // maximum. Divider 1 has no limits, so its proposals pass through.
    const struct {
        double proposed;
        double min;
        double max;
    } cases[] = { { 500, 500, 449 }, { 449, 449, 449 }, { 100, 120, 100 }, { 300, 300, 300 } };
    for (const auto& c : cases) {
        EXPECT_EQ(split.constrainMinCoordinate(c.proposed, 0), c.min) << c.proposed;
        EXPECT_EQ(split.constrainMaxCoordinate(c.proposed, 0), c.max) << c.proposed;
        EXPECT_EQ(split.constrainMinCoordinate(c.proposed, 1), c.proposed);
        EXPECT_EQ(split.constrainMaxCoordinate(c.proposed, 1), c.proposed);
    }

    SplitView stacked(Qt::Vertical);
    stacked.setHandleWidth(1);
    stacked.resize(300, 400);
    stacked.setMinimumSize2(150);
    // The height counts here: 400 - 150 - 1 = 249. The view has no panes, so the limit depends on
    // its own size.
    EXPECT_EQ(stacked.constrainMaxCoordinate(390, 0), 249);
}

TEST(SplitView, DraggingTheDividerStopsAtTheLimits)
{
    SplitView split(Qt::Horizontal);
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    split.setHandleWidth(1);
    split.setMinimumSize1(120);
    split.setMinimumSize2(150);
    split.resize(600, 300);
    // Together with the handle's 1 the sizes fill the 600, so the splitter has nothing to
    // redistribute.
    split.setSizes({ 300, 299 });
    split.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&split));

    // The drags run on one view, each starting where the last one ended. The first two are stopped
    // by the limits 449 and 120; 200 lies between them and is reached exactly.
    const struct {
        int to;
        int firstPane;
    } cases[] = { { 580, 449 }, { 10, 120 }, { 200, 200 } };
    for (const auto& c : cases) {
        dragDivider(split, QPoint(c.to, 10));
        EXPECT_EQ(split.sizes().at(0), c.firstPane) << c.to;
    }
}

// Over rows of 30 with an offset of 2, a drag stops at whole rows; a lower pane smaller than
// its least size keeps its size while the view grows.
TEST(SplitView, DraggingStopsAtWholeRowsAndASmallLowerPaneKeepsItsSize)
{
    SplitView split(Qt::Vertical);
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    split.setHandleWidth(1);
    split.setMinimumSize1(47);
    split.setMinimumSize2(232);
    split.setRowSnapping([](const QSizeF&) { return 30.0; }, 2);
    split.resize(300, 500);
    split.setSizes({ 200, 299 });
    split.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&split));

    // Whole rows end at 30 n + 2, so 100 falls back to 92 and 125 to 122. The limits win over the
    // rows: 40 is raised to 47, and 400 stops at 500 - 232 - 1 = 267, though neither is a row's
    // end.
    const struct {
        int to;
        int upperPane;
    } cases[] = { { 100, 92 }, { 40, 47 }, { 125, 122 }, { 400, 267 } };
    for (const auto& c : cases) {
        dragDivider(split, QPoint(10, c.to));
        EXPECT_EQ(split.sizes().at(0), c.upperPane) << c.to;
    }

    EXPECT_TRUE(split.shouldAdjustSizeOfSubview(0));
    // The lower pane gets 200, less than its least 232, so it is to be left out of resizing. The
    // 100 gained below therefore go to the upper pane: 299 + 100 = 399.
    split.setSizes({ 299, 200 });
    EXPECT_FALSE(split.shouldAdjustSizeOfSubview(1));
    split.resize(300, 600);
    // A shown window may get its new size later, so the sizes are read once the height has
    // arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return split.height() == 600; }));
    EXPECT_EQ(split.sizes(), QList<int>({ 399, 200 }));
    split.setSizes({ 249, 250 });
    EXPECT_TRUE(split.shouldAdjustSizeOfSubview(1));
}

TEST(TextField, DragEnterFocusesTheParentAndRefusesTheDrop)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QTextEdit;
    layout->addWidget(text);
    // The text edit is the field's parent and thus the widget expected to take the focus.
    auto* field = new TextField(text);
    window.show();
    window.activateWindow();

    QMimeData data;
    data.setText("漢字");
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // Asks the window for its focus child, which does not depend on the window having become
    // active.
    EXPECT_EQ(window.focusWidget(), text);
}

TEST(ExMenu, KeepsItsRepresentedObject)
{
    ExMenu menu;
    EXPECT_FALSE(menu.representedObject().isValid());
    menu.setRepresentedObject(QStringLiteral("Bookmarks Bar"));
    EXPECT_EQ(menu.representedObject().toString(), "Bookmarks Bar");
}

TEST(RoundedRectPath, CornersAreRoundedAndTheRadiusIsNotClamped)
{
    const QPainterPath path = roundedRectPath(QRectF(0, 0, 100, 40), 10);
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 40));
    EXPECT_TRUE(path.contains(QPointF(50, 20)));
    EXPECT_TRUE(path.contains(QPointF(1, 20))); // the straight left side
    // The arc's centre is (10, 10), about 12.7 from this point and so beyond the radius of 10. The
    // point (99, 39) is its mirror image at the opposite corner.
    EXPECT_FALSE(path.contains(QPointF(1, 1))); // outside the corner's arc
    EXPECT_FALSE(path.contains(QPointF(99, 39)));

    // A radius beyond half the height keeps its size: the lower left arc starts 15 above the
    // bottom edge, where a radius clamped to 10 would start at the middle.
    const QPainterPath big = roundedRectPath(QRectF(0, 0, 100, 20), 15);
    EXPECT_EQ(QPointF(big.elementAt(0)), QPointF(0, 5));
}

} // namespace
