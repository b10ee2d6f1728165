#pragma once

// Recognition of noisy drawings, counted: where the drawn kanji lands in the pad's list of
// candidates (at most 8, cut off at twice the best distance) and how long each recognition
// takes. Reads gHandwritingDB, the kanji map and the kanji data, all loaded by the caller.

#include "NoisyDrawing.h"

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

inline constexpr int kPadCandidates = 8;

// One kanji of a set: what is drawn, and the character it should be recognised as.
struct SetKanji {
    int kanji = 0;
    char16_t character = 0;
    std::vector<FrameStroke> strokes;
};

struct EvaluationCounts {
    int kanji = 0;
    int drawings = 0;
    int top1 = 0;
    int top5 = 0;
    int top8 = 0;
    std::vector<double> milliseconds; // per recognition
    // (drawn, recognised first) -> drawings
    std::map<std::pair<char16_t, char16_t>, int> confusions;

    double percent(int count) const { return drawings ? 100.0 * count / drawings : 0; }
    double meanMilliseconds() const;
    double percentileMilliseconds(double fraction) const;
    // The most frequent confusions first, at most `count`.
    std::vector<std::pair<std::pair<char16_t, char16_t>, int>> topConfusions(size_t count) const;
};

// The set's kanji from the loaded kanji map and kanji data; kanji without strokes are left out.
std::vector<SetKanji> setOfKanji(std::span<const int> kanji);

// The pad the drawings are made on and how they are written.
struct PadTrial {
    int padWidth = kNoisyPadWidth;
    int padHeight = kNoisyPadHeight;
    DrawingStyle style;
};

// Three noisy drawings of each kanji, seeds from the kanji number plus the offset, each
// recognised as the pad does.
EvaluationCounts evaluateDrawings(
    std::span<const SetKanji> set, uint32_t seedOffset = 0, const PadTrial& trial = {});
