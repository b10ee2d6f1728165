/*
 * Turns strokes in frame coordinates into pen positions on a pad and plays them through PadCapture
 * into the caller's drawing. padGesturesOfStrokes does the geometry without touching a drawing;
 * replayStrokesOnPad feeds its result to the pad. strokesOfPointList prepares input for both from
 * a flat point list.
 */
#include "handwriting/PadReplay.h"

#include "handwriting/PadCapture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFrame = 1000.0;
constexpr double kMouseStep = 4.0; // pad units between the positions a mouse reports
constexpr double kMargin = 4.0; // keeps the drags clear of the area's clamped edges

// Maps the frame's square onto the drawing area, y turned upwards.
class FrameToPad {
public:
    // A 400 x 420 pad has a 398 x 398 area at (1, 21), so the side is 390: frame (0, 0) lands on
    // (5, 415) and (1000, 1000) on (395, 25).
    FrameToPad(int padWidth, int padHeight)
    {
        const QRectF area = padDrawingArea(padWidth, padHeight);
        mSide = std::min(area.width(), area.height()) - 2 * kMargin;
        mLeft = area.x() + kMargin;
        mTop = area.y() + kMargin + mSide; // the frame's y = 0
    }

    double x(double frameX) const { return mLeft + frameX * mSide / kFrame; }
    double y(double frameY) const { return mTop - frameY * mSide / kFrame; }

private:
    double mSide = 0;
    double mLeft = 0;
    double mTop = 0;
};

HwPoint rounded(double x, double y)
{
    return { static_cast<int16_t>(std::lround(x)), static_cast<int16_t>(std::lround(y)) };
}

} // namespace

std::vector<PadGesture> padGesturesOfStrokes(
    std::span<const FrameStroke> strokes, int padWidth, int padHeight)
{
    std::vector<PadGesture> gestures;
    const FrameToPad map(padWidth, padHeight);
    for (const FrameStroke& stroke : strokes) {
        // Skipping these gives every gesture at least one point, which front() and back() in the
        // replay rely on.
        if (stroke.empty())
            continue;
        PadGesture& gesture = gestures.emplace_back();
        gesture.push_back(rounded(map.x(stroke[0].x), map.y(stroke[0].y)));
        for (size_t i = 1; i < stroke.size(); ++i) {
            const double x0 = map.x(stroke[i - 1].x);
            const double y0 = map.y(stroke[i - 1].y);
            const double x1 = map.x(stroke[i].x);
            const double y1 = map.y(stroke[i].y);
            // A 10-unit segment takes 3 steps. The minimum of 1 keeps t from dividing by zero when
            // both ends coincide.
            const int steps = std::max(
                1, static_cast<int>(std::ceil(std::hypot(x1 - x0, y1 - y0) / kMouseStep)));
            for (int step = 1; step <= steps; ++step) {
                const double t = static_cast<double>(step) / steps;
                const HwPoint point = rounded(x0 + t * (x1 - x0), y0 + t * (y1 - y0));
                // Rounding can put neighbouring steps on the same pad point, which is then sent
                // once.
                if (point != gesture.back())
                    gesture.push_back(point);
            }
        }
    }
    return gestures;
}

int replayStrokesOnPad(
    StrokeContext& drawing, std::span<const FrameStroke> strokes, int padWidth, int padHeight)
{
    drawing = StrokeContext {};
    PadCapture pad(drawing, padWidth, padHeight);
    for (const PadGesture& gesture : padGesturesOfStrokes(strokes, padWidth, padHeight)) {
        pad.penDown(gesture.front());
        for (size_t i = 1; i < gesture.size(); ++i)
            pad.penDragged(gesture[i]);
        pad.penUp(gesture.back());
    }
    return strokeContextStrokeCount(drawing);
}

std::vector<FrameStroke> strokesOfPointList(std::span<const HwPoint> points)
{
    std::vector<FrameStroke> strokes(1);
    for (const HwPoint& point : points) {
        if (point.x < 0)
            strokes.emplace_back();
        else
            strokes.back().push_back(point);
    }
    // A separator at the end of the list, or an empty list, leaves an unused last stroke.
    if (strokes.back().empty())
        strokes.pop_back();
    return strokes;
}
