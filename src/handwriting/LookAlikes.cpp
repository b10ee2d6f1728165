/*
 * Refines a ranked candidate list by where the strokes lie. The drawing and the candidates' map
 * records are reduced to three points per stroke, the candidates are scaled into the drawing's
 * frame, and strokes are paired by cost. The resulting distance is weighted and stored in each
 * candidate before the list is sorted by rank.
 */
#include "handwriting/LookAlikes.h"

#include "handwriting/CostMatrix.h"
#include "handwriting/FigureFitting.h"
#include "handwriting/KanjiMap.h"
#include "handwriting/PadReplay.h"

#include <algorithm>
#include <cmath>

namespace {

// Tuned on the development set: how much a frame unit of placement weighs against the first
// pass's distance, and the relations between pairs against the pairs' own points.
constexpr double kPlacementWeight = 0.6;
constexpr double kRelationWeight = 1.0;

double length(HwPoint a, HwPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

StrokePlacement placementOf(std::span<const HwPoint> points)
{
    if (points.empty())
        return {};
    double total = 0;
    for (size_t k = 1; k < points.size(); ++k)
        total += length(points[k - 1], points[k]);
    // Stays the answer for a single point or a stroke of no length, where no piece qualifies
    // below.
    HwPoint middle = points.front();
    double covered = 0;
    for (size_t k = 1; k < points.size(); ++k) {
        const double piece = length(points[k - 1], points[k]);
        // Finds the piece on which half the length is reached and interpolates there. For (0,0),
        // (100,0), (100,300) the total is 400; the first piece covers 100, so t = (200 - 100) /
        // 300 and the middle is (100,100). The test for a positive piece prevents a division by
        // zero.
        if (covered + piece >= total / 2 && piece > 0) {
            const double t = (total / 2 - covered) / piece;
            middle = { static_cast<int16_t>(std::lround(
                           points[k - 1].x + t * (points[k].x - points[k - 1].x))),
                static_cast<int16_t>(
                    std::lround(points[k - 1].y + t * (points[k].y - points[k - 1].y))) };
            break;
        }
        covered += piece;
    }
    return { points.front(), middle, points.back() };
}

double pointsApart(const StrokePlacement& a, const StrokePlacement& b)
{
    return length(a.start, b.start) + length(a.middle, b.middle) + length(a.end, b.end);
}

} // namespace

std::vector<StrokePlacement> placementsOf(std::span<const HwPoint> pointList)
{
    std::vector<StrokePlacement> placements;
    for (const FrameStroke& stroke : strokesOfPointList(pointList))
        placements.push_back(placementOf(stroke));
    return placements;
}

// The middles are found before scaling. One factor serves both axes, so half the length stays at
// the same place, apart from rounding.
std::vector<StrokePlacement> fittedPlacementsOf(std::span<const HwPoint> pointList)
{
    std::vector<StrokePlacement> placements = placementsOf(pointList);
    const PointExtent extent = pointExtent(pointList, 0);
    const double side = std::max(extent.maxX - extent.minX, extent.maxY - extent.minY);
    // A list whose points all coincide has no side to scale by and is returned unfitted.
    if (placements.empty() || side <= 0)
        return placements;
    // A box from (100,50) to (300,450) has side 400 and, with a fitted side of 900, scale 2.25.
    // Its centre (200,250) goes to (500,500) and its corner (100,50) to (275,50).
    const double scale = kFittedFigureSide / side;
    const double centreX = (extent.minX + extent.maxX) / 2.0;
    const double centreY = (extent.minY + extent.maxY) / 2.0;
    const auto fit = [&](HwPoint& point) {
        point = { static_cast<int16_t>(std::lround(500 + (point.x - centreX) * scale)),
            static_cast<int16_t>(std::lround(500 + (point.y - centreY) * scale)) };
    };
    for (StrokePlacement& placement : placements) {
        fit(placement.start);
        fit(placement.middle);
        fit(placement.end);
    }
    return placements;
}

double placementDistance(
    std::span<const StrokePlacement> drawing, std::span<const StrokePlacement> candidate)
{
    // The fewer strokes are the rows, so that every row is paired.
    const bool drawingRows = drawing.size() <= candidate.size();
    const auto rows = drawingRows ? drawing : candidate;
    const auto columns = drawingRows ? candidate : drawing;
    const int rowCount = std::min<int>(static_cast<int>(rows.size()), kCostMatrixSide);
    const int columnCount = std::min<int>(static_cast<int>(columns.size()), kCostMatrixSide);
    // Also reached when just one of the figures has no strokes, so 0 does not prove that the two
    // are alike.
    if (rowCount == 0)
        return 0;
    CostMatrix costs;
    costs.Fill(rowCount, columnCount, kRetiredCell);
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < columnCount; ++j)
            costs.Set(i, j,
                std::lround(pointsApart(rows[static_cast<size_t>(i)], columns[static_cast<size_t>(j)])));
    MatchMap match;
    const auto points = static_cast<double>(greedyAssign(costs, &match));

    const auto middleOf = [&](std::span<const StrokePlacement> side, int k) {
        return side[static_cast<size_t>(k)].middle;
    };
    // Compares the vector between two middles in one figure with that between their partners.
    // Shifting a whole figure leaves this sum at 0 and costs points alone, while moving one stroke
    // among the others costs both.
    double relations = 0;
    for (int p = 0; p < rowCount; ++p) {
        for (int q = p + 1; q < rowCount; ++q) {
            const HwPoint rowP = middleOf(rows, p);
            const HwPoint rowQ = middleOf(rows, q);
            const HwPoint columnP = middleOf(columns, match[static_cast<size_t>(p)]);
            const HwPoint columnQ = middleOf(columns, match[static_cast<size_t>(q)]);
            relations += std::hypot((rowQ.x - rowP.x) - (columnQ.x - columnP.x),
                (rowQ.y - rowP.y) - (columnQ.y - columnP.y));
        }
    }
    // Each pair is in rowCount - 1 relations: per pair, they weigh as one set of points.
    return points + kRelationWeight * relations / std::max(1, rowCount - 1);
}

void reorderLookAlikes(
    RankedCandidates<kLookAlikeCandidates>& list, const KanjiData& drawing, const KanjiMap& map)
{
    const auto entries = std::span(list.entries).first(static_cast<size_t>(list.count));
    std::vector<int> kanji;
    for (const Candidate& candidate : entries)
        kanji.push_back(candidate.kanji);
    // One record per entry, in list order, so index k means the same candidate in all the arrays
    // until the sort.
    std::vector<KanjiData> strokes(kanji.size());
    if (!kanjiMapStrokes(map, kanji, strokes))
        return;
    std::vector<std::vector<StrokePlacement>> candidates;
    for (const KanjiData& record : strokes)
        candidates.push_back(fittedPlacementsOf(record.Entries()));
    // The drawing is taken as it lies, so it must already be fitted into the frame; otherwise its
    // distances to the fitted candidates mean little.
    const std::vector<StrokePlacement> drawn = placementsOf(drawing.Entries());
    for (size_t k = 0; k < entries.size(); ++k)
        entries[k].placement = static_cast<float>(
            kPlacementWeight * placementDistance(drawn, candidates[k]));
    // Sorting waits until all placements are set, because rank takes them into account. The span
    // ends at the list's count, so unused slots stay where they are.
    std::stable_sort(entries.begin(), entries.end(),
        [](const Candidate& a, const Candidate& b) { return a.rank() < b.rank(); });
}
