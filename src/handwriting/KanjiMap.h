#pragma once

// The raw strokes of every kanji, from the resource "kanjimap.dat": 16-bit words in host
// order, one record per kanji number (0, 1, ...): a length word L (the record's size in
// words, itself included) and (L - 1) / 2 points (x, y) in the 0..1000 frame, y down. A
// point whose x exceeds 10000 starts a new stroke at x - 10000:
//   {7, 100, 200, 10300, 400, 500, 600}  ->  strokes (100,200) and (300,400)-(500,600)
// They feed the variant records, the pad's grapheme insertion and the stroke drawing.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct KanjiData;

struct KanjiMap {
    std::vector<int16_t> words;

    int64_t byteSize() const { return static_cast<int64_t>(words.size()) * 2; }
};

// The process's kanji map: empty until loaded, then kept.
extern KanjiMap gKanjiMap;

// Reads the file whole (the resources' kanjimap.dat without a path) and returns its size in
// bytes; 0 when it cannot be read.
int64_t loadKanjiMap(KanjiMap& map);
int64_t loadKanjiMap(KanjiMap& map, const std::string& path);

// Clears the record and appends the points of kanji n, a separator before each point that
// starts a stroke; the features are not computed. False when the map holds fewer than 100
// bytes or no record n, or a length word is out of range.
bool kanjiMapStrokes(const KanjiMap& map, int n, KanjiData& record);
// The same for several kanji at once, record k for numbers[k], in one walk through the map;
// false when any of them cannot be read (or the spans differ in size).
bool kanjiMapStrokes(
    const KanjiMap& map, std::span<const int> numbers, std::span<KanjiData> records);
