#pragma once

// Draws strokes given in the 0..1000 frame (y down, as in the kanji map) on a pad, as a mouse
// moving along them would: a pen-down at the first point, drags every 4 pad units along each
// segment, a pen-up at the last point, all through PadCapture. The figure's square fills the
// pad's drawing area less a small margin. The handwriting data was made this way on a pad of
// kDataPadWidth x kDataPadHeight, so replaying a kanji map entry there gives the drawing its
// stored record was computed from.

#include <span>
#include <vector>

#include "handwriting/HwPoint.h"
#include "handwriting/StrokeContext.h"

inline constexpr int kDataPadWidth = 400;
inline constexpr int kDataPadHeight = 420;

using FrameStroke = std::vector<HwPoint>;

// The pen positions of drawing one stroke: a pen-down at the first, a drag to each further
// one, and a pen-up at the last.
using PadGesture = std::vector<HwPoint>;

// The gestures that draw the strokes (empty strokes have none) on a pad of that size.
std::vector<PadGesture> padGesturesOfStrokes(
    std::span<const FrameStroke> strokes, int padWidth, int padHeight);

// Clears the drawing, then draws the strokes; returns the strokes the pad kept.
int replayStrokesOnPad(
    StrokeContext& drawing, std::span<const FrameStroke> strokes, int padWidth, int padHeight);

// The strokes of a record's point list (separators split them).
std::vector<FrameStroke> strokesOfPointList(std::span<const HwPoint> points);
