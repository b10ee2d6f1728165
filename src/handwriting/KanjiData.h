#pragma once

// One kanji's handwriting features, for the recogniser to compare: its strokes as point lists
// in a 0..1000 frame (y down), each cut into at most four straight segments with orientation
// and relative length, the relations between strokes (crossing, left of, above, on which
// side) and a few whole-figure counts. The same record describes the pad's input, a stored
// kanji and a variant; one routine computes the features of all three, and the stored
// databases hold its results byte for byte, so its arithmetic is part of the file formats.
//
// Two sizes share their start: the compact form (CompactKanjiData, 570 bytes) is what the
// compact database stores and the matcher reads; the full form (KanjiData, 3264 bytes) adds
// the point list and the geometry behind the features. Records are raw memory images in
// host byte order.
//
//   KanjiData input;
//   input.FromStrokes(drawing, 200, 220);   // the pad's strokes, flipped and scaled
//   input.compact.strokeCount               // -> 3 for a drawing of three strokes

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include <QRectF>

#include "handwriting/CostMatrix.h"
#include "handwriting/HwPoint.h"
#include "handwriting/StrokeContext.h"
#include "util/containers/Rect.h"

class CKanjiDataBase;
class StrokeColumns;

inline constexpr int kMaxSegments = 4;
inline constexpr int kMaxNodes = kMaxSegments + 1;
inline constexpr int kMaxPointEntries = 128;
// Relation bits of one stroke against another; bit k is counted in relationCount[.][k].
enum RelationBit : uint8_t {
    kRelationCross = 1,
    kRelationLeftOf = 2,
    kRelationRightOf = 4,
    kRelationAbove = 8,
    kRelationBelow = 16,
    kRelationPositiveSide = 32,
    kRelationNegativeSide = 64,
};
inline constexpr int kRelationKinds = 7;

// x, y, width, height.
struct FigureBox {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
};

// The smallest and largest coordinates of the points whose x is at least minimumX, starting
// from 10000 and 0 as the stored data did (so an empty extent has minimum above maximum).
struct PointExtent {
    int minX = 10000;
    int minY = 10000;
    int maxX = 0;
    int maxY = 0;

    FigureBox box() const
    {
        return { static_cast<int16_t>(minX), static_cast<int16_t>(minY),
            static_cast<int16_t>(maxX - minX), static_cast<int16_t>(maxY - minY) };
    }
};
inline constexpr int kAllPoints = -32768;
PointExtent pointExtent(std::span<const HwPoint> points, int minimumX);

struct StrokeCode {
    uint8_t pointCount = 0; // entries of the point list
    uint8_t segmentCount = 0; // 0..4
    uint8_t firstPoint = 0; // index of the stroke's first entry
    std::array<uint8_t, kMaxSegments> segLength {}; // percent of the figure's mean size, <= 100
    std::array<uint8_t, kMaxSegments> segOrientation {}; // degrees modulo 180
};

struct StrokeGeometry {
    uint8_t nodeCount = 0; // kept points: segmentCount + 1
    uint8_t segmentCount = 0;
    FigureBox box; // of the stroke's points
    std::array<uint8_t, 5> reserved {};
    uint8_t unused = 0;
    std::array<int16_t, kMaxNodes> direction {}; // 0..359, first four used
    std::array<int16_t, kMaxNodes> length {}; // frame units, first four used
    std::array<HwPoint, kMaxNodes> node {};
    std::array<uint8_t, 4> reserved2 {};
};

// The crossing parameters of a stroke against every other: how many lie below -0.1, within
// -0.1..1.1 and above 1.1, and each class's mean (clamped to +-1000) times 100.
struct RelationSummary {
    std::array<uint8_t, 3> count {};
    uint8_t reserved = 0;
    std::array<int16_t, 3> mean {};
};

struct CompactKanjiData {
    std::array<StrokeCode, kMaxStrokes> strokeCode {};
    // Per stroke i and relation kind k: the strokes j whose relation bits with i have bit k.
    std::array<std::array<uint8_t, kRelationKinds>, kMaxStrokes> relationCount {};
    // Segments longer than 100 units before normalisation, by orientation class:
    // ((orientation + 23) / 45) mod 4, about 0, 45, 90 and 135 degrees.
    std::array<uint8_t, 4> longSegments {};
    uint8_t crossings = 0; // crossing pairs, at most 4 per stroke with later strokes
    uint8_t singleSegmentStrokes = 0;
    uint8_t reserved = 0;
    uint8_t segmentTotal = 0; // wraps at 256
    uint16_t character = 0; // UTF-16 unit of the kanji; not set for the pad's input
    uint8_t strokeCount = 0;
    uint8_t pointEntries = 0;
};

struct KanjiData {
    CompactKanjiData compact;
    std::array<StrokeGeometry, kMaxStrokes> strokeGeometry {};
    // An entry whose x is negative separates two strokes.
    std::array<HwPoint, kMaxPointEntries> points {};
    FigureBox box; // of the entries whose x is above 0
    int16_t kanjiNumber = 0; // set by the database build
    std::array<RelationSummary, kMaxStrokes> relationSummary {};
    int16_t reserved = 0;

    // strokeCount, pointEntries and the reserved field 0: call before appending points.
    // Inline: a database build clears all 7,200 records before each read.
    void Clear()
    {
        compact.strokeCount = 0;
        compact.pointEntries = 0;
        reserved = 0;
    }
    // False when the 128 entries are full. A separator is (-1, -1).
    bool AppendPoint(int x, int y);

    // The record of the pad's drawing: the first strokeIndex + 1 strokes, near-duplicate points
    // removed from the drawing itself, then fitted into the frame (fittedFigure: the box
    // scaled to a fixed size whatever the pad's size, jitter smoothed, simplified until the
    // 128 entries hold it all); then the features. A drawing of one empty stroke, or one
    // without extent, gives a record of no strokes.
    void FromStrokes(StrokeContext& context, int padWidth, int padHeight);

    // Recomputes every derived field from the point list; returns the stroke count.
    int ComputeFeatures();
    // Cuts the point list into strokes and computes their codes, geometry, crossings and
    // summaries; returns the stroke count (at most 31; further strokes are left out).
    int SplitStrokes();
    // The relation bits of every ordered pair of strokes and their counts.
    void ComputeRelations();
    // kRelationCross alone when the strokes cross; else side and position bits.
    int RelationBits(int i, int j) const;
    // Whether a piece of stroke s crosses a piece of stroke t, away from the strokes' outer
    // ends; the crossing parameters of the last pair tried go to the outputs given.
    bool StrokesCross(int s, int t, float* paramS, float* paramT) const;

    // The used entries of the point list (at most 128, whatever pointEntries says), and those
    // of stroke s by its code, bounded by them.
    std::span<const HwPoint> Entries() const;
    std::span<const HwPoint> StrokeEntries(int s) const;

    // The box of the entries whose x is above 0 (an empty one: x, y 10000, sizes -10000).
    FigureBox Box() const;
    // The box of stroke i's entries as top, left, bottom, right.
    Rect StrokeBox(int i) const;

    // Strokes first .. first + count - 1 (count < 1: all from first) as a new record with
    // the character and recomputed features.
    KanjiData SubRecord(int count, int first) const;
    // Maps every point into the rectangle with a 5 % margin, the y axis flipped when asked.
    // An axis along which the points do not spread maps to the margin.
    void FitToRect(bool flip, const QRectF& rect);
    // Appends each stroke to the drawing (stopping at the first refused), then the grapheme
    // with firstStroke set to the first appended stroke's index. Returns the strokes appended.
    int CopyStrokesTo(StrokeContext& context, const GraphemeDescr& grapheme) const;

    // Reshapes stroke k of a record made from the kanji map: operation 1 splits it at its
    // third point (new stroke from that point), any other joins it with the next stroke. A
    // stroke too short for the operation, or a missing one, leaves the record unchanged.
    void variateKo(int k, int operation);
    // The variant record registered for database index i, or null.
    static const CompactKanjiData* VariantOf(const CKanjiDataBase& db, int index);

    // The cost of pairing the strokes of a with those of b: the greedy assignment over the
    // stroke costs, plus 125 per stroke and 62.5 per segment of difference (integer halves).
    // kNoMatch when the stroke counts differ by more than maxStrokeDifference.
    static int64_t Distance(const CompactKanjiData& a, const CompactKanjiData& b,
        int maxStrokeDifference, MatchMap* matchOut = nullptr);
    // Distance when it is below bound; otherwise some value not below bound, found with as
    // little work as that takes (and no map).
    static int64_t DistanceBelow(const CompactKanjiData& a, const CompactKanjiData& b,
        int maxStrokeDifference, int64_t bound, MatchMap* matchOut = nullptr);
    // The same against b laid out once for many comparisons.
    static int64_t DistanceBelow(const CompactKanjiData& a, const StrokeColumns& b,
        int maxStrokeDifference, int64_t bound, MatchMap* matchOut = nullptr);
    // The part of Distance that the stroke and segment counts alone decide; no distance of
    // the two records is smaller.
    static int64_t CountCost(const CompactKanjiData& a, const CompactKanjiData& b);
    // Distance (at most one stroke apart) from database record r's variant to the input;
    // kNoMatch when r has none.
    static int64_t VariantDistance(
        const CKanjiDataBase& db, int recordIndex, const StrokeColumns& input);
    // A coarse comparison of the counts of the whole figures, for display; kNoMatch when the
    // stroke counts differ by more than 3.
    static int64_t SecondaryDistance(const CompactKanjiData& a, const CompactKanjiData& b);
};

// Two records that do not match at all.
inline constexpr int64_t kNoMatch = 1'000'000'000;

// The cost of pairing stroke i of a with stroke j of b: their segments, their crossings and
// their other relations to the rest of the figure.
int64_t strokeDistance(const CompactKanjiData& a, int i, const CompactKanjiData& b, int j);
// The cost of the first four segments of two strokes, pair by pair; a stroke with fewer
// segments goes on comparing its last orientation.
int64_t segmentsDistance(const StrokeCode& a, const StrokeCode& b);

// The strokes of one figure laid out by segment, for pairing a stroke of another figure with
// all of them in one pass (the recogniser compares the drawing with thousands of records).
// Built once per figure; the figure must outlive it.
//
//   const StrokeColumns drawn(input.compact);
//   drawn.StrokeCosts(record, 0, row);   // row[j] == strokeDistance(record, 0, input.compact, j)
class StrokeColumns {
public:
    explicit StrokeColumns(const CompactKanjiData& figure);

    const CompactKanjiData& Figure() const { return mFigure; }
    // strokeDistance(a, i, Figure(), j) for every stroke j of the figure (at most 31) into
    // row; returns the cheapest (kNoMatch for a figure without strokes).
    int64_t StrokeCosts(const CompactKanjiData& a, int i, std::span<int64_t, kMaxStrokes> row) const;

private:
    static constexpr int kLanes = 32; // strokes, padded
    static constexpr int kSlots = 4; // segments compared per stroke
    using Lanes = std::array<int32_t, kLanes>;

    const CompactKanjiData& mFigure;
    int mStrokes = 0;
    int mSegments = 0; // slots that some stroke has
    // Per segment slot: orientation modulo 180 (the last one carried on past the stroke's
    // segments), 1 when vertical, length, 1 when the stroke has that segment.
    std::array<Lanes, kSlots> mOrientation {};
    std::array<Lanes, kSlots> mVertical {};
    std::array<Lanes, kSlots> mLength {};
    std::array<Lanes, kSlots> mPresent {};
    std::array<Lanes, kRelationKinds> mRelations {};
};

// Fills stroke s's code and geometry from point entries first..last and returns its segment
// count. A stroke of fewer than two entries keeps no segment ("calcStrokeCode %d %d" is
// logged); a figure of no size gets segment lengths of 0.
int calcStrokeCode(KanjiData& record, int s, int first, int last);

// Appends the points as a new stroke of the drawing, at most 256 of them; false when all 31
// strokes are taken.
bool strokeContextAppendStroke(StrokeContext& context, std::span<const HwPoint> points);

// Work data of the feature computation. One process-wide instance, used from the main thread
// only: two feature computations may not run at the same time. (The most crossings found in
// one figure and for one stroke are raised in the full database's header, gFullKanjiDB.)
struct DirectionPairStats {
    // By the 45-degree classes (0 east) of the first two segments of every stroke that has two.
    std::array<std::array<int32_t, 8>, 8> cells {};
    int32_t total = 0;
};
struct HandwritingFeatureState {
    // The relation bits of the record last processed.
    std::array<std::array<uint8_t, kMaxStrokes>, kMaxStrokes> relationMatrix {};
    DirectionPairStats directionPairStats;
};
extern HandwritingFeatureState gFeatureState;

// The stored layout; the files depend on every offset.
static_assert(sizeof(StrokeCode) == 11);
static_assert(sizeof(StrokeGeometry) == 60);
static_assert(sizeof(RelationSummary) == 10);
static_assert(sizeof(CompactKanjiData) == 570);
static_assert(sizeof(KanjiData) == 3264);
static_assert(std::is_standard_layout_v<KanjiData> && std::is_trivially_copyable_v<KanjiData>);
static_assert(offsetof(CompactKanjiData, relationCount) == 341);
static_assert(offsetof(CompactKanjiData, longSegments) == 558);
static_assert(offsetof(CompactKanjiData, character) == 566);
static_assert(offsetof(CompactKanjiData, strokeCount) == 568);
static_assert(offsetof(CompactKanjiData, pointEntries) == 569);
static_assert(offsetof(KanjiData, compact) == 0);
static_assert(offsetof(KanjiData, strokeGeometry) == 570);
static_assert(offsetof(KanjiData, points) == 2430);
static_assert(offsetof(KanjiData, box) == 2942);
static_assert(offsetof(KanjiData, kanjiNumber) == 2950);
static_assert(offsetof(KanjiData, relationSummary) == 2952);
static_assert(offsetof(KanjiData, reserved) == 3262);
