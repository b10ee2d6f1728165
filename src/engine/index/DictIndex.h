#pragma once

// EDICT-type dictionaries (one Shift-JIS entry per line: headword, an optional reading in
// brackets, glosses between slashes) with their key index ".idxn": building the index,
// searching with it, short lookups for the viewers, and the word lists and statistics of the
// study and information windows.
//
//   CDictIndex dict("/data/edict");
//   dict.LoadIndex(&progress);                 // builds ".idxn" and ".idxl" when stale
//   dict.Search(query, handler, nullptr, &fit, &total);   // rated, highlighted entries
//
// An index build never runs while the dictionary is searched; searches may run on several
// threads at once: each keeps its ranked lines and its reader of the text to itself.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "engine/index/DictCoder.h"
#include "engine/index/EdictStatistics.h"
#include "engine/index/IndexPart.h"
#include "engine/index/IndexSorters.h"
#include "engine/dict/SearchSettings.h"
#include "engine/dict/TextDict.h"
#include "engine/styled/TextScrap.h"
#include "util/files/FileOpener.h"
#include "util/files/HeldText.h"
#include "util/text/MatchRating.h"

// --- Shared records ---

// Two signed 32-bit integers.
struct IntPair {
    IntPair(int32_t first = 0, int32_t second = 0)
        : first(first)
        , second(second)
    {
    }
    int32_t first;
    int32_t second;
};

// --- Queries ---

inline constexpr int kMaxQueryCandidates = 10;
using QueryCandidate = std::array<unsigned char, 256>; // length-prefixed
using QueryCandidates = std::array<QueryCandidate, kMaxQueryCandidates>;

// True when a mark between alternatives begins the NUL-terminated text after separator bytes
// and full-width symbols: '&', the full-width ampersand (0x81 0x95) or the word "and" (any
// case) followed by a separator other than the end. offset (may be null) receives the bytes up
// to the end of the mark: " and dog" gives 4, " & dog" 2; " android" and " and" give false.
bool findAndSeparator(const char* text, uint32_t* offset);
// The text begins, after separator bytes, with '&' or the full-width ampersand 0x8195.
bool startsWithAmpersand(const char* text);

// Seconds on the search stopwatch at four points of the calling thread's last search: start,
// file opened, entries matched, done. One set per thread, so searches on several threads do
// not write over each other's.
extern thread_local std::array<float, 4> kSearchTimingMarks;

// --- Entry lines ---

// Turns a raw EDICT line into display text in output (capacity bytes, NUL-terminated): the
// line end dropped; with dropId a trailing "#ID=" and its number cut; a final "(P)" (with the
// "/" before it, and one character after it) replaced by a blank and the common-word mark
// 0x81 0x96 (common set), else one trailing "/" dropped; one leading blank skipped; then
// formatEdictEntry with the format's romaji and marks. partOfSpeech receives the first mark's
// code (0 for none). The length.
//   猫 [ねこ] /(n) cat/(P)/  ->  猫 [ねこ] cat ＊\r, common (romaji off)
int64_t prepareEdictEntry(const char* line, int64_t length, char* output, int64_t capacity,
    int16_t* partOfSpeech, bool* common, bool dropId, const ResultFormat& format);

// The rating of the match start..end (inclusive; start -1 for none) of a key of keyLength
// bytes in a prepared entry line, with the entry's common flag and part of speech; margins,
// when given, are the match's (matchWordMargins), not worked out again.
MatchRating rateEntryMatch(const char* line, int64_t length, int64_t start, int64_t end,
    int keyLength, bool common, int16_t partOfSpeech, const MatchMargins* margins = nullptr);
// A rating of the match ending at end, whose word has the margins, that no line with this
// match rates better than in any part the lines are ranked by: the margins, the okurigana, key
// length and common flag as rateEntryMatch gives them, the other parts at their best. Cheap:
// the line's words, commas and parentheses are not walked.
MatchRating boundOfEntryMatch(const char* line, int64_t length, int64_t end,
    const MatchMargins& margins, int keyLength, bool common);

// "gloss\treading" of an entry line (changed in place): the first sense, or the first two
// joined by "," when a third follows and the second is not the "(P)" mark; parenthesised
// parts removed, white space trimmed. Nothing when the line has no headword or no closed
// first gloss. "犬 [いぬ] /(n) dog/(P)/" gives "dog\tいぬ".
std::optional<QString> formatCommonEntryGloss(char* line);
// The string without leading and trailing white space.
QString trimWhitespace(const QString& text);

// --- Word lists ---

// The span of the parenthesised groups that begin the text after blanks, through the last ')'
// at depth 0 before any other character: "(n) (vs) study" gives {0, 7}; {-1, -1} when the
// text does not begin with a closed group.
IntPair leadingParenRange(const char* text);

// Cuts an entry line in place at its first "/": headword and reading (between " [" and "] ";
// headword null and reading the whole text when there is no reading), the glosses after the
// leading parenthesised groups (reserved), and those groups (posGroup). Any output may be
// null. The number of headword and reading found; 0 without "/".
int splitEdictLine(char* line, char** headword, char** reading, char** reserved, char** posGroup);

// A kanji headword classified for the kanji sub-lists.
struct ClassifiedWord {
    const char* kanjiStart = nullptr;
    const char* readingStart = nullptr;
    int32_t kanjiLength = 0; // bytes, okurigana included
    bool okurigana = false;
    int32_t listIndex = -1; // 0 one kanji, 1 one kanji with okurigana, ... 11; -1 none
};

// --- The dictionary ---

// The entry lines one call reads: from the dictionary's held text when it is held, else through
// a reader of the data file of the call's own, so that calls on several threads never share a
// file position.
class EntryLineReader {
public:
    // held: the held text, or null to read the file at path through a buffer of bufferSize.
    EntryLineReader(HeldText* held, const char* path, int64_t bufferSize);
    // Whether the text can be read.
    bool IsReadable() const { return mHeld || mFile; }
    // The line at offset as CZFile::ReadLine reads it: the bytes stored, -1 when none.
    int64_t ReadLineAt(char* text, int64_t capacity, int64_t offset);
    // Asks for the held bytes from offset on, ahead of a read (nothing without held text).
    void Prefetch(int64_t offset, int64_t count) const;

private:
    HeldText* mHeld;
    std::unique_ptr<CZFile> mFile;
};

class CDictIndex : public TDict {
public:
    static constexpr int64_t kDictionaryBufferSize = 64000;
    static constexpr int64_t kLineBufferSize = 8192;
    // The largest dictionary whose text a search holds in memory (see HoldText).
    static constexpr int64_t kMaxHeldTextSize = 64 * 1024 * 1024;

    // The text dictionary over the path with a cleared header, the coder set up and the size
    // known; the long name from the first line ("Japanese-English Electronic Dictionary" for
    // "edict").
    explicit CDictIndex(const char* path);
    ~CDictIndex() override;

    // LoadIndex: non-zero when the index is usable.
    int MakeIndex(CProgressT* progress) override;
    // A search keeps its ranked lines and its reader to itself.
    bool SearchesAtOnce() const override { return true; }

    // --- The index file ---
    const DictHeader& GetHeader() const { return mHeader; }
    const CDictCoder& GetCoder() const { return mCoder; }
    // The part of the index file holding keys of the script: 1 fields 13-14, 2 fields 14-15,
    // 3 fields 15-16, any other fields 13-16.
    void GetScriptRange(int script, int64_t* first, int64_t* last) const;

    // --- Building ---
    // Checks the index and rebuilds it when stale (with ".idxl"), reporting to the progress
    // reporter when there is one. Whether the index is valid afterwards.
    bool LoadIndex(CProgressT* progress);
    // The index file exists and its header holds the current dictionary size (field 2), its
    // own length (field 7) and sections in order within it.
    bool CheckIndexHeader();
    // Reads every line into the sorters and writes ".idxn": the distinct keys written, 0 when
    // nothing was written (sorters unavailable, file unreadable, cancelled, write failed; no
    // index file is left then).
    int32_t BuildIndex(CProgressT* progress);
    struct CodedWord;
    struct LineBatch;
    // Files every indexable word of every line and writes ".idxl": the words filed, -1 when
    // the dictionary cannot be opened or the user cancelled.
    int64_t ExtractWords(CProgressT* progress);
    // Cuts the lines of a batch into indexable words and codes them; safe on several threads.
    void CodeWords(LineBatch& batch) const;
    // Codes the word (its key changed in place) into the batch with the address.
    void CodeWord(IndexItem& word, int32_t address, LineBatch& batch) const;
    // Files the batch's words of one sorter, adding what they count for the header to counts.
    void FileWords(const LineBatch& batch, int shard, int32_t* counts);
    // Writes the sorted buckets behind the header: false (and no index file) on failure.
    bool WriteTable();
    // The index records of a range of buckets, made into out (the block's size): false when
    // the sorters hold other bytes than the block was sized for.
    struct RecordBlock;
    bool MakeRecords(RecordBlock& block, unsigned char* out) const;
    bool CreateSorters();
    void DeleteSorters();
    // "<verb> <short name>..." as a length-prefixed string, valid until the next call.
    const unsigned char* ProgressText(const char* verb);

    // --- Entry lines ---
    // The prepared text of a raw line (see prepareEdictEntry; the ID cut for the examples
    // kind). The EDICT dictionary may replace it.
    virtual int64_t EntryTextAt(const char* line, int64_t length, char* output, int64_t capacity,
        int16_t* partOfSpeech, bool* common, const ResultFormat& format);
    // Reads the line at the address (the next line when negative) of the held text or else of
    // the open dictionary, and prepares it: its length, negative at the end of the file.
    int64_t MatchLineAt(int64_t address, char* output, int64_t capacity, int16_t* partOfSpeech,
        bool* common, const ResultFormat& format);
    // The reader of one call's entry lines: the held text (held now unless too large), else
    // the data file opened with a buffer of at most bufferSize bytes.
    EntryLineReader OpenEntryLines(int64_t bufferSize);
    // Reads the line at the address through the call's reader and prepares it: its length,
    // negative when it cannot be read.
    int64_t PreparedLineAt(EntryLineReader& lines, int64_t address, char* output,
        int64_t capacity, int16_t* partOfSpeech, bool* common, const ResultFormat& format);
    // PreparedLineAt for an address the index lists: a text that ends before it was cut after
    // it was indexed, and the search fails (DictReadError) rather than finding nothing.
    int64_t ListedLineAt(EntryLineReader& lines, int64_t address, char* output,
        int64_t capacity, int16_t* partOfSpeech, bool* common, const ResultFormat& format);
    // Finds the normalised key (keyLength bytes) in the line of length bytes, comparing
    // normalised characters, symbols skipped and marked-up runs (byte 5 to ']') stepped over; a
    // match counts from minimum bytes. start and end receive its first and last byte, whole
    // whether all of the key matched. The bytes matched.
    int FindKeyInLine(const char* line, int64_t length, const char* key, int keyLength, int minimum,
        int64_t* start, int64_t* end, bool* whole, bool fold) const;
    // Reads, prepares, filters (the format's word type) and rates the entry at the address for
    // one normalised key and adds it to the search's scrap; flags becomes 1 when the whole key
    // matched. The bytes matched, 0 when the entry was filtered out.
    int MatchSingleKey(EntryLineReader& lines, CTextScrap& scrap, int64_t address,
        const unsigned char* key, int32_t* flags, bool fold, const ResultFormat& format);
    // The same for several normalised keys, through MatchCandidatesInLine.
    int MatchCandidatesAt(EntryLineReader& lines, CTextScrap& scrap, int64_t address,
        const QueryCandidates& candidates, int count, int32_t* flags, bool fold,
        const SearchSettings& settings);
    // Matches the keys in query order in the prepared line, rates the first range and adds the
    // entry to the scrap with its ranges: the bytes matched, 0 when the whole-word rule of the
    // whole-text modes rejected it.
    int MatchCandidatesInLine(CTextScrap& scrap, const char* line, int64_t length,
        const QueryCandidates& candidates, int count, int32_t* flags, bool fold, bool common,
        int16_t partOfSpeech, SearchMode mode);

    // --- Searching ---
    // Writes the entries matching the length-prefixed Shift-JIS query into output, best rated
    // first; fit receives the query bytes matched, total the entries found. The entries
    // written, 0 when nothing was found or the query gave no key.
    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    // SplitQuery, each candidate normalised, the longest (first of equals) copied to longest.
    int BestCandidate(const unsigned char* query, QueryCandidates& candidates,
        unsigned char* longest, int* separatorIndex, SearchMode mode);
    // Up to ten indexable words of the query; separatorIndex receives the 1-based number of
    // the word before the first "&"/"and" (0 when none). The number of words.
    int SplitQuery(const unsigned char* query, QueryCandidates& candidates, int* separatorIndex,
        SearchMode mode);
    // The next indexable word of text (count bytes followed by a NUL) into word: the bytes
    // consumed; -1 when an opening parenthesis comes before an indexable word. Outside the
    // whole-text modes a word also ends where the script changes (isBreakAfter).
    int NextQueryWord(const char* text, int count, unsigned char* word, SearchMode mode);
    // Looks the candidates up, longest first, keeping the addresses common to all that were
    // found: result's count; matched receives the best keys found, matchedLength their length.
    int32_t LookupCandidates(const QueryCandidates& candidates, int count, unsigned char* matched,
        int16_t* matchedLength, COffsetArray& result, SearchMode mode);
    // The query's word that consumed the most bytes (the first of equals) into longest; a word
    // after "&" once a prefix of 2 bytes is known goes to rest. The longest word's length.
    int LongestKnownPrefix(
        const unsigned char* query, unsigned char* longest, unsigned char* rest, SearchMode mode);
    // The first entry line, among those of the query's longest known word, that starts with
    // the matched part of the query, into output: its length (fit receives the matched
    // length), 0 when none.
    int64_t TryTranslateAsName(const char* query, int16_t* fit, char* output, int64_t capacity,
        SearchMode mode = currentSearchSettings().mode);

    // --- Lookups for viewers ---
    // The addresses of the entries whose key matches the word in the mode (WholeWord: the
    // keys that are the whole word): result's count.
    int32_t FindWordOffsets(
        const QString& word, COffsetArray& result, SearchMode mode = currentSearchSettings().mode);
    // The next two look the word up in WholeWord mode, whatever the setting says.
    // The first gloss of the word's entry, preferring the entry whose line holds the reading.
    std::optional<QString> FindFirstGloss(const QString& word, const QString& reading);
    // "gloss\treading" of the word's own entry: the entry whose headword is the word, else
    // whose reading is (a word written in kana, "コーヒー" of "珈琲 [コーヒー]"), else the first of
    // the longer words whose keys hold it; within each, the common ("(P)") entry first. So 目
    // gives "eye" of "目 [め]", not the common compound "引け目".
    std::optional<QString> FindCommonEntry(const QString& word);
    // FindCommonEntry of the word's own entries only (headword or reading): nothing when only
    // longer words hold it.
    std::optional<QString> FindOwnEntry(const QString& word);

    // --- Word lists and statistics ---
    // Writes "headword\treading\t/glosses" of every entry with the part-of-speech mark to the
    // mark's list file: the lines written; 0 without a mark, -2 when the list cannot be
    // created, -3 when the dictionary cannot be opened.
    int32_t ExportWordList(const char* mark);
    // Sorts the kanji headwords into the twelve kanji sub-lists and writes them: 0, or -3 when
    // the dictionary cannot be opened.
    int32_t ReportUniqueWords();
    // Fills the word's kanji run and sub-list index from headword and reading.
    static void ClassifyWord(ClassifiedWord& word, const char* headword, const char* reading);
    // Line counts by script, leading kanji and kanji grade.
    EdictStatistics& DumpKanjiStatistics(EdictStatistics& statistics);

protected:
    // The reader of the key index, holding a valid index in memory.
    CPart& IndexPart() { return mPart; }
    // The data file's size, asked afresh without touching the file's own state (a search's
    // progress reads it while other searches run).
    int64_t DataFileSize() const;
    // Codes a word (kana folded unless it holds kanji) and looks it up in the section of its
    // script: the addresses found, 0 when the key is too short.
    int32_t LookUpWord(
        const unsigned char* word, unsigned char* bestKey, COffsetArray& found, SearchMode mode);

private:
    // Holds the dictionary's text (its blocks read as searches reach them) unless larger than
    // kMaxHeldTextSize: whether it is held. A search reads hundreds of entries spread over the
    // whole file, and one system call for each would cost more than the rest of the search;
    // reading the whole text up front would cost a one-off look-up far more.
    bool HoldText();

    DictHeader mHeader;
    CDictCoder mCoder;
    std::unique_ptr<SorterShards> mSorters; // only during a build
    CPart mPart;
    HeldText mHeldText; // until the next LoadIndex
    std::mutex mHoldingText; // opening mHeldText
    bool mIsEdict = false;
    unsigned char mProgressText[kPascalBufferSize] = {};
};
