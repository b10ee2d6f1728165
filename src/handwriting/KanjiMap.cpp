/*
 * Turns kanji from the map into handwriting records by clearing them and appending the walked
 * points, with the single form passing through the form for several.
 */
#include "handwriting/KanjiMap.h"

#include "handwriting/KanjiData.h"

bool kanjiMapStrokes(const KanjiMap& map, int n, KanjiData& record)
{
    return kanjiMapStrokes(map, std::span(&n, 1), std::span(&record, 1));
}

bool kanjiMapStrokes(
    const KanjiMap& map, std::span<const int> numbers, std::span<KanjiData> records)
{
    if (!map.holdsRecords() || numbers.size() != records.size())
        return false;
    // Clearing follows the checks, so a refused call leaves the records untouched, whereas a
    // failed walk does not.
    for (KanjiData& record : records)
        record.Clear();
    return walkKanjiMap(map, numbers, [&](size_t k, int x, int y, bool startsStroke) {
        KanjiData& record = records[k];
        if (startsStroke)
            record.AppendPoint(kStrokeSeparator.x, kStrokeSeparator.y);
        record.AppendPoint(x, y);
    });
}
