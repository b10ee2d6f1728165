#pragma once

// The radical and component tables: kanji are looked up by their visual parts, the 214
// classical radicals and further recurring shapes, together called components (patterns in the
// names of their files). TRadTable loads four big-endian files from kanji_info/ among the
// resources:
//
//   radTab.res     count N, then per radical: reading (32 bytes, length byte first),
//                  an unused 16-bit value, stroke count, number of component forms (38 bytes)
//   patTab.res     count, capacity 500, then one 18-byte PatternRecord per component
//   compounds.res  one 20-byte KanjiComponents record per kanji number
//   patNum.res     count, then the component numbers in display order
//
// Components are numbered from 1 in the per-kanji lists, the parts and the display order, and
// from 0 as positions in patternList. After a table of 431 components come nine stroke-count
// labels (positions 431..439, flag kStrokeLabelFlag) standing for 1..9 strokes. Missing,
// empty or cut-short files end the process (FatalError); component numbers out of range are
// dropped when loading.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kanji/KanjiTables.h"
#include "util/containers/Rect.h"

inline constexpr int kMaxPatterns = 500;
inline constexpr int kPatternOrderSize = 504;
inline constexpr int kClassicalRadicals = 214;
inline constexpr int kComponentsPerKanji = 8;
inline constexpr int kPartsPerPattern = 4;
// A table of this many components gets the nine stroke-count labels appended.
inline constexpr int kLabeledPatternCount = 431;
inline constexpr int kStrokeLabels = 9;
inline constexpr uint8_t kStrokeLabelFlag = 0x80;
// patternsByStrokes lists the components of 1..kMaxPatternStrokes strokes.
inline constexpr int kMaxPatternStrokes = 29;

struct PatternRecord {
    int16_t ownKanji; // the kanji number of its own character (a radical form: the first kanji
                      // of the radical), 0 when none
    int16_t radical; // 1..214 for a form of a radical, else 0
    int16_t group; // forms of one component share it; labels have negative numbers
    uint8_t strokes;
    uint8_t flags; // kStrokeLabelFlag for a label
    int16_t usage; // how many kanji list the component
    std::array<int16_t, kPartsPerPattern> parts; // component numbers it is built from, 0 unused
};
static_assert(sizeof(PatternRecord) == 18);

struct KanjiComponents {
    int8_t count; // 0..8
    uint8_t unused;
    std::array<int16_t, kComponentsPerKanji> components; // 1-based; 0 beyond count
    std::array<uint8_t, 2> unused2;
};
static_assert(sizeof(KanjiComponents) == 20);

struct RadicalRecord {
    std::array<unsigned char, 32> reading; // length byte, Shift-JIS text, NUL
    int16_t unused;
    int16_t strokes;
    int16_t forms; // how many component records are forms of the radical
};

// The per-kanji component lists (compounds.res), indexed by kanji number.
extern std::vector<KanjiComponents> descriptorList;
// The component records (patTab.res) and the labels; patternCount of them are valid.
extern std::vector<PatternRecord> patternList;
extern int32_t patternCount;
// The display order: component numbers, built-in values until patNum.res replaces its first
// entries.
extern std::array<int16_t, kPatternOrderSize> patternOrder;
// 0-based positions of the components with 1, 2, ... 29 strokes, each count in display order;
// -1 after the last.
extern std::array<int16_t, kMaxPatterns> patternsByStrokes;
// Stroke count per radical number (entry 0 is 0).
extern std::array<int16_t, kMaxRadicals + 1> radStrokes;
// The component number (1-based) standing for each classical radical (index radical - 1): its
// first form. Radical r's forms are radComponent[r - 1] .. radComponent[r] - 1.
extern const std::array<int16_t, kClassicalRadicals> radComponent;

class TRadTable {
public:
    TRadTable(int64_t kanjiCount, int16_t radicalCount);

    // The cell of a component position in the component picture, 20 cells of 22 x 22 a row,
    // one point inside the cell's frame: position 21 gives left 24, top 23, right 44, bottom 44.
    void CellRect(int64_t position, Rect* rect) const;
    // Recounts the usage of every component from the per-kanji lists.
    void CountPatternUse();
    // LoadRadTable, LoadDescriptor, LoadPatTable, LoadPatNums, then drops the component numbers
    // out of range.
    void Load();
    void LoadDescriptor();
    void LoadPatTable();
    // Also sets radStrokes and kRadicalComponent.
    void LoadRadTable();
    void LoadPatNums();

    int16_t gridColumns() const { return mGridColumns; }
    int16_t cellWidth() const { return mCellWidth; }
    int16_t cellHeight() const { return mCellHeight; }
    int64_t kanjiCount() const { return mKanjiCount; }
    int16_t radicalCount() const { return mRadicalCount; }
    const std::vector<RadicalRecord>& radicalRecords() const { return mRadicalRecords; }

private:
    void DropOutOfRangeComponents();

    int16_t mGridColumns = 20;
    int16_t mCellWidth = 22;
    int16_t mCellHeight = 22;
    int64_t mKanjiCount;
    int16_t mRadicalCount;
    std::vector<RadicalRecord> mRadicalRecords;
};
