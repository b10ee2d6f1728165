/*
 * Offers other readings of a drawn kanji with one stroke fewer or one more. strokeCountVariants
 * takes the record apart into point lists; merged joins consecutive strokes whose ends nearly
 * meet, and split cuts strokes at sharp turns. keepLikeliest trims each of the two groups, and
 * recordOf turns what is left into records with features, merged ones first. The shared
 * relationMatrix is put back at the end, so the caller finds it as it was.
 */
#include "handwriting/StrokeCountVariants.h"

#include "handwriting/PointGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

using Strokes = std::vector<std::vector<HwPoint>>;

// Frame units: a fitted figure is 900 on its larger side.
constexpr double kJoinGap = 70.0;
constexpr int kSharpTurn = 60; // degrees
constexpr double kLongEnoughPiece = 40.0;
constexpr int64_t kMergeCost = 100;
constexpr int64_t kSplitCost = 100;
// Applied to merges and splits separately, so at most six variants come out.
constexpr size_t kMostOfAKind = 3;

double length(HwPoint a, HwPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

Strokes strokesOf(const KanjiData& record)
{
    Strokes strokes;
    for (int s = 0; s < record.compact.strokeCount; ++s) {
        const auto points = record.StrokeEntries(s);
        strokes.emplace_back(points.begin(), points.end());
    }
    return strokes;
}

// Separators stand only between strokes, so three strokes give two. Points and stroke count are
// complete before ComputeFeatures runs.
KanjiData recordOf(const Strokes& strokes)
{
    KanjiData record;
    record.Clear();
    for (size_t i = 0; i < strokes.size(); ++i) {
        if (i > 0)
            record.AppendPoint(kStrokeSeparator.x, kStrokeSeparator.y);
        for (const HwPoint& point : strokes[i])
            record.AppendPoint(point.x, point.y);
    }
    record.compact.strokeCount = static_cast<uint8_t>(strokes.size());
    record.ComputeFeatures();
    return record;
}

// How sharply the stroke turns at point k (0 straight on, 180 straight back).
int turnAt(const std::vector<HwPoint>& stroke, size_t k)
{
    // Needs a neighbour on both sides: k from 1 to the last point but one.
    return angleDifference(direction(stroke[k - 1], stroke[k]), direction(stroke[k], stroke[k + 1]));
}

struct Reading {
    Strokes strokes;
    double likelihood = 0; // larger first
};

void keepLikeliest(std::vector<Reading>& readings)
{
    // Stable, so equally likely readings stay in drawing order.
    std::stable_sort(readings.begin(), readings.end(),
        [](const Reading& a, const Reading& b) { return a.likelihood > b.likelihood; });
    if (readings.size() > kMostOfAKind)
        readings.resize(kMostOfAKind);
}

// Each stroke must hold a point, as the gap runs from the last point of one to the first of the
// next. Ends 30 apart in x and 40 in y give a gap of 50: joined, with likelihood -50. A gap of
// exactly 70 is not joined.
std::vector<Reading> merged(const Strokes& strokes)
{
    std::vector<Reading> readings;
    for (size_t i = 0; i + 1 < strokes.size(); ++i) {
        const double gap = length(strokes[i].back(), strokes[i + 1].front());
        if (gap >= kJoinGap)
            continue;
        Strokes joined = strokes;
        joined[i].insert(joined[i].end(), joined[i + 1].begin(), joined[i + 1].end());
        joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        readings.push_back({ std::move(joined), -gap });
    }
    keepLikeliest(readings);
    return readings;
}

std::vector<Reading> split(const Strokes& strokes)
{
    std::vector<Reading> readings;
    // A cut adds a separator and a second copy of the point cut at.
    size_t entries = strokes.size() - 1;
    for (const auto& stroke : strokes)
        entries += stroke.size();
    if (strokes.size() >= kMaxStrokes || entries + 2 > kMaxPointEntries)
        return readings;
    for (size_t s = 0; s < strokes.size(); ++s) {
        const std::vector<HwPoint>& stroke = strokes[s];
        // Both indices are inclusive. When equal, the two parts share that point; when one apart,
        // the segment between them belongs to neither.
        const auto cutInto = [&](size_t endFirst, size_t startSecond, double likelihood) {
            Strokes cut = strokes;
            cut[s].assign(stroke.begin(), stroke.begin() + static_cast<std::ptrdiff_t>(endFirst) + 1);
            cut.insert(cut.begin() + static_cast<std::ptrdiff_t>(s) + 1,
                std::vector<HwPoint>(
                    stroke.begin() + static_cast<std::ptrdiff_t>(startSecond), stroke.end()));
            readings.push_back({ std::move(cut), likelihood });
        };
        // Turns of 100 and 120 degrees at k and k + 1 give a cut at k worth 100 and one without
        // the segment between worth 100 + 120 - 180 = 40. The latter thus never outranks the plain
        // cut at k.
        for (size_t k = 1; k + 1 < stroke.size(); ++k) {
            const int turn = turnAt(stroke, k);
            if (turn < kSharpTurn || length(stroke[k - 1], stroke[k]) < kLongEnoughPiece
                || length(stroke[k], stroke[k + 1]) < kLongEnoughPiece)
                continue;
            // Two strokes that meet at the turn.
            cutInto(k, k, turn);
            // The pen's way from k to k + 1 between two strokes, turning sharply at both ends.
            if (k + 2 < stroke.size() && turnAt(stroke, k + 1) >= kSharpTurn)
                cutInto(k, k + 1, turn + turnAt(stroke, k + 1) - 180);
        }
    }
    keepLikeliest(readings);
    return readings;
}

} // namespace

std::vector<StrokeCountVariant> strokeCountVariants(const KanjiData& input)
{
    // A copy, not a reference, taken before recordOf computes features for the variants.
    const auto relations = gFeatureState.relationMatrix;
    const Strokes strokes = strokesOf(input);
    std::vector<StrokeCountVariant> variants;
    for (const Reading& reading : merged(strokes))
        variants.push_back({ recordOf(reading.strokes), kMergeCost });
    for (const Reading& reading : split(strokes))
        variants.push_back({ recordOf(reading.strokes), kSplitCost });
    gFeatureState.relationMatrix = relations;
    return variants;
}
