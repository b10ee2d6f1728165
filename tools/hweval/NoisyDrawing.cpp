/*
 * Redraws stored kanji strokes as an unsteady hand with a mouse would. drawNoisily scales, turns
 * and shifts the strokes, applies the style, places the figure and feeds jittered samples to a
 * PadCapture working on the caller's StrokeContext. Its randomness comes from one seeded
 * DrawingRandom, so adding, dropping or reordering a draw changes the drawing a seed gives.
 * kanjiOfSet picks the kanji and strokesOfKanji supplies their strokes, both from tables loaded
 * beforehand.
 */
#include "NoisyDrawing.h"

#include "handwriting/KanjiData.h"
#include "handwriting/KanjiMap.h"
#include "handwriting/PadCapture.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Side of the square the strokes are defined in; its middle, 500, is the point the figure turns
// about.
constexpr double kFrame = 1000.0;
constexpr double kMinScale = 0.8;
constexpr double kMaxAngle = 5.0; // degrees
constexpr double kStrokeShift = 0.03; // of the side
constexpr double kEndChange = 0.05; // of the stroke's length
constexpr double kJitter = 0.01; // of the side
constexpr double kMinStep = 3.0;
constexpr double kMaxStep = 6.0;
// Keeps points off the area's edges, where the pad repeats the last position instead.
constexpr double kMargin = 3.0;
constexpr int kHeldMilliseconds = 50;
constexpr int kSampleMilliseconds = 10;

struct Point {
    double x = 0;
    double y = 0;
};
using Path = std::vector<Point>;

double distance(Point a, Point b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

double lengthOf(const Path& path)
{
    double length = 0;
    for (size_t i = 1; i < path.size(); ++i)
        length += distance(path[i - 1], path[i]);
    return length;
}

// The path without its first `cut` units of length.
Path trimmedStart(const Path& path, double cut)
{
    // Pieces the cut covers are dropped and the remainder is taken from the next one. With pieces
    // of 4 and 6 and a cut of 5, t is 1/6 and the path starts 1 unit into the second piece.
    for (size_t i = 1; i < path.size(); ++i) {
        const double piece = distance(path[i - 1], path[i]);
        if (cut < piece) {
            const double t = cut / piece;
            Path rest { { path[i - 1].x + t * (path[i].x - path[i - 1].x),
                path[i - 1].y + t * (path[i].y - path[i - 1].y) } };
            rest.insert(rest.end(), path.begin() + static_cast<std::ptrdiff_t>(i), path.end());
            return rest;
        }
        cut -= piece;
    }
    // The cut used up the path. Two points are still returned because changedStart reads path[1].
    return { path.back(), path.back() };
}

// Trims (change < 0) or extends along its first piece (change > 0) the path's start.
Path changedStart(const Path& path, double change)
{
    if (change < 0)
        return trimmedStart(path, -change);
    // Needs at least two points; drawNoisily doubles a lone one.
    const Point a = path[0];
    const Point b = path[1];
    const double piece = distance(a, b);
    // Coincident points give no direction to extend in, and the division below would be by zero.
    if (piece <= 0)
        return path;
    // The new point continues the line from b beyond a: a at (0, 0), b at (10, 0) and a change of
    // 2 give (-2, 0).
    Path longer { { a.x - (b.x - a.x) * change / piece, a.y - (b.y - a.y) * change / piece } };
    longer.insert(longer.end(), path.begin(), path.end());
    return longer;
}

Path reversed(Path path)
{
    std::reverse(path.begin(), path.end());
    return path;
}

// Points every 3..6 units (times the unit) along the path, both ends included.
Path mouseSamples(const Path& path, DrawingRandom& random, double unit)
{
    Path samples { path[0] };
    // `next` and `covered` are both measured from the path's start, so the spacing carries on
    // across corners. With two pieces of 10 and a sample due at 12, t in the second piece is (12 -
    // 10) / 10 = 0.2. A piece of no length yields no sample, as `next` is already past `covered`.
    double next = random.uniform(kMinStep, kMaxStep) * unit;
    double covered = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const double piece = distance(path[i - 1], path[i]);
        while (covered + piece >= next) {
            const double t = (next - covered) / piece;
            samples.push_back({ path[i - 1].x + t * (path[i].x - path[i - 1].x),
                path[i - 1].y + t * (path[i].y - path[i - 1].y) });
            next += random.uniform(kMinStep, kMaxStep) * unit;
        }
        covered += piece;
    }
    samples.push_back(path.back());
    return samples;
}

} // namespace

double DrawingRandom::uniform(double low, double high)
{
    constexpr double kRange = 4294967296.0; // 2^32
    // Dividing by 2^32 keeps a 32-bit value's quotient below 1. Unlike
    // std::uniform_real_distribution, whose results may differ between standard libraries, this
    // formula is fixed.
    return low + (high - low) * (static_cast<double>(mEngine()) / kRange);
}

// Box-Muller transform with the sine half discarded: each call takes two uniform draws.
double DrawingRandom::gaussian(double sigma)
{
    const double u = 1.0 - uniform(0, 1); // (0, 1]: the logarithm stays finite
    const double v = uniform(0, 1);
    return sigma * std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

uint32_t drawingSeed(int kanji, int drawing, uint32_t seedOffset)
{
    // Ten seeds are set aside per kanji, so drawings 0 to 9 do not collide with the next kanji's:
    // kanji 12, drawing 2 gives 122 plus the offset.
    return static_cast<uint32_t>(kanji * 10 + drawing) + seedOffset;
}

namespace {

// Measured in the strokes' own frame, so what counts as a dot does not depend on the pad or the
// writing size.
double frameLength(const FrameStroke& stroke)
{
    double length = 0;
    for (size_t i = 1; i < stroke.size(); ++i)
        length += std::hypot(stroke[i].x - stroke[i - 1].x, stroke[i].y - stroke[i - 1].y);
    return length;
}

} // namespace

// Gives the index of the stroke whose end lies closest to the next one's start, or -1 when no gap
// is below kNaturalJoinGap. The strict comparison keeps the earliest of equal gaps.
int naturallyJoinedStroke(std::span<const FrameStroke> strokes)
{
    int best = -1;
    double bestGap = kNaturalJoinGap;
    for (size_t i = 0; i + 1 < strokes.size(); ++i) {
        if (strokes[i].empty() || strokes[i + 1].empty())
            continue;
        const HwPoint end = strokes[i].back();
        const HwPoint start = strokes[i + 1].front();
        const double gap = std::hypot(start.x - end.x, start.y - end.y);
        if (gap < bestGap) {
            bestGap = gap;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool hasDot(std::span<const FrameStroke> strokes)
{
    // An empty stroke has length 0 and would otherwise pass for a dot.
    return std::any_of(strokes.begin(), strokes.end(),
        [](const FrameStroke& stroke) { return !stroke.empty() && frameLength(stroke) < kDotLength; });
}

int drawNoisily(StrokeContext& drawing, std::span<const FrameStroke> strokes, uint32_t seed,
    int padWidth, int padHeight, const DrawingStyle& style)
{
    DrawingRandom random(seed);
    const QRectF area = padDrawingArea(padWidth, padHeight);
    const double side = std::min(area.width(), area.height());
    // The side of the square the writer fills: shifts, jitter and the mouse's spacing are
    // measured against it, so that writing smaller draws the same figure at a smaller scale.
    const double writing = side * style.writingSize;
    // The 1000-unit frame fills 80 to 100 percent of the writing square: a square of 300 and a
    // factor of 0.9 give 0.27 pad units per frame unit.
    const double scale = random.uniform(kMinScale, 1.0) * writing / kFrame;
    const double angle = random.uniform(-kMaxAngle, kMaxAngle) * std::numbers::pi / 180.0;
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);

    // The figure about its centre, y down, in pad units.
    std::vector<Path> paths;
    // Runs parallel to `paths`; whatever removes a path must remove its flag too.
    std::vector<bool> dots;
    for (const FrameStroke& stroke : strokes) {
        if (stroke.empty())
            continue;
        Path path;
        for (const HwPoint& point : stroke) {
            const double x = (point.x - kFrame / 2) * scale;
            const double y = (point.y - kFrame / 2) * scale;
            // With y down, a positive angle turns the figure clockwise.
            path.push_back({ x * cosine - y * sine, x * sine + y * cosine });
        }
        if (path.size() == 1)
            path.push_back(path[0]);
        const double shiftX = random.uniform(-kStrokeShift, kStrokeShift) * writing;
        const double shiftY = random.uniform(-kStrokeShift, kStrokeShift) * writing;
        const double length = lengthOf(path);
        const double startChange = random.uniform(-kEndChange, kEndChange) * length;
        const double endChange = random.uniform(-kEndChange, kEndChange) * length;
        // The start is changed first; reversing then lets the same function change the end, and
        // the outer reversal restores the direction. Both changes are fractions of the length
        // before either.
        path = reversed(changedStart(reversed(changedStart(path, startChange)), endChange));
        for (Point& point : path) {
            point.x += shiftX;
            point.y += shiftY;
        }
        const bool dot = style.shortDots && frameLength(stroke) < kDotLength;
        if (dot) {
            // Its start, and a point 1..3 units along its direction.
            const Point start = path.front();
            const Point end = path.back();
            // The floor avoids a division by zero for a stroke whose ends coincide; both points of
            // the dot are then the same.
            const double length = std::max(distance(start, end), 1e-9);
            const double shortened = random.uniform(1.0, 3.0);
            path = { start,
                { start.x + (end.x - start.x) * shortened / length,
                    start.y + (end.y - start.y) * shortened / length } };
        }
        paths.push_back(std::move(path));
        dots.push_back(dot);
    }
    if (style.joinStrokes) {
        const int joined = naturallyJoinedStroke(strokes);
        if (joined >= 0 && static_cast<size_t>(joined + 1) < paths.size()) {
            // The insertion grows only the inner vector, so `next` stays valid until the erase.
            // The gap between the strokes becomes drawn line, since mouseSamples interpolates
            // between neighbouring points.
            const auto next = paths.begin() + joined + 1;
            paths[static_cast<size_t>(joined)].insert(
                paths[static_cast<size_t>(joined)].end(), next->begin(), next->end());
            paths.erase(next);
            dots.erase(dots.begin() + joined + 1);
        }
    }

    // Placed at random where the whole figure fits.
    double minX = 1e9;
    double minY = 1e9;
    double maxX = -1e9;
    double maxY = -1e9;
    for (const Path& path : paths) {
        for (const Point& point : path) {
            minX = std::min(minX, point.x);
            minY = std::min(minY, point.y);
            maxX = std::max(maxX, point.x);
            maxY = std::max(maxY, point.y);
        }
    }
    // A figure too large for the area has low above high and is centred instead: limits 10..110
    // and a figure from -60 to 60 give 70 and 50, so an offset of 60. The clamp below then cuts
    // what sticks out.
    const auto place = [&random](double low, double high) {
        return low < high ? random.uniform(low, high) : (low + high) / 2;
    };
    const double left = area.left() + kMargin;
    const double right = area.right() - kMargin;
    const double top = area.top() + kMargin; // the pad's y grows upwards: its top is the bottom
    const double bottom = area.bottom() - kMargin;
    const double offsetX = place(left - minX, right - maxX);
    // As y changes sign, the figure's largest y sets the lower limit: an offset of top + maxY puts
    // its lowest point exactly on `top`.
    const double offsetY = place(top + maxY, bottom + minY); // pad y = offsetY - y

    // Discards whatever the caller's context held before the capture starts on it.
    drawing = StrokeContext {};
    PadCapture pad(drawing, padWidth, padHeight);
    // A stroke takes about as long whatever its size, so the mouse's spacing grows with the
    // writing too; on the default pad at full size the unit is 1.
    const QRectF defaultArea = padDrawingArea(kNoisyPadWidth, kNoisyPadHeight);
    const double unit = writing / std::min(defaultArea.width(), defaultArea.height());
    const double sigma = kJitter * writing;
    for (size_t s = 0; s < paths.size(); ++s) {
        bool down = false;
        HwPoint last;
        const std::vector<Point> samples = mouseSamples(paths[s], random, unit);
        // A dot's samples share one jitter: the hand that shortens a dot holds it still.
        const Point dotJitter = dots[s] ? Point { random.gaussian(sigma), random.gaussian(sigma) }
                                        : Point {};
        for (const Point& sample : samples) {
            const double jitterX = dots[s] ? dotJitter.x : random.gaussian(sigma);
            const double jitterY = dots[s] ? dotJitter.y : random.gaussian(sigma);
            // Jitter can push a sample beyond the margin even when the figure was placed inside
            // it.
            const double x = std::clamp(sample.x + offsetX + jitterX, left, right);
            const double y = std::clamp(offsetY - sample.y + jitterY, top, bottom);
            const HwPoint point { static_cast<int16_t>(std::lround(x)),
                static_cast<int16_t>(std::lround(y)) };
            // The first sample presses the pen and later ones drag it; a sample that rounds to the
            // previous position is not sent.
            if (!down) {
                pad.penDown(point);
                down = true;
            } else if (point != last) {
                pad.penDragged(point);
            }
            last = point;
        }
        // mouseSamples returns at least two points, so the pen is down and `last` is set by now.
        // Twenty samples make a stroke of 50 + 10 * 20 = 250 ms.
        pad.penUp(last, kHeldMilliseconds + kSampleMilliseconds * static_cast<int>(samples.size()));
    }
    return strokeContextStrokeCount(drawing);
}

// Takes every kSetStride-th kanji of the stroke-count order: a stride of 13 from offset 5 visits
// positions 5, 18, 31 and so on. Without a published dictionary the set is empty.
std::vector<int> kanjiOfSet(int offset)
{
    std::vector<int> kanji;
    const int count = gKanjiDict ? std::min(gKanjiDict->kanjiCount(), kMaxKanji) : 0;
    for (int position = offset; position < count; position += kSetStride)
        kanji.push_back(kByStrokes[static_cast<size_t>(position)]);
    return kanji;
}

std::vector<FrameStroke> strokesOfKanji(int kanji)
{
    KanjiData record;
    // No strokes from the map means an empty list, which setOfKanji takes as the sign to leave the
    // kanji out.
    if (!kanjiMapStrokes(gKanjiMap, kanji, record))
        return {};
    return strokesOfPointList(record.Entries());
}
