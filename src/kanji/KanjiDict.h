#pragma once

// The kanji dictionary: one object over the KANJIDIC text file "kanjidic" (kind 'kdic'). Indexing
// turns the file into the per-kanji tables of KanjiTables.h and a key table of readings and
// meanings, and stores all of it in the kanji index file beside the kanjidic (path + ".idxn",
// big-endian), which later starts read instead of parsing the text again. An index that does
// not match the kanjidic (stamp, length, counts) is rebuilt, never trusted.
//
//   TKanjiDict dict(path);  gKanjiDict = &dict;
//   dict.MakeIndex(nullptr);           // converts to Shift-JIS, reads or builds the index
//   dict.FieldValue(0, nullptr, kTagStrokes)   -> 7 (亜)
//
// Missing kanji data, an index file that cannot be written and exhausted memory end the
// process (FatalError) with a message naming the operation.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/TextDict.h"

class TRadTable;

class TKanjiDict : public TDict {
public:
    static constexpr int32_t kCodeAddrCount = 0x10000; // one run per 16-bit key code
    static constexpr int kMaxKeysPerKanji = 100; // the kanji's own code and 99 word keys

    // Title "Kanji Information File", both kind codes 'kdic', the JLPT levels from the
    // resource "jlptlev" (all 0 without it), the tables allocated.
    explicit TKanjiDict(const char* path);
    // Forgets the kanji hooks and gKanjiDict when they are this dictionary's.
    ~TKanjiDict() override;

    // Converts the kanjidic to Shift-JIS when needed, reads the index file or rebuilds it,
    // loads the radical tables and fills the hooks of the engine. 1 when the tables are in place,
    // 0 when the conversion or the index failed.
    int MakeIndex(CProgressT* progress) override;
    // The key-code table, a zero-filled line table of kMaxKanji entries, the sorted lists at -1.
    void InitTables() override;

    // Re-reads the kanjidic at the path and rebuilds everything; the stamp is left one short of
    // what MakeIndex expects, so the next start rebuilds the index once. False when the
    // conversion or reading the fresh index failed.
    virtual bool Reindex(const char* path, CProgressT* progress);
    // Mode 1 reads the index file into the tables, mode 2 writes it (building the key table
    // first). 0, or -1 when the file is missing, stale or damaged (mode 1).
    virtual int16_t ReadWriteIndex(int16_t mode, CProgressT* progress);
    // Parses the kanjidic lines into the per-kanji tables and the line table.
    virtual void LoadKanjidic();
    // Builds the key table (kCodeAddr, kCodeTable) of readings and meanings: the kanji whose own
    // code is c, or whose readings or meanings have a word starting with c (one Shift-JIS
    // character, or two ASCII letters in lower case), listed in kanji-number order. 0.
    virtual int TFinder(CProgressT* progress);
    // Derives kByGakken, kByStrokes, kByRadical, firstOfStrokes and firstOfRadical.
    virtual void SortTables();
    // radMembers, radByMembers and majorRadicals.
    virtual void CountRadicalMembers();

    // The kanji's line, NUL-terminated, in at most size - 1 bytes: its length, -1 for a number
    // outside 0..count - 1. The two are one operation under two names.
    virtual int64_t LineOfKanji(int32_t kanji, char* text, int64_t size);
    virtual int64_t ReadKanjiLine(int32_t kanji, char* text, int64_t size);
    // The blank before the readings of a kanjidic line; null when none.
    virtual const char* SkipIndexFields(const char* line) const;
    // The number of the field with the tag (kanjidicFieldValue) in the line, or in the kanji's
    // line (read into kLineBuffer) when line is null.
    virtual int32_t FieldValue(int32_t kanji, const char* line, uint16_t tag);
    // kanjidicAltStrokeCount of the line, or of the kanji's line when line is null.
    virtual int32_t AltStrokeCount(int32_t kanji, const char* line);
    // The kanji's SKIP field (" P1-4-3 ", kanjidicSkipField) into text: its length.
    virtual int64_t SkipCodeText(int32_t kanji, std::string& text);
    // The kanji's radical number when it is the first kanji of that radical, else 0.
    virtual int16_t RadicalOfHead(int32_t kanji) const;
    // The first kanji whose Unicode code is the unit, -1 when none.
    virtual int32_t IndexOfUnicode(char16_t unit) const;

    int32_t kanjiCount() const { return mEntryCount; }
    int32_t radicalCount() const { return mRadicalCount; }
    int32_t maxStrokes() const { return mMaxStrokes; }
    int32_t majorRadicals() const { return mMajorRadicals; }
    int32_t maxGrade() const { return mMaxGrade; }
    int32_t maxGakken() const { return mMaxGakken; }
    // The longest line length plus one.
    int32_t longestLine() const { return mLongestLine; }
    // kCodeTable[kCodeAddr[c]] .. kCodeTable[kCodeAddr[c + 1] - 1] are the kanji of key code c;
    // kCodeAddr has kCodeAddrCount + 1 entries, the last one the table's count.
    std::span<const int32_t> kCodeAddr() const { return mCodeAddr; }
    std::span<const int32_t> kCodeTable() const { return mCodeTable; }
    int32_t kCodeTableCount() const { return static_cast<int32_t>(mCodeTable.size()); }
    const TRadTable* radTable() const { return mRadTable.get(); }

private:
    // MakeIndex and Reindex from a read index on: the radical tables, maxima, sjisToKanji, the
    // hooks of the engine.
    void FinishIndexing();
    void LoadJlptLevels();
    // The line given, else the kanji's line read into kLineBuffer; null when it cannot be read.
    const char* LineOrKanjiLine(int32_t kanji, const char* line);
    int16_t ReadIndexFile();
    void WriteIndexFile(CProgressT* progress);

    int32_t mRadicalCount = 0;
    int32_t mMaxStrokes = 0;
    int32_t mMajorRadicals = 0;
    int32_t mMaxGrade = 0;
    int32_t mMaxGakken = 0;
    int32_t mLongestLine = 0;
    std::vector<int32_t> mCodeAddr;
    std::vector<int32_t> mCodeTable;
    std::unique_ptr<TRadTable> mRadTable;
};
