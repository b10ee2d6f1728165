// The dominant directions of ink lines: scores per family and tilt, and the search over tilts.

#include "handwriting/imaging/DirectionSearch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 240-pixel grey square with one 200-pixel line of ink through (20, 100) at the slope given
// in degrees (y down), or an upright line at x 100 when upright is set.
Bitmap lineBitmap(double degrees, bool upright = false)
{
    Bitmap bitmap(240, 240, 200); // grey paper: above 127
    for (int i = 0; i < 200; ++i) {
        const int along = 20 + i;
        const int across = 100 + static_cast<int>(std::lround(i * std::tan(degrees * M_PI / 180)));
        if (upright)
            bitmap.setPixel(across, along, 40);
        else
            bitmap.setPixel(along, across, 40);
    }
    return bitmap;
}

TEST(DirectionSearch, ScoresCountTheInkOfTheBestLine)
{
    const Bitmap flat = lineBitmap(0);
    const Bitmap upright = lineBitmap(0, true);
    const struct {
        const char* what;
        const Bitmap* bitmap;
        int family;
        float angle;
        int lines;
        int score;
    } cases[] = {
        { "rows along a flat line", &flat, kFamilyRows, 0, 240, 200 },
        { "columns across it", &flat, kFamilyColumns, 0, 240, 1 },
        { "rows that stop above it", &flat, kFamilyRows, 0, 100, 0 },
        { "columns along an upright line", &upright, kFamilyColumns, 0, 240, 200 },
        { "a diagonal crossing it", &flat, kFamilyDiagonal, 0, 240, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(directionScore(*c.bitmap, c.family, c.angle, c.lines), c.score) << c.what;

    // Small tilts either side of zero read tilted lines, which meet less of a flat line.
    for (const float tilt : { -1.0f, -0.5f, 0.5f, 1.0f })
        EXPECT_LT(directionScore(flat, kFamilyRows, tilt, 240), 200) << tilt;

    const Bitmap empty;
    for (int family = kFamilyRows; family <= kFamilyAntiDiagonal; ++family)
        EXPECT_EQ(directionScore(empty, family, 3, 240), 0);
}

TEST(DirectionSearch, TheSearchFindsTheTiltOfTheLinesFamily)
{
    const struct {
        const char* what;
        Bitmap bitmap;
        size_t family; // 0 rows, 1 columns
        float angle;
    } cases[] = {
        { "a flat line: no tilt, not the first tilt that scores as much", lineBitmap(0), 0, 0 },
        { "a line falling by 3 degrees", lineBitmap(3), 0, 3 },
        { "an upright line", lineBitmap(0, true), 1, 0 },
        { "nothing drawn", Bitmap(), 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(optimizeDirections(c.bitmap, 240)[c.family], c.angle) << c.what;
    EXPECT_EQ(optimizeDirections(Bitmap(), 240), (std::array<float, 4> {}));
}

} // namespace
