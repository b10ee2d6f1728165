// Feeds arbitrary bytes to the reader of the stored drawing ("lastHWKanji"): it must never
// read past the bytes, and whatever it accepts or half-reads must leave a drawing within the
// context's limits, which the writer then turns into text again.

#include "handwriting/StrokeContext.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so a read past it is caught.
    auto bytes = std::make_unique<char[]>(size ? size : 1);
    std::copy(data, data + size, bytes.get());
    auto context = std::make_unique<StrokeContext>();
    const int strokes = strokeContextFromText(*context, bytes.get(), static_cast<int64_t>(size));
    if (strokes < -1 || strokes > kMaxStrokes || context->strokeIndex >= kMaxStrokes)
        std::abort();
    for (const StrokePoints& stroke : context->strokes) {
        if (stroke.pointCount > kMaxStrokePoints)
            std::abort();
    }
    if (strokes > 0 && context->penState != 2)
        std::abort();
    char text[kStrokeTextCapacity];
    const int length = strokeContextToText(*context, text, sizeof text);
    if (length < 0 || length >= static_cast<int>(sizeof text))
        std::abort();
    return 0;
}
