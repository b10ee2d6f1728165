#pragma once

// The kanji map's records as handwriting records (kanji/KanjiMap.h reads the map): they feed
// the variant records and the pad's grapheme insertion.

#include "kanji/KanjiMap.h"

#include <span>

struct KanjiData;

// Clears the record and appends the points of kanji n, a separator before each point that
// starts a stroke; the features are not computed. False when the map holds fewer than 100
// bytes or no record n, or a length word is out of range.
bool kanjiMapStrokes(const KanjiMap& map, int n, KanjiData& record);
// The same for several kanji at once, record k for numbers[k], in one walk through the map;
// false when any of them cannot be read (or the spans differ in size).
bool kanjiMapStrokes(
    const KanjiMap& map, std::span<const int> numbers, std::span<KanjiData> records);
