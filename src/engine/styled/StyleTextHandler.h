#pragma once

// The builder of styled result text: a byte buffer of fixed capacity, its run table and an
// array of ready-made attributed strings (records). Producers append bytes in numbered styles
// of the handler's own style table; a new run opens only when the style changes. An append that
// would overflow the buffer leaves one truncation notice in its place; after that, appends that
// do not fit are refused without a second notice until Reset.
//
//   CStyleTextHandler text(4096, 100);
//   text.AddRecord("cat\r", 4, 1);          // one run in style 1
//   text.AddPairByKind("a cat\r", 6, 2, 4, 1);  // "a " style 1, "cat" style 2, "\r" style 1

#include <cstdint>
#include <memory>

#include <QList>

#include "engine/styled/StyleTable.h"
#include "engine/styled/StyledText.h"
#include "util/text/AttributedText.h"

class CStyleTextHandler : public CStyleTable {
public:
    // Style number of AddRecord that appends a record reference.
    static constexpr int kRecordStyle = kFontCodeRecord;

    // Text of capacity bytes (plus 2000 spare, zero-filled) and room for maxRuns runs; running
    // out of memory ends the process.
    CStyleTextHandler(int64_t capacity, int64_t maxRuns);
    virtual ~CStyleTextHandler();
    CStyleTextHandler(const CStyleTextHandler&) = delete;
    CStyleTextHandler& operator=(const CStyleTextHandler&) = delete;

    // Empty text and runs, no overflow, no records, the default styles at the current text
    // size and colours.
    void Reset();
    void SaveState();
    // Back to the saved length, run count and style: a partly written entry disappears (records
    // it added stay).
    void RestoreState();
    // Back to an earlier length and run count (as GetLength and GetRunCount gave them): what was
    // written since disappears, records it added stay, the style is the last run's.
    void CutBackTo(int64_t length, int64_t runCount);
    // Takes back the bytes of the last append and the run it opened (a heading nothing
    // followed); a run the append only continued stays.
    void RemoveLastRun();

    // The core append; a negative count means 0-terminated bytes. False when the run table is
    // full, or the bytes do not fit (the first time, the truncation notice is written instead).
    bool AddText(const char* bytes, int64_t count, const TextStyle& style);
    // A line in table style k; a line ending in the Shift-JIS common-word mark 0x81 0x96 (before
    // an optional CR) gets the UTF-8 mark "＊" in font 598 instead. k = kRecordStyle appends the
    // bytes (a record index, see AddAttributedRecord) as a record reference.
    bool AddRecord(const char* bytes, int64_t count, int k);
    // Adds the record to the array and a record-reference run that names it; false (and the
    // record dropped again) when the run does not fit.
    bool AddAttributedRecord(const AttributedText& record);
    // Style 1 in the colour; always true.
    bool AddColoredText(const char* bytes, int64_t count, RGBColor color);
    // Table style k with the font and, when given, the colour replaced.
    bool AddTextWithColor(
        const char* bytes, int64_t count, int16_t font, int k, const RGBColor* color);
    // Table style k in the font code of the encoding (0 for encodings without one).
    bool AddEncodedText(const char* bytes, int64_t count, uint32_t encoding, int k);
    // Bytes from..to (inclusive) in style 2, the rest in style 1, both in the encoding's font
    // code (their own fonts for encodings without one); all in style 1 unless from < to.
    bool AddEncodedWithSpan(
        const char* bytes, int64_t count, int64_t from, int64_t to, uint32_t encoding);
    // spanLength bytes from start in style 2, the rest in style 1, both in the font.
    bool AddTextWithSpan(
        const char* bytes, int64_t count, int64_t start, int64_t spanLength, int16_t font);
    // from..to (inclusive) highlighted in the style pair of the kind (0 and 104: 16/17; 5: 1/15;
    // 7 and 103: 11/12; 19: 1/21; others 1/2); a one-byte span is not highlighted. False without
    // appending when three more runs or the bytes would not fit.
    bool AddPairByKind(const char* bytes, int64_t count, int64_t from, int64_t to, int kind);
    // UTF-8 text in font 598 with the blank-separated words (at most 11, each searched after the
    // previous match, ignoring case) wrapped in <font color="#aa0000"> ... </font>.
    bool AddHighlighted(const char* utf8Text, const char* words);
    // The Shift-JIS mark of a part-of-speech code ('n ', 'aj', 'an', 'av', 'ex', 'v ', 'v1',
    // 'v5') and a blank, in the code's colour; false and nothing appended for other codes.
    bool AddPartOfSpeechMark(uint16_t code);
    // Appends the other text, its runs and its records; when not all fits, cuts back to a line
    // break within the last three runs that fit. True when all of it was taken.
    bool Append(const CStyleTextHandler& other);

    // Readers (the text views' converter).
    const char* GetText() const { return mText.get(); }
    int64_t GetLength() const { return mLength; }
    int64_t GetCapacity() const { return mCapacity; }
    int64_t GetMaxRuns() const { return mMaxRuns; }
    int16_t GetRunCount() const { return mRuns->scrpNStyles; }
    const StScrpRec& GetRuns() const { return *mRuns; }
    const ScrpSTElement& GetRun(int index) const { return mRuns->runs()[index]; }
    bool HasOverflowed() const { return mOverflow; }
    QList<AttributedText>& Records() { return mRecords; }
    const QList<AttributedText>& Records() const { return mRecords; }

private:
    void SetRunCount(int64_t count) { mRuns->scrpNStyles = static_cast<int16_t>(count); }

    std::unique_ptr<char[]> mText;
    int64_t mLength = 0;
    std::unique_ptr<std::byte[]> mRunBlock;
    StScrpRec* mRuns = nullptr; // at the start of mRunBlock
    int64_t mSavedLength = 0;
    int64_t mSavedRunCount = 0;
    int64_t mLastPieceStart = 0;
    TextStyle mCurrentStyle {};
    TextStyle mSavedStyle {};
    int64_t mCapacity;
    int64_t mMaxRuns;
    bool mOverflow = false;
    QList<AttributedText> mRecords;
};

// The constructible form of a run: start 0, the shared handler's default font, the current text
// size, black. For text that comes without a run table.
struct StyleRun : ScrpSTElement {
    StyleRun();
};
static_assert(sizeof(StyleRun) == sizeof(ScrpSTElement));

// The process-wide handler (131072 bytes, 10000 runs), built on first use.
CStyleTextHandler& gSharedStyleText();
