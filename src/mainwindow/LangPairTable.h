#pragma once

// How many dictionaries each language pair of the set has, and how many of them are active:
// one record per directed pair ((1, 0) Japanese-English and (0, 1) are two), at most 100, most
// dictionaries first. Readers refill it before each use (rebuild); nothing keeps it current.
// The dictionary selector's pair buttons and the dictionaries table's menu read it. A pair
// travels in a tag as first × 65536 + second.
//
//   LangPairTable table;
//   table.rebuild(center);                 // edict, two Japanese-English StarDicts, ...
//   table.Find(1, 0);                      // -> {1, 0, active 2, total 3}
//   table.Find(5, 5);                      // -> {-1, -1, 0, 1}: no such pair

#include <array>
#include <cstdint>
#include <span>

class DictCenter;

struct LangPairUsage {
    int32_t first = 0;
    int32_t second = 0;
    int32_t active = 0;
    int32_t total = 1;

    bool operator==(const LangPairUsage&) const = default;
};

// The tag of a pair, and back.
constexpr int32_t packLangPair(int32_t first, int32_t second)
{
    return first * 65536 + second;
}
constexpr int32_t firstOfLangPair(int32_t tag)
{
    return tag >> 16;
}
constexpr int32_t secondOfLangPair(int32_t tag)
{
    return tag & 0xFFFF;
}

class LangPairTable {
public:
    static constexpr int kCapacity = 100;

    // Counts one dictionary: the pair's new total, or 0 when the table is full and the pair
    // is not in it (the dictionary is not counted).
    int32_t Add(int32_t first, int32_t second, bool active);
    // A copy of the pair's record; {-1, -1, 0, 1} when the pair is not in the table.
    LangPairUsage Find(int32_t first, int32_t second) const;
    // Refills the table from the loaded dictionaries and sorts it by total, most first.
    void rebuild(const DictCenter& center);
    // Selection sort by total count, descending: each place takes the first record after it
    // with a greater total than the best so far (equal totals keep the earlier in front).
    void sortByTotal();
    void clear() { mCount = 0; }

    int count() const { return mCount; }
    std::span<const LangPairUsage> records() const { return { mRecords.data(), size_t(mCount) }; }

private:
    int mCount = 0;
    std::array<LangPairUsage, kCapacity> mRecords {};
};
