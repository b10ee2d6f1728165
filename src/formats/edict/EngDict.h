#pragma once

// The dictionaries of the EDICT family ('edic', 'adic', 'wado'): Shift-JIS lines of headword,
// optional reading in brackets and glosses between slashes, searched through the key index.
// A headword search leaves one row, the best key with the number of entries it stands for;
// the entries themselves come from Search.
//
//   TEngDict dict("/data/edict");
//   dict.SetKind(DictKind::Edict);
//   dict.MakeIndex(&progress);
//   SearchResult found = dict.FindEntries(u"日本語"_s, nullptr, &matched);   // one row, items n

#include <cstdint>
#include <string>

#include "engine/index/DictIndex.h"

class TEngDict : public CDictIndex {
public:
    explicit TEngDict(const char* path);
    ~TEngDict() override;

    // Opens the key index, rebuilding it when stale (with a reporter); the entry count then
    // comes from the index header. Non-zero when the dictionary is usable.
    int MakeIndex(CProgressT* progress) override;
    const char* GetKindName(char* text, int64_t size) const override
    {
        return CopyKindName(text, size, "EDICT");
    }

    // One row for the query: the best-matching key (katakana turned into hiragana unless the
    // query's first word begins with katakana), items the entries it found, fitLen and the
    // list's level the query characters matched, separators not counted, at most 64; whole
    // when that is every query character. No rows when nothing matched. matched receives the
    // fitLen.
    SearchResult FindEntries(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings()) override;
    // A Japanese word is one when an entry's headword or reading is the word, one of several
    // forms of it (EDICT2's "A;B") too, kana compared as the key index does; an English word
    // when it matches in the glosses whole (they hold no headwords).
    //   edict.HasWord(u"雨"_s)        // -> true: 雨 [あめ]
    //   edict.HasWord(u"ネコ"_s)      // -> true: 猫 [ねこ]
    //   edict.HasWord(u"雨が降"_s)    // -> false: only inside 子供騒げば雨が降る
    bool HasWord(
        const QString& word, const SearchSettings& settings = currentSearchSettings()) override;
    // The same search, under the name the viewers use.
    SearchResult LookupHeadword(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings());

    // The line after the current position, prepared for display into text (size bytes,
    // NUL-terminated): its length, negative at the end of the file or on a read error.
    int64_t ReadNextEntry(char* text, int64_t size) override;
    // The line at the byte offset, prepared for display, read through a reader of the call's
    // own (calls on several threads at once share nothing): its length, negative when
    // unreadable.
    int64_t ReadEntryAt(int64_t offset, char* text, int64_t size);
    // The file viewer's read: ReadEntryAt as plain text (formattedEdictAsPlainText).
    int64_t ReadTextAt(int64_t offset, char* text, int64_t size) override;

    // The entries holding the longest known prefix of the NUL-terminated Shift-JIS query, only
    // those with the longest match, as one Shift-JIS text; fit receives the query bytes matched
    // (-1 when the user aborted), count the entries. Empty when nothing was found.
    std::string SearchToString(
        const char* query, int16_t* fit, int16_t* count, CProgressT* progress) override;

    // Search without the count of hits.
    int32_t SearchWord(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, const SearchSettings& settings = currentSearchSettings());
    // SearchWord over the query and, with the settings' splitPhrase on, over
    // what follows each match until fewer than 2 (double-byte start) or 3 bytes remain; every
    // step consumes at least one character. progress (may be null) gets a shrinking part of its
    // stored range per step. The entries written; fit receives the bytes consumed, -1 when a
    // search was cancelled.
    int32_t SearchPhrase(const unsigned char* query, CStyleTextHandler& output,
        CProgressT* progress, int16_t* fit,
        const SearchSettings& settings = currentSearchSettings());

    // Nothing to set up: the index is the table.
    void InitTables() override;
};
