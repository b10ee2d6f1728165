#pragma once

// The pad's strokes brought into the recogniser's frame whatever the pad's size and however
// large the writing: the drawing's box is scaled (aspect kept, so 一 stays a thin line) to a
// fixed size about the frame's centre, each stroke is smoothed of its jitter, and a drawing
// that would not fit the record's 128 point entries is simplified further until it does,
// every stroke keeping its two ends. Nothing of what was drawn is cut.
//
//   const FittedFigure figure = fittedFigure(strokes, 220);
//   figure.strokes.size()   // -> the drawn strokes; empty when the drawing has no extent

#include <span>
#include <vector>

#include "handwriting/HwPoint.h"
#include "handwriting/StrokeContext.h"

// The larger side of a fitted figure's box, in frame units; the figure is centred on 500.
inline constexpr double kFittedFigureSide = 900.0;
// A drawing whose box is smaller than this (pad units) in both directions has no shape.
inline constexpr int kSmallestFigureSide = 2;

// Points of one stroke closer than this in both x and y (pad units) are near-duplicates: 5
// units of a figure 160 units on its larger side, as written across the smallest pad, and as
// much of any other, so that a small drawing keeps the points a large one keeps. At least 1.
int nearDuplicateGap(std::span<const StrokePoints> strokes);

struct FittedFigure {
    // y down, in the 0..1000 frame; a one-point stroke (a dot) has its point twice.
    std::vector<std::vector<HwPoint>> strokes;
};

// Pad strokes (y up, padHeight high) as a fitted figure of at most maxEntries point entries,
// separators included. Empty when the drawing has no points or no extent.
FittedFigure fittedFigure(std::span<const StrokePoints> strokes, int padHeight,
    int maxEntries = 128);
