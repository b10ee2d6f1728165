#pragma once

// The stroke-order text: for several thousand kanji the shape of every stroke as a run of
// direction letters (StrokeLetters.h), grouped in 24 sections by stroke count. Shift-JIS
// bytes; section k begins after the marker "\r<k>\r" and holds records of a two-byte kanji
// code, k letter groups and optionally '|' with an ASCII note:
//   "\r1\r" "\x88\xEA" "F" ... "\r2\r" ... "\r9\r" "\x90\x48" "AbBCMFFAC" ...
//
//   StrokeInfo& info = StrokeData::sharedInstance().strokeInfo();
//   char letters[kStrokeLettersSize];
//   if (info.GetStrokes(kanji, letters)) ...   // 食 -> 9 letter groups

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kanji/KanjiTables.h"

inline constexpr int kStrokeSections = 24;
// The letters buffer of GetStrokes; a record whose letters do not fit is refused.
inline constexpr std::size_t kStrokeLettersSize = 512;

// One byte per kanji number: 1 when the stroke-order text holds the kanji (after MarkKanji).
extern KanjiTable<uint8_t> gHasStrokeOrder;

// Sets count bytes to the low 8 bits of value.
void fillBytes(void* block, std::size_t count, int value);

class StrokeInfo {
public:
    // Loads the text from the resources' "stroke_order".
    StrokeInfo();
    // Loads the text from the file. A missing file leaves the object empty; a text without
    // all 24 markers in order is logged as damaged and left empty too.
    explicit StrokeInfo(const std::string& path);
    virtual ~StrokeInfo();
    StrokeInfo(const StrokeInfo&) = delete;
    StrokeInfo& operator=(const StrokeInfo&) = delete;

    virtual bool IsLoaded() const { return mSize > 0; }
    // The letter groups of the kanji, NUL-terminated into letters (kStrokeLettersSize bytes),
    // searched in the sections of its stroke count s: s, s - 1, s + 1, s - 2, s + 3.
    virtual bool GetStrokes(int16_t kanji, char* letters) const;
    // Fills gHasStrokeOrder and the kanji count from the text.
    virtual void MarkKanji();
    // The kanji's record in one section (1..24) only.
    virtual bool FindStrokes(int16_t kanji, int16_t section, char* letters) const;

    int64_t kanjiCount() const { return mKanjiCount; }

private:
    void load(const std::string& path);

    std::string mText; // the file's bytes; the section markers' first bytes turned into NUL
    int64_t mSize = 0;
    std::array<int64_t, 30> mSectionOffsets {};
    int64_t mKanjiCount = 0;
};

// The owner of the one StrokeInfo, made on first use and kept for the process.
class StrokeData {
public:
    static StrokeData& sharedInstance();
    StrokeInfo& strokeInfo() { return *mStrokeInfo; }

private:
    StrokeData();
    std::unique_ptr<StrokeInfo> mStrokeInfo;
};
