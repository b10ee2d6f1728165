// Feeds arbitrary bytes to the kanji map reader as the words of kanjimap.dat: walking the
// records by their length words must stay inside the map, and whatever a record holds must
// go through the variant operations and the feature computation within the record's limits.

#include "handwriting/KanjiData.h"
#include "handwriting/KanjiMap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KanjiMap map;
    map.words.resize(size / 2);
    if (!map.words.empty())
        std::memcpy(map.words.data(), data, map.words.size() * 2);
    auto record = std::make_unique<KanjiData>();
    for (const int n : { 0, 1, 2, 7, 1083 }) {
        for (const int operation : { 1, 2 }) {
            if (!kanjiMapStrokes(map, n, *record))
                break;
            record->variateKo(n % 4, operation);
            if (record->compact.pointEntries > kMaxPointEntries)
                std::abort();
            record->ComputeFeatures();
            if (record->compact.strokeCount > kMaxStrokes)
                std::abort();
        }
    }
    return 0;
}
