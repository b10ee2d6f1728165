#pragma once

// Readings of Japanese words: a kanji word's hiragana and romaji as one result line (for the
// speech button and the reading appendix of other dictionaries), and an index of pairs of a
// word and its reading, filled from EDICT-style files and kept in a ".kana" file.
//
//   KanaDict kana(kanaIndexPath("edict"));        // <data folder>/kana/edict.kana
//   kana.ImportDictionary("/data/edict", nullptr);  // adds "日本語 にほんご" ... and writes the
//   file kana.ReadingLine(u"日本語"_s, true);           // "日本語 • にほんご • NIHONGO"
//
// The ".kana" file: one entry per line, the word, a blank and the reading, each line ended by
// CR, in byte order. It is read back only when every line is such an entry. Diagnostics of an
// import go to kana.err (not valid Japanese text), kana.dup (already held) and kana.diff (the
// same word with another reading) beside it.

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include <QString>

#include "engine/dict/ZDict.h"

// The ".kana" file of a dictionary in <data folder>/kana/: the display name reduced to a plain
// file name ("../x/edict" gives "edict.kana", ".hidden" gives "hidden.kana"). Empty while no
// data folder is known.
std::string kanaIndexPath(const QString& dictionaryName);

class KanaDict : public CZDict {
public:
    static constexpr int kMaxLineLength = 1023;

    // A word with its hiragana and romaji (lower case).
    struct WordReading {
        QString word;
        QString hiragana;
        QString romaji;
    };

    // Kind 'kana', Windows Japanese (CP932). With a path, the index file it reads and writes.
    explicit KanaDict(const std::string& indexPath = {});
    ~KanaDict() override;

    // A line "word • hiragana • ROMAJI" (romaji only with the settings' romaji on) for a
    // Shift-JIS query that begins with a double-byte character and holds a kanji (ReadingOf).
    // 1 with fit the query's length and total 1; 0 and no output for any other query.
    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    // The reading Search makes its line of: nothing for a query it makes none for.
    std::optional<WordReading> ReadingOf(const unsigned char* query) const;
    // The word's readings from the kanji data, then its reading line: true when a line was made.
    bool LookupWord(const QString& word, CStyleTextHandler& output);
    // Appends the word's candidate readings from the application's KanjiKana dictionary
    // ("せい, しょう") in style 20: whether any were appended.
    bool AppendReadings(const QString& word, CStyleTextHandler& output) const;
    // "word • reading", with withRomaji " • ROMAJI" too, for a Japanese word whose first
    // character is double-byte: the reading from the index file, else the transliteration.
    // Empty for any other word.
    QString ReadingLine(const QString& word, bool withRomaji);
    // The reading of the word in the index file ("日本 にほん" lines), read once and kept;
    // empty when it is not there.
    QString FindReadingInText(const QString& word);

    // Adds "word reading" from each "word [reading] glosses" line of the EDICT-style file,
    // then writes the index: the entries added, -1 when the file cannot be opened.
    int64_t ImportDictionary(const char* sourcePath, CProgressT* progress);
    // Adds the Shift-JIS entry unless it is held already (logged to kana.dup); a held entry
    // of the same word with another reading is logged to kana.diff. Whether it was added.
    bool AddEntry(const std::string& entry);
    // Adds the entries of the index file (the held ones stay): their number, -1 when the file
    // cannot be opened or holds anything but entries (then nothing is added: rebuild it).
    int64_t ReadIndex();
    // Replaces the index file with the held entries, atomically: their number, -1 on failure.
    int64_t WriteIndex();

    // Searches keep nothing here (the index text is read once, under a lock).
    bool SearchesAtOnce() const override { return true; }
    const char* GetKindName(char* text, int64_t size) const override
    {
        return CopyKindName(text, size, "KanaDict");
    }
    int64_t EntryCount() const { return mEntryCount; }
    const std::set<std::string>& Entries() const { return mEntries; }
    const std::string& IndexPath() const { return mIndexPath; }

private:
    // Appends the line and a CR to the named log beside the index file.
    void Log(const char* logName, const std::string& line) const;

    std::string mIndexPath;
    // The entries in byte order, shorter first among equal starts: the file's order.
    std::set<std::string> mEntries;
    int64_t mEntryCount = 0;
    std::mutex mIndexTextLock; // over the next two
    std::string mIndexText; // the index file, once FindReadingInText read it
    bool mIndexTextRead = false;
};
