/*
 * Runs the recogniser over noisy drawings of a set of kanji and tallies the results. setOfKanji
 * pairs strokes with the expected character; evaluateDrawings draws each with a reproducible seed,
 * times the recognition alone and ranks the right answer. The EvaluationCounts methods turn those
 * raw tallies into averages, percentiles and a list of confusions.
 */
#include "HandwritingEvaluation.h"

#include "handwriting/Recognition.h"
#include "japanese/SjisConversions.h"
#include "kanji/KanjiTables.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numeric>

#include <QString>

namespace {

// The recogniser's results are matched by Shift-JIS code, while the set carries UTF-16 characters.
int32_t sjisCodeOf(char16_t character)
{
    return sjisCodeOfString(QString(QChar(character)));
}

} // namespace

double EvaluationCounts::meanMilliseconds() const
{
    return milliseconds.empty() ? 0
                                : std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0)
            / static_cast<double>(milliseconds.size());
}

double EvaluationCounts::percentileMilliseconds(double fraction) const
{
    if (milliseconds.empty())
        return 0;
    std::vector<double> sorted = milliseconds;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank, counted from 1: with 30 times and a fraction of 0.95, ceil(28.5) = 29 picks
    // index 28. The bounds below keep a fraction of 0 at the first entry and one above 1 at the
    // last.
    const auto at = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, at > 0 ? at - 1 : 0)];
}

std::vector<std::pair<std::pair<char16_t, char16_t>, int>> EvaluationCounts::topConfusions(
    size_t count) const
{
    std::vector<std::pair<std::pair<char16_t, char16_t>, int>> list(
        confusions.begin(), confusions.end());
    // Stable, so equal counts keep the map's order of character pairs and the listing is the same
    // for the same tallies.
    std::stable_sort(
        list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (list.size() > count)
        list.resize(count);
    return list;
}

std::vector<SetKanji> setOfKanji(std::span<const int> kanji)
{
    std::vector<SetKanji> set;
    for (const int n : kanji) {
        std::vector<FrameStroke> strokes = strokesOfKanji(n);
        if (!strokes.empty())
            set.push_back({ n, kUnicode[static_cast<size_t>(n)], std::move(strokes) });
    }
    return set;
}

EvaluationCounts evaluateDrawings(
    std::span<const SetKanji> set, uint32_t seedOffset, const PadTrial& trial)
{
    EvaluationCounts counts;
    counts.kanji = static_cast<int>(set.size());
    for (const SetKanji& entry : set) {
        const int32_t expected = sjisCodeOf(entry.character);
        for (int d = 0; d < kDrawingsPerKanji; ++d) {
            StrokeContext drawing;
            drawNoisily(drawing, entry.strokes, drawingSeed(entry.kanji, d, seedOffset),
                trial.padWidth, trial.padHeight, trial.style);
            std::array<int32_t, kMaxCandidates> out {};
            const auto start = std::chrono::steady_clock::now();
            const int found = recognizeHandwriting(
                drawing, trial.padWidth, trial.padHeight, out.data(), kPadCandidates);
            counts.milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            ++counts.drawings;
            // A miss gives a rank equal to `found`, which `listed` tells from a hit. A right
            // answer at index 3 counts towards top5 and top8 but not top1, and is also filed as a
            // confusion with the character listed first.
            const auto rank = std::find(out.begin(), out.begin() + found, expected) - out.begin();
            const bool listed = rank < found;
            counts.top1 += listed && rank < 1;
            counts.top5 += listed && rank < 5;
            counts.top8 += listed;
            if (rank != 0) {
                const char16_t first = gCandidateList.count > 0 && found > 0
                    ? static_cast<char16_t>(gCandidateList.entries[0].character)
                    : u'-';
                ++counts.confusions[{ entry.character, first }];
            }
        }
    }
    return counts;
}
