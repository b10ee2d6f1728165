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
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "engine/dict/TextDict.h"
#include "kanji/KanjiIndexFile.h"
#include "kanji/KanjiTables.h"
#include "util/containers/Rect.h"
#include "util/files/HeldText.h"

class TRadTable;

class TKanjiDict : public TDict {
public:
    static constexpr int32_t kCodeAddrCount = 0x10000; // one run per 16-bit key code
    static constexpr int kMaxKeysPerKanji = 100; // the kanji's own code and 99 word keys
    static constexpr size_t kHtmlCardCapacity = 8192;

    // Title "Kanji Information File", both kind codes 'kdic', the JLPT levels from the
    // resource "jlptlev" (all 0 without it), the tables allocated.
    explicit TKanjiDict(const char* path);
    // The same, filling tables of its own instead of the loaded ones (see BuildApart).
    TKanjiDict(const char* path, std::unique_ptr<KanjiTableSet> tables);
    // Forgets the kanji hooks and gKanjiDict when they are this dictionary's.
    ~TKanjiDict() override;

    // Converts the kanjidic to Shift-JIS when needed, reads the index file or rebuilds it,
    // loads the radical tables and fills the hooks of the engine. 1 when the tables are in place,
    // 0 when the conversion or the index failed.
    int MakeIndex(CProgressT* progress) override;
    const char* GetKindName(char* text, int64_t size) const override
    {
        return CopyKindName(text, size, "KANJIDict");
    }
    // An empty key table, a zero-filled line table of kMaxKanji entries, the sorted lists at -1.
    void InitTables() override;

    // Re-reads the kanjidic at the path and rebuilds everything: BuildApart, then AdoptIndex;
    // the caller holds the dictionary alone. False when the build failed.
    virtual bool Reindex(const char* path, CProgressT* progress);
    // The long part of a rebuild, on any thread, touching neither this dictionary nor the
    // loaded tables: converts the kanjidic at the path, parses it into a dictionary with tables
    // of its own and writes the index file; the stamp is left one short of what MakeIndex
    // expects, so the next start rebuilds the index once. Nothing when the conversion or
    // reading the fresh index failed, or the calling thread's job was cancelled.
    static std::unique_ptr<TKanjiDict> BuildApart(const char* path, CProgressT* progress);
    // Takes what BuildApart built: its tables become the loaded ones in one copy, its path,
    // stamp, counts, lines and keys this dictionary's, the text is read again at its next use.
    // The caller holds this dictionary alone (DictChangeHold), on the main thread, where the
    // kanji panels read the tables outside any search.
    void AdoptIndex(TKanjiDict& built);
    // Moves its kanjidic, index and line index to the names of the path, each over what is
    // there, and reads from there: a kanjidic built apart beside the loaded one takes its
    // place. The indexes go first, so a stop between the renames leaves an index the next start
    // finds stale. The caller holds the loaded dictionary alone. False when a rename failed.
    bool MoveFilesTo(const char* path);
    // Mode 1 reads the index file into the tables, mode 2 writes it (building the key table
    // first). 0, or -1 when the file is missing, stale or damaged (mode 1).
    virtual int16_t ReadWriteIndex(int16_t mode, CProgressT* progress);
    // Parses the kanjidic lines into the per-kanji tables and the line table.
    virtual void LoadKanjidic();
    // Builds the key table of readings and meanings that the index file stores: the kanji whose
    // own code is c, or whose readings or meanings have a word starting with c (one Shift-JIS
    // character, or two ASCII letters in lower case), listed in kanji-number order.
    virtual KanjiKeyLists TFinder(CProgressT* progress);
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
    // line (read into a buffer of the call) when line is null.
    virtual int32_t FieldValue(int32_t kanji, const char* line, uint16_t tag);
    // kanjidicAltStrokeCount of the line, or of the kanji's line when line is null.
    virtual int32_t AltStrokeCount(int32_t kanji, const char* line);
    // The kanji's SKIP field (" P1-4-3 ", kanjidicSkipField) into text: its length.
    virtual int64_t SkipCodeText(int32_t kanji, std::string& text);
    // The kanji's radical number when it is the first kanji of that radical, else 0.
    virtual int16_t RadicalOfHead(int32_t kanji) const;
    // The first kanji whose Unicode code is the unit, -1 when none.
    virtual int32_t IndexOfUnicode(char16_t unit) const;

    // --- Entries as text. Each reads the kanji's line afresh into a buffer of its own (at most
    // kKanjiLineBufferSize - 1 bytes) and takes it apart there. ---
    // Appends the styled entry: "kanji:  " and the kanji, strokes, grade and JLPT level when
    // known, the radical, then the on, kun (okurigana coloured) and name readings and the
    // meanings, each on its own line when present. 0; -1 for a null output, a number outside the
    // kanji or a line that cannot be read.
    virtual int32_t AppendEntry(int32_t kanji, CStyleTextHandler* output);
    // "亜 on: ア kun: つ.ぐ\t Asia,  rank next"; null outside the kanji.
    virtual QString EntrySummary(int32_t kanji);
    // The kanji, on readings, kun readings, meanings (empty strings when absent) and, only when
    // the kanji has them, its raw name readings; empty outside the kanji.
    virtual QStringList EntryParts(int32_t kanji);
    // The one-line form "亜 (二)  ア,  つ.ぐ,  N: や,  つぎ  Asia,  rank next" into output; with
    // meaningOnOwnLine a CR before the meanings. The kanji's Shift-JIS code, -1 outside the kanji.
    virtual int32_t FormatLine(int32_t kanji, std::string& output, bool meaningOnOwnLine);

    // --- The kanji page's forms of a kanji (KanjiCard.cpp) ---
    // The kanji as a one-row HTML table in Shift-JIS: the kanji (withKanjiCell), radical,
    // strokes, grade, readings and meaning, the data's text escaped for HTML. A card longer
    // than capacity - 1 bytes is cut at a character boundary before its closing tags. The
    // kanji's code as a signed 16-bit value, -1 (and an empty card) outside the kanji.
    virtual int32_t HtmlCard(
        int32_t kanji, std::string& card, bool withKanjiCell, size_t capacity = kHtmlCardCapacity);
    // HtmlCard with the kanji cell; empty outside the kanji.
    virtual std::string HtmlCardString(int32_t kanji);
    // The on readings, then the kun readings (with their "." and "-" marks), one string each;
    // nothing outside the kanji.
    virtual std::optional<QStringList> ReadingList(int32_t kanji);
    // The readings of every kanji, by kanji number, from "kanwaDict.txt" in the data folder,
    // which is written first when it does not exist (a line per kanji: "亜: ア つ.ぐ" and CR).
    // Nothing when the file cannot be written or read.
    virtual std::optional<QList<QStringList>> CreateKanaDict();

    // The kanji's index numbers as labelled cells, wrapped at cell ends to the width in points
    // (0: 4096, at least 240) measured in monospace letters of 14 points; each line ends in
    // CR. 0.
    virtual int32_t AppendIndexBlock(int32_t kanji, CStyleTextHandler& output, int32_t width);
    // The kanji page's entry in one call: AppendEntry, AppendIndexBlock 2000 points wide, then
    // appendKanjiExamples. 0; -1, with nothing appended, for a number outside the kanji.
    virtual int32_t AppendFullEntry(int32_t kanji, CStyleTextHandler& output,
        const SearchSettings& settings = currentSearchSettings());
    // The short entry: the index numbers as a label row over a value row (split once, at a
    // cell end, when wider than the rectangle at 12 points a letter), the one-line form with
    // the meanings on their own line, then the user-dictionary and example words. Nothing for a
    // number outside the kanji.
    virtual void AppendCompactEntry(int32_t kanji, CStyleTextHandler& output, const Rect& rect,
        const SearchSettings& settings = currentSearchSettings());

    // --- Searches (KanjiSearch.cpp); each keeps what it found in the caller's hands, so any
    // number of threads may search at once ---
    // True: a search keeps its hits and lines in the call, and reads the whole text loaded once.
    bool SearchesAtOnce() const override { return true; }
    // Kanji of a key of kanji, else kanji whose entry line holds the longest prefix of the
    // reading or meaning key; their lines with the match highlighted.
    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    // One result record for the query's hits (items = hits); null when none.
    SearchResult FindEntries(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings()) override;
    // The dictionary's words are its kanji, one at a time: a run of kanji is none of them, and
    // a reading belongs to a kanji rather than naming an entry. English is found among the
    // meanings, whole.
    //   kanjidic.HasWord(u"雨"_s)     // -> true
    //   kanjidic.HasWord(u"雨天"_s)   // -> false
    bool HasWord(
        const QString& word, const SearchSettings& settings = currentSearchSettings()) override;
    // The hits' lines as HTML with the match highlighted.
    std::string SearchToString(
        const char* query, int16_t* fit, int16_t* count, CProgressT* progress) override;
    // FindByCode.
    TextSearchStep StartSearch(int16_t type, const unsigned char* query) override;
    // FindByCharacter: so NextMatch (FindLongestPrefix) shortens the key until a kanji line
    // holds it.
    int32_t TryMatch(TextSearchStep& search) override;
    int32_t FindLongestPrefix(TextSearchStep& search) { return NextMatch(search); }

    // Mode -10 Gakken number, -9 hexadecimal Shift-JIS code, -8 radical, -7 stroke count, any
    // other FindLongestPrefix. The search: its kanji in found, its key as shown (" radical #3").
    virtual TextSearchStep FindByCode(int16_t mode, const unsigned char* key);
    // The kanji of the search key's first two bytes whose line holds the whole key, into the
    // search's found: their count.
    virtual int32_t FindByCharacter(TextSearchStep& search);
    // The kanji whose entry line holds the longest prefix of the key at a word boundary; the
    // key's kana are switched for a second pass and stay switched.
    virtual std::vector<int32_t> FindByReading(unsigned char* key);
    // The kanji listed under each kanji of a key of kanji only, their lines into output (may be
    // null); 0 for any other key. The hit list is not filled.
    virtual int32_t FindKanjiOfText(const unsigned char* key, CStyleTextHandler* output);
    // The kanji of the key code in the key table.
    BigEndianInt32s CodeTableEntries(uint16_t code) const { return mKeys.run(code); }
    // FormatLine and the shown index numbers, "...Strokes 7. Gakken 1268. ...\r", at most 2047
    // bytes; empty outside the kanji.
    virtual std::string IndexLine(int32_t kanji);
    // "Strokes 7  Rad 7 (二) Rate  29  Gakken 1268 ..." into output: the kanji's code.
    virtual uint16_t ShortInfo(int32_t kanji, std::string& output);
    int32_t kanjiCount() const { return mEntryCount; }
    int32_t radicalCount() const { return mRadicalCount; }
    int32_t maxStrokes() const { return mMaxStrokes; }
    int32_t majorRadicals() const { return mMajorRadicals; }
    int32_t maxGrade() const { return mMaxGrade; }
    int32_t maxGakken() const { return mMaxGakken; }
    // The longest line length plus one.
    int32_t longestLine() const { return mLongestLine; }
    // kCodeTable[kCodeAddr[c]] .. kCodeTable[kCodeAddr[c + 1] - 1] are the kanji of key code c
    // (for the last code up to the table's end): read in place in the index file. Empty until
    // an index is read.
    BigEndianInt32s kCodeAddr() const { return mKeys.codeAddr(); }
    BigEndianInt32s kCodeTable() const { return mKeys.codeTable(); }
    int32_t kCodeTableCount() const { return static_cast<int32_t>(mKeys.codeTable().size()); }
    const TRadTable* radTable() const { return mRadTable.get(); }

private:
    // MakeIndex and Reindex from a read index on: the radical tables, maxima, sjisToKanji, the
    // hooks of the engine.
    void FinishIndexing();
    void LoadJlptLevels();
    // The line given, else the kanji's line read into the buffer; null when it cannot be read.
    const char* LineOrKanjiLine(int32_t kanji, const char* line, KanjiLineBuffer& buffer);
    int16_t ReadIndexFile();
    void WriteIndexFile(CProgressT* progress);
    // Builds the tables, the key table and the index file from the text (LoadKanjidic,
    // SortTables, CountRadicalMembers, ReadWriteIndex); false when the fresh index cannot be
    // read back or, when cancellable, the calling thread's job was cancelled.
    bool BuildTables(CProgressT* progress, bool cancellable);

    int32_t mRadicalCount = 0;
    int32_t mMaxStrokes = 0;
    int32_t mMajorRadicals = 0;
    int32_t mMaxGrade = 0;
    int32_t mMaxGakken = 0;
    int32_t mLongestLine = 0;
    KanjiKeyTable mKeys;
    std::unique_ptr<TRadTable> mRadTable;
    // The kanjidic's lines, read block by block as kanji are looked up: a look-up of a few kanji
    // reads a few blocks, not the whole file.
    HeldText mLines;
    // The tables the index build fills: gKanjiTables, or the rebuild's own.
    std::unique_ptr<KanjiTableSet> mOwnTables;
    KanjiTableSet* mTables = &gKanjiTables;
};
