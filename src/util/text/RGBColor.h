#pragma once

// A colour of result styles: three 16-bit intensities, 0 none to 0xFFFF full.

#include <cstdint>

struct RGBColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;

    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

// A component above 0xFFFF becomes 0xFFFF; any other keeps its low 16 bits.
RGBColor makeRGBColor(int64_t red, int64_t green, int64_t blue);
