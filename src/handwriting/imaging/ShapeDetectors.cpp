/*
 * Finds kanji components in a graph of straight stroke pieces by fitting one piece after another.
 * A detector clears the graph's marks, picks a starting piece by its direction, and then searches
 * near the ends of pieces already found or reads the stored crossings. Pieces under trial carry
 * the number of the current attempt in graph.marks, and findPieceNear passes over marked pieces. A
 * complete figure is copied out through recordMatch, which fails once the span is full. The graph
 * has to be built before a detector runs, because the detectors read pieces and crossings without
 * making them.
 */
#include "handwriting/imaging/ShapeDetectors.h"

#include "handwriting/PointGeometry.h"
#include "handwriting/imaging/ShapePieces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace shape;

// Goes round the box from its left upright: the top bar at its upper end, the right upright below
// the bar's right end, then a bottom bar leading back left. What lies inside decides the kind. A
// recorded box keeps its number in the marks, so later boxes can't reuse its pieces; a rejected
// attempt passes its number on, and the next takePieces with that number releases the old pieces.
int detectBoxes(ShapeGraph& graph, std::span<ShapeMatch> matches, int only)
{
    clearMarks(graph);
    int count = 0;
    int detection = 1;
    // Search reach for the top and bottom bars: 170 at most, and no more than the shortest left
    // upright tried so far. It is not reset between candidates, so uprights of 200, 90 and 140
    // search within 170, 90 and 90.
    int smallestUpright = 170;
    const auto piece
        = [&](int i) -> const ShapePiece& { return graph.pieces[static_cast<size_t>(i)]; };
    for (int left = 0; left < graph.pieceCount; ++left) {
        const ShapePiece& upright = piece(left);
        if (graph.marks[static_cast<size_t>(left)] != kPieceFree
            || !nearVertical(upright.direction, 30) || !isOwnStroke(graph, left))
            continue;
        smallestUpright = std::min<int>(smallestUpright, upright.length);
        takePieces(graph, detection, { left });
        const int top = findPieceNear(graph, topEnd(upright), kSideRight, smallestUpright);
        if (top < 0)
            continue;
        takePieces(graph, detection, { left, top });
        const int right = findPieceNear(graph, rightEnd(piece(top)), kSideBelow, 10);
        if (right < 0)
            continue;
        // The two sides may differ by 40 percent of their summed length. With 100 and 50 the
        // difference of 50 passes against 60; with 100 and 40 the difference of 60 fails against
        // 56.
        const int uprights = upright.length + piece(right).length;
        if (std::abs(upright.length - piece(right).length) > 0.4 * uprights)
            continue;
        takePieces(graph, detection, { left, top, right });
        int bottom = findPieceNear(graph, bottomEnd(piece(right)), kSideLeft, smallestUpright);
        if (bottom >= 0) {
            // An ill-fitting bottom bar is dropped instead of ending the attempt, which leaves the
            // open-bottom kind possible. With uprights of 100 each, its length may differ from the
            // top's by up to 80 and its left end may lie up to 40 from the left upright's foot.
            const HwPoint end = leftEnd(piece(bottom));
            const HwPoint corner = bottomEnd(upright);
            if (std::abs(piece(bottom).length - piece(top).length) > 0.4 * uprights
                || distanceXY(end.x, end.y, corner.x, corner.y) > 0.2f * uprights)
                bottom = -1;
        }
        const int boxLeft = std::min(upright.x1, upright.x2);
        const int boxRight = std::max(piece(right).x1, piece(right).x2);
        const int boxTop = std::min(piece(top).y1, piece(top).y2);
        const int boxBottom = bottom >= 0 ? std::max(piece(bottom).y1, piece(bottom).y2)
                                          : std::max(upright.y1, upright.y2);
        std::vector<int> within;
        // An accepted bottom bar is still unmarked here, but its lower end lies on boxBottom
        // itself and inside() is strict, so it can't be counted as content.
        for (int i = 0; i < graph.pieceCount; ++i) {
            if (graph.marks[static_cast<size_t>(i)] != kPieceFree)
                continue;
            const ShapePiece& p = piece(i);
            if (inside({ p.x1, p.y1 }, boxLeft, boxTop, boxRight, boxBottom)
                && inside({ p.x2, p.y2 }, boxLeft, boxTop, boxRight, boxBottom))
                within.push_back(i);
        }
        std::vector<int> used = { left, top, right };
        if (bottom >= 0)
            used.push_back(bottom);
        used.insert(used.end(), within.begin(), within.end());
        int code = 0;
        const auto all = [&](int tolerance, bool horizontal) {
            return std::all_of(within.begin(), within.end(), [&](int i) {
                return horizontal ? nearHorizontal(piece(i).direction, tolerance)
                                  : nearVertical(piece(i).direction, tolerance);
            });
        };
        if (bottom >= 0) {
            // Crossings among the sides and the contents are allowed; one with any other piece
            // rejects the box. Contents that fit none of the kinds leave code at 0.
            if (crossesOutside(graph, used))
                continue;
            if (within.empty())
                code = kShapeBox;
            else if (within.size() == 1 && all(20, true))
                code = kShapeBoxOneBar;
            else if (within.size() == 2 && all(40, true))
                code = kShapeBoxTwoBars;
            else if (within.size() == 2 && all(40, false))
                code = kShapeBoxTwoUprights;
        } else if (within.size() == 2 && all(30, true) && !crossesOutside(graph, used)) {
            code = kShapeOpenBottomBox;
        }
        // Both 0 and kShapeBox let every kind through; another box code keeps its own kind alone.
        if (!code || (only && only != kShapeBox && code != only))
            continue;
        // If matches is full, these marks still carry the current number and the freePieces after
        // the loop takes them back. After a success the number moves on and they stay. A box uses
        // at least four of at most 100 pieces, so the numbers stay far below kPieceExcluded.
        for (int i : used)
            graph.marks[static_cast<size_t>(i)] = static_cast<uint8_t>(detection);
        if (!recordMatch(matches, count, code, graph, used))
            break;
        ++detection;
    }
    // A rejected last attempt leaves its pieces free.
    freePieces(graph, detection);
    return count;
}

// Near-horizontal bars of their own crossed by exactly two pieces of their own that cross
// only the bar and are no longer than it; the bar upright for the hand.
static int detectTwoCrossings(
    ShapeGraph& graph, std::span<ShapeMatch> matches, int code, bool vertical, int tolerance)
{
    // The marks label the figures found but are not read in this function. Figures can't share a
    // piece anyway: a crossing piece crosses its main piece alone, while a main piece has two
    // crossings.
    clearMarks(graph);
    int count = 0;
    for (int i = 0; i < graph.pieceCount; ++i) {
        const ShapePiece& main = graph.pieces[static_cast<size_t>(i)];
        const bool oriented = vertical ? nearVertical(main.direction, tolerance)
                                       : nearHorizontal(main.direction, tolerance);
        // A horizontal main piece must be a whole stroke; an upright may be one part of a longer
        // stroke.
        if (!oriented || main.crossingCount != 2 || (!vertical && !isOwnStroke(graph, i)))
            continue;
        std::vector<int> used = { i };
        for (uint8_t other : graph.crossings[static_cast<size_t>(i)]) {
            if (!other)
                break;
            const int j = other - 1;
            if (isOwnStroke(graph, j) && crossesOnly(graph, j, i)
                && graph.pieces[static_cast<size_t>(j)].length <= main.length)
                used.push_back(j);
        }
        // The main piece and both crossing ones make three; a single unsuitable crossing piece
        // leaves two and rejects the figure.
        if (used.size() != 3)
            continue;
        for (int piece : used)
            graph.marks[static_cast<size_t>(piece)] = static_cast<uint8_t>(count + 1);
        if (!recordMatch(matches, count, code, graph, used))
            break;
    }
    return count;
}

int detectGrassCrowns(ShapeGraph& graph, std::span<ShapeMatch> matches)
{
    return detectTwoCrossings(graph, matches, kShapeGrassCrown, false, 20);
}

// Unlike detectHandsAndEarth, this asks for exactly two crossings and tests no direction but the
// upright's.
int detectHands(ShapeGraph& graph, std::span<ShapeMatch> matches)
{
    return detectTwoCrossings(graph, matches, kShapeHand, true, 25);
}

// Fits a leg below each end of a bar and a dot above its middle. The right leg must come within 10
// of the bar's end, while the left leg and the dot may be almost 120 away. Each leg is taken
// before the next search, so one piece can't serve twice.
int detectLids(ShapeGraph& graph, std::span<ShapeMatch> matches)
{
    clearMarks(graph);
    int count = 0;
    for (int top = 0; top < graph.pieceCount; ++top) {
        const ShapePiece& bar = graph.pieces[static_cast<size_t>(top)];
        if (graph.marks[static_cast<size_t>(top)] != kPieceFree
            || !nearHorizontal(bar.direction, 20))
            continue;
        const int n = count + 1;
        takePieces(graph, n, { top });
        const int rightLeg = findPieceNear(graph, rightEnd(bar), kSideBelow, 10);
        if (rightLeg < 0)
            continue;
        takePieces(graph, n, { top, rightLeg });
        const int leftLeg = findPieceNear(graph, leftEnd(bar), kSideBelow, 120);
        if (leftLeg < 0)
            continue;
        takePieces(graph, n, { top, rightLeg, leftLeg });
        const int dot = findPieceNear(graph, midpoint(bar), kSideAbove, 120);
        const ShapePiece& a = graph.pieces[static_cast<size_t>(leftLeg)];
        const ShapePiece& b = graph.pieces[static_cast<size_t>(rightLeg)];
        if (dot < 0 || a.length > bar.length / 2 || b.length > bar.length / 2)
            continue;
        // The dot is not taken yet, so it counts as a foreign piece here: a dot with an end inside
        // the box around the two legs rejects the lid.
        if (!spannedBoxEmpty(graph, leftLeg, rightLeg))
            continue;
        takePieces(graph, n, { top, rightLeg, leftLeg, dot });
        if (!recordMatch(matches, count, kShapeLid, graph, { top, rightLeg, leftLeg, dot }))
            break;
    }
    return count;
}

// Starts from a bar and tries the pieces crossing it as trunk, then looks for two slants leaving
// the crossing point downward, one to each side. A failed trunk moves on to the bar's next
// crossing.
int detectTrees(ShapeGraph& graph, std::span<ShapeMatch> matches)
{
    clearMarks(graph);
    int count = 0;
    for (int h = 0; h < graph.pieceCount; ++h) {
        const ShapePiece& bar = graph.pieces[static_cast<size_t>(h)];
        if (graph.marks[static_cast<size_t>(h)] != kPieceFree || !nearHorizontal(bar.direction, 25)
            || !isOwnStroke(graph, h))
            continue;
        for (uint8_t other : graph.crossings[static_cast<size_t>(h)]) {
            if (!other)
                break;
            const int v = other - 1;
            const ShapePiece& trunk = graph.pieces[static_cast<size_t>(v)];
            if (graph.marks[static_cast<size_t>(v)] != kPieceFree
                || !nearVertical(trunk.direction, 20) || !isOwnStroke(graph, v))
                continue;
            float tBar = 0;
            float tTrunk = 0;
            segmentIntersection(segmentOf(bar), segmentOf(trunk), &tBar, &tTrunk);
            // tBar is the crossing's position along the bar as a fraction: for a bar from x 100 to
            // x 300 and tBar 0.5 the crossing is at x 200.
            const HwPoint crossing { static_cast<int16_t>(bar.x1 + tBar * (bar.x2 - bar.x1)),
                static_cast<int16_t>(bar.y1 + tBar * (bar.y2 - bar.y1)) };
            const int n = count + 1;
            takePieces(graph, n, { h, v });
            // The slants need not touch the crossing; for a bar of 300 they may begin up to 100
            // away from it.
            const int reach = bar.length / 3;
            const int downLeft = findPieceNear(graph, crossing, kSideLeft | kSideBelow, reach);
            if (downLeft < 0)
                continue;
            takePieces(graph, n, { h, v, downLeft });
            const int downRight = findPieceNear(graph, crossing, kSideRight | kSideBelow, reach);
            if (downRight < 0)
                continue;
            const std::vector<int> used = { h, v, downLeft, downRight };
            if (crossesOutside(graph, used))
                continue;
            takePieces(graph, n, { h, v, downLeft, downRight });
            recordMatch(matches, count, kShapeTree, graph, used);
            // Leaves the crossings loop only, so a bar gives at most one tree and the search goes
            // on with the next bar.
            break;
        }
    }
    freePieces(graph, count + 1);
    return count;
}

int detectAllShapes(ShapeGraph& graph, const KanjiData& record, std::span<ShapeMatch> matches)
{
    buildShapeGraph(graph, record);
    int count = 0;
    // detectBoxes has a third parameter, so its address doesn't fit the table's pointer type; the
    // lambda supplies the default, and the unary plus turns it into a plain function pointer. Each
    // detector clears the marks first, so one piece may appear in the matches of several
    // detectors.
    for (int (*detector)(ShapeGraph&, std::span<ShapeMatch>) : { &detectOpenCorners,
             +[](ShapeGraph&g, std::span<ShapeMatch> m) { return detectBoxes(g, m); },
             &detectGrassCrowns, &detectTrees, &detectLids, &detectHandsAndEarth,
             &detectChildren }) {
        if (count >= static_cast<int>(matches.size()))
            break;
        count += detector(graph, matches.subspan(static_cast<size_t>(count)));
    }
    return count;
}
