// The capture pipeline, driven by pen events as the pad sends them.

#include "handwriting/StrokeCapture.h"
#include "handwriting/PadCapture.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Points = std::vector<HwPoint>;

// Copies the used part of a stroke into a vector, so that strokes compare and print as a whole.
// Entries from pointCount on are not part of the stroke and are left out.
Points pointsOf(const StrokePoints& stroke)
{
    Points points;
    for (size_t j = 0; j < stroke.pointCount; ++j)
        points.push_back({ stroke.x[j], stroke.y[j] });
    return points;
}

enum class Pen { Down, Drag, Up };

// One pen event in pad coordinates. They are plain ints so that scripts can compute them freely;
// play() narrows them to the int16_t of HwPoint.
struct PenStep {
    Pen pen;
    int x;
    int y;
};

// One gesture: a pen-down, drags in steps of (dx, dy) up to the end, a pen-up there.
void drag(std::vector<PenStep>& script, HwPoint from, HwPoint to, int steps)
{
    script.push_back({ Pen::Down, from.x, from.y });
    // The last step, i == steps, lands exactly on the end point, so the pen-up repeats a position
    // already dragged to. Multiplying before dividing keeps the steps from adding up rounding
    // errors.
    for (int i = 1; i <= steps; ++i)
        script.push_back({ Pen::Drag, from.x + (to.x - from.x) * i / steps,
            from.y + (to.y - from.y) * i / steps });
    script.push_back({ Pen::Up, to.x, to.y });
}

struct Played {
    std::vector<bool> kept; // per pen-up
};

// Sends the script to the pad in order and collects what penUp returns, so kept has one entry per
// gesture, including those whose stroke was erased.
Played play(PadCapture& pad, const std::vector<PenStep>& script)
{
    Played played;
    for (const PenStep& step : script) {
        const HwPoint point { static_cast<int16_t>(step.x), static_cast<int16_t>(step.y) };
        switch (step.pen) {
        case Pen::Down:
            pad.penDown(point);
            break;
        case Pen::Drag:
            pad.penDragged(point);
            break;
        case Pen::Up:
            played.kept.push_back(pad.penUp(point));
            break;
        }
    }
    return played;
}

TEST(StrokeCapture, ScriptedDrawingOfThreeStrokesATapAndADragLeavingTheArea)
{
    // A 200 x 220 pad: drawing area x 1..199, y 21..219 (y grows upwards).
    std::vector<PenStep> script;
    drag(script, { 20, 100 }, { 120, 100 }, 20); // straight horizontal
    // Steps of 5 reach (50, 60) exactly before the pen turns right, so the corner can be expected
    // at that very point.
    script.push_back({ Pen::Down, 50, 180 }); // down, then right: an L
    for (int y = 175; y >= 60; y -= 5)
        script.push_back({ Pen::Drag, 50, y });
    for (int x = 55; x <= 150; x += 5)
        script.push_back({ Pen::Drag, x, 60 });
    script.push_back({ Pen::Up, 150, 60 });
    drag(script, { 150, 190 }, { 100, 140 }, 10); // diagonal
    script.push_back({ Pen::Down, 100, 100 }); // a tap
    script.push_back({ Pen::Up, 100, 100 });
    // x goes 25, 20, 15, 10, 5, 0 and on to -20. The left edge is 1, so 5 is the last x inside and
    // becomes the end of the stroke.
    drag(script, { 30, 150 }, { -20, 150 }, 10); // leaves the area on the left

    StrokeContext drawing {};
    PadCapture pad(drawing, 200, 220);
    const Played played = play(pad, script);

    // Five gestures give five answers but four strokes: the tap is erased, and the next gesture
    // takes its place in the context.
    EXPECT_EQ(played.kept, (std::vector<bool> { true, true, true, false, true }));
    ASSERT_EQ(strokeContextStrokeCount(drawing), 4);
    const std::array<Points, 4> expected {
        Points { { 20, 100 }, { 120, 100 } }, // a straight drag keeps its two ends
        Points { { 50, 180 }, { 50, 60 }, { 150, 60 } }, Points { { 150, 190 }, { 100, 140 } },
        Points { { 30, 150 }, { 5, 150 } }, // outside points repeat the last one inside
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pointsOf(drawing.strokes[i]), expected[i]);
    }
    // State 2 means between strokes: a stroke was finished and the pen is up.
    EXPECT_EQ(drawing.penState, 2);

    // The drawing's text reads back into an identical drawing, between strokes.
    std::array<char, kStrokeTextCapacity> text {};
    const int length = strokeContextToText(drawing, text.data(), text.size());
    ASSERT_GT(length, 0);
    StrokeContext restored {};
    // Reading returns the number of strokes, and it must also move the new context from state 0 to
    // 2, so that drawing can go on from it.
    ASSERT_EQ(strokeContextFromText(restored, text.data(), length), 4);
    EXPECT_EQ(restored.penState, 2);
    EXPECT_EQ(restored.strokeIndex, drawing.strokeIndex);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(pointsOf(restored.strokes[i]), pointsOf(drawing.strokes[i]));
}

TEST(StrokeCapture, OnlyAnAccidentalTouchIsErasedAtPenUp)
{
    struct Case {
        const char* what;
        Points points;
        int heldMilliseconds;
        bool kept;
    };
    // The cases pin two limits, 40 ms and 2 units. Reaching either one keeps the stroke: 39 ms
    // with a slide of 1 unit is erased, 40 ms without movement is kept, and so are 2 units in 5
    // ms. A stroke without points is not kept however long the pen was held.
    const Case cases[] = {
        { "a quick tap", { { 10, 10 } }, 10, false },
        { "a quick touch that slid 1 unit", { { 10, 10 }, { 11, 11 } }, 39, false },
        { "a tap held as a dot", { { 10, 10 } }, 40, true },
        { "a dot of 2 units, drawn quickly", { { 10, 10 }, { 12, 11 } }, 5, true },
        { "a dot of 3 units (the top of 代 written small)", { { 10, 10 }, { 11, 13 } }, 60, true },
        { "a small closed loop", { { 10, 10 }, { 30, 40 }, { 14, 5 } }, 20, true },
        { "a stroke with ends 5 apart", { { 10, 10 }, { 15, 15 } }, 0, true },
        { "a long stroke", { { 10, 10 }, { 16, 10 } }, 200, true },
        { "no points", {}, 200, false },
    };
    for (const Case& c : cases) {
        StrokeContext context {};
        // The stroke judged is the one at strokeIndex; strokes 0 to 2 stay empty, so looking at
        // the wrong one would fail the cases that are kept.
        context.strokeIndex = 3;
        StrokePoints& stroke = context.strokes[3];
        stroke.pointCount = static_cast<uint16_t>(c.points.size());
        for (size_t j = 0; j < c.points.size(); ++j) {
            stroke.x[j] = c.points[j].x;
            stroke.y[j] = c.points[j].y;
        }
        EXPECT_EQ(strokeIsKept(context, c.heldMilliseconds), c.kept) << c.what;
    }
}

TEST(StrokeCapture, DirectionSectors)
{
    struct Case {
        int dx;
        int dy;
        int sector;
    };
    // Sectors are 11.25 degrees wide and run clockwise from straight up, each centred on its
    // direction, so sector 0 ends at 5.625 degrees: (1, 11) is at 5.2 degrees and gives 0, (1, 10)
    // is at 5.7 and gives 1. No movement gives 32, which is outside the real sectors 0 to 31.
    const Case cases[] = {
        { 0, 0, 32 }, { 0, 5, 0 }, { 5, 0, 8 }, { 0, -5, 16 }, { -5, 0, 24 }, { 5, 5, 4 },
        { 1, 11, 0 }, { 1, 10, 1 }, { 1, 9, 1 }, { 3, 10, 1 }, { 10, 3, 7 }, { -5, 5, 28 },
        { 5, -5, 12 }, { -1, 20, 0 }, // sector 32 - 0 wraps to 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(directionSector32(c.dx, c.dy), c.sector) << c.dx << "," << c.dy;
}

TEST(StrokeCapture, PointFilterMergesGentleTurnsAndKeepsCorners)
{
    StrokeContext context {};
    const Rect bounds = boundsFromRect(QRectF(0, 0, 500, 500));
    const auto event = [&](PenEvent kind, int x, int y) {
        handlePenEvent(kind, { static_cast<int16_t>(x), static_cast<int16_t>(y) }, context, bounds);
    };
    // A slow arc: the turns are a sector or two, which the filter folds into the last point.
    event(PenEvent::DownOrMoved, 100, 100);
    // The three steps from here point to sectors 8, 9 and 10, so each turns by just one sector
    // from the step before.
    event(PenEvent::DownOrMoved, 110, 100);
    event(PenEvent::DownOrMoved, 120, 98);
    event(PenEvent::DownOrMoved, 130, 94);
    EXPECT_EQ(pointsOf(context.strokes[0]), (Points { { 100, 100 }, { 130, 94 } }));
    // pointsAdded counts every point offered, pointsKept those left after merging: the start and
    // the one end that moved along with the pen.
    EXPECT_EQ(context.pointsAdded, 4);
    EXPECT_EQ(context.pointsKept, 2);
    // A right angle is a corner.
    event(PenEvent::DownOrMoved, 130, 150);
    EXPECT_EQ(context.strokes[0].pointCount, 3);
    event(PenEvent::Up, 130, 150);
    EXPECT_EQ(context.penState, 2);
    // The pen-up leaves the last point set, at the place where the pen was lifted.
    EXPECT_EQ(context.hasLastPoint, 1);
    EXPECT_EQ(context.lastX, 130);
    EXPECT_EQ(context.lastY, 150);
}

TEST(StrokeCapture, PenStateMachine)
{
    const Rect bounds = boundsFromRect(QRectF(1, 21, 58, 58)); // a 60 x 80 pad
    // The far edges are 1 + 58 = 59 and 21 + 58 = 79, and they belong to the area, as the checks
    // below show. As y grows upwards on the pad, top holds the smaller y.
    EXPECT_EQ(bounds, (Rect { .top = 21, .left = 1, .bottom = 79, .right = 59 }));
    EXPECT_TRUE(pointInBounds({ 1, 21 }, bounds));
    EXPECT_TRUE(pointInBounds({ 59, 79 }, bounds));
    EXPECT_FALSE(pointInBounds({ 60, 50 }, bounds));

    // A pen-up outside the bounds adds its point only when the pen was down inside and the
    // point lies in the fixed square 30..79 x 88..137.
    struct Case {
        bool penDownFirst;
        HwPoint lift;
        int points;
    };
    // All the lifts lie outside the bounds. (79, 137) is the far corner of the square and still
    // counts; (70, 140) and (29, 100) each miss it on one axis only.
    const Case cases[] = {
        { true, { 70, 100 }, 2 },
        { true, { 79, 137 }, 2 },
        { true, { 70, 140 }, 1 },
        { true, { 29, 100 }, 1 },
        { false, { 70, 100 }, 0 },
    };
    for (const Case& c : cases) {
        StrokeContext context {};
        if (c.penDownFirst)
            handlePenEvent(PenEvent::DownOrMoved, { 10, 30 }, context, bounds);
        handlePenEvent(PenEvent::Up, c.lift, context, bounds);
        EXPECT_EQ(context.strokes[0].pointCount, c.points) << c.lift.x << "," << c.lift.y;
        // The pen-up ends the stroke even when its point is dropped; without a pen-down before it,
        // the state stays 0.
        EXPECT_EQ(context.penState, c.penDownFirst ? 2 : 0);
    }

    // A pen-down outside does not start a stroke; with 31 strokes a further one is ignored.
    StrokeContext context {};
    // x = 0 is one unit left of the area, which starts at 1.
    handlePenEvent(PenEvent::DownOrMoved, { 0, 50 }, context, bounds);
    EXPECT_EQ(context.penState, 0);
    // Two gestures more than fit: strokeIndex stops at 30, the last of 31 strokes, and the surplus
    // gestures change nothing.
    for (int i = 0; i < kMaxStrokes + 2; ++i) {
        handlePenEvent(PenEvent::DownOrMoved, { 10, 30 }, context, bounds);
        handlePenEvent(PenEvent::DownOrMoved, { 40, 30 }, context, bounds);
        handlePenEvent(PenEvent::Up, { 40, 30 }, context, bounds);
    }
    EXPECT_EQ(context.strokeIndex, kMaxStrokes - 1);
    EXPECT_EQ(strokeContextStrokeCount(context), kMaxStrokes);
    // With all strokes used, a pen-down inside the area must neither leave state 2 nor add its
    // point to stroke 30.
    handlePenEvent(PenEvent::DownOrMoved, { 20, 60 }, context, bounds);
    EXPECT_EQ(context.penState, 2);
    EXPECT_EQ(pointsOf(context.strokes[30]), (Points { { 10, 30 }, { 40, 30 } }));
}

TEST(StrokeCapture, AStrokeKeepsAtMost256Points)
{
    StrokeContext context {};
    const Rect bounds = boundsFromRect(QRectF(0, 0, 2000, 2000));
    handlePenEvent(PenEvent::DownOrMoved, { 0, 0 }, context, bounds);
    // A zigzag: every point is a corner.
    for (int i = 1; i < 400; ++i) {
        // The steps are (4, 40) and (4, -40), sectors 1 and 15, so no point is merged into the one
        // before. The largest x is 399 * 4 = 1596, well within the bounds.
        const HwPoint point { static_cast<int16_t>(i * 4), static_cast<int16_t>(i % 2 ? 40 : 0) };
        handlePenEvent(PenEvent::DownOrMoved, point, context, bounds);
    }
    EXPECT_EQ(context.strokes[0].pointCount, kMaxStrokePoints);
    // Point i is stored at index i, so the last one kept is number 255, at x = 1020. Later points
    // are dropped; if they replaced the last one, x would be 1596 here.
    EXPECT_EQ(context.strokes[0].x[255], 255 * 4);
}

} // namespace
