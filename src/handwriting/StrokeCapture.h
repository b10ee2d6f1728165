#pragma once

// The capture pipeline: turns the pad's raw pen positions into the filtered strokes of a
// StrokeContext. A pen state machine starts, extends and ends strokes inside the drawing
// area; every sample passes a smoothing stage and a point filter that keeps only the points
// where the stroke changes direction, so a straight drag keeps its two ends:
//   pen down (10,50), moves to (11,50) .. (90,50), pen up  ->  stroke (10,50), (90,50)
// Coordinates are pad view units with y growing upwards. Main thread only.

#include <cstdint>

#include <QRectF>

#include "handwriting/HwPoint.h"
#include "handwriting/StrokeContext.h"
#include "util/containers/Rect.h"

enum class PenEvent : uint8_t {
    DownOrMoved = 1, // pen down, or moved while down
    Up = 2,
};

// The bounds of the pipeline from the pad's drawing area, each edge truncated:
// top = y, left = x, bottom = y + height, right = x + width.
Rect boundsFromRect(const QRectF& rect);

// All four edges inclusive.
bool pointInBounds(HwPoint point, const Rect& bounds);

// The fixed 50 x 50 square 30..79 x 88..137 in which a pen-up outside the bounds still adds
// its point, whatever the pad's size.
bool liftPointInFixedArea(HwPoint point);

// Feeds one pen event into the state machine: a pen-down inside the bounds starts a stroke
// (at most 31; further strokes are ignored), moves inside extend it, a pen-up ends it.
void handlePenEvent(PenEvent kind, HwPoint point, StrokeContext& context, const Rect& bounds);

// The smoothing stage: records the sample and passes it on to the point filter. Its window is
// a single sample, so every sample arrives unchanged and in order; last has nothing to flush.
void addPenSample(StrokeContext& context, HwPoint point, bool last);
// Passes the mean of the samples first..last (numbers of the current stroke) to acceptPoint.
void averageSamples(StrokeContext& context, int first, int last);
// Runs the point filter; an accepted point becomes the context's last point.
void acceptPoint(StrokeContext& context, int x, int y);

// The direction of a vector as one of 32 sectors of 11.25 degrees: 0 along +dy, 8 along +dx,
// 16 along -dy, 24 along -dx; 32 for the zero vector. (5, 5) gives 4.
int directionSector32(int dx, int dy);

// The direction-merging point filter on the current stroke: a point continuing the last
// segment's direction (or turning gently with it) replaces the last one or two points. False
// when the stroke already holds 256 points.
bool filterPoint(StrokeContext& context, int x, int y);
// Appends the point to the current stroke (which has room) and counts it.
void storePoint(StrokeContext& context, int x, int y);

// A stroke held for less than this at pen-up may be an accidental touch.
inline constexpr int kAccidentalTouchMilliseconds = 40;
// Whether the current stroke is kept at pen-up, held for heldMilliseconds since its pen-down.
// Only an accidental touch goes: every point within 1 unit of the others in x and in y, and
// held less than 40 ms. A short stroke is a dot the writer meant (the top of 代, the dots
// of 冫) and stays, one point or more.
bool strokeIsKept(const StrokeContext& context, int heldMilliseconds);
