#pragma once

// The lines a dictionary search collects before it writes them out: each entry line with its
// rating, its match (one span or up to ten ranges), a style number and its encoding, kept in
// rating order. A level (the best match length accepted so far) lets a longer match replace
// all shorter ones. When the search is done the scrap writes the lines into styled text with
// the matches highlighted, or formats them as HTML. Also the small HTML builders of result
// pages.
//
//   scrap.Clear();
//   scrap.AddMatch(line, n, 3, 1, &start, &end, rating, 1, 1);
//   scrap.WriteResults(&text, settings, 0);   // the lines, best rated first

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <QString>

#include "engine/dict/SearchSettings.h"
#include "engine/styled/StyleTable.h"
#include "util/containers/LComparator.h"
#include "util/containers/LVariableArray.h"

class CStyleTextHandler;
class CUniBuffer;

// How well a line matched; lines sort by it (see TextStringComparator).
struct MatchRating {
    uint8_t quality[7] {}; // 0 the common-word flag, then the match quality bytes 1 to 6
    int16_t keyLength = 0; // bytes of the matched candidate
    int16_t partOfSpeech = 0; // the entry's part-of-speech code
    int16_t okurigana = 0; // 1 when hiragana follows the match
};

inline constexpr int64_t kMaxTextStringLength = 65000;
inline constexpr int kMaxMatchRanges = 10;

// One line. An array item holds the fixed part and then textLength bytes of text.
struct TextString {
    MatchRating rating;
    uint8_t matchLength = 0; // bytes of the main match; 0 for none
    int64_t matchStart = 0;
    int32_t encoding = 0;
    uint16_t style = 0; // in the scrap's style table
    int64_t textLength = 0; // at most kMaxTextStringLength
    int32_t rangeCount = 0; // 0 for a line added without ranges
    int64_t rangeStarts[kMaxMatchRanges] {};
    int64_t rangeEnds[kMaxMatchRanges] {}; // inclusive
    char text[kMaxTextStringLength + 1];
};

static_assert(std::is_trivially_copyable_v<TextString>, "lines are stored as raw bytes");

// Bytes of the fixed part, before the text.
inline constexpr size_t kTextStringFixedSize = offsetof(TextString, text);

// What orders a stored line before its text bytes: common words first, then lines not matched
// inside parentheses, then by the quality bytes, hiragana after the match first, shorter keys,
// shorter texts. Smaller keys sort first.
using LineRankKey = std::array<int64_t, 10>;
// The key of a stored line (its fixed part and text, size bytes at least the fixed part).
LineRankKey lineRankKey(const void* item);
// The key of a line with that rating and stored text length.
LineRankKey rankKeyOf(const MatchRating& rating, int64_t textLength);

// A line a ranking holds, by its place: rank lines held (this one included) sort no later.
struct HeldRankKey {
    int32_t rank = 0;
    LineRankKey key {};
};

// Orders lines by their rank keys, then their text bytes.
class TextStringComparator : public LComparator {
public:
    int Compare(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    std::unique_ptr<LComparator> Clone() const override;
    // The same order for lines whose keys are known.
    static int CompareRanked(const LineRankKey& key1, const void* item1, uint32_t size1,
        const LineRankKey& key2, const void* item2, uint32_t size2);
};

// Lines kept sorted by their rating (indexes from 1).
class CTextStringArray : public LVariableArray {
public:
    CTextStringArray();
    ~CTextStringArray() override;

    // Stores the fixed part and the text (cut to 65000 bytes) in sorted place; the index, 0
    // when refused.
    virtual int32_t AddLine(const TextString& line);
    // The whole line, its text cut to 64999 bytes and 0-terminated; false for a bad index.
    virtual bool GetLine(int32_t index, TextString& line) const;
    // Only the fixed part.
    virtual bool GetLineHeader(int32_t index, TextString& line) const;
};

class CTextScrap : public CTextStringArray, public CStyleTable {
public:
    CTextScrap();
    ~CTextScrap() override;

    // A line without rating or match, in Mac Japanese (1). The index, 0 when refused. A negative
    // length means 0-terminated text (here and below).
    virtual int32_t AddTextLine(const char* text, int64_t length, uint16_t style);
    // -1 (nothing added) when level is below the scrap's; a higher level clears the scrap first
    // and becomes its level. 1 when added, 0 when refused.
    virtual int AddStyledLine(const char* text, int64_t length, int64_t matchStart, int16_t level,
        uint16_t style, const MatchRating& rating, int32_t encoding);
    // A line with up to ten match ranges (sorted and thinned first); a longer match raises the
    // level but nothing is cleared or refused.
    virtual bool AddMatch(const char* text, int64_t length, int matchLength, int rangeCount,
        const int64_t* rangeStarts, const int64_t* rangeEnds, const MatchRating& rating,
        uint16_t style, int32_t encoding);
    // A line in the first table style equal to the given one (added to the table when none
    // is; style 1 when the table is full).
    virtual int32_t AddLineInStyle(const char* text, int64_t length, const TextStyle& style);
    // Removes all lines (ranked ones too); level 0.
    virtual void Clear();

    // From now until FinishRanking, AddMatch ranks its lines apart: the best keep lines are
    // held in the order a sorted insertion gives them, a line dropped as soon as more are
    // held. Each insertion moves a few bytes per line held, not the lines themselves.
    void StartRanking(int32_t keep);
    // While a ranking holds all the lines it keeps: the rank key of the last of them.
    std::optional<LineRankKey> WorstRankKey() const;
    // While a ranking runs: the keys of every step-th line it holds and of its last, best
    // first, into samples (emptied first).
    void SampleRanking(int32_t step, std::vector<HeldRankKey>& samples) const;
    // Tells the ranking of a key that as many lines as it keeps, held elsewhere for the same
    // search, sort before: lines whose rank key is above it are dropped at once.
    void BoundRanking(const LineRankKey& key);
    // Takes over the lines another scrap's ranking holds (for the same search, over entries
    // that come after this one's) and its level: what the two rankings would hold had all
    // those lines been added here, in turn. The other scrap's ranking ends.
    void MergeRanking(CTextScrap& other);
    // Appends the ranked lines, best first, and keeps the scrap sorted from then on: the
    // number of lines dropped.
    int64_t FinishRanking();
    // While a ranking holds all the lines it keeps: whether every line whose rank key is at
    // least the bound's (a rating no better in any part, a text of that length) sorts after
    // all of them, so that AddMatch would drop it at once.
    bool RanksBelowAllHeld(const MatchRating& bound, int64_t textLength) const;
    // What AddMatch does with such a line, without the line: its match length raises the
    // level, and it counts as dropped.
    void AddDroppedMatch(int matchLength);
    // Writes at most the settings' maxEntries lines (and at most lastLine when it is not 0)
    // into the handler with their matches highlighted, until one does not fit; the number
    // written. WholeWord keeps only the lines of the shortest key length (longer keys above 4
    // are skipped; a shorter one starts the handler afresh). Romaji and part-of-speech marks
    // as the settings' format says.
    virtual int WriteResults(
        CStyleTextHandler* handler, const SearchSettings& settings, int lastLine);
    // The lines as HTML, each highlighted by highlightTermsHtml in its own encoding (the lines
    // WriteResults would write).
    virtual QString FormatResults(const SearchSettings& settings);
    // FormatResults as Shift_JIS X0213 bytes, the text dictionaries' own encoding.
    std::string FormatResultsAsShiftJIS(const SearchSettings& settings);

    // A Shift_JIS X0213 line matched over level bytes at matchStart, rated by its length and
    // level; -1 when level is below the scrap's, otherwise as AddStyledLine clears, the index.
    int32_t SetLine(const char* text, int64_t length, int64_t matchStart, int16_t level);

    int16_t GetLevel() const { return mLevel; }

private:
    // Fills the scratch line with the text and no rating, match or ranges.
    TextString& Scratch(const char* text, int64_t length, uint16_t style, int32_t encoding);
    // Walks the lines to write in order, applying WholeWord: reset() when a shorter key starts
    // the output afresh, write(line) for each line kept (false stops the walk).
    template <typename Reset, typename Write>
    void WalkLines(const SearchSettings& settings, int lastLine, Reset&& reset, Write&& write);

    class Ranking;

    int16_t mLevel = 0;
    std::unique_ptr<TextString> mScratch;
    std::unique_ptr<Ranking> mRanking; // while a ranking runs
};

// --- HTML fragments ---

// The line as HTML: its bytes up to a final CR (left out), with from..to (inclusive) wrapped in
// <font color="#aa0000"> ... </font>, and "<br>" before it (breakFirst) or after it; with
// tabsAsBreaks every TAB after the match becomes "<br>". "a cat" with 2..4 gives
// a <font color="#aa0000">cat</font><br>.
QString highlightTermsHtml(const char* text, int64_t length, int64_t from, int64_t to,
    bool breakFirst, bool tabsAsBreaks, uint32_t encoding = 0x628);

// "EDICT (2 entries)\r\r" for a count of 2 (the name upper-cased, "(1 entry)" for 1), the name
// as given and "\r\r" for a count below 1; written into capacity bytes at most (with its 0).
// Returns the length written.
int64_t formatHeaderLine(int64_t count, const char* name, char* output, int64_t capacity);

// The header block of a dictionary's results: an optional "<hr>", then
// <h5><b><font color="#000099">NAME (n entries)\r\r</font></b></h5> with the name upper-cased
// and cut at its first '.', then the extra text when it is not null.
QString resultHeaderHtml(
    const QString& dictionaryName, const QString& extra, bool rule, int64_t count);

// Appends the page head with the title; the buffer's length in bytes afterwards.
int64_t htmlHeadWithTitle(CUniBuffer& buffer, const QString& title);

// There is no source of transcriptions: appends nothing and returns false.
bool transcriptionHtml(const QString& word, CUniBuffer& buffer);
