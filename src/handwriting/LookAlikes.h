#pragma once

// The second look at the nearest candidates: where their strokes lie. The first pass compares
// stroke shapes and counts of relations, so kanji built of the same strokes in other places
// (坂/板, 坊/坑, 温/渇) come out close; here each candidate's strokes from the kanji map are
// fitted into the frame as the drawing was (the box's larger side 900, centred), paired with
// the drawing's strokes by the distances of their start, middle and end points (in any order:
// the order of strokes never counts, their direction does), and how far the pairs lie from
// each other and from the rest of the figure is added to the candidate's rank. Only the
// list's own entries are reordered.
//
//   reorderLookAlikes(nearest, input, gKanjiMap);   // nearest: the first pass's twenty

#include <span>
#include <vector>

#include "handwriting/HwPoint.h"
#include "handwriting/KanjiData.h"
#include "handwriting/Recognition.h"

struct KanjiMap;

// A stroke reduced to where it lies: its start, the middle of its length and its end, in the
// frame.
struct StrokePlacement {
    HwPoint start;
    HwPoint middle;
    HwPoint end;
};

// The placements of the strokes of a point list (separators between strokes) as they lie.
std::vector<StrokePlacement> placementsOf(std::span<const HwPoint> pointList);
// The same after fitting the list's box into the frame as a drawing is fitted.
std::vector<StrokePlacement> fittedPlacementsOf(std::span<const HwPoint> pointList);

// How differently two figures place their strokes, in frame units: the strokes paired
// (greedily, the closest first) by the distances of their three points, then the sum of those
// distances and of the differences of the vectors between the middles of every two pairs, per
// pair. 0 for figures without strokes.
double placementDistance(
    std::span<const StrokePlacement> drawing, std::span<const StrokePlacement> candidate);

// Sets every candidate's placement to the weighted placement distance and sorts the list by
// rank (equal ranks keep their order). Leaves the list as it is when a candidate's kanji is not
// known or not in the map.
void reorderLookAlikes(
    RankedCandidates<kLookAlikeCandidates>& list, const KanjiData& drawing, const KanjiMap& map);
