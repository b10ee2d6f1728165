#include "handwriting/imaging/ShapeDetectors.h"

#include "handwriting/PointGeometry.h"
#include "handwriting/imaging/DeveloperSettings.h"
#include "kanji/ComponentMatcher.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "util/process/Defaults.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

Q_LOGGING_CATEGORY(lcShapes, "yomira.handwriting.shapes")

std::array<int32_t, 6355> gShapeMatchCounts {};

namespace {

struct ShapeName {
    const char* name;
    int code;
};

constexpr ShapeName kShapeNames[]
    = { { "ten", kShapeTen }, { "lid", kShapeLid }, { "beta", kShapeOpenCornerLeft },
          { "betar", kShapeOpenCornerRight }, { "kusa", kShapeGrassCrown }, { "hand", kShapeHand },
          { "do", kShapeEarth }, { "tree", kShapeTree }, { "ro", kShapeBox },
          { "sun", kShapeBoxOneBar }, { "moon", kShapeOpenBottomBox }, { "eye", kShapeBoxTwoBars },
          { "net", kShapeBoxTwoUprights }, { "child", kShapeChild } };

int largestCrossingCount = 1;

bool nearVertical(int direction, int tolerance)
{
    return std::abs(direction % 180 - 90) < tolerance;
}

bool nearHorizontal(int direction, int tolerance)
{
    const int d = direction % 180;
    return std::min(d, 180 - d) < tolerance;
}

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
    segmentIntersection(segmentOf(a), segmentOf(b), &tA, &tB);
    // Pieces at the outer ends of a stroke must cross clear of those ends.
    const float startA = a.position <= 1 ? 0.1f : 0.0f;
    const float endA = a.position == 0 || a.position == 3 ? 0.1f : 0.0f;
    const float startB = b.position <= 1 ? 0.1f : 0.0f;
    const float endB = b.position == 0 || b.position == 3 ? 0.1f : 0.0f;
    return tA > startA && tA < 1 - endA && tB > startB && tB < 1 - endB;
}

bool crossesOnly(const ShapeGraph& graph, int piece, int other)
{
    const size_t i = static_cast<size_t>(piece);
    return graph.pieces[i].crossingCount == 1 && graph.crossings[i][0] == other + 1;
}

bool isOwnStroke(const ShapeGraph& graph, int piece)
{
    return graph.pieces[static_cast<size_t>(piece)].position == 0;
}

enum Side { kSideLeft = 1, kSideAbove = 2, kSideRight = 4, kSideBelow = 8 };

// The free piece whose nearer end lies closest to the point (a later one wins a tie), its
// other end on the sides asked for.
int findPieceNear(const ShapeGraph& graph, HwPoint point, int sides, int maxDistance)
{
    int found = -1;
    float best = static_cast<float>(maxDistance);
    for (int i = 0; i < graph.pieceCount; ++i) {
        const ShapePiece& p = graph.pieces[static_cast<size_t>(i)];
        if (graph.marks[static_cast<size_t>(i)] != kPieceFree)
            continue;
        const HwPoint ends[2] = { { p.x1, p.y1 }, { p.x2, p.y2 } };
        float distance = 0;
        HwPoint other;
        nearerPoint(ends, point, &distance, &other);
        if (distance >= maxDistance || distance > best)
            continue;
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

// Takes the pieces for detection number n, after freeing what a rejected attempt left.
void takePieces(ShapeGraph& graph, int n, std::initializer_list<int> pieces)
{
    for (uint8_t& mark : graph.marks) {
        if (mark == n)
            mark = kPieceFree;
    }
    for (int piece : pieces)
        graph.marks[static_cast<size_t>(piece)] = static_cast<uint8_t>(n);
}

void clearMarks(ShapeGraph& graph)
{
    graph.marks.fill(kPieceFree);
}

bool record(std::span<ShapeMatch> matches, int& count, int code, const ShapeGraph& graph,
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

bool inside(HwPoint p, int left, int top, int right, int bottom)
{
    return p.x > left && p.x < right && p.y > top && p.y < bottom;
}

} // namespace

const char* shapeNameOfCode(int code)
{
    for (const ShapeName& entry : kShapeNames) {
        if (entry.code == code)
            return entry.name;
    }
    return "";
}

int shapeCodeOfName(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    for (const ShapeName& entry : kShapeNames) {
        if (bytes == entry.name)
            return entry.code;
    }
    return -1;
}

int buildShapeGraph(ShapeGraph& graph, const KanjiData& record)
{
    graph = ShapeGraph();
    const int strokes = std::min<int>(record.compact.strokeCount, kMaxStrokes);
    for (int s = 0; s < strokes; ++s) {
        const std::span<const HwPoint> points = record.StrokeEntries(s);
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
        for (int b = 0; b < graph.pieceCount; ++b) {
            if (a == b || !crosses(piece, graph.pieces[static_cast<size_t>(b)]))
                continue;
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

int detectBoxes(ShapeGraph& graph, std::span<ShapeMatch> matches, int only)
{
    clearMarks(graph);
    int count = 0;
    int detection = 1;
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
        const int uprights = upright.length + piece(right).length;
        if (std::abs(upright.length - piece(right).length) > 0.4 * uprights)
            continue;
        takePieces(graph, detection, { left, top, right });
        int bottom = findPieceNear(graph, bottomEnd(piece(right)), kSideLeft, smallestUpright);
        if (bottom >= 0) {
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
        const auto crossesOutside = [&] {
            for (int i : used) {
                const auto& list = graph.crossings[static_cast<size_t>(i)];
                for (uint8_t other : list) {
                    if (other && std::find(used.begin(), used.end(), other - 1) == used.end())
                        return true;
                }
            }
            return false;
        };
        int code = 0;
        const auto all = [&](int tolerance, bool horizontal) {
            return std::all_of(within.begin(), within.end(), [&](int i) {
                return horizontal ? nearHorizontal(piece(i).direction, tolerance)
                                  : nearVertical(piece(i).direction, tolerance);
            });
        };
        if (bottom >= 0) {
            if (crossesOutside())
                continue;
            if (within.empty())
                code = kShapeBox;
            else if (within.size() == 1 && all(20, true))
                code = kShapeBoxOneBar;
            else if (within.size() == 2 && all(40, true))
                code = kShapeBoxTwoBars;
            else if (within.size() == 2 && all(40, false))
                code = kShapeBoxTwoUprights;
        } else if (within.size() == 2 && all(30, true) && !crossesOutside()) {
            code = kShapeOpenBottomBox;
        }
        if (!code || (only && only != kShapeBox && code != only))
            continue;
        for (int i : used)
            graph.marks[static_cast<size_t>(i)] = static_cast<uint8_t>(detection);
        if (!record(matches, count, code, graph, used))
            break;
        ++detection;
    }
    // A rejected last attempt leaves its pieces free.
    for (uint8_t& mark : graph.marks) {
        if (mark == detection)
            mark = kPieceFree;
    }
    return count;
}

// Near-horizontal bars of their own crossed by exactly two pieces of their own that cross
// only the bar and are no longer than it; the bar upright for the hand.
static int detectTwoCrossings(
    ShapeGraph& graph, std::span<ShapeMatch> matches, int code, bool vertical, int tolerance)
{
    clearMarks(graph);
    int count = 0;
    for (int i = 0; i < graph.pieceCount; ++i) {
        const ShapePiece& main = graph.pieces[static_cast<size_t>(i)];
        const bool oriented = vertical ? nearVertical(main.direction, tolerance)
                                       : nearHorizontal(main.direction, tolerance);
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
        if (used.size() != 3)
            continue;
        for (int piece : used)
            graph.marks[static_cast<size_t>(piece)] = static_cast<uint8_t>(count + 1);
        if (!record(matches, count, code, graph, used))
            break;
    }
    return count;
}

int detectGrassCrowns(ShapeGraph& graph, std::span<ShapeMatch> matches)
{
    return detectTwoCrossings(graph, matches, kShapeGrassCrown, false, 20);
}

int detectHands(ShapeGraph& graph, std::span<ShapeMatch> matches)
{
    return detectTwoCrossings(graph, matches, kShapeHand, true, 25);
}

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
        const int left = std::min({ a.x1, a.x2, b.x1, b.x2 });
        const int right = std::max({ a.x1, a.x2, b.x1, b.x2 });
        const int upper = std::min({ a.y1, a.y2, b.y1, b.y2 });
        const int lower = std::max({ a.y1, a.y2, b.y1, b.y2 });
        bool empty = true;
        for (int i = 0; i < graph.pieceCount && empty; ++i) {
            const uint8_t mark = graph.marks[static_cast<size_t>(i)];
            const ShapePiece& p = graph.pieces[static_cast<size_t>(i)];
            if ((mark == kPieceFree || mark == kPieceExcluded)
                && (inside({ p.x1, p.y1 }, left, upper, right, lower)
                    || inside({ p.x2, p.y2 }, left, upper, right, lower)))
                empty = false;
        }
        if (!empty)
            continue;
        takePieces(graph, n, { top, rightLeg, leftLeg, dot });
        if (!record(matches, count, kShapeLid, graph, { top, rightLeg, leftLeg, dot }))
            break;
    }
    return count;
}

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
            const HwPoint crossing { static_cast<int16_t>(bar.x1 + tBar * (bar.x2 - bar.x1)),
                static_cast<int16_t>(bar.y1 + tBar * (bar.y2 - bar.y1)) };
            const int n = count + 1;
            takePieces(graph, n, { h, v });
            const int reach = bar.length / 3;
            const int downLeft = findPieceNear(graph, crossing, kSideLeft | kSideBelow, reach);
            if (downLeft < 0)
                continue;
            takePieces(graph, n, { h, v, downLeft });
            const int downRight = findPieceNear(graph, crossing, kSideRight | kSideBelow, reach);
            if (downRight < 0)
                continue;
            const std::vector<int> used = { h, v, downLeft, downRight };
            bool alone = true;
            for (int i : used) {
                for (uint8_t c : graph.crossings[static_cast<size_t>(i)]) {
                    if (c && std::find(used.begin(), used.end(), c - 1) == used.end())
                        alone = false;
                }
            }
            if (!alone)
                continue;
            takePieces(graph, n, { h, v, downLeft, downRight });
            record(matches, count, kShapeTree, graph, used);
            break;
        }
    }
    for (uint8_t& mark : graph.marks) {
        if (mark == count + 1)
            mark = kPieceFree;
    }
    return count;
}

int detectAllShapes(ShapeGraph& graph, const KanjiData& record, std::span<ShapeMatch> matches)
{
    buildShapeGraph(graph, record);
    int count = 0;
    for (int (*detector)(ShapeGraph&, std::span<ShapeMatch>) :
        { +[](ShapeGraph&g, std::span<ShapeMatch> m) { return detectBoxes(g, m); },
            &detectGrassCrowns, &detectTrees, &detectLids, &detectHands }) {
        if (count >= static_cast<int>(matches.size()))
            break;
        count += detector(graph, matches.subspan(static_cast<size_t>(count)));
    }
    return count;
}

int findKanjiByShapeDetectors(const FullKanjiDatabase& fullDB, int query, std::span<int32_t> out)
{
    const bool plus = query & kShapeQueryPlus;
    const bool minus = query & kShapeQueryMinus;
    const int code = query & 4095;
    struct Entry {
        int code;
        std::vector<int32_t> components;
    };
    static const Entry kEntries[] = { { kShapeLid, { 48 } }, { kShapeEarth, { 40, 41 } },
        { kShapeChild, { 47 } }, { kShapeHand, { 81 } }, { kShapeBoxOneBar, { 91, 92 } },
        { kShapeOpenBottomBox, { 93, 164 } }, { kShapeTree, { 94 } }, { kShapeBoxTwoBars, { 137 } },
        { kShapeBoxTwoUprights, { 153 } }, { kShapeBox, { 38, 39 } }, { kShapeGrassCrown, { 176 } },
        { kShapeOpenCornerRight, { 208 } }, { kShapeOpenCornerLeft, { 216 } } };
    const Entry* entry = nullptr;
    for (const Entry& candidate : kEntries) {
        if (candidate.code == code)
            entry = &candidate;
    }
    if (!entry || (query & ~(kShapeQueryPlus | kShapeQueryMinus | 4095)))
        return 0;
    int written = 0;
    std::array<ShapeMatch, 10> matches;
    // The graph is too large for a comfortable stack frame in a loop; one serves every record.
    auto graph = std::make_unique<ShapeGraph>();
    for (int r = 0; r < kKanjiCount && written < static_cast<int>(out.size()); ++r) {
        const KanjiData& record = fullDB.records[static_cast<size_t>(r)];
        if (record.compact.strokeCount == 0)
            continue;
        buildShapeGraph(*graph, record);
        int found = 0;
        switch (code) {
        case kShapeLid:
            found = detectLids(*graph, matches);
            break;
        case kShapeHand:
            found = detectHands(*graph, matches);
            break;
        case kShapeTree:
            found = detectTrees(*graph, matches);
            break;
        case kShapeGrassCrown:
            found = detectGrassCrowns(*graph, matches);
            break;
        case kShapeBox:
        case kShapeBoxOneBar:
        case kShapeOpenBottomBox:
        case kShapeBoxTwoBars:
        case kShapeBoxTwoUprights:
            found = detectBoxes(*graph, matches, code);
            break;
        default:
            break; // the earth, the child and the open corners find nothing here
        }
        const bool listed = kanjiHasAnyComponent(r, entry->components);
        if ((plus && !listed && found) || (minus && listed && !found) || (!plus && !minus && found))
            out[static_cast<size_t>(written++)] = r;
    }
    return written;
}

int searchKanjiByShapeQuery(const QString& text, std::span<int32_t> out)
{
    if (text.isEmpty() || text.at(0) > u'/' || !developerToolsEnabled())
        return 0;
    if (text == QLatin1String(".tm") || text == QLatin1String(".te"))
        return 0;
    // A shorter query has no third character to compare or name to look up.
    if (text.size() < 3)
        return 0;
    const QChar third = text.at(2);
    if (text.at(1) == u'd' || third <= u'5') {
        int value = 0;
        if (third.isDigit() && third.unicode() <= u'9')
            value = third.unicode() - u'0';
        else if (third == u'-' && text.size() > 3 && text.at(3) >= u'0' && text.at(3) <= u'9')
            value = -(text.at(3).unicode() - u'0');
        else
            return 0;
        int written = 0;
        for (size_t i = 0; i < gShapeMatchCounts.size() && written < int(out.size()); ++i) {
            if (gShapeMatchCounts[i] == value)
                out[static_cast<size_t>(written++)] = static_cast<int32_t>(i);
        }
        return written;
    }
    int code = shapeCodeOfName(text.mid(1));
    if (code < 0)
        return 0;
    if (text.at(0) == u'+')
        code += kShapeQueryPlus;
    else if (text.at(0) == u'-')
        code += kShapeQueryMinus;
    return findKanjiByShapeDetectors(gFullKanjiDB, code, out);
}
