/*
 * Builds feature records from drawings or from parts of other records, measures and reshapes their
 * point lists, and copies their strokes back into a drawing. All of it works on one flat list in
 * which an entry with negative x separates two strokes. The per-stroke codes only index into that
 * list, so after entries are added, removed or shifted, ComputeFeatures must run before
 * StrokeEntries and the methods built on it give the right strokes. FromStrokes and SubRecord do
 * this themselves; AppendPoint and variateKo leave it to the caller.
 */
#include "handwriting/KanjiData.h"

#include "handwriting/FigureFitting.h"
#include "handwriting/PointGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Drops the fraction toward zero; the step through int makes a result beyond 16 bits wrap instead
// of being an undefined conversion.
int16_t int16Of(double value)
{
    return static_cast<int16_t>(static_cast<int>(value));
}

} // namespace

bool KanjiData::AppendPoint(int x, int y)
{
    if (compact.pointEntries >= kMaxPointEntries)
        return false;
    points[compact.pointEntries] = { static_cast<int16_t>(x), static_cast<int16_t>(y) };
    ++compact.pointEntries;
    return true;
}

std::span<const HwPoint> KanjiData::Entries() const
{
    // pointEntries is a byte and can hold up to 255, so the span is capped at the array's 128.
    return std::span(points).first(std::min<size_t>(compact.pointEntries, kMaxPointEntries));
}

std::span<const HwPoint> KanjiData::StrokeEntries(int s) const
{
    if (s < 0 || s >= kMaxStrokes)
        return {};
    const StrokeCode& code = compact.strokeCode[static_cast<size_t>(s)];
    const size_t first = std::min<size_t>(code.firstPoint, kMaxPointEntries);
    // A code with first point 120 and 20 points yields the last 8 entries; one starting at 128 or
    // later yields none.
    const size_t count = std::min<size_t>(code.pointCount, kMaxPointEntries - first);
    return std::span(points).subspan(first, count);
}

void KanjiData::FromStrokes(StrokeContext& context, int padWidth, int padHeight)
{
    *this = KanjiData {};
    const int count = std::min(context.strokeIndex + 1, kMaxStrokes);
    if ((count == 1 && context.strokes[0].pointCount == 0) || std::max(padWidth, padHeight) <= 0)
        return;
    const auto strokes = std::span(context.strokes).first(static_cast<size_t>(count));
    // Thins the caller's own strokes, before the fit, so that the figure is built from what
    // remains.
    removeNearDuplicatePoints(strokes, nearDuplicateGap(strokes));
    Clear();
    const FittedFigure figure = fittedFigure(strokes, padHeight);
    for (size_t i = 0; i < figure.strokes.size(); ++i) {
        if (i > 0)
            AppendPoint(kStrokeSeparator.x, kStrokeSeparator.y);
        for (const HwPoint& point : figure.strokes[i])
            AppendPoint(point.x, point.y);
    }
    compact.strokeCount = static_cast<uint8_t>(figure.strokes.size());
    ComputeFeatures();
}

PointExtent pointExtent(std::span<const HwPoint> points, int minimumX)
{
    PointExtent extent;
    for (const HwPoint& point : points) {
        // A minimum of 0 skips the separators; 1 also skips real points at x 0.
        if (point.x < minimumX)
            continue;
        extent.minX = std::min<int>(extent.minX, point.x);
        extent.maxX = std::max<int>(extent.maxX, point.x);
        extent.minY = std::min<int>(extent.minY, point.y);
        extent.maxY = std::max<int>(extent.maxY, point.y);
    }
    return extent;
}

FigureBox KanjiData::Box() const
{
    return pointExtent(Entries(), 1).box();
}

Rect KanjiData::StrokeBox(int i) const
{
    const PointExtent extent = pointExtent(StrokeEntries(i), kAllPoints);
    Rect box;
    rectSet(box, extent.minX, extent.minY, extent.maxX, extent.maxY);
    return box;
}

// Asking for 5 strokes from index 2 of a 4-stroke record copies strokes 2 and 3.
KanjiData KanjiData::SubRecord(int count, int first) const
{
    KanjiData part;
    part.Clear();
    const int strokes = count < 1 ? compact.strokeCount : count;
    for (int i = 0; i < strokes && first + i < compact.strokeCount; ++i) {
        if (i > 0)
            part.AppendPoint(kStrokeSeparator.x, kStrokeSeparator.y);
        for (const HwPoint& point : StrokeEntries(first + i))
            part.AppendPoint(point.x, point.y);
    }
    part.compact.character = compact.character;
    part.ComputeFeatures();
    return part;
}

// Moves points without reordering them, so the codes still index them, but the box, lengths and
// other features keep describing the old frame.
void KanjiData::FitToRect(bool flip, const QRectF& rect)
{
    const PointExtent extent = pointExtent(Entries(), 0);
    const int minX = extent.minX;
    const int minY = extent.minY;
    const int maxY = extent.maxY;
    // A single vertical or horizontal line has no spread to scale along that axis.
    const double sx = extent.maxX > minX ? 0.9 * rect.width() / (extent.maxX - minX) : 0.0;
    // With rect y 0, height 200 and points from y 100 to 300, sy is 0.9 and the ends land on 10
    // and 190.
    const double sy = maxY > minY ? 0.9 * rect.height() / (maxY - minY) : 0.0;
    for (size_t j = 0; j < Entries().size(); ++j) {
        HwPoint& point = points[j];
        if (point.x < 0)
            continue;
        const int v = flip ? maxY - point.y : point.y - minY;
        point.x = int16Of(rect.x() + 0.05 * rect.width() + sx * (point.x - minX));
        point.y = int16Of(rect.y() + 0.05 * rect.height() + sy * v);
    }
}

int KanjiData::CopyStrokesTo(StrokeContext& context, const GraphemeDescr& grapheme) const
{
    int appended = 0;
    for (int s = 0; s < compact.strokeCount; ++s) {
        if (!strokeContextAppendStroke(context, StrokeEntries(s)))
            break;
        ++appended;
    }
    GraphemeDescr inserted = grapheme;
    // With three strokes drawn and two appended, strokeIndex is 4 and the grapheme starts at 4 - 2
    // + 1 = 3.
    inserted.firstStroke = static_cast<int16_t>(context.strokeIndex - appended + 1);
    graphemeListAppend(context.graphemes, inserted);
    return appended;
}

// Finds stroke k as the entries first .. end - 1 by counting separators; the last stroke ends at
// the list's end.
void KanjiData::variateKo(int k, int operation)
{
    const auto entries = static_cast<int>(Entries().size());
    int first = k == 0 ? 0 : -1;
    int end = entries;
    int separators = 0;
    for (int j = 0; j < entries && k >= 0; ++j) {
        if (points[static_cast<size_t>(j)].x >= 0)
            continue;
        ++separators;
        if (separators == k)
            first = j + 1;
        if (separators == k + 1) {
            end = j;
            break;
        }
    }
    if (first < 0)
        return;
    const auto at = [this](int j) { return points.begin() + j; };
    if (operation == 1) {
        // Split: the stroke ends at its third point, and a new one starts there.
        if (end - 1 <= first + 2 || entries + 2 > kMaxPointEntries)
            return;
        // Points a b c d become a b c, separator, c d: the third point is kept and repeated. The
        // ranges overlap while moving up, hence the backward copy.
        std::copy_backward(at(first + 2), at(entries), at(entries + 2));
        points[static_cast<size_t>(first + 3)] = kStrokeSeparator;
        compact.pointEntries = static_cast<uint8_t>(entries + 2);
    } else {
        // Join: the separator after the stroke goes.
        if (end - 1 <= first || end >= entries)
            return;
        // Moves the later entries down by one, over the separator.
        std::copy(at(end + 1), at(entries), at(end));
        compact.pointEntries = static_cast<uint8_t>(entries - 1);
    }
}

bool strokeContextAppendStroke(StrokeContext& context, std::span<const HwPoint> points)
{
    const int last = kMaxStrokes - 1;
    // The index is tested first, so the array is not read past its end.
    if (context.strokeIndex > last
        || (context.strokeIndex == last && context.strokes[last].pointCount > 0))
        return false;
    // An empty current stroke is filled in place, so a fresh drawing starts at stroke 0.
    if (context.strokes[context.strokeIndex].pointCount > 0)
        ++context.strokeIndex;
    StrokePoints& stroke = context.strokes[context.strokeIndex];
    const size_t count = std::min<size_t>(points.size(), kMaxStrokePoints);
    for (size_t j = 0; j < count; ++j) {
        stroke.x[j] = points[j].x;
        stroke.y[j] = points[j].y;
    }
    stroke.pointCount = static_cast<uint16_t>(count);
    context.penState = 2;
    return true;
}
