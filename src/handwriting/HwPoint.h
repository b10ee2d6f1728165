#pragma once

// A point of the handwriting code: two 16-bit coordinates, x first. Laid out as in the stored
// features, where a point entry read as one 32-bit word holds x in the low half and y in the
// high half. Pad points are view units with y growing upwards; feature points are the 0..1000
// frame with y growing downwards.

#include <cstdint>

struct HwPoint {
    int16_t x = 0;
    int16_t y = 0;

    friend bool operator==(const HwPoint&, const HwPoint&) = default;
};

static_assert(sizeof(HwPoint) == 4);

// Marks the end of a stroke in a point list.
inline constexpr HwPoint kStrokeSeparator { -1, -1 };

// Two point entries: the segment from start to end.
struct HwSegment {
    HwPoint start;
    HwPoint end;
};
