/*
 * Scores how much ink parallel lines at a given tilt meet, and searches small tilts for the best.
 * directionScore binarizes its own copy of the bitmap, reads each line through a rotation about
 * the centre and returns the largest count; optimizeDirections calls it for 25 tilts in each of
 * the four families. Sines and cosines come from one shared table in tenths of a degree, built on
 * first use, so finer tilts are truncated.
 */
#include "handwriting/imaging/DirectionSearch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sines of the tenths of a degree, then their cosines.
const std::vector<double>& sineTable()
{
    static const std::vector<double> table = [] {
        std::vector<double> values(7200);
        for (int i = 0; i < 3600; ++i) {
            const double radians = i / 10.0 * M_PI / 180.0;
            values[static_cast<size_t>(i)] = std::sin(radians);
            values[static_cast<size_t>(3600 + i)] = std::cos(radians);
        }
        return values;
    }();
    return table;
}

// Lifts the angle to 0 or above before truncating, since a negative remainder could not serve as
// an index: -0.5 becomes 359.5 and then 3595.
size_t tableIndex(double angle)
{
    while (angle < 0)
        angle += 360;
    return static_cast<size_t>(static_cast<int>(10 * angle) % 3600);
}

bool isInk(uint8_t value)
{
    return value < 127;
}

} // namespace

int directionScore(const Bitmap& bitmap, int family, float angle, int lineCount)
{
    if (!bitmap.map() || bitmap.width() <= 0 || bitmap.height() <= 0)
        return 0;
    Bitmap copy(&bitmap);
    binarizeBitmap(copy);
    const int width = copy.width();
    const int height = copy.height();
    // The diagonals are rows turned by 45 degrees. In a 100 x 100 bitmap at angle 0,
    // kFamilyDiagonal reads the point (60, 50) at (57, 42), so its lines climb to the right.
    const double tilt = family == kFamilyDiagonal ? angle - 45.0
        : family == kFamilyAntiDiagonal           ? angle + 45.0
                                                  : angle;
    const size_t index = tableIndex(tilt);
    // Only a tilt the table holds as a right angle reads the grid straight: a test on the
    // truncated angle would take tilts just below zero for none and score them as upright.
    const bool upright = (family == kFamilyRows || family == kFamilyColumns) && index % 900 == 0;
    const double s = sineTable()[index];
    const double c = sineTable()[3600 + index];
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    const auto rotatedInk = [&](int x, int y) {
        const double dx = x - cx;
        const double dy = y - cy;
        const auto rx = static_cast<int>(cx + dx * c - dy * s);
        const auto ry = static_cast<int>(cy + dx * s + dy * c);
        return isInk(copy.getPixel(rx, ry));
    };
    int best = 0;
    for (int k = 0; k < lineCount; ++k) {
        int count = 0;
        if (family == kFamilyColumns) {
            for (int i = 0; i < height; ++i)
                count += upright ? isInk(copy.getPixel(k, i)) : rotatedInk(k, i);
        } else {
            for (int i = 0; i < width; ++i)
                count += upright ? isInk(copy.getPixel(i, k)) : rotatedInk(i, k);
        }
        best = std::max(best, count);
    }
    return best;
}

std::array<float, 4> optimizeDirections(const Bitmap& bitmap, int lineCount)
{
    struct Range {
        float limit;
        float step;
    };
    constexpr Range kRanges[4] = { { 6, 0.5f }, { 6, 0.5f }, { 12, 1 }, { 12, 1 } };
    std::array<float, 4> angles {};
    for (int f = 0; f < 4; ++f) {
        const Range range = kRanges[f];
        int best = 0;
        for (float a = -range.limit; a <= range.limit; a += range.step) {
            // Families are numbered from 1, so the order of kRanges has to match DirectionFamily.
            const int score = directionScore(bitmap, f + 1, a, lineCount);
            // Of equal scores the first, most negative tilt wins, and the angle stays 0 when no
            // line meets ink.
            if (score > best) {
                best = score;
                angles[static_cast<size_t>(f)] = a;
            }
        }
    }
    return angles;
}
