#pragma once

// The integer point of the handwriting and stroke code.

#include <cstdint>

struct CvPoint {
    constexpr CvPoint(int32_t xValue, int32_t yValue)
        : x(xValue)
        , y(yValue)
    {
    }
    int32_t x;
    int32_t y;

    friend constexpr bool operator==(const CvPoint&, const CvPoint&) = default;
};

// Marks a missing point in point lists.
inline constexpr CvPoint kMissingPoint { -1, -1 };
