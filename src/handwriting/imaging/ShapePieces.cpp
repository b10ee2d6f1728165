/*
 * Turns a handwritten record into straight pieces with their crossings, and supplies the geometry,
 * search and marking steps the shape detectors are built from. buildShapeGraph comes first: it
 * cuts the strokes and then tests the pieces against each other, filling the crossing lists that
 * crossesOnly and crossesOutside read. The marks are the working state during detection:
 * takePieces and freePieces change them, findPieceNear returns free pieces only, and
 * spannedBoxEmpty ignores those taken by a figure. Coordinates grow downward, so the top end of a
 * piece is the one with the smaller y.
 */
#include "handwriting/imaging/ShapePieces.h"

#include "handwriting/PointGeometry.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcShapes, "yomira.handwriting.shapes")

namespace shape {

// The remainder by 180 makes up and down strokes equal: 270 becomes 90. The limit is exclusive, so
// a tolerance of 30 accepts 61 to 119 and 241 to 299.
bool nearVertical(int direction, int tolerance)
{
    return std::abs(direction % 180 - 90) < tolerance;
}

// Measures the distance to 0 or 180, whichever is nearer: 175 gives 5, and so does 355.
bool nearHorizontal(int direction, int tolerance)
{
    const int d = direction % 180;
    return std::min(d, 180 - d) < tolerance;
}

// On equal x this returns the first point and rightEnd the second, so the two always name
// different ends; topEnd and bottomEnd treat equal y the same way.
HwPoint leftEnd(const ShapePiece& p)
{
    return p.x1 <= p.x2 ? HwPoint { p.x1, p.y1 } : HwPoint { p.x2, p.y2 };
}
HwPoint rightEnd(const ShapePiece& p)
{
    return p.x1 <= p.x2 ? HwPoint { p.x2, p.y2 } : HwPoint { p.x1, p.y1 };
}
HwPoint topEnd(const ShapePiece& p)
{
    return p.y1 <= p.y2 ? HwPoint { p.x1, p.y1 } : HwPoint { p.x2, p.y2 };
}
HwPoint bottomEnd(const ShapePiece& p)
{
    return p.y1 <= p.y2 ? HwPoint { p.x2, p.y2 } : HwPoint { p.x1, p.y1 };
}
HwPoint midpoint(const ShapePiece& p)
{
    return HwPoint { static_cast<int16_t>((p.x1 + p.x2) / 2),
        static_cast<int16_t>((p.y1 + p.y2) / 2) };
}

HwSegment segmentOf(const ShapePiece& p)
{
    return HwSegment { { p.x1, p.y1 }, { p.x2, p.y2 } };
}

// The end a walk reaches when it enters the piece near from, whichever way the piece was drawn.
HwPoint farEnd(const ShapePiece& p, HwPoint from)
{
    const HwPoint ends[2] = { { p.x1, p.y1 }, { p.x2, p.y2 } };
    HwPoint other;
    nearerPoint(ends, from, nullptr, &other);
    return other;
}

const ShapePiece& pieceAt(const ShapeGraph& graph, int piece)
{
    return graph.pieces[static_cast<size_t>(piece)];
}

bool crossesOnly(const ShapeGraph& graph, int piece, int other)
{
    const size_t i = static_cast<size_t>(piece);
    return graph.pieces[i].crossingCount == 1 && graph.crossings[i][0] == other + 1;
}

// Position 0 is given to the piece of a two-point stroke; a bent stroke has none.
bool isOwnStroke(const ShapeGraph& graph, int piece)
{
    return graph.pieces[static_cast<size_t>(piece)].position == 0;
}

// True when a listed piece crosses one that is not in the list. It sees the stored crossings, at
// most kMaxPieceCrossings for each piece.
bool crossesOutside(const ShapeGraph& graph, const std::vector<int>& pieces)
{
    for (int i : pieces) {
        for (uint8_t other : graph.crossings[static_cast<size_t>(i)]) {
            if (other && std::find(pieces.begin(), pieces.end(), other - 1) == pieces.end())
                return true;
        }
    }
    return false;
}

// Returns the free piece with an end nearest to point, or -1. The nearer end has to be closer than
// maxDistance, while sides judges where the other end lies, that is, where the piece leads.
int findPieceNear(
    const ShapeGraph& graph, HwPoint point, int sides, int maxDistance, PieceRule rule)
{
    int found = -1;
    float best = static_cast<float>(maxDistance);
    for (int i = 0; i < graph.pieceCount; ++i) {
        const ShapePiece& p = graph.pieces[static_cast<size_t>(i)];
        if (graph.marks[static_cast<size_t>(i)] != kPieceFree)
            continue;
        // A piece continues the stroke of the piece before it when it is not its stroke's first.
        const bool begins = p.position <= 1;
        if ((rule == kBeginsStroke && !begins) || (rule == kContinuesStroke && begins))
            continue;
        const HwPoint ends[2] = { { p.x1, p.y1 }, { p.x2, p.y2 } };
        float distance = 0;
        HwPoint other;
        nearerPoint(ends, point, &distance, &other);
        // Equal distances pass, so of two pieces equally near, the later one wins.
        if (distance >= maxDistance || distance > best)
            continue;
        // For point (100,100) and a piece from (105,100) to (300,120), the near end is 5 away and
        // the far end gives dx 200 and dy 20, so the piece leads right.
        const int dx = other.x - point.x;
        const int dy = other.y - point.y;
        bool passes = true;
        if ((sides & kSideRight) && dx < 0)
            passes = false;
        if ((sides & kSideLeft) && dx > 0)
            passes = false;
        if ((sides & kSideAbove) && dy > 0)
            passes = false;
        if ((sides & kSideBelow) && dy < 0)
            passes = false;
        // Right alone or above alone also demands that the piece run mainly that way; combined
        // sides, left and below have no such test.
        if (sides == kSideRight && std::abs(dx) < std::abs(dy))
            passes = false;
        if (sides == kSideAbove && std::abs(dy) < std::abs(dx))
            passes = false;
        if (passes) {
            found = i;
            best = distance;
        }
        if (distance < 1)
            break;
    }
    return found;
}

void freePieces(ShapeGraph& graph, int n)
{
    for (uint8_t& mark : graph.marks) {
        if (mark == n)
            mark = kPieceFree;
    }
}

// Replaces the set marked n instead of adding to it, so callers pass the complete figure each
// time. A listed piece loses whatever mark it had.
void takePieces(ShapeGraph& graph, int n, const std::vector<int>& pieces)
{
    freePieces(graph, n);
    for (int piece : pieces)
        graph.marks[static_cast<size_t>(piece)] = static_cast<uint8_t>(n);
}

void clearMarks(ShapeGraph& graph)
{
    graph.marks.fill(kPieceFree);
}

// Returns false and leaves count alone when matches is full. Otherwise it copies the pieces, so
// the match stays valid after the graph is rebuilt; pieces beyond the twentieth are left out.
bool recordMatch(std::span<ShapeMatch> matches, int& count, int code, const ShapeGraph& graph,
    const std::vector<int>& pieces)
{
    if (count >= static_cast<int>(matches.size()))
        return false;
    ShapeMatch& match = matches[static_cast<size_t>(count++)];
    match.code = code;
    match.pieceCount = std::min<int>(static_cast<int>(pieces.size()), 20);
    for (int i = 0; i < match.pieceCount; ++i)
        match.pieces[static_cast<size_t>(i)]
            = graph.pieces[static_cast<size_t>(pieces[static_cast<size_t>(i)])];
    return true;
}

// Points on an edge are outside, so pieces whose ends define a box don't count as its contents.
bool inside(HwPoint p, int left, int top, int right, int bottom)
{
    return p.x > left && p.x < right && p.y > top && p.y < bottom;
}

// Tests the ends of free and excluded pieces against the rectangle around a and b. A piece that
// passes through without ending inside does not count.
bool spannedBoxEmpty(const ShapeGraph& graph, int a, int b)
{
    const ShapePiece& p = pieceAt(graph, a);
    const ShapePiece& q = pieceAt(graph, b);
    const int left = std::min({ p.x1, p.x2, q.x1, q.x2 });
    const int right = std::max({ p.x1, p.x2, q.x1, q.x2 });
    const int top = std::min({ p.y1, p.y2, q.y1, q.y2 });
    const int bottom = std::max({ p.y1, p.y2, q.y1, q.y2 });
    for (int i = 0; i < graph.pieceCount; ++i) {
        const uint8_t mark = graph.marks[static_cast<size_t>(i)];
        const ShapePiece& r = pieceAt(graph, i);
        if ((mark == kPieceFree || mark == kPieceExcluded)
            && (inside({ r.x1, r.y1 }, left, top, right, bottom)
                || inside({ r.x2, r.y2 }, left, top, right, bottom)))
            return false;
    }
    return true;
}

} // namespace shape

using namespace shape;

namespace {

// Highest crossing count over the graphs built so far; it decides only when the debug message is
// printed.
int largestCrossingCount = 1;

// Leaves stroke at 0; the caller must set it before crosses() compares strokes.
ShapePiece makePiece(HwPoint a, HwPoint b, uint8_t position)
{
    ShapePiece piece;
    piece.x1 = a.x;
    piece.y1 = a.y;
    piece.x2 = b.x;
    piece.y2 = b.y;
    piece.length = static_cast<int16_t>(distanceXY(a.x, a.y, b.x, b.y));
    piece.direction = static_cast<int16_t>(directionXY(a.x, a.y, b.x, b.y));
    piece.position = position;
    return piece;
}

bool crosses(const ShapePiece& a, const ShapePiece& b)
{
    if (a.stroke == b.stroke)
        return false;
    float tA = 0;
    float tB = 0;
    // Both fractions start at 0 and must exceed a limit of at least 0, so values left untouched
    // mean no crossing.
    segmentIntersection(segmentOf(a), segmentOf(b), &tA, &tB);
    // Pieces at the outer ends of a stroke must cross clear of those ends.
    const float startA = a.position <= 1 ? 0.1f : 0.0f;
    // A whole stroke of length 100 must be crossed between 10 and 90 of its length. The first
    // piece of a bent stroke has this margin at its start, the last at its end, and a middle piece
    // has none.
    const float endA = a.position == 0 || a.position == 3 ? 0.1f : 0.0f;
    const float startB = b.position <= 1 ? 0.1f : 0.0f;
    const float endB = b.position == 0 || b.position == 3 ? 0.1f : 0.0f;
    return tA > startA && tA < 1 - endA && tB > startB && tB < 1 - endB;
}

} // namespace

int buildShapeGraph(ShapeGraph& graph, const KanjiData& record)
{
    graph = ShapeGraph();
    const int strokes = std::min<int>(record.compact.strokeCount, kMaxStrokes);
    for (int s = 0; s < strokes; ++s) {
        const std::span<const HwPoint> points = record.StrokeEntries(s);
        // Four points give three pieces with positions 1, 2 and 3; two points give one with
        // position 0. An empty or single-point stroke gives none and is still counted in
        // strokeCount.
        const int pieces = static_cast<int>(points.size()) - 1;
        graph.strokeFirst[static_cast<size_t>(s)] = static_cast<uint8_t>(graph.pieceCount);
        int added = 0;
        for (int i = 0; i < pieces && graph.pieceCount < kMaxShapePieces; ++i, ++added) {
            const uint8_t position = pieces == 1 ? 0 : i == 0 ? 1 : i == pieces - 1 ? 3 : 2;
            ShapePiece piece = makePiece(
                points[static_cast<size_t>(i)], points[static_cast<size_t>(i + 1)], position);
            piece.stroke = static_cast<uint8_t>(s);
            graph.pieces[static_cast<size_t>(graph.pieceCount++)] = piece;
        }
        graph.strokePieces[static_cast<size_t>(s)] = static_cast<uint8_t>(added);
        graph.strokeCount = s + 1;
    }
    for (int a = 0; a < graph.pieceCount; ++a) {
        ShapePiece& piece = graph.pieces[static_cast<size_t>(a)];
        // Each pair is tested from both sides, so a crossing appears in both lists, in rising
        // piece order.
        for (int b = 0; b < graph.pieceCount; ++b) {
            if (a == b || !crosses(piece, graph.pieces[static_cast<size_t>(b)]))
                continue;
            // The list holds the first six crossings, but the count goes on, so crossingCount may
            // exceed the entries stored. A full list has no closing 0; readers must also stop at
            // the array's end.
            if (piece.crossingCount < kMaxPieceCrossings)
                graph.crossings[static_cast<size_t>(a)][piece.crossingCount]
                    = static_cast<uint8_t>(b + 1);
            ++piece.crossingCount;
        }
        if (piece.crossingCount > largestCrossingCount) {
            largestCrossingCount = piece.crossingCount;
            qCDebug(lcShapes, "Max intersections =%d", largestCrossingCount);
        }
    }
    return graph.pieceCount;
}
