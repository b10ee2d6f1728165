// The distances between two feature records. Their arithmetic decides the order of the
// candidates that the stored records were tuned against: change nothing without the data.

#include "handwriting/HandwritingDatabase.h"
#include "handwriting/KanjiData.h"
#include "handwriting/PointGeometry.h"

#include <algorithm>
#include <array>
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

// One stroke's segments as the comparison reads them, slot by slot.
struct SegmentSlots {
    std::array<int32_t, kCompared> orientation {}; // modulo 180
    std::array<int32_t, kCompared> vertical {};
    std::array<int32_t, kCompared> length {};
    std::array<int32_t, kCompared> present {};
};

// A stroke with fewer segments goes on comparing its last orientation (0 before any).
SegmentSlots slotsOf(const StrokeCode& code)
{
    SegmentSlots parts;
    int orientation = 0;
    for (size_t s = 0; s < kCompared; ++s) {
        const bool present = s < code.segmentCount;
        if (present)
            orientation = code.segOrientation[s];
        parts.orientation[s] = (orientation & 0xFF) % 180;
        parts.vertical[s] = vertical(orientation) ? 1 : 0;
        parts.length[s] = present ? code.segLength[s] : kNoSegmentLength;
        parts.present[s] = present ? 1 : 0;
    }
    return parts;
}

// The cost of one slot of two strokes: the orientations' difference (doubled when either is
// vertical), weighed by the lengths and with their penalty when both strokes have the
// segment; nothing when neither has it. Everything is worked out and then chosen by masks,
// without branches, so that the column form runs it on several strokes at once.
inline int32_t slotCost(int32_t orientationA, int32_t verticalA, int32_t lengthA, int32_t presentA,
    int32_t orientationB, int32_t verticalB, int32_t lengthB, int32_t presentB)
{
    // The orientations come modulo 180: their difference folds to 0..90.
    int32_t difference = std::abs(orientationA - orientationB);
    difference = maskedMin(difference, 180 - difference);
    difference += difference & -(verticalA | verticalB);
    const int32_t weighted
        = static_cast<int32_t>(static_cast<float>(difference) * lengthWeight(lengthA, lengthB))
        + lengthPenalty(lengthA, lengthB);
    const int32_t both = -(presentA & presentB);
    const int32_t either = -(presentA | presentB);
    return ((weighted & both) | (difference & ~both)) & either;
}

// Crossing differences of 0 and 1 cost 60 each, larger ones 90 each; the other relations 15.
inline int32_t relationCost(int32_t crossingsA, int32_t crossingsB, int32_t otherRelations)
{
    const int32_t crossings = std::abs(crossingsA - crossingsB);
    return crossings * (crossings < 2 ? kCrossingCost : kCrossingCost * 3 / 2)
        + static_cast<int32_t>(kRelationCost) * otherRelations;
}

} // namespace

int64_t segmentsDistance(const StrokeCode& a, const StrokeCode& b)
{
    const SegmentSlots partsA = slotsOf(a);
    const SegmentSlots partsB = slotsOf(b);
    int64_t sum = 0;
    for (size_t s = 0; s < kCompared; ++s)
        sum += slotCost(partsA.orientation[s], partsA.vertical[s], partsA.length[s],
            partsA.present[s], partsB.orientation[s], partsB.vertical[s], partsB.length[s],
            partsB.present[s]);
    return sum;
}

int64_t strokeDistance(const CompactKanjiData& a, int i, const CompactKanjiData& b, int j)
{
    const auto& relationsA = a.relationCount[static_cast<size_t>(i)];
    const auto& relationsB = b.relationCount[static_cast<size_t>(j)];
    int32_t relations = 0;
    for (size_t k = 1; k < kRelationKinds; ++k)
        relations += std::abs(relationsA[k] - relationsB[k]);
    return segmentsDistance(a.strokeCode[static_cast<size_t>(i)], b.strokeCode[static_cast<size_t>(j)])
        + relationCost(relationsA[0], relationsB[0], relations);
}

StrokeColumns::StrokeColumns(const CompactKanjiData& figure)
    : mFigure(figure)
    , mStrokes(std::min<int>(figure.strokeCount, kMaxStrokes))
{
    static_assert(kSlots == kCompared && kLanes > kMaxStrokes);
    for (size_t j = 0; j < static_cast<size_t>(mStrokes); ++j) {
        const SegmentSlots parts = slotsOf(figure.strokeCode[j]);
        for (size_t s = 0; s < kSlots; ++s) {
            mOrientation[s][j] = parts.orientation[s];
            mVertical[s][j] = parts.vertical[s];
            mLength[s][j] = parts.length[s];
            mPresent[s][j] = parts.present[s];
            if (parts.present[s])
                mSegments = std::max(mSegments, static_cast<int>(s) + 1);
        }
        for (size_t k = 0; k < kRelationKinds; ++k)
            mRelations[k][j] = figure.relationCount[j][k];
    }
}

// Also built for AVX2, chosen at load time where the processor has it: eight strokes at once
// instead of four. The arithmetic and its results are the same. Not under ThreadSanitizer:
// the loader runs the instrumented version chooser before the sanitizer's runtime is up, and
// the program crashes before main.
#if defined(__SANITIZE_THREAD__)
#define STROKE_COSTS_CLONES
#else
#define STROKE_COSTS_CLONES __attribute__((target_clones("avx2", "default")))
#endif
STROKE_COSTS_CLONES int64_t StrokeColumns::StrokeCosts(
    const CompactKanjiData& a, int i, std::span<int64_t, kMaxStrokes> row) const
{
    const SegmentSlots parts = slotsOf(a.strokeCode[static_cast<size_t>(i)]);
    const auto& relationsA = a.relationCount[static_cast<size_t>(i)];
    // Straight loops over the strokes, rounded up to a multiple of 8 (the padding is zero),
    // which the compiler runs several strokes at a time; a slot that neither side has costs
    // nothing.
    const size_t lanes = (static_cast<size_t>(mStrokes) + 7) & ~size_t { 7 };
    Lanes costs {};
    for (size_t s = 0; s < kSlots; ++s) {
        const int32_t present = parts.present[s];
        if (!present && static_cast<int>(s) >= mSegments)
            break;
        const int32_t orientation = parts.orientation[s];
        const int32_t isVertical = parts.vertical[s];
        const int32_t length = parts.length[s];
        for (size_t j = 0; j < lanes; ++j)
            costs[j] += slotCost(orientation, isVertical, length, present, mOrientation[s][j],
                mVertical[s][j], mLength[s][j], mPresent[s][j]);
    }
    Lanes relations {};
    for (size_t k = 1; k < kRelationKinds; ++k) {
        const int32_t relationA = relationsA[k];
        for (size_t j = 0; j < lanes; ++j)
            relations[j] += std::abs(relationA - mRelations[k][j]);
    }
    const int32_t crossingsA = relationsA[0];
    for (size_t j = 0; j < lanes; ++j)
        costs[j] += relationCost(crossingsA, mRelations[0][j], relations[j]);
    int64_t cheapest = kNoMatch;
    for (size_t j = 0; j < static_cast<size_t>(mStrokes); ++j) {
        row[j] = costs[j];
        cheapest = std::min(cheapest, row[j]);
    }
    return cheapest;
}
#undef STROKE_COSTS_CLONES

int64_t KanjiData::Distance(const CompactKanjiData& a, const CompactKanjiData& b,
    int maxStrokeDifference, MatchMap* matchOut)
{
    return DistanceBelow(a, b, maxStrokeDifference, INT64_MAX, matchOut);
}

int64_t KanjiData::DistanceBelow(const CompactKanjiData& a, const CompactKanjiData& b,
    int maxStrokeDifference, int64_t bound, MatchMap* matchOut)
{
    return DistanceBelow(a, StrokeColumns(b), maxStrokeDifference, bound, matchOut);
}

int64_t KanjiData::DistanceBelow(const CompactKanjiData& a, const StrokeColumns& columnsOfB,
    int maxStrokeDifference, int64_t bound, MatchMap* matchOut)
{
    const CompactKanjiData& b = columnsOfB.Figure();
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
    std::array<int64_t, kMaxStrokes> row {};
    for (int i = 0; i < rows && columns > 0; ++i) {
        const int64_t cheapest = columnsOfB.StrokeCosts(a, i, row);
        for (int j = 0; j < columns; ++j)
            costs.Set(i, j, row[static_cast<size_t>(j)]);
        if (rowsPaired) {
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
    const CKanjiDataBase& db, int recordIndex, const StrokeColumns& input)
{
    const CompactKanjiData* variant = VariantOf(db, recordIndex);
    return variant ? DistanceBelow(*variant, input, 1, INT64_MAX) : kNoMatch;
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
