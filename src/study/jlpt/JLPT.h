#pragma once

// The JLPT vocabulary as a dictionary (kind 'jlpt', "JLPT", Japanese to English, Shift_JIS
// X0213): the words of the four test levels read from the compressed data file, by level and
// number or by word, searched like a dictionary, classified for test choices and named for
// their recordings. Every count and bound comes from the data file's trailer.
//
// A level index 0..3 stands for JLPT 1 (hardest) .. JLPT 4; words are numbered from the easiest
// level on, so level index 3 begins at word 0.
//
//   JLPT& jlpt = sharedJLPT();
//   jlpt.getJLPTWordString(3, 0);            // the first line of JLPT 4
//   int level = -1;
//   int32_t number = jlpt.FindWord(u"食べる"_s, &level);
//
// Main thread only: operations share the data file handle and the candidate list.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "engine/dict/ZDict.h"
#include "study/jlpt/JLPTDataFormat.h"
#include "study/jlpt/JLPTFile.h"
#include "util/text/AttributedText.h"

// Ten one-byte flags: accept multi-byte words, hiragana readings, katakana readings, the
// verb-like ending, the i-ending, excluded, then one flag per level index 0..3. A word's
// attribute byte expands into the same layout.
using JLPTFilter = std::array<uint8_t, 10>;

namespace JLPTFilterFlag {
inline constexpr int MultiByte = 0;
inline constexpr int Hiragana = 1;
inline constexpr int Katakana = 2;
inline constexpr int VerbEnding = 3;
inline constexpr int IEnding = 4;
inline constexpr int Excluded = 5;
inline constexpr int FirstLevel = 6; // level index 0; level index n is FirstLevel + n
} // namespace JLPTFilterFlag

// Bits of a word's attribute byte.
namespace JLPTAttribute {
inline constexpr uint8_t MultiByte = 1;
inline constexpr uint8_t Hiragana = 2;
inline constexpr uint8_t Katakana = 4;
inline constexpr uint8_t VerbEnding = 8;
inline constexpr uint8_t IEnding = 16;
inline constexpr uint8_t Excluded = 128; // only ever taken over from "JLPT-info"
} // namespace JLPTAttribute

class JLPT : public CZDict {
public:
    static constexpr int32_t kDictID = 500;
    static constexpr CFStringEncoding kEncoding = 0x628; // Shift_JIS X0213
    static constexpr int kLevelCount = JLPTData::kLevelCount;
    static constexpr int kFilterFlags = 10;
    static inline const QString kWordInfoKey = QStringLiteral("JLPT-info");

    // Over the files jlptFilesFolder() names.
    JLPT();
    // Over "jlpt_dtc" and "jlpt_je" in the folder (ending with '/').
    explicit JLPT(const std::string& folder);
    ~JLPT() override;

    // --- Reading words ---
    // The audio file of the word's recording (FindWord, then AudioFileName); nothing when the
    // word or its recording is not found.
    virtual std::optional<QString> AudioFileForWord(const QString& word);
    // Fills the attribute bytes: "JLPT-info" when its size is the word count, then from the
    // data lines (which also fill the shared WordListData), stored back under "JLPT-info".
    virtual void LoadWordInfo();
    // Developer build of a data file from a source list: bytes written, or -1. The three
    // developer tools are plain members: nothing overrides them, and programs that never build
    // data files need not link them.
    int64_t BuildDataFile(const char* sourcePath);
    // The second, third and fifth TAB-separated fields of a source line as "word TAB reading
    // TAB meaning CR" in output (size bytes with a NUL): its length, or -1 with
    // "col <4 line=%s" logged when the line holds fewer than five TABs.
    int64_t ConvertSourceLine(const char* line, char* output, int64_t size);
    // Fills the candidate list with every word that passes the filter, shuffled; the cursor
    // goes to 0 and the filter becomes the current one. The count.
    virtual int32_t FilterWords(const JLPTFilter& filter);
    // The number within its level of the first line holding the word whole at its start or
    // after a separator (never from inside a character); the level index through level (may be
    // null). -1 when no line holds the word.
    virtual int32_t FindWord(const QString& word, int* level = nullptr);
    // The lines of words first .. first + count (count + 1 lines, each ending in CR) into
    // buffer (size bytes, NUL-terminated), stopping before a line that would not fit: the bytes
    // written. A negative first counts as 0; 0 when first is past the last word or the range
    // runs past it. flag is not used.
    virtual int64_t ReadWordLines(
        int32_t first, int32_t count, char* buffer, int64_t size, bool flag = false);
    // One test question: the next candidate's line, then up to choices meanings of other
    // candidates of the same kind. Nothing when no word passes the filter or the test word
    // has no line; word (may be null) receives the test word, -1 without a line.
    virtual std::optional<QStringList> FetchWords(
        const JLPTFilter& filter, int choices, int32_t* word = nullptr);
    // The word's attribute flags meet the filter's kinds (multi-byte, hiragana or katakana in
    // both), it is not excluded, and the filter takes its level. A negative word logs
    // "Wrong levelOfWord %d" and fails.
    virtual bool WordPassesFilter(int32_t word, const JLPTFilter& filter) const;
    // The word's number within its level; -1 for a word outside the data.
    virtual int32_t IndexWithinLevel(int32_t word) const;
    // The word's level index 0..3; -1 for a word outside the data.
    virtual int LevelOfWord(int32_t word) const;
    // Refills the shared WordListData from the data file and recomputes the attribute bytes
    // (without storing them): the lines read.
    virtual int32_t LoadWordTable();
    // The word's whole data line (no CR), from WordListData when it holds it, else from the
    // data file; nothing for a word outside the data or an empty line.
    virtual std::optional<QString> WordString(int32_t word);
    // "JLPT", then for every row "word (JLPT=n)" with the row's page as level index and its
    // offset as number, n the level index + 1; empty for no rows.
    virtual AttributedText FormatWordLevels(const CResults* rows);
    // The word's line split: word (first ';' as three blanks) and rest (reading, TAB, meaning
    // with its first ';' as three blanks). kEncoding, or -1 (the buffers untouched) for a
    // level or number outside the data, or when the data file cannot be read (logged).
    virtual int getJLPTWord(int level, int32_t number, QByteArray& word, QByteArray& rest);
    // The word's whole data line up to its CR; nothing outside the data.
    virtual std::optional<QString> getJLPTWordString(int level, int32_t number);
    // Always true: the path exists, possibly empty.
    virtual bool HasDataFilePath() const;
    // The archive's first member extracted into the data folder's "jlpt" folder under its own
    // name reduced to a plain file name: true on success.
    virtual bool ExtractToJLPTFolder(const char* archivePath);
    // The recording of the word: "<jlpt>/JLPT L/JLPT LJE (r).mp3", else
    // "<jlpt>/JLPT L/JE (r).mp3" (L the level index + 1, r the recording number); nothing
    // when neither exists or the word is outside the data.
    virtual std::optional<QString> AudioFileName(int level, int32_t number);
    // The word count of the level index taken modulo 4.
    virtual int32_t WordCountOfLevel(int level) const;
    // Developer tool: the data lines whose word begins with a kanji, as "word [reading] meaning",
    // merged with the kanji lines of the EDICT file, written sorted to outputPath: true when
    // written.
    bool BuildEdictWordFiles(const char* edictPath, const char* outputPath);

    // --- The dictionary interface ---
    // The lines holding the whole key at their start or after a separator, the match marked.
    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    // One row (dictID 500, offset 0, page 0, fit the query's characters, items the hits) when
    // a line holds the query as Search finds it; nothing for an empty query or no data.
    SearchResult FindEntries(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings()) override;
    // A line's word or reading is the word, or one of the forms the field lists ("足; 脚",
    // "~円", "けっこん (する)"), byte for byte in the data's encoding.
    bool HasWord(
        const QString& word, const SearchSettings& settings = currentSearchSettings()) override;
    const char* GetKindName(char* text, int64_t size) const override;
    // The viewer reads the words by lines (ReadWordLines).
    bool ReadsViewerRanges() const override;
    LineIndexDict LineIndexFacts() override;
    CFStringEncoding ViewerRangeEncoding() const override;
    std::optional<int64_t> ReadViewerRange(const CFileBlock& block, int64_t first, int64_t count,
        bool formatted, char* text, int64_t size) override;

    // --- What the data holds ---
    int32_t WordCount() const { return mWordCount; }
    // The first word of the level index; -1 outside 0..3.
    int32_t LevelStart(int level) const;
    int GreatestLineLength() const { return mGreatestLength; }
    // The word's recording number; -1 outside the data.
    int32_t RecordingNumber(int32_t word) const;
    // The word's attribute byte; 0 outside the data.
    uint8_t AttributeByte(int32_t word) const;
    const std::string& DataFilePath() const { return mDataFile.path(); }
    const std::vector<int32_t>& Candidates() const { return mCandidates; }
    int32_t CandidateCursor() const { return mCursor; }
    const JLPTFilter& CurrentFilter() const { return mFilter; }

private:
    void ReadRecordingNumbers(const std::string& path);
    void ReadTrailer();
    // The word number of level index and number; -1 outside the data.
    int32_t WordNumber(int level, int32_t number) const;
    // The line of the word in the inflated lines, without its CR; empty outside them.
    QByteArrayView LineOf(const QByteArray& lines, int32_t word) const;
    // Opens the data file and hands each line to visit in word order until visit answers
    // false or a line has no bytes: the word it stopped at, -1 when the file cannot be read.
    int32_t ScanLines(const std::function<bool(int32_t word, QByteArrayView line)>& visit);
    // Refills the shared WordListData and the computed attribute bits: ScanLines' answer.
    int32_t FillWordTable();
    // The lines holding the key as a found word, appended to output (may be null) with the
    // match marked: their count, 0 when the data file cannot be read.
    int32_t CountHits(const std::string& key, CStyleTextHandler* output);

    JLPTFile mDataFile;
    int32_t mWordCount = 0;
    JLPTData::LevelCounts mLevelCounts {};
    JLPTData::LevelCounts mLevelStarts {};
    std::vector<int64_t> mLineStarts; // word count + 1 entries
    std::vector<int32_t> mRecordings;
    std::vector<uint8_t> mAttributes;
    uint8_t mGreatestLength = 0;
    std::vector<int32_t> mCandidates;
    // The forms of the lines' words and readings, gathered by the first HasWord.
    std::optional<std::unordered_set<std::string>> mWords;
    int32_t mCursor = 0;
    JLPTFilter mFilter {};
};

// The process-wide JLPT dictionary, made on first use.
JLPT& sharedJLPT();
