// The detectors that follow a figure piece by piece: the open corner's zigzag, the hand and
// the earth around an upright, and the child.

#include "handwriting/imaging/ShapeDetectors.h"

#include "handwriting/PointGeometry.h"
#include "handwriting/imaging/ShapePieces.h"

#include <cstdlib>
#include <vector>

using namespace shape;

namespace {

// Accepts 105 to 165 inclusive. The drawing direction matters: the same line drawn the other way,
// at 315, fails.
bool runsDownLeft(int direction)
{
    return std::abs(direction - 135) <= 30;
}

// Rightward horizontals only: the walk stops at the second.
bool runsRightward(int direction)
{
    // The accepted range wraps round 0: 341 to 359 and 0 to 19. A bar drawn leftward, near 180,
    // does not count.
    return direction < 20 || direction > 340;
}

// From the right end of the corner's top, pieces downward that swing from side to side; the
// number of swings. The pieces walked join used.
int countAlternations(
    ShapeGraph& graph, HwPoint start, int bottomLimit, int n, std::vector<int>& used)
{
    // Each round takes the nearest free piece below the current point and moves to its far end.
    // The walk ends when nothing follows, at the second rightward horizontal, past bottomLimit, or
    // at ten swings.
    HwPoint current = start;
    int previousSide = 1; // the top arrived from the left
    int alternations = 0;
    int horizontals = 0;
    while (alternations < 10) {
        // The first two swings tolerate gaps of almost 60 between pieces; after that the next
        // piece must come within 10.
        const int reach = alternations >= 2 ? 10 : 60;
        const int next = findPieceNear(graph, current, kSideBelow, reach);
        if (next < 0)
            break;
        const ShapePiece& piece = pieceAt(graph, next);
        const HwPoint end = farEnd(piece, current);
        const int side = end.x < current.x ? -1 : 1;
        // The second horizontal ends the walk before it joins used, so it is neither recorded nor
        // counted as a swing.
        if (runsRightward(piece.direction) && ++horizontals == 2)
            break;
        used.push_back(next);
        // takePieces first releases everything marked n, so it needs the whole list; passing next
        // alone would free the upright and the bar for later searches.
        takePieces(graph, n, used);
        // Starting from side 1, pieces going left, right and left give three swings. A piece that
        // keeps the side adds none, and the walk goes on past it only if another piece follows
        // closely.
        if (side != previousSide)
            ++alternations;
        else if (findPieceNear(graph, end, kSideBelow, 10) < 0)
            break;
        previousSide = side;
        current = end;
        if (current.y > bottomLimit)
            break;
    }
    return alternations;
}

} // namespace

int detectOpenCorners(ShapeGraph& graph, std::span<ShapeMatch> matches)
{
    clearMarks(graph);
    for (int i = 0; i < graph.pieceCount; ++i) {
        // Pieces with a crossing can't be part of this figure. Their separate mark hides them from
        // findPieceNear and survives the releases of n.
        if (pieceAt(graph, i).crossingCount)
            graph.marks[static_cast<size_t>(i)] = kPieceExcluded;
    }
    int count = 0;
    const int n = 1;
    for (int v = 0; v < graph.pieceCount && count == 0; ++v) {
        const ShapePiece& upright = pieceAt(graph, v);
        if (graph.marks[static_cast<size_t>(v)] != kPieceFree
            || !nearVertical(upright.direction, 15))
            continue;
        takePieces(graph, n, { v });
        const HwPoint top = topEnd(upright);
        // The bar must begin a stroke, be no longer than the upright, and start at most 50 to the
        // left of the upright's top.
        const int bar = findPieceNear(graph, top, kSideRight, 150, kBeginsStroke);
        if (bar < 0 || pieceAt(graph, bar).length > upright.length
            || leftEnd(pieceAt(graph, bar)).x < top.x - 50)
            continue;
        takePieces(graph, n, { v, bar });
        const HwPoint corner = rightEnd(pieceAt(graph, bar));
        const int code = corner.x < 501 ? kShapeOpenCornerLeft : kShapeOpenCornerRight;
        // The zigzag may run a little below the upright: with the upright's foot at y 800, the
        // walk stops after the first piece that ends beyond 900.
        const int bottomLimit = bottomEnd(upright).y + 100;
        std::vector<int> used = { v, bar };
        // At least three swings are needed. If matches is full, nothing is recorded, count stays 0
        // and the search simply goes on to the next upright.
        if (countAlternations(graph, corner, bottomLimit, n, used) > 2)
            recordMatch(matches, count, code, graph, used);
    }
    if (!count)
        freePieces(graph, n);
    return count;
}

// Reads the upright's crossing list, whose entries run in rising piece order. Two entries lead to
// the hand or to nothing; a single one leads to the earth if a ground bar is near the foot, and
// otherwise to the ten.
int detectHandsAndEarth(ShapeGraph& graph, std::span<ShapeMatch> matches)
{
    clearMarks(graph);
    int count = 0;
    for (int v = 0; v < graph.pieceCount; ++v) {
        const ShapePiece& upright = pieceAt(graph, v);
        const auto& crossing = graph.crossings[static_cast<size_t>(v)];
        if (graph.marks[static_cast<size_t>(v)] != kPieceFree
            || !nearVertical(upright.direction, 25) || !crossing[0])
            continue;
        const int bar = crossing[0] - 1;
        if (!nearHorizontal(pieceAt(graph, bar).direction, 40) || !isOwnStroke(graph, bar)
            || !crossesOnly(graph, bar, v))
            continue;
        const int n = count + 1;
        if (crossing[1]) {
            const int second = crossing[1] - 1;
            if (isOwnStroke(graph, second) && crossesOnly(graph, second, v)
                && pieceAt(graph, second).length <= upright.length) {
                takePieces(graph, n, { v, bar, second });
                if (!recordMatch(matches, count, kShapeHand, graph, { v, bar, second }))
                    break;
            }
            // An upright with a second crossing never falls through to the ten or the earth, even
            // when the hand was refused.
            continue;
        }
        // Another free piece ending strictly within the area of the cross rejects it. Pieces
        // already given to earlier figures don't count.
        if (!spannedBoxEmpty(graph, v, bar))
            continue;
        // Taking the cross before the search keeps its own bar from being chosen as the ground.
        takePieces(graph, n, { v, bar });
        // The earth's long bottom bar meets the upright's lower end.
        const HwPoint foot = bottomEnd(upright);
        // The ground is chosen by the distance from its midpoint to the foot, not by its ends, so
        // a long bar centred under the upright beats a nearer one that lies off to the side.
        int ground = -1;
        float nearest = 0;
        for (int i = 0; i < graph.pieceCount; ++i) {
            const ShapePiece& p = pieceAt(graph, i);
            if (graph.marks[static_cast<size_t>(i)] != kPieceFree
                || !nearHorizontal(p.direction, 30))
                continue;
            const HwPoint mid = midpoint(p);
            const float distance = distanceXY(mid.x, mid.y, foot.x, foot.y);
            if (ground < 0 || distance < nearest) {
                ground = i;
                nearest = distance;
            }
        }
        // A midpoint 149 away still makes the earth; at 150 the bar is ignored and the cross is
        // recorded as a ten.
        if (ground >= 0 && nearest <= 149) {
            takePieces(graph, n, { v, bar, ground });
            if (!recordMatch(matches, count, kShapeEarth, graph, { v, bar, ground }))
                break;
        } else if (!recordMatch(matches, count, kShapeTen, graph, { v, bar })) {
            break;
        }
    }
    return count;
}

namespace {

// Down V's own stroke from its lower end (the hook); false when a piece there crosses anything.
bool followHook(ShapeGraph& graph, int v, int n, std::vector<int>& used)
{
    HwPoint current = bottomEnd(pieceAt(graph, v));
    const int stroke = pieceAt(graph, v).stroke;
    for (;;) {
        // Downward pieces are preferred; a left turn is tried when the nearest one below is
        // missing or belongs to another stroke. Having no hook at all also counts as success. Each
        // piece is taken as it is passed, so the walk can't turn back and must end.
        int next = findPieceNear(graph, current, kSideBelow, 50, kContinuesStroke);
        if (next < 0 || pieceAt(graph, next).stroke != stroke)
            next = findPieceNear(graph, current, kSideLeft, 50, kContinuesStroke);
        if (next < 0 || pieceAt(graph, next).stroke != stroke)
            return true;
        if (pieceAt(graph, next).crossingCount)
            return false;
        used.push_back(next);
        takePieces(graph, n, used);
        current = farEnd(pieceAt(graph, next), current);
    }
}

// Up from V's top to the slanting piece and the bar at its top: the top of the child.
bool followHead(ShapeGraph& graph, int v, int n, std::vector<int>& used)
{
    // Climbs through free pieces without crossings until one slants down-left, whose top must then
    // have a bar to its left. Pieces join used even when the result is false, so the caller has to
    // release them.
    int last = v;
    HwPoint current = topEnd(pieceAt(graph, v));
    for (;;) {
        const int next = findPieceNear(graph, current, kSideAbove, 100);
        if (next < 0 || pieceAt(graph, next).crossingCount)
            break;
        used.push_back(next);
        takePieces(graph, n, used);
        last = next;
        current = topEnd(pieceAt(graph, next));
        if (runsDownLeft(pieceAt(graph, next).direction)) {
            const int bar = findPieceNear(graph, current, kSideLeft, 100);
            if (bar < 0)
                return false;
            used.push_back(bar);
            takePieces(graph, n, used);
            return !pieceAt(graph, bar).crossingCount
                && nearHorizontal(pieceAt(graph, bar).direction, 30);
        }
    }
    // Nothing above: the figure may have been drawn from its bar at the top.
    const int direction = pieceAt(graph, last).direction;
    // The climb ended without a slant. If the last piece is not a bar either, a piece going up and
    // right is tried from the same point.
    if (!nearHorizontal(direction, 30) && !runsDownLeft(direction)) {
        const int upRight = findPieceNear(graph, current, kSideAbove | kSideRight, 100);
        if (upRight < 0)
            return false;
        used.push_back(upRight);
        last = upRight;
        takePieces(graph, n, used);
        // current has not moved, so this search starts where the one before did; upRight is
        // already taken and can't be found again. A piece found here replaces upRight in the final
        // direction test.
        const int left = findPieceNear(graph, current, kSideLeft, 100);
        if (left >= 0) {
            used.push_back(left);
            last = left;
            takePieces(graph, n, used);
        }
    }
    return nearHorizontal(pieceAt(graph, last).direction, 30);
}

} // namespace

// Needs a bar and an upright that cross each other and nothing else, then extends the upright down
// and up. The first figure recorded ends the search, which is why one mark number is enough.
int detectChildren(ShapeGraph& graph, std::span<ShapeMatch> matches)
{
    clearMarks(graph);
    int count = 0;
    const int n = 1;
    for (int h = 0; h < graph.pieceCount && count == 0; ++h) {
        const ShapePiece& bar = pieceAt(graph, h);
        if (graph.marks[static_cast<size_t>(h)] != kPieceFree || !nearHorizontal(bar.direction, 40)
            || bar.length < 20 || bar.crossingCount != 1)
            continue;
        const int v = graph.crossings[static_cast<size_t>(h)][0] - 1;
        if (graph.marks[static_cast<size_t>(v)] != kPieceFree || !crossesOnly(graph, v, h))
            continue;
        std::vector<int> used = { h, v };
        takePieces(graph, n, used);
        // The hook comes first, and the head is followed only if the hook succeeds. Both add to
        // the same list, so used holds the whole figure when it is recorded.
        if (followHook(graph, v, n, used) && followHead(graph, v, n, used))
            recordMatch(matches, count, kShapeChild, graph, used);
        else
            freePieces(graph, n);
    }
    return count;
}
