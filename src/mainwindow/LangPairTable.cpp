/*
 * Tallies dictionaries by directed language pair in a fixed array. A rebuild empties the table,
 * adds the dictionaries one by one and sorts only when the counts are final. Searches run over the
 * first mCount records; clearing just resets that count, and old slots are overwritten as pairs
 * are added.
 */
#include "mainwindow/LangPairTable.h"

#include <utility>

#include "dictset/DictCenter.h"

int32_t LangPairTable::Add(int32_t first, int32_t second, bool active)
{
    for (int index = 0; index < mCount; ++index) {
        LangPairUsage& record = mRecords[size_t(index)];
        if (record.first == first && record.second == second) {
            // Adding (1, 0) twice as active and once as inactive leaves active 2 and total 3, and
            // the third call returns 3.
            record.active += active ? 1 : 0;
            return ++record.total;
        }
    }
    // Tested after the search, so a pair already present is still counted in a full table.
    if (mCount >= kCapacity)
        return 0;
    mRecords[size_t(mCount++)] = LangPairUsage { first, second, active ? 1 : 0, 1 };
    return 1;
}

LangPairUsage LangPairTable::Find(int32_t first, int32_t second) const
{
    for (const LangPairUsage& record : records()) {
        if (record.first == first && record.second == second)
            return record;
    }
    return LangPairUsage { -1, -1, 0, 1 };
}

void LangPairTable::rebuild(const DictCenter& center)
{
    clear();
    for (int index = 0; index < center.countDicts(); ++index) {
        if (const CZDict* dict = center.getDict(index))
            Add(dict->GetSourceLanguage(), dict->GetTargetLanguage(), dict->IsActive());
    }
    sortByTotal();
}

void LangPairTable::sortByTotal()
{
    for (int place = 0; place < mCount; ++place) {
        int best = place;
        for (int other = place + 1; other < mCount; ++other) {
            if (mRecords[size_t(other)].total > mRecords[size_t(best)].total)
                best = other;
        }
        std::swap(mRecords[size_t(place)], mRecords[size_t(best)]);
    }
}
