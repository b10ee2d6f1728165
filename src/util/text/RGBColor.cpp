/*
 * Builds a colour from 64-bit components, each narrowed separately.
 */
#include "util/text/RGBColor.h"

namespace {

uint16_t component(int64_t value)
{
    // Only the top is capped: -1 wraps to 0xFFFF.
    return value > 0xFFFF ? uint16_t { 0xFFFF } : static_cast<uint16_t>(value);
}

} // namespace

RGBColor makeRGBColor(int64_t red, int64_t green, int64_t blue)
{
    return { component(red), component(green), component(blue) };
}
