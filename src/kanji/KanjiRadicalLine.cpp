/*
 * Turns a number of one of three kinds (component, radical or kanji) into a kanji and a stroke
 * count, then prints that kanji's radical as one line. AppendRadicalLine has sourceOf resolve the
 * number, takes the radical numbers from the per-kanji tables and gets the reading through
 * RadicalInfo, which draws on the radical tables of the global kanji dictionary. The kanji tables
 * must therefore be filled before a line can appear.
 */
#include "kanji/KanjiRadicalLine.h"

#include <algorithm>
#include <cstdio>

#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"

namespace {

// The default, kanji -1, stands for no source and makes AppendRadicalLine write nothing.
struct RadicalLineSource {
    int32_t kanji = -1;
    int64_t strokes = 0;
};

bool isClassicalRadical(int64_t radical)
{
    return radical >= 1 && radical <= kClassicalRadicals;
}

int32_t firstKanjiOfRadical(int64_t radical)
{
    return isClassicalRadical(radical) ? firstOfRadical[static_cast<size_t>(radical - 1)] : -1;
}

RadicalLineSource sourceOf(int64_t n, int16_t mode)
{
    switch (mode) {
    case 0:
    case 2: {
        if (n >= patternCount || static_cast<size_t>(n) >= patternList.size())
            return {};
        const PatternRecord& record = patternList[static_cast<size_t>(n)];
        return { firstKanjiOfRadical(record.radical), record.strokes };
    }
    case 3:
        return { firstKanjiOfRadical(n), radicalStrokeCount(static_cast<int32_t>(n)) };
    case 4:
        return { n <= kMaxKanji ? static_cast<int32_t>(n) : -1,
            kanjiRadicalStrokeCount(static_cast<int32_t>(n)) };
    default:
        return {};
    }
}

} // namespace

int16_t RadicalInfo(int32_t radical, Rect* rect, std::string& reading)
{
    const TRadTable* table = gKanjiDict ? gKanjiDict->radTable() : nullptr;
    if (!isClassicalRadical(radical) || !table
        || static_cast<size_t>(radical) > table->radicalRecords().size())
        return -1;
    if (rect)
        table->CellRect(radComponent[static_cast<size_t>(radical - 1)] - 1, rect);
    const RadicalRecord& record = table->radicalRecords()[static_cast<size_t>(radical - 1)];
    // The reading keeps its length in byte 0; the cap stops a length larger than the array from
    // reading past its end.
    const size_t length = std::min<size_t>(record.reading[0], record.reading.size() - 1);
    reading.assign(reinterpret_cast<const char*>(record.reading.data()) + 1, length);
    return record.forms;
}

void AppendRadicalLine(int64_t n, int16_t mode, CStyleTextHandler& output)
{
    if (n < 0)
        return;
    const RadicalLineSource source = sourceOf(n, mode);
    if (!isValidKanjiIndex(source.kanji) || !isLoadedKanji(source.kanji))
        return;
    const auto k = static_cast<size_t>(source.kanji);
    std::string reading;
    // The result is ignored: on -1 the reading stays empty and the line is still written.
    RadicalInfo(kRadical[k], nullptr, reading);
    const long r1 = kRadical[k];
    const long r2 = kNelsonRadical[k];
    const uint16_t code = kanjiRadicalCode(source.kanji);
    const char character[3] = { static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0 };
    const char* unit = source.strokes == 1 ? "stroke" : "strokes";
    char line[256];
    const int length = r1 == r2
        ? std::snprintf(line, sizeof line, "Radical (%s): #%ld, %ld %s, reading: %s", character, r1,
            static_cast<long>(source.strokes), unit, reading.c_str())
        : std::snprintf(line, sizeof line, "Radical (%s): #%ld (%ld), %ld %s, reading: %s",
            character, r1, r2, static_cast<long>(source.strokes), unit, reading.c_str());
    // snprintf returns the length the full text would have had, so a cut line is passed with its
    // real 255 bytes.
    output.AddRecord(line, std::min<int64_t>(length, sizeof line - 1), 1);
}
