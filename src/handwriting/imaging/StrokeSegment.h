#pragma once

// A kanji described by the straight segments of its thinned strokes: the 40-byte segment
// record, the set of a kanji with its direction counts, ranks, end links and node count, and
// the distances that compare segments and sets. kanjidb.dat stores these records (see
// SegmentDatabase.h).
//
//   StrokeSegment s;
//   const CvPoint line[] = { {5, 0}, {0, 5} };
//   s.FromPoints(line, 2, 1, 1);   // dirClass 4, stored from (0, 5) to (5, 0)

#include "util/containers/CvPoint.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

enum SegmentClass : uint8_t { kHoriz = 1, kVerti = 2, kDia45 = 3, kDi135 = 4 };

// Sets whose segment counts differ by more than the allowed difference.
inline constexpr int64_t kFarApart = 1000000000;

struct StrokeSegment {
    StrokeSegment() = default;
    StrokeSegment(const StrokeSegment& other);
    StrokeSegment& operator=(const StrokeSegment& other);
    StrokeSegment(StrokeSegment&&) noexcept = default;
    StrokeSegment& operator=(StrokeSegment&&) noexcept = default;

    // From a polyline of n points: its ends, length, bend bits and class, in normal
    // orientation.
    void FromPoints(const CvPoint* points, int n, int term1Value, int term2Value);
    // Verticals run downwards, every other class rightwards.
    void normalize();
    CvPoint midpoint() const;
    std::span<const int8_t> linkEntries() const;
    void setLinks(const std::vector<int8_t>& first, const std::vector<int8_t>& second);

    uint8_t dirClass = 0;
    uint8_t len = 0;
    uint8_t shape = 0;
    uint8_t reserved = 0;
    CvPoint startPt { 0, 0 };
    CvPoint endPt { 0, 0 };
    // End types: 1 line end, 2 bend, 3..7 node.
    uint8_t term1 = 0;
    uint8_t term2 = 0;
    int8_t rankX = 0;
    int8_t rankY = 0;
    uint8_t nLinks1 = 0;
    uint8_t nLinks2 = 0;
    uint8_t padding[6] {};
    // nLinks1 + nLinks2 entries: -m when segment m's start is near this end, +m for its end.
    std::unique_ptr<int8_t[]> links;
};

static_assert(sizeof(StrokeSegment) == 40, "kanjidb.dat stores the segment as 40 bytes");

CvPoint segmentMidpoint(const StrokeSegment& segment);

// The 14 bytes kanjidb.dat stores for a set.
struct KanjiSegmentsHeader {
    uint8_t nSegms = 0;
    uint8_t horiz = 0;
    uint8_t verti = 0;
    uint8_t dia45 = 0;
    uint8_t di135 = 0;
    // Entry m: ends with m link entries (4: four or more), divided by m + 1.
    uint8_t endHistogram[5] {};
    uint8_t nodes = 0;
    uint8_t meanLen = 0;
    int16_t kanjiNumber = 0;
};

static_assert(sizeof(KanjiSegmentsHeader) == 14, "kanjidb.dat stores the set header as 14 bytes");

struct KanjiSegments : KanjiSegmentsHeader {
    // Counts, mean length, ranks, order, links and node count; a set of fewer than two
    // segments keeps its fields. Returns 0.
    int Analyze();

    // nSegms of them.
    std::vector<StrokeSegment> segments;
};

int64_t segmentDistance(const StrokeSegment& a, const StrokeSegment& b);
// kFarApart when the counts differ by more than maxDifference; the first 80 segments of each
// set are paired.
int64_t kanjiSegmentsDistance(const KanjiSegments& a, const KanjiSegments& b, int maxDifference);

struct NearestSet {
    int64_t distance = 0;
    KanjiSegmentsHeader header;
};

// The sets of the database nearest to the query, nearest first; equal distances keep the
// database order. Returns the entries filled (at most out.size()).
int findNearestSets(
    std::span<const KanjiSegments> database, const KanjiSegments& query, std::span<NearestSet> out);

// The table of segment distances, rows a and columns b: appended to text, or printed.
void printSegmentDistances(const KanjiSegments& a, const KanjiSegments& b, std::string* text);
