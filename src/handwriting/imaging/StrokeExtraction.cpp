/*
 * Turns a thinned bitmap into straight stroke segments and a polyline list. Ink pixels are
 * labelled with their neighbour count, junction clusters are flooded with node labels, and the
 * lines between them are traced and cut at bends; the pieces may then be merged, and the short
 * ones are dropped. The label map carries the progress: tracing clears line pixels and the caller
 * relabels them, so the search for a new start moves on. Thinning is a separate call and belongs
 * before extraction, because the counts tell lines from junctions only on thin ink.
 */
#include "handwriting/imaging/StrokeExtraction.h"

#include "handwriting/imaging/BinaryImage.h"
#include "handwriting/imaging/ContourFollowing.h"
#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/PointStorage.h"
#include "handwriting/imaging/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxNodes = 1000;
constexpr int kMaxTrace = 1000;
constexpr int kMaxWorkSegments = 4000;
constexpr int kFloodList = 1000;
constexpr int kFloodReserve = 100;
// Lies above the values tested for line pixels and unlabelled nodes, so a finished trace is not
// taken up again.
constexpr int kFirstTraceLabel = 49;
constexpr int kMergeReach = 3;

// A count of 1 is the end of a line, 2 a pixel within it.
bool isLinePixel(int value)
{
    return value == 1 || value == 2;
}
// Node labels start at 11, so a labelled node falls outside this range.
bool isUnlabelledNode(int value)
{
    return value >= 3 && value <= 7;
}

CvPoint neighbour(CvPoint p, int k)
{
    return { p.x + kStepX[k], p.y + kStepY[k] };
}

// Ink without neighbours gets 0, the same as paper, so a lone pixel yields no trace.
LabelMap neighbourCounts(const Bitmap& bitmap)
{
    LabelMap map(bitmap.width(), bitmap.height());
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.getPixel(x, y) != kInk)
                continue;
            int count = 0;
            for (int k = 0; k < 8; ++k)
                count += bitmap.getPixel(x + kStepX[k], y + kStepY[k]) == kInk ? 1 : 0;
            map.set(x, y, count);
        }
    }
    return map;
}

// A staircase corner makes three pixels of a line look like a node: the extra pixel goes.
void resolveNodeCorners(LabelMap& map, Bitmap& bitmap)
{
    for (int x = 0; x < map.width(); ++x) {
        for (int y = 0; y < map.height(); ++y) {
            if (map.get(x, y) != 3)
                continue;
            for (int k = 1; k < 8; ++k) {
                const CvPoint a = neighbour({ x, y }, k - 1);
                const CvPoint b = neighbour({ x, y }, k);
                const int va = map.get(a.x, a.y);
                const int vb = map.get(b.x, b.y);
                // Looks for a 3 and a 2 in consecutive directions, which with this pixel form a
                // small triangle. Dropping the 2 costs the other two one neighbour each, so both
                // go from 3 to 2 and become ordinary line pixels.
                if (!((va == 3 && vb == 2) || (va == 2 && vb == 3)))
                    continue;
                const CvPoint three = va == 3 ? a : b;
                const CvPoint two = va == 3 ? b : a;
                map.set(x, y, 2);
                map.set(three.x, three.y, 2);
                map.set(two.x, two.y, 0);
                // The bitmap has to follow the map, since the ink bounds are measured on it later.
                bitmap.setPixel(two.x, two.y, kPaper);
                break;
            }
        }
    }
}

bool touchesUnlabelledNode(const LabelMap& map, CvPoint p)
{
    for (int k = 0; k < 8; ++k) {
        const CvPoint q = neighbour(p, k);
        if (isUnlabelledNode(map.get(q.x, q.y)))
            return true;
    }
    return false;
}

// Floods a junction cluster with one label; the list is both result and work queue. A pixel is
// labelled before it is queued, and as labels exceed 9 it cannot enter twice.
int handleOneNode(LabelMap& map, CvPoint start, int label)
{
    std::vector<CvPoint> list { start };
    map.set(start.x, start.y, label);
    for (size_t taken = 0; taken < list.size(); ++taken) {
        for (int k = 0; k < 8; ++k) {
            const CvPoint q = neighbour(list[taken], k);
            int value = map.get(q.x, q.y);
            // A line pixel beside node pixels still waiting for a label is drawn into the cluster,
            // so it does not become a tiny line of its own.
            if (value == 2 && touchesUnlabelledNode(map, q))
                value = 3;
            if (value < 3 || value > 9)
                continue;
            // Stops once the list passes 900 pixels. What remains of the cluster keeps its counts
            // and can be picked up as a further node.
            if (static_cast<int>(list.size()) > kFloodList - kFloodReserve) {
                imagingPrint("handleOneNode error. startPt[%d %d] pts==100", start.x, start.y);
                return static_cast<int>(list.size());
            }
            map.set(q.x, q.y, label);
            list.push_back(q);
        }
    }
    return static_cast<int>(list.size());
}

int labelNodes(LabelMap& map)
{
    int nodeCount = 0;
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width() && nodeCount < kMaxNodes; ++x) {
            const int value = map.get(x, y);
            if (!isUnlabelledNode(value))
                continue;
            // The multiple of 8 keeps the first pixel's count in the low three bits. A 3 starting
            // the third node gives 3 + 16 + 8 = 27, and 27 & 7 is 3 again, which traceLine relies
            // on. The highest label, 8007, fits the map's 16 bits.
            handleOneNode(map, { x, y }, value + 8 * nodeCount + 8);
            ++nodeCount;
        }
    }
    return nodeCount;
}

// The start may lie in the middle of a line, which is why the caller traces from it twice. start
// is left alone when nothing is found.
bool findTraceStart(const LabelMap& map, CvPoint& start)
{
    for (int x = 0; x < map.width(); ++x) {
        for (int y = 0; y < map.height(); ++y) {
            if (isLinePixel(map.get(x, y))) {
                start = { x, y };
                return true;
            }
        }
    }
    return false;
}

bool within(const CvPoint& a, const CvPoint& b, int reach)
{
    return std::abs(a.x - b.x) <= reach && std::abs(a.y - b.y) <= reach;
}

} // namespace

// A negative size counts as 0 and gives an empty map. The label vector is sized from the clamped
// members, so these must be initialised before it.
LabelMap::LabelMap(int width, int height)
    : mWidth(std::max(width, 0))
    , mHeight(std::max(height, 0))
    , mLabels(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), 0)
{
}

// Outside reads as 0, like paper, so neighbour loops need no edge checks.
int LabelMap::get(int x, int y) const
{
    if (x < 0 || x >= mWidth || y < 0 || y >= mHeight)
        return 0;
    return mLabels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth)];
}

void LabelMap::set(int x, int y, int value)
{
    if (x >= 0 && x < mWidth && y >= 0 && y < mHeight)
        mLabels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth)]
            = static_cast<uint16_t>(value);
}

// Both methods replace the bitmap's contents with its thinned lines; a bitmap without a map is
// left as it is.
void thinBitmap(Bitmap& bitmap, ThinningMethod method)
{
    if (!bitmap.map())
        return;
    if (method == ThinningMethod::Skeleton) {
        skeletonize(bitmap, true, true, true);
        return;
    }
    // A frame one cell wide surrounds the image, filled with paper because reads outside the
    // bitmap are not ink. The shift by one is undone when copying back.
    const std::unique_ptr<ImageRecord> image = newimage(bitmap.height() + 2, bitmap.width() + 2);
    for (int r = 0; r < image->rows(); ++r) {
        for (int c = 0; c < image->columns(); ++c) {
            const bool ink = bitmap.getAt(r - 1, c - 1) == kInk;
            image->at(r, c) = ink ? 0 : 1;
        }
    }
    imagePreSmooth(*image);
    thinZhangSuen(*image);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, image->at(y + 1, x + 1) == 0 ? kInk : kPaper);
    }
}

float pointDistance(CvPoint a, CvPoint b)
{
    const float dx = float(a.x - b.x);
    const float dy = float(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

int markIsolatedPixels(Bitmap& bitmap, int label)
{
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.getPixel(x, y) != label)
                continue;
            bool alone = true;
            for (int k = 0; k < 8 && alone; ++k)
                alone = bitmap.getPixel(x + kStepX[k], y + kStepY[k]) != label;
            // Writing during the scan does not disturb it: a pixel marked here had no neighbour
            // with the label, so no other pixel was counting on it.
            if (alone)
                bitmap.setPixel(x, y, 26);
        }
    }
    return 0;
}

// Follows line pixels from start, clearing them as it goes, and appends them to line. Reaching a
// line end or a labelled pixel sets endType; a closed loop or a full list leaves the caller's
// value.
int traceLine(LabelMap& map, CvPoint start, std::vector<CvPoint>& line, int max, int& endType)
{
    // The first call clears the start, so a second call from the same point goes the other way
    // without adding it again. That lets the caller join both halves with no duplicate.
    if (isLinePixel(map.get(start.x, start.y))) {
        line.push_back(start);
        map.set(start.x, start.y, 0);
    }
    CvPoint current = start;
    while (static_cast<int>(line.size()) < max) {
        int next = -1;
        int lastNonZero = -1;
        for (int k = 0; k < 8; ++k) {
            const CvPoint q = neighbour(current, k);
            const int value = map.get(q.x, q.y);
            if (isLinePixel(value) && next < 0)
                next = k;
            if (value != 0)
                lastNonZero = k;
        }
        // Line pixels come first; a label is stepped on only when no line pixel is left, so the
        // trace does not turn into a junction too early.
        if (next < 0)
            next = lastNonZero;
        if (next < 0)
            break;
        const CvPoint q = neighbour(current, next);
        const int value = map.get(q.x, q.y);
        line.push_back(q);
        if (isLinePixel(value))
            map.set(q.x, q.y, 0);
        // The pixel that ends the trace is already in the list, so a line reaches into its node.
        // The low bits give 1 for a line end and the starting count for a node label.
        if (value != 2) {
            endType = value & 7;
            break;
        }
        current = q;
    }
    return static_cast<int>(line.size());
}

// Cuts a trace where it bends sharply. For each point the points t before and after span a
// triangle, and twice its area measures the bend: with t = 5 the threshold is 17, a right angle
// gives 25 and a straight run 0.
void splitTrace(const std::vector<CvPoint>& trace, int t, int endA, int endB,
    std::vector<StrokeSegment>& segments)
{
    const int n = static_cast<int>(trace.size());
    const size_t first = segments.size();
    const int threshold = static_cast<int>(float(t) * float(t) * 0.7f);
    int64_t best = -1;
    int bestIndex = 0;
    int start = 0;
    bool cut = false;
    const auto add = [&](std::initializer_list<CvPoint> points, int term1, int term2) {
        // Further pieces are dropped once the working list is full.
        if (static_cast<int>(segments.size()) >= kMaxWorkSegments)
            return;
        StrokeSegment segment;
        segment.FromPoints(points.begin(), static_cast<int>(points.size()), term1, term2);
        segments.push_back(std::move(segment));
    };
    for (int i = t; i <= n - t - 1; ++i) {
        const CvPoint& p = trace[static_cast<size_t>(i)];
        const CvPoint& before = trace[static_cast<size_t>(i - t)];
        const CvPoint& after = trace[static_cast<size_t>(i + t)];
        const int64_t d = std::abs(int64_t(p.x - before.x) * (after.y - before.y)
            - int64_t(p.y - before.y) * (after.x - before.x));
        if (d > best) {
            best = d;
            bestIndex = i;
        }
        // Cuts once the measure falls below its peak, or at the last position, so the cut lies on
        // the sharpest point and not where the threshold was first passed.
        if (best > threshold && (d < best || i == n - t - 1)) {
            add({ trace[static_cast<size_t>(start)], trace[static_cast<size_t>(bestIndex)] }, 2, 2);
            cut = true;
            start = bestIndex;
            // Skips past the corner just used, so that the same bend is not cut twice.
            // Neighbouring pieces share the corner point.
            i += t;
            best = -1;
        }
    }
    if (cut)
        add({ trace[static_cast<size_t>(start)], trace.back() }, 2, endB);
    else
        add({ trace[static_cast<size_t>(start)], trace[static_cast<size_t>(bestIndex)],
                trace.back() },
            2, endB);
    // The size test covers a full list, where nothing was added and the index would not belong to
    // this trace.
    if (segments.size() > first)
        segments[first].term1 = static_cast<uint8_t>(endA);
}

// Joins segments of one direction class whose end and start lie within 3 pixels on both axes: (20,
// 5) and (23, 3) meet, a gap of 4 does not. Changes the list in place.
int mergeSegments(std::vector<StrokeSegment>& segments)
{
    for (size_t i = 0; i < segments.size();) {
        bool merged = false;
        for (size_t j = i + 1; j < segments.size() && !merged; ++j) {
            StrokeSegment& a = segments[i];
            const StrokeSegment& b = segments[j];
            if (a.dirClass != b.dirClass)
                continue;
            if (within(a.startPt, b.endPt, kMergeReach))
                a.startPt = b.startPt;
            else if (within(a.endPt, b.startPt, kMergeReach))
                a.endPt = b.endPt;
            else
                continue;
            a.len = static_cast<uint8_t>(a.len + b.len);
            a.normalize();
            // b refers into the vector and is not usable after this, so its values are taken over
            // first.
            segments.erase(segments.begin() + static_cast<ptrdiff_t>(j));
            merged = true;
        }
        // After a merge the same segment is tried again, as its new end may now reach one already
        // passed over.
        if (!merged)
            ++i;
    }
    return static_cast<int>(segments.size());
}

// Keeps segments longer than a fifth of the mean. Lengths 40, 30 and 2 have mean 24 and limit 4.8,
// so the 2 goes unless both its ends are free. An empty list still resets the set and runs
// Analyze.
void selectSegments(KanjiSegments& set, const std::vector<StrokeSegment>& segments)
{
    set.segments.clear();
    if (!segments.empty()) {
        int total = 0;
        for (const StrokeSegment& segment : segments)
            total += segment.len;
        const float mean = float(total) / float(segments.size());
        for (const StrokeSegment& segment : segments) {
            // A set holds at most 255 segments.
            if (set.segments.size() >= 255)
                break;
            if (float(segment.len) > mean / 5.0f || (segment.term1 == 1 && segment.term2 == 1))
                set.segments.push_back(segment);
        }
    }
    set.nSegms = static_cast<uint8_t>(set.segments.size());
    set.Analyze();
}

// Returns the number of points appended, three for each kept segment: start, end and separator.
// Without a segment set it returns 0 and leaves points alone, though corner pixels may already be
// gone from the bitmap.
int extractStrokes(
    Bitmap& bitmap, std::vector<CvPoint>& points, KanjiSegments* segmentSet, bool merge)
{
    LabelMap map = neighbourCounts(bitmap);
    resolveNodeCorners(map, bitmap);
    const int nodeCount = labelNodes(map);
    // The bend arm scales with the width of the ink: 64 pixels give 5. Ink narrower than 12 gives
    // 0, and then no bend is found.
    const int t = static_cast<int>(bitmapBounds(bitmap).width / 12.0);
    std::vector<StrokeSegment> segments;
    for (CvPoint start { 0, 0 }; findTraceStart(map, start);) {
        // Both types begin as the count at the start pixel, which stands if a trace meets no end.
        int endA = map.get(start.x, start.y);
        int endB = endA;
        std::vector<CvPoint> forward;
        std::vector<CvPoint> backward;
        traceLine(map, start, forward, kMaxTrace, endA);
        traceLine(map, start, backward, kMaxTrace, endB);
        std::vector<CvPoint> trace(backward.rbegin(), backward.rend());
        trace.insert(trace.end(), forward.begin(), forward.end());
        const int label = kFirstTraceLabel + static_cast<int>(segments.size());
        // Without new labels the cleared pixels would read as paper, and a later line touching
        // this one would find nothing to end on. This also holds for traces too short to split.
        for (const CvPoint& p : trace)
            map.set(p.x, p.y, label);
        if (trace.size() >= 2)
            splitTrace(trace, t, endA, endB, segments);
    }
    if (merge)
        mergeSegments(segments);
    if (!segmentSet)
        return 0;
    segmentSet->nodes = static_cast<uint8_t>(nodeCount);
    selectSegments(*segmentSet, segments);
    const size_t before = points.size();
    for (const StrokeSegment& segment : segmentSet->segments) {
        points.push_back(segment.startPt);
        points.push_back(segment.endPt);
        points.push_back(kPolylineSeparator);
    }
    return static_cast<int>(points.size() - before);
}
