// Feeds arbitrary bytes as a full KanjiData record, as kaniData.db holds them: the record is
// used as it was read (boxes, relations, parts, grapheme insertion) and then recomputed, and
// no stroke code, count or point may take either past the record or the drawing.

#include "handwriting/KanjiData.h"
#include "handwriting/StrokeContext.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto record = std::make_unique<KanjiData>();
    std::memcpy(static_cast<void*>(record.get()), data, std::min(size, sizeof(KanjiData)));
    const int strokes = std::min<int>(record->compact.strokeCount, kMaxStrokes);
    // Each stroke against the next, both ways: any two strokes' bytes can be neighbours, so
    // the pairs reach what every pair would at a fraction of the work.
    for (int i = 0; i < strokes; ++i) {
        record->StrokeBox(i);
        const int next = (i + 1) % strokes;
        if (next != i) {
            record->RelationBits(i, next);
            record->RelationBits(next, i);
        }
    }
    record->Box();
    record->FitToRect(true, QRectF(0, 0, 100, 120));
    auto drawing = std::make_unique<StrokeContext>();
    record->CopyStrokesTo(*drawing, GraphemeDescr {});
    if (drawing->strokeIndex >= kMaxStrokes || drawing->graphemes.gCount > kMaxGraphemes)
        std::abort();
    const KanjiData part = record->SubRecord(2, 1);
    record->ComputeFeatures();
    for (const KanjiData* checked : { static_cast<const KanjiData*>(record.get()), &part }) {
        if (checked->compact.strokeCount > kMaxStrokes)
            std::abort();
        for (int s = 0; s < checked->compact.strokeCount; ++s) {
            const StrokeCode& code = checked->compact.strokeCode[static_cast<size_t>(s)];
            if (code.firstPoint + code.pointCount > kMaxPointEntries
                || code.segmentCount > kMaxSegments)
                std::abort();
        }
    }
    return 0;
}
