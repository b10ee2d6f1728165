#pragma once

// Noisy drawings of a kanji from its strokes in the 0..1000 frame, fed to a pad as mouse
// events, for measuring how the recogniser copes with jitter, size, slant and placement. The
// noise model is fixed; changing it changes every figure measured with it.
//
// Per drawing: the figure's square scaled to 0.8..1.0 of the writing's side (the drawing
// area's side times the writing size), rotated by up to +-5 degrees, placed at random inside
// the area. Per stroke: shifted by up to +-3 % of the writing's side, each end trimmed or
// extended by up to 5 % of the stroke's length. Per point: Gaussian jitter of 1 % of the
// writing's side; points 3..6 units apart on the default pad at full size, as a mouse
// delivers them, and proportionally further apart for larger writing. So the same hand on a
// larger pad, or writing smaller, makes the same drawing at another scale.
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

// How a writer departs from the kanji's own strokes, beyond the noise. The default draws the
// noisy drawing alone, with the same random draws as ever.
struct DrawingStyle {
    // The figure's square before the 0.8..1.0 scale, as a fraction of the area's side.
    double writingSize = 1.0;
    // Every dot (a stroke shorter than kDotLength in the frame) drawn 1..3 units long.
    bool shortDots = false;
    // The two consecutive strokes of naturallyJoinedStroke drawn as one, the pen's way
    // between them included.
    bool joinStrokes = false;
};
inline constexpr double kDotLength = 150.0;
// A pen joins two strokes naturally when the second starts this near (in the frame) to
// where the first ends.
inline constexpr double kNaturalJoinGap = 200.0;

// The first stroke of the consecutive pair whose gap is smallest and below kNaturalJoinGap;
// -1 when there is none.
int naturallyJoinedStroke(std::span<const FrameStroke> strokes);
// Whether some stroke is a dot.
bool hasDot(std::span<const FrameStroke> strokes);

// Clears the drawing and draws the strokes with the noise of the seed in the style; returns
// the strokes the pad kept. A stroke is held 50 ms plus 10 ms per mouse sample, as a mouse
// reports about a hundred positions a second.
int drawNoisily(StrokeContext& drawing, std::span<const FrameStroke> strokes, uint32_t seed,
    int padWidth, int padHeight, const DrawingStyle& style = {});

// The kanji at positions offset, offset + 13, ... of the loaded kanji data's stroke-count
// order.
std::vector<int> kanjiOfSet(int offset);

// The kanji's strokes from the loaded kanji map; empty when it has none.
std::vector<FrameStroke> strokesOfKanji(int kanji);
