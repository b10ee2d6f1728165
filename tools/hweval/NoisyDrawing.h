#pragma once

// Noisy drawings of a kanji from its strokes in the 0..1000 frame, fed to a pad as mouse
// events, for measuring how the recogniser copes with jitter, size, slant and placement. The
// noise model is fixed; changing it changes every figure measured with it.
//
// Per drawing: the figure's square scaled to 0.8..1.0 of the drawing area's side, rotated by
// up to +-5 degrees, placed at random inside the area. Per stroke: shifted by up to +-3 % of
// the side, each end trimmed or extended by up to 5 % of the stroke's length. Per point:
// Gaussian jitter of 1 % of the side; points 3..6 units apart, as a mouse delivers them.
//
//   StrokeContext drawing;
//   drawNoisily(drawing, strokesOfKanji(kanji), drawingSeed(kanji, 0), kNoisyPadWidth,
//       kNoisyPadHeight);

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "handwriting/PadReplay.h"
#include "handwriting/StrokeContext.h"

inline constexpr int kNoisyPadWidth = 200;
inline constexpr int kNoisyPadHeight = 220;
inline constexpr int kDrawingsPerKanji = 3;
// The evaluation set takes every 13th kanji of the stroke-count order from position 0; the
// development set, for tuning the data, from position 6 with seeds 1,000,000 higher.
inline constexpr int kSetStride = 13;
inline constexpr int kEvaluationOffset = 0;
inline constexpr int kDevelopmentOffset = 6;
inline constexpr uint32_t kDevelopmentSeedOffset = 1'000'000;

// Uniform and Gaussian draws computed from the engine's raw output, so that they are the same
// with every standard library.
class DrawingRandom {
public:
    explicit DrawingRandom(uint32_t seed)
        : mEngine(seed)
    {
    }
    // In [low, high).
    double uniform(double low, double high);
    // Mean 0 (Box-Muller).
    double gaussian(double sigma);

private:
    std::mt19937 mEngine;
};

uint32_t drawingSeed(int kanji, int drawing, uint32_t seedOffset = 0);

// Clears the drawing and draws the strokes with the noise of the seed; returns the strokes
// the pad kept.
int drawNoisily(StrokeContext& drawing, std::span<const FrameStroke> strokes, uint32_t seed,
    int padWidth, int padHeight);

// The kanji at positions offset, offset + 13, ... of the loaded kanji data's stroke-count
// order.
std::vector<int> kanjiOfSet(int offset);

// The kanji's strokes from the loaded kanji map; empty when it has none.
std::vector<FrameStroke> strokesOfKanji(int kanji);
