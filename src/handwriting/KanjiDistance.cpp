// The distances between two feature records. Their arithmetic decides the order of the
// candidates that the stored records were tuned against: change nothing without the data.

#include "handwriting/HandwritingDatabase.h"
#include "handwriting/KanjiData.h"
#include "handwriting/PointGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int64_t kStrokeCountCost = 125;
constexpr int kCompared = 4; // segments compared per stroke
constexpr int kNoSegmentLength = 50;
constexpr int kVerticalOrientation = 90;
constexpr int kCrossingCost = 60;
constexpr int64_t kRelationCost = 15;
constexpr int kSecondaryStrokeLimit = 3;

bool vertical(int orientation)
{
    return std::abs(orientation - kVerticalOrientation) < 2;
}

} // namespace

int64_t segmentsDistance(const StrokeCode& a, const StrokeCode& b)
{
    const int count = std::min<int>(std::max(a.segmentCount, b.segmentCount), kCompared);
    int orientationA = 0;
    int orientationB = 0;
    int64_t sum = 0;
    for (int s = 0; s < count; ++s) {
        int lengthA = kNoSegmentLength;
        int lengthB = kNoSegmentLength;
        const bool inA = s < a.segmentCount;
        const bool inB = s < b.segmentCount;
        if (inA) {
            orientationA = a.segOrientation[static_cast<size_t>(s)];
            lengthA = a.segLength[static_cast<size_t>(s)];
        }
        if (inB) {
            orientationB = b.segOrientation[static_cast<size_t>(s)];
            lengthB = b.segLength[static_cast<size_t>(s)];
        }
        int cost = orientationDifference(orientationA, orientationB);
        if (vertical(orientationA) || vertical(orientationB))
            cost *= 2;
        if (inA && inB)
            cost = static_cast<int>(static_cast<float>(cost) * lengthWeight(lengthA, lengthB))
                + lengthPenalty(lengthA, lengthB);
        sum += cost;
    }
    return sum;
}

int64_t strokeDistance(const CompactKanjiData& a, int i, const CompactKanjiData& b, int j)
{
    const auto& relationsA = a.relationCount[static_cast<size_t>(i)];
    const auto& relationsB = b.relationCount[static_cast<size_t>(j)];
    const int64_t segments = segmentsDistance(
        a.strokeCode[static_cast<size_t>(i)], b.strokeCode[static_cast<size_t>(j)]);
    const int crossings = std::abs(relationsA[0] - relationsB[0]);
    const int64_t crossingCost = crossings < 2
        ? kCrossingCost * crossings
        : static_cast<int64_t>(static_cast<double>(kCrossingCost * crossings) * 1.5);
    int64_t relations = 0;
    for (size_t k = 1; k < kRelationKinds; ++k)
        relations += std::abs(relationsA[k] - relationsB[k]);
    return segments + crossingCost + kRelationCost * relations;
}

int64_t KanjiData::Distance(const CompactKanjiData& a, const CompactKanjiData& b,
    int maxStrokeDifference, MatchMap* matchOut)
{
    return DistanceBelow(a, b, maxStrokeDifference, INT64_MAX, matchOut);
}

int64_t KanjiData::DistanceBelow(const CompactKanjiData& a, const CompactKanjiData& b,
    int maxStrokeDifference, int64_t bound, MatchMap* matchOut)
{
    const int strokeDifference = std::abs(a.strokeCount - b.strokeCount);
    if (strokeDifference > maxStrokeDifference)
        return kNoMatch;
    // Stroke counts above 31 come only from a damaged record: pair the strokes it has room for.
    const int rows = std::min<int>(a.strokeCount, kMaxStrokes);
    const int columns = std::min<int>(b.strokeCount, kMaxStrokes);
    const int64_t counts = CountCost(a, b);
    if (counts >= bound)
        return counts;
    // When every row is paired, each costs at least its cheapest cell: the sum of the cheapest
    // cells so far bounds the distance from below.
    const bool rowsPaired = rows <= columns;
    int64_t floor = counts;
    CostMatrix costs;
    costs.Fill(rows, columns, kNoMatch);
    for (int i = 0; i < rows; ++i) {
        int64_t cheapest = kNoMatch;
        for (int j = 0; j < columns; ++j) {
            const int64_t cost = strokeDistance(a, i, b, j);
            costs.Set(i, j, cost);
            cheapest = std::min(cheapest, cost);
        }
        if (rowsPaired && columns > 0) {
            floor += cheapest;
            if (floor >= bound)
                return floor;
        }
    }
    return greedyAssign(costs, matchOut, bound - counts) + counts;
}

int64_t KanjiData::CountCost(const CompactKanjiData& a, const CompactKanjiData& b)
{
    return std::abs(a.strokeCount - b.strokeCount) * kStrokeCountCost
        + std::abs(a.segmentTotal - b.segmentTotal) * kStrokeCountCost / 2;
}

int64_t KanjiData::VariantDistance(
    const CKanjiDataBase& db, int recordIndex, const CompactKanjiData& input)
{
    const CompactKanjiData* variant = VariantOf(db, recordIndex);
    return variant ? Distance(*variant, input, 1) : kNoMatch;
}

int64_t KanjiData::SecondaryDistance(const CompactKanjiData& a, const CompactKanjiData& b)
{
    int64_t total = std::abs(a.strokeCount - b.strokeCount);
    if (total > kSecondaryStrokeLimit)
        return kNoMatch;
    total += std::abs(a.segmentTotal - b.segmentTotal);
    // The whole-figure counts as they lie in the record: long segments by orientation,
    // crossings (counted twice), single-segment strokes and the reserved byte.
    const std::array<uint8_t, 7> countsA { a.longSegments[0], a.longSegments[1], a.longSegments[2],
        a.longSegments[3], a.crossings, a.singleSegmentStrokes, a.reserved };
    const std::array<uint8_t, 7> countsB { b.longSegments[0], b.longSegments[1], b.longSegments[2],
        b.longSegments[3], b.crossings, b.singleSegmentStrokes, b.reserved };
    for (size_t k = 0; k < countsA.size(); ++k)
        total += std::abs(countsA[k] - countsB[k]) * (k == 4 ? 2 : 1);
    return total;
}
