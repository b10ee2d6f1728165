#pragma once

// The raw strokes of every kanji, from the resource "kanjimap.dat": 16-bit words in host
// order, one record per kanji number (0, 1, ...): a length word L (the record's size in
// words, itself included) and (L - 1) / 2 points (x, y) in the 0..1000 frame, y down. A
// point whose x exceeds 10000 starts a new stroke at x - 10000:
//   {7, 100, 200, 10300, 400, 500, 600}  ->  strokes (100,200) and (300,400)-(500,600)
// They feed the stroke view of the kanji pages and the handwriting records.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct KanjiMap {
    std::vector<int16_t> words;

    int64_t byteSize() const { return static_cast<int64_t>(words.size()) * 2; }
    // A map of fewer than 100 bytes counts as no map.
    bool holdsRecords() const { return byteSize() >= 100; }
};

// The process's kanji map: empty until loaded, then kept.
extern KanjiMap gKanjiMap;

// Reads the file whole (the resources' kanjimap.dat without a path) and returns its size in
// bytes; 0 when it cannot be read.
int64_t loadKanjiMap(KanjiMap& map);
int64_t loadKanjiMap(KanjiMap& map, const std::string& path);

// Walks the map once for several kanji and hands over the points of record k (numbers[k]) in
// order, as point(k, x, y, startsStroke). False when the map holds no records, a number has no
// record or a length word is out of range; the records reached before have been handed over.
using KanjiMapPointSink = std::function<void(size_t k, int x, int y, bool startsStroke)>;
bool walkKanjiMap(
    const KanjiMap& map, std::span<const int> numbers, const KanjiMapPointSink& point);

struct KanjiMapPoint {
    int16_t x = 0;
    int16_t y = 0;

    friend bool operator==(const KanjiMapPoint&, const KanjiMapPoint&) = default;
};
using KanjiMapStroke = std::vector<KanjiMapPoint>;

// The strokes of kanji n, every point of its record; nothing when walkKanjiMap fails for it.
std::optional<std::vector<KanjiMapStroke>> kanjiMapFigure(const KanjiMap& map, int n);
