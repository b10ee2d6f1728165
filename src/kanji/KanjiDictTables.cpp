// The per-kanji tables of the kanji dictionary: parsing the kanjidic lines, the sorted lists
// and the radical statistics.

#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "kanji/KanjidicFields.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// A radical listed among the major ones has at least this many kanji.
constexpr int kMajorRadicalMembers = 11;

struct FieldTable {
    KanjiTable<int16_t> KanjiTableSet::*table;
    uint16_t tag;
};

// Appends every kanji of the source list, in its order, whose value in the table is the key;
// the first one appended becomes first.
void appendWithValue(const KanjiTable<int32_t>& source, int64_t sourceCount,
    const KanjiTable<int16_t>& values, int key, KanjiTable<int32_t>& target, size_t& filled,
    int32_t& first)
{
    for (int64_t i = 0; i < sourceCount; ++i) {
        const int32_t kanji = source[i];
        if (kanji < 0 || values[kanji] != key)
            continue;
        if (first < 0)
            first = kanji;
        target[filled++] = kanji;
    }
}

} // namespace

void TKanjiDict::LoadKanjidic()
{
    static const FieldTable kFields[] = { { &KanjiTableSet::gakken, kTagGakken },
        { &KanjiTableSet::halpern, kTagHalpern }, { &KanjiTableSet::nelson, kTagNelson },
        { &KanjiTableSet::strokes, kTagStrokes }, { &KanjiTableSet::radical, kTagRadical },
        { &KanjiTableSet::nelsonRadical, kTagNelsonRadical },
        { &KanjiTableSet::frequency, kTagFrequency }, { &KanjiTableSet::haig, kTagHaig },
        { &KanjiTableSet::heisig, kTagHeisig }, { &KanjiTableSet::oNeil, kTagONeil },
        { &KanjiTableSet::grade, kTagGrade } };

    KanjiTableSet& t = *mTables;
    mLongestLine = 0;
    mEntryCount = 0;
    t.clear();
    if (mLineOffsets.size() < kMaxKanji)
        mLineOffsets.assign(kMaxKanji, 0);
    if (!isLoaded())
        LoadAll();
    Seek(0);
    KanjiLineBuffer buffer;
    while (mEntryCount < kMaxKanji) {
        const int64_t length = ReadLine(buffer.data(), static_cast<int64_t>(buffer.size()));
        if (length < 0)
            break;
        const int64_t start = lineStart();
        // The first line is the header, whatever it holds.
        if (length == 0 || start == 0)
            continue;
        if (start > std::numeric_limits<int32_t>::max())
            break;
        mLongestLine = std::max<int32_t>(mLongestLine, static_cast<int32_t>(length));
        const char* line = buffer.data();
        const int32_t n = mEntryCount;
        for (const FieldTable& field : kFields)
            (t.*field.table)[n] = static_cast<int16_t>(FieldValue(n, line, field.tag));
        t.altStrokes[n] = static_cast<int16_t>(AltStrokeCount(n, line));
        t.unicode[n] = static_cast<uint16_t>(FieldValue(n, line, kTagUnicode));
        if (t.radical[n] == 0)
            t.radical[n] = t.nelsonRadical[n];
        t.sjisCode[n] = static_cast<uint16_t>(
            (static_cast<uint8_t>(line[0]) << 8) | static_cast<uint8_t>(line[1]));
        mLineOffsets[static_cast<size_t>(n)] = static_cast<int32_t>(start);
        mEntryCount = n + 1;
    }
    mLongestLine += 1;
    // Lines are read from the whole text from here on: the file's copy goes.
    Close();
}

void TKanjiDict::SortTables()
{
    KanjiTableSet& t = *mTables;
    const int32_t n = mEntryCount;
    std::vector<int32_t> placed(static_cast<size_t>(n), -1);

    // Position p of the Gakken list holds the kanji with Gakken number p + 1; a kanji without a
    // number, or with one another kanji took first, fills the next gap in kanji-number order.
    t.listsFilled = true;
    t.byGakken.fill(-1);
    for (int32_t i = 0; i < n; ++i) {
        const int gakken = t.gakken[i];
        if (gakken < 1 || gakken > n || t.byGakken[gakken - 1] != -1)
            continue;
        t.byGakken[gakken - 1] = i;
        placed[static_cast<size_t>(i)] = gakken - 1;
    }
    int32_t next = 0;
    for (int32_t j = 0; j < n; ++j) {
        if (t.byGakken[j] != -1)
            continue;
        while (next < n && placed[static_cast<size_t>(next)] != -1)
            ++next;
        if (next == n)
            break;
        t.byGakken[j] = next;
        placed[static_cast<size_t>(next)] = j;
    }

    // Stroke counts and radicals beyond the per-count tables leave their kanji out of the lists.
    const auto maximum = [n](const KanjiTable<int16_t>& table) {
        return n ? *std::max_element(table.begin(), table.begin() + n) : int16_t { 0 };
    };
    mMaxStrokes = std::clamp<int32_t>(maximum(t.strokes), 0, kMaxStrokeCounts);
    mRadicalCount = std::clamp<int32_t>(maximum(t.radical), 0, kMaxRadicals);

    t.byStrokes.fill(-1);
    t.firstOfStrokes.fill(-1);
    size_t filled = 0;
    for (int strokes = 1; strokes <= mMaxStrokes; ++strokes)
        appendWithValue(
            t.byGakken, n, t.strokes, strokes, t.byStrokes, filled, t.firstOfStrokes[strokes - 1]);
    const auto listedByStrokes = static_cast<int64_t>(filled);

    t.byRadical.fill(-1);
    t.firstOfRadical.fill(-1);
    filled = 0;
    for (int radical = 1; radical <= mRadicalCount; ++radical)
        appendWithValue(t.byStrokes, listedByStrokes, t.radical, radical, t.byRadical, filled,
            t.firstOfRadical[radical - 1]);
}

void TKanjiDict::CountRadicalMembers()
{
    KanjiTableSet& t = *mTables;
    t.radMembers.fill(0);
    for (int32_t k = 0; k < mEntryCount; ++k) {
        const int radical = t.radical[k];
        if (radical >= 1 && radical <= mRadicalCount)
            ++t.radMembers[radical - 1];
    }

    // Radicals by descending member count, ties by the lower radical number; the radicals of
    // kMajorRadicalMembers kanji or more are the major ones.
    std::vector<int> remaining(t.radMembers.begin(), t.radMembers.begin() + mRadicalCount);
    t.radByMembers.fill(-1);
    mMajorRadicals = 0;
    for (int i = 0; i < mRadicalCount; ++i) {
        int largest = remaining[static_cast<size_t>(i)];
        int index = i;
        for (int j = 0; j < mRadicalCount; ++j) {
            if (remaining[static_cast<size_t>(j)] > largest) {
                largest = remaining[static_cast<size_t>(j)];
                index = j;
            }
        }
        t.radByMembers[i] = t.firstOfRadical[index];
        remaining[static_cast<size_t>(index)] = -1;
        if (largest >= kMajorRadicalMembers)
            mMajorRadicals = i;
    }
}
