// The feature computation of KanjiData. The stored databases hold its results, so every step
// keeps the arithmetic the stored data was made with, quirks included (they are named where
// they occur).

#include "handwriting/HandwritingDatabase.h"
#include "handwriting/HandwritingLog.h"
#include "handwriting/KanjiData.h"
#include "handwriting/PointGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Shared by all records. The direction pair counts keep growing as strokes are segmented, so
// computing the same record twice counts it twice. The relation matrix is overwritten by each
// ComputeRelations call and describes the record computed last.
HandwritingFeatureState gFeatureState;

namespace {

constexpr int kFittedPoints = 20; // only a stroke's first 20 points take part in segmentation
constexpr int kLongSegment = 100;
constexpr float kEndMargin = 0.15f;

using CrossMatrix = std::array<std::array<float, kMaxStrokes>, kMaxStrokes>;

// Adding 22 centres the eight classes on multiples of 45 degrees. For degrees from 0 to 359, 22
// gives 44 / 45 = 0 and 23 gives class 1, while 338 gives 360 / 45 = 8, which the modulo folds
// back to class 0.
int directionClass(int degrees)
{
    return (degrees + 22) / 45 % 8;
}

// The list of point numbers the simplifier keeps, at most 20.
class PointList {
public:
    explicit PointList(int count)
        : mCount(std::min(count, kFittedPoints))
    {
        for (int i = 0; i < mCount; ++i)
            mIndex[static_cast<size_t>(i)] = i;
    }

    int count() const { return mCount; }
    int operator[](int position) const { return mIndex[static_cast<size_t>(position)]; }
    // Later entries move down one position, so a position held across a call then refers to the
    // next kept point. The position must be below count().
    void remove(int position)
    {
        std::copy(
            mIndex.begin() + position + 1, mIndex.begin() + mCount, mIndex.begin() + position);
        --mCount;
    }

private:
    std::array<int, kFittedPoints> mIndex {};
    int mCount;
};

// The segment fitting of one stroke: hooks removed, then the list reduced to at most five
// points where the stroke turns most.
class PolylineSimplifier {
public:
    explicit PolylineSimplifier(std::span<const HwPoint> points)
        : mPoints(points)
        , mList(static_cast<int>(points.size()))
    {
    }

    // Strokes of at most two points come back unchanged. Longer ones end with no more than five
    // points, hence at most four segments. The order matters: hooks go first so that their sharp
    // turns do not survive as corners.
    const PointList& simplify()
    {
        if (mPoints.size() <= 2)
            return mList;
        if (mList.count() >= 4)
            removeHooks();
        // Taken from the raw points, even if hook removal has dropped point 0 or 1 from the list.
        // All the passes below start from this same direction.
        const int first = direction(mPoints[0], mPoints[1]);
        mergeStraightRuns(first);
        while (mList.count() > 5)
            removeGentlestTurn(first);
        // A merge pass skips the point that slides into a freed position, so one pass can leave
        // straight points behind. Four points in a line become 0, 2, 3 in the first pass and 0, 3
        // in this one.
        if (mList.count() > 2)
            mergeStraightRuns(first);
        return mList;
    }

private:
    HwPoint kept(int position) const { return mPoints[static_cast<size_t>(mList[position])]; }
    int keptDirection(int position) const { return direction(kept(position), kept(position + 1)); }

    // Distances between the raw points numbered as the list positions (not the points those
    // positions hold now): the stored data was made so.
    int rawDistance(int u, int v) const
    {
        const HwPoint a = mPoints[static_cast<size_t>(u)];
        const HwPoint b = mPoints[static_cast<size_t>(v)];
        return std::abs(a.x - b.x) + std::abs(a.y - b.y);
    }

    void removeHooks()
    {
        // The count is read again on each round because the body shortens the list. Positions stay
        // below the original count, so they are also valid raw point numbers for rawDistance.
        for (int i = 1; i < mList.count() - 1; ++i) {
            const int a = i - 1;
            const int c = i + 1;
            const int d1 = rawDistance(a, i);
            const int d2 = rawDistance(i, c);
            const int d3 = rawDistance(a, c);
            // Point i is a hook when the direct way past it is shorter than a sixth of the way
            // through it. Distances of 30 and 30 give 60 / 6 = 10, so a direct distance of 9
            // removes points and 10 does not. Three equal points give 0 >= 0 and stay.
            if (d3 >= (d1 + d2) / 6)
                continue;
            const bool end = i == 1 || i == mList.count() - 2;
            mList.remove(a);
            if (!end)
                mList.remove(c);
        }
    }

    // Drops a point when the piece leaving it turns by 45 degrees or less from the last accepted
    // direction. That reference moves only at a kept corner, so a slow curve is measured against
    // its beginning and not against its previous piece. The first and last list entries are never
    // removed here.
    void mergeStraightRuns(int first)
    {
        int previous = first;
        for (int i = 1; i < mList.count() - 1; ++i) {
            const int d = keptDirection(i);
            if (angleDifference(previous, d) <= 45)
                mList.remove(i);
            else
                previous = d;
        }
    }

    // Removes one point per call. The comparison is strict, so the earliest of equal turns goes.
    // The scan starts at position 2, and position 1 is merely the fallback when no turn was
    // measured.
    void removeGentlestTurn(int first)
    {
        int best = 1000;
        int bestPosition = 1;
        int previous = first;
        for (int i = 2; i < mList.count() - 1; ++i) {
            const int d = keptDirection(i);
            const int turn = angleDifference(previous, d);
            if (turn < best) {
                best = turn;
                bestPosition = i;
            }
            // Unlike in mergeStraightRuns, the reference moves on at each step, so turns are
            // measured between neighbouring pieces.
            previous = d;
        }
        mList.remove(bestPosition);
    }

    std::span<const HwPoint> mPoints;
    PointList mList;
};

// The numbers of the points a stroke keeps as the ends of its segments.
PointList fitStrokeSegments(std::span<const HwPoint> points)
{
    return PolylineSimplifier(points).simplify();
}

// Fills the stroke's nodes, directions and lengths; returns the segment count.
int segmentStroke(StrokeGeometry& geometry, std::span<const HwPoint> points)
{
    geometry.nodeCount = static_cast<uint8_t>(points.size());
    geometry.box = pointExtent(points, kAllPoints).box();
    const PointList kept = fitStrokeSegments(points);
    const int nodes = kept.count();
    for (int i = 0; i < nodes; ++i)
        geometry.node[static_cast<size_t>(i)] = points[static_cast<size_t>(kept[i])];
    // Replaces the raw point count stored above with the number of kept nodes. The box still
    // covers the raw points, including those past the twentieth.
    geometry.nodeCount = static_cast<uint8_t>(nodes);
    const int segments = std::max(nodes - 1, 0);
    geometry.segmentCount = static_cast<uint8_t>(segments);
    for (size_t i = 0; i < static_cast<size_t>(segments); ++i) {
        const HwPoint a = geometry.node[i];
        const HwPoint b = geometry.node[i + 1];
        geometry.direction[i] = static_cast<int16_t>(direction(a, b));
        const auto dx = static_cast<float>(b.x - a.x);
        const auto dy = static_cast<float>(b.y - a.y);
        // The fraction is cut off, not rounded: a step of 3 by 5 has length 5.83 and is stored as
        // 5.
        geometry.length[i] = static_cast<int16_t>(static_cast<int>(std::sqrt(dx * dx + dy * dy)));
    }
    // Two directions are needed to form a pair, so strokes of one segment or none leave the
    // statistics alone.
    if (segments >= 2) {
        DirectionPairStats& stats = gFeatureState.directionPairStats;
        ++stats.cells[static_cast<size_t>(directionClass(geometry.direction[0]))]
                     [static_cast<size_t>(directionClass(geometry.direction[1]))];
        ++stats.total;
    }
    return segments;
}

// The crossing parameters of a stroke against the others, by class (below -0.1, -0.1..1.1,
// above 1.1); zeros are no crossing and are skipped.
RelationSummary summarizeCrossParameters(std::span<const float> parameters)
{
    RelationSummary summary;
    std::array<float, 3> sums {};
    for (const float parameter : parameters) {
        // The stroke's own cell in the matrix row is zero as well, so this also keeps a stroke
        // from being counted against itself.
        if (parameter == 0)
            continue;
        const size_t kind = parameter < -0.1f ? 0 : parameter > 1.1f ? 2 : 1;
        ++summary.count[kind];
        sums[kind] += std::clamp(parameter, -1000.0f, 1000.0f);
    }
    // Means are stored in hundredths, cut to whole numbers: parameters 0.5 and 0.7 average 0.6 and
    // give about 60. A class without parameters keeps its initial mean, which avoids a division by
    // zero.
    for (size_t kind = 0; kind < 3; ++kind) {
        if (summary.count[kind] > 0)
            summary.mean[kind]
                = static_cast<int16_t>(static_cast<int>(sums[kind] / summary.count[kind] * 100));
    }
    return summary;
}

void raise(int16_t& maximum, int value)
{
    if (value > maximum)
        maximum = static_cast<int16_t>(value);
}

} // namespace

// Fills the code and geometry of stroke s from the entries first to last, both included, and
// returns its segment count. Two separators in a row give last = first - 1, hence a count of 0.
// The record's box must be set beforehand, because the relative lengths are scaled by it.
int calcStrokeCode(KanjiData& record, int s, int first, int last)
{
    StrokeCode& code = record.compact.strokeCode[static_cast<size_t>(s)];
    const int count = std::max(last - first + 1, 0);
    // The range is stored before StrokeEntries is called with nothing but the stroke number, so
    // keep this order.
    code.pointCount = static_cast<uint8_t>(count);
    code.firstPoint = static_cast<uint8_t>(first);
    // A stroke this short is logged but not rejected: it goes on with no segments and still takes
    // up a stroke number.
    if (count < 2)
        qCWarning(lcHandwriting, "calcStrokeCode %d %d", first, last);

    StrokeGeometry& geometry = record.strokeGeometry[static_cast<size_t>(s)];
    const int segments = segmentStroke(geometry, record.StrokeEntries(s));
    code.segmentCount = static_cast<uint8_t>(segments);

    for (size_t i = 0; i < static_cast<size_t>(segments); ++i) {
        // Opposite directions share one orientation: 270 and 90 degrees both give 90. The result
        // stays below 180 and fits the byte.
        const int orientation = geometry.direction[i] % 180;
        code.segOrientation[i] = static_cast<uint8_t>(orientation);
        // Four orientation classes, where 157 to 179 degrees wrap round to class 0 with the nearly
        // horizontal ones. The offset is 23 and not the 22 of directionClass, so 22 degrees falls
        // in class 1 here but in class 0 there.
        if (geometry.length[i] > kLongSegment)
            ++record.compact
                  .longSegments[static_cast<size_t>((orientation + 23 + 360) % 360 / 45 % 4)];
    }
    // A figure of no size gives no relative lengths.
    const int mean = (record.box.width + record.box.height) / 2;
    // Lengths are percentages of the mean box side, capped at 100. In a box of 100 by 140 the mean
    // is 120, so a segment of length 60 is stored as 50.
    for (size_t i = 0; i < static_cast<size_t>(segments); ++i)
        code.segLength[i] = mean > 0
            ? static_cast<uint8_t>(std::min(100, geometry.length[i] * 100 / mean))
            : uint8_t { 0 };
    return segments;
}

// The strokes must be split first, since the relations read the stroke count, the segment counts
// and the strokes' entries.
int KanjiData::ComputeFeatures()
{
    SplitStrokes();
    ComputeRelations();
    return compact.strokeCount;
}

// Works in two passes: the entries are first cut into strokes, then all pairs of strokes are
// tested for crossings. The second pass needs the codes of both strokes, so it cannot be merged
// into the first.
int KanjiData::SplitStrokes()
{
    compact.strokeCount = 0;
    compact.segmentTotal = 0;
    box = Box();
    compact.longSegments = {};
    compact.crossings = 0;
    compact.singleSegmentStrokes = 0;
    compact.reserved = 0;

    // Entry 0 is taken to be a point; a record of fewer than two entries has no strokes.
    const auto entries = static_cast<int>(Entries().size());
    int first = 0;
    // A negative x marks a separator. With six entries where entry 2 is a separator, the strokes
    // are entries 0 to 1 and 3 to 5. Entries after the stroke limit is reached are ignored.
    for (int j = 1; j < entries && compact.strokeCount < kMaxStrokes; ++j) {
        const bool lastEntry = j == entries - 1;
        if (points[static_cast<size_t>(j)].x >= 0 && !lastEntry)
            continue;
        const int last = lastEntry ? j : j - 1;
        const int segments = calcStrokeCode(*this, compact.strokeCount, first, last);
        compact.segmentTotal = static_cast<uint8_t>(compact.segmentTotal + segments);
        ++compact.strokeCount;
        if (segments == 1)
            ++compact.singleSegmentStrokes;
        first = j + 1;
    }

    const int strokes = compact.strokeCount;
    CrossMatrix parameters {};
    std::array<int, kMaxStrokes> strokeCrossings {};
    int figureCrossings = 0;
    for (int l = 0; l < strokes; ++l) {
        const auto row = static_cast<size_t>(l);
        for (int m = l + 1; m < strokes; ++m) {
            const auto column = static_cast<size_t>(m);
            float pl = 0;
            float pm = 0;
            const bool crossed = StrokesCross(l, m, &pl, &pm);
            // Stored even without a crossing, because StrokesCross then still reports parameters,
            // and these feed the classes below -0.1 and above 1.1.
            parameters[row][column] = pl;
            parameters[column][row] = pm;
            if (!crossed)
                continue;
            ++figureCrossings;
            // A stroke adds at most 4 to the record's crossings, counting only strokes after it.
            // One that crosses six later strokes adds 4 here but 6 to the figure's count and to
            // its own, which raise the database maxima.
            if (strokeCrossings[row] < 4)
                ++compact.crossings;
            ++strokeCrossings[row];
            raise(gFullKanjiDB.maxStrokeCrossings, strokeCrossings[row]);
        }
        // The row is complete by now: its cells left of the diagonal were written as columns while
        // earlier strokes were handled.
        relationSummary[row] = summarizeCrossParameters(
            std::span(parameters[row]).first(static_cast<size_t>(strokes)));
    }
    raise(gFullKanjiDB.maxFigureCrossings, figureCrossings);
    return strokes;
}

// Compares the pieces of both strokes pair by pair and stops at the first crossing. Without one,
// the parameters are those of the last pair examined. If either stroke has fewer than two entries,
// nothing is written, so callers must initialise the values.
bool KanjiData::StrokesCross(int s, int t, float* paramS, float* paramT) const
{
    const std::span<const HwPoint> a = StrokeEntries(s);
    const std::span<const HwPoint> b = StrokeEntries(t);
    const int piecesA = static_cast<int>(a.size()) - 1;
    const int piecesB = static_cast<int>(b.size()) - 1;
    for (int i = 0; i < piecesA; ++i) {
        const HwSegment pieceA { a[static_cast<size_t>(i)], a[static_cast<size_t>(i) + 1] };
        // Only the outer ends of a stroke get the margin, so strokes that merely touch near an end
        // do not count as crossing. Joints between pieces inside the stroke have none.
        const float startA = i == 0 ? kEndMargin : 0;
        const float endA = i == piecesA - 1 ? kEndMargin : 0;
        for (int j = 0; j < piecesB; ++j) {
            const HwSegment pieceB { b[static_cast<size_t>(j)], b[static_cast<size_t>(j) + 1] };
            const float startB = j == 0 ? kEndMargin : 0;
            const float endB = j == piecesB - 1 ? kEndMargin : 0;
            float tA = 0;
            float tB = 0;
            segmentIntersection(pieceA, pieceB, &tA, &tB);
            const bool crossed = tA > startA && tA < 1 - endA && tB > startB && tB < 1 - endB;
            // Where on a longer stroke the crossing lies counts by piece, not within it.
            if (crossed && a.size() > 2)
                tA = 0.3f + static_cast<float>(i) * 0.4f / static_cast<float>(piecesA - 1);
            // The value runs evenly from 0.3 on the first piece to 0.7 on the last: with five
            // pieces, the third gives 0.3 + 2 * 0.4 / 4 = 0.5. More than two entries mean at least
            // two pieces, so the divisor is not zero.
            if (crossed && b.size() > 2)
                tB = 0.3f + static_cast<float>(j) * 0.4f / static_cast<float>(piecesB - 1);
            if (paramS)
                *paramS = tA;
            if (paramT)
                *paramT = tB;
            if (crossed)
                return true;
        }
    }
    return false;
}

// Describes stroke i as seen from its relation to stroke j. The result is not symmetric: the box
// bits swap when the arguments do, and the side bits depend on the line of stroke i.
int KanjiData::RelationBits(int i, int j) const
{
    // Crossing excludes the other relations, so this bit is returned alone.
    if (StrokesCross(i, j, nullptr, nullptr))
        return kRelationCross;
    int bits = 0;
    const StrokeCode& codeI = compact.strokeCode[static_cast<size_t>(i)];
    const std::span<const HwPoint> strokeI = StrokeEntries(i);
    if (codeI.segmentCount > 0 && codeI.segmentCount < strokeI.size()) {
        // The line through the first entry and the entry numbered by the segment count (not
        // the stroke's last point: the stored databases were computed this way).
        HwPoint p = strokeI[0];
        HwPoint q = strokeI[codeI.segmentCount];
        const bool wide = std::abs(p.x - q.x) > std::abs(p.y - q.y);
        // Ordering the ends along the longer axis makes the sign of the distance independent of
        // the direction in which the stroke was drawn.
        if (wide ? p.x > q.x : p.y > q.y)
            std::swap(p, q);
        // Three percent of the figure's width: at a width of 900, points within 27 of the line
        // count as lying on it.
        const int threshold = box.width * 3 / 100;
        const std::span<const HwPoint> strokeJ = StrokeEntries(j);
        const size_t examined = std::min<size_t>(
            compact.strokeCode[static_cast<size_t>(j)].segmentCount + 1u, strokeJ.size());
        float side = 0;
        bool farSeen = false;
        for (size_t k = 0; k < examined; ++k) {
            const float d = signedDistance(strokeJ[k], p, q);
            if (std::abs(d) <= static_cast<float>(threshold))
                continue;
            // The first point off the line sets the side and the second one confirms or cancels
            // it; later points are not looked at. With threshold 27, distances 5, 40, 10, -35 give
            // 40, then -35, and the side becomes 0, so neither side bit is set.
            if (!farSeen) {
                side = d;
                farSeen = true;
                continue;
            }
            if (side * d < 0)
                side = 0;
            break;
        }
        if (side > 0)
            bits |= kRelationPositiveSide;
        else if (side < 0)
            bits |= kRelationNegativeSide;
    }
    const Rect boxI = StrokeBox(i);
    const Rect boxJ = StrokeBox(j);
    // The comparisons are strict, so boxes that share an edge coordinate are not apart in that
    // direction. A vertical and a horizontal bit can be set together.
    if (boxI.bottom < boxJ.top)
        bits |= kRelationAbove;
    if (boxJ.bottom < boxI.top)
        bits |= kRelationBelow;
    if (boxI.right < boxJ.left)
        bits |= kRelationLeftOf;
    if (boxJ.right < boxI.left)
        bits |= kRelationRightOf;
    return bits;
}

// Goes through ordered pairs, since RelationBits(i, j) and RelationBits(j, i) differ. For each
// stroke it counts how many others stand in each kind of relation to it.
void KanjiData::ComputeRelations()
{
    auto& matrix = gFeatureState.relationMatrix;
    matrix = {};
    compact.relationCount = {};
    const int strokes = std::min<int>(compact.strokeCount, kMaxStrokes);
    for (int i = 0; i < strokes; ++i) {
        for (int j = 0; j < strokes; ++j) {
            if (i == j)
                continue;
            const auto bits = static_cast<uint8_t>(RelationBits(i, j));
            matrix[static_cast<size_t>(i)][static_cast<size_t>(j)] = bits;
            // Bit k is counted in column k, so the bit positions of the relation constants fix the
            // layout of the counts.
            for (size_t k = 0; k < kRelationKinds; ++k) {
                if (bits & (1u << k))
                    ++compact.relationCount[static_cast<size_t>(i)][k];
            }
        }
    }
}
