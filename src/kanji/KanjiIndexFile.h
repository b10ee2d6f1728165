#pragma once

// The kanji index file (the kanjidic path followed by ".idxn"): the per-kanji tables, the sorted
// lists, the radical statistics and the key table, so that a start reads them instead of parsing
// the kanjidic. All integers big-endian, no padding; n kanji, S stroke counts, R radicals, M
// major radicals, T key-table entries:
//
//   0 stamp, 4 file length, 8 n, 12 longest line + 1, 16 R, 20 M, 24 S   (int32 each)
//   28          line offsets (4n)
//   28 + 4n     14 tables of int16 (2n each): kSjisCode kStrokes kAltStrokes kGakken kHalpern
//               kNelson kRadical kNelsonRadical kFrequency kHaig kHeisig kONeil kUnicode kGrade
//   28 + 32n    kByStrokes, kByRadical, kByGakken (4n each)
//   28 + 44n    firstOfStrokes (4S), firstOfRadical (4R), radMembers (2R), radByMembers (4M)
//   then        T (4), kCodeAddr (4 x 65536), kCodeTable (4T)
//
// The file is written by us but read as untrusted: any count beyond the tables, a length that
// differs from the file's, or a value outside its range makes it stale, to be rebuilt.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>

struct KanjiIndexCounts {
    int32_t stamp = 0;
    int32_t kanjiCount = 0;
    int32_t longestLine = 0;
    int32_t radicalCount = 0;
    int32_t majorRadicals = 0;
    int32_t maxStrokes = 0;
};

struct KanjiTableSet;

// What a valid index file holds beside the kanji tables, which decoding fills.
struct KanjiIndexContent {
    KanjiIndexCounts counts;
    std::vector<int32_t> lineOffsets;
    std::vector<int32_t> codeAddr; // kCodeAddrCount + 1 entries, the last one T
    std::vector<int32_t> codeTable;
};

// The file's bytes from the counts, the kanji tables, the line table and the key table given.
QByteArray encodeKanjiIndex(const KanjiIndexCounts& counts, const KanjiTableSet& tables,
    std::span<const int32_t> lineOffsets, std::span<const int32_t> codeAddr,
    std::span<const int32_t> codeTable);

// The content of the bytes when they form a valid index of a kanjidic with that stamp and
// size; the tables are then cleared and filled from it. Nothing (tables untouched) for a stale
// or damaged file.
std::optional<KanjiIndexContent> decodeKanjiIndex(
    QByteArrayView bytes, int32_t stamp, int64_t kanjidicSize, KanjiTableSet& tables);
