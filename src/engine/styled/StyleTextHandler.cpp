/*
 * Builds styled text by keeping bytes and style runs in step. The producers' methods take a style
 * from the table, patch its font or colour, split the bytes where the style changes and pass the
 * pieces to AddText, which copies them in and opens runs. Append instead moves another handler's
 * bytes, runs and records over in bulk. Length, run count and current style describe one state and
 * have to change together, with a 0 kept at the length. Cutting back only lowers the counts; the
 * overflow flag survives it and is cleared by Reset.
 */
#include "engine/styled/StyleTextHandler.h"

#include "engine/prefs/EngineGlobals.h"
#include "japanese/EdictEntries.h"
#include "japanese/ResultMarks.h"
#include "util/files/ByteOrder.h"
#include "util/process/FatalError.h"
#include "util/text/Utf8Search.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

namespace {

// Bytes beyond the capacity; they keep the terminating 0 in place whatever was appended.
constexpr int64_t kSpareBytes = 2000;
// With less than this free when an append overflows, the notice counts as given even if it does
// not fit either.
constexpr int64_t kNoticeRoom = 1024;
// The run count is a 16-bit field and run starts are 32-bit.
constexpr int64_t kMaxRunCount = std::numeric_limits<int16_t>::max();
// Keeps capacity plus spare within 32 bits, so each offset into the text can be stored as a run
// start.
constexpr int64_t kMaxCapacity = std::numeric_limits<int32_t>::max() - kSpareBytes;

constexpr RGBColor kNoticeColor { 0x7777, 0, 0x4444 };
constexpr std::string_view kHighlightOpen = "<font color=\"#aa0000\">";
constexpr std::string_view kHighlightClose = "</font>";

struct PosColor {
    uint16_t code;
    RGBColor color;
};
constexpr PosColor kPosColors[] = {
    { kPosAdjective, { 0xEEEE, 0xBBBB, 0 } },
    { kPosAdjectivalNoun, { 0xBBBB, 0xEEEE, 0 } },
    { kPosAdverb, { 0, 0x8888, 0 } },
    { kPosExpression, { 0, 0x5555, 0x5555 } },
    { kPosNoun, { 0xDDDD, 0, 0 } },
    { posCode('v', ' '), { 0, 0, 0xBBBB } },
    { kPosIchidanVerb, { 0, 0, 0xBBBB } },
    { kPosGodanVerb, { 0, 0, 0xBBBB } },
};

// The (plain, highlight) style numbers of a producer's match kind.
std::pair<int, int> stylePairOfKind(int kind)
{
    // Kinds without a case of their own share the plain text and match styles, so a new kind works
    // before it is listed here.
    switch (kind) {
    case 0:
    case 104:
        return { 16, 17 };
    case 5:
        return { 1, 15 };
    case 7:
    case 103:
        return { 11, 12 };
    case 19:
        return { 1, 21 };
    default:
        return { 1, 2 };
    }
}

// Writes the pieces [0, from), [from, end) (highlighted) and [end, count) through write, stopping
// at the first failure; empty pieces are skipped.
template <typename PieceWriter>
bool writeSpanPieces(int64_t count, int64_t from, int64_t end, PieceWriter&& write)
{
    // Offsets come from match positions; clamped, no piece reaches outside the bytes.
    from = std::clamp<int64_t>(from, 0, count);
    // Clamped against the from already clamped, so the three lengths are never negative and add up
    // to count. With count 6, from 2 and end 5 the pieces are 0-2, 2-5 and 5-6; with from 8 both
    // ends become 6 and all of it is plain.
    end = std::clamp<int64_t>(end, from, count);
    const struct {
        int64_t start, length;
        bool highlighted;
    } pieces[] = { { 0, from, false }, { from, end - from, true }, { end, count - end, false } };
    for (const auto& piece : pieces) {
        if (piece.length > 0 && !write(piece.start, piece.length, piece.highlighted))
            return false;
    }
    return true;
}

} // namespace

// Both limits are clamped before anything is allocated, so a negative request gives an empty but
// usable handler, and the run count fits its 16-bit field.
CStyleTextHandler::CStyleTextHandler(int64_t capacity, int64_t maxRuns)
    : mCapacity(std::clamp<int64_t>(capacity, 0, kMaxCapacity))
    , mMaxRuns(std::clamp<int64_t>(maxRuns, 0, kMaxRunCount))
{
    // Left unfilled but for the spare: the text is always ended at its length, and a megabyte
    // of zeros would make every page resident before anything is written.
    mText.reset(new (std::nothrow) char[static_cast<size_t>(mCapacity + kSpareBytes)]);
    if (!mText)
        FatalError("CStyleTextHandler::mText==nil  ");
    std::fill_n(mText.get() + mCapacity, kSpareBytes, '\0');
    // Not zero-filled either: a run is written whole when it is added, and only the runs
    // below the count are read. A search per dictionary makes one of these per keystroke.
    mRunBlock.reset(new (std::nothrow) std::byte[StScrpRec::blockSize(mMaxRuns)]);
    if (!mRunBlock)
        FatalError("CStyleTextHandler::mStyleH==nil  ");
    // mRunBlock owns the memory and mRuns only points into it, so it must not be deleted. Reset
    // writes through both mText and mRuns and therefore comes last.
    mRuns = new (mRunBlock.get()) StScrpRec;
    Reset();
}

CStyleTextHandler::~CStyleTextHandler() = default;

// Saving the state while the text is empty makes a RestoreState without an earlier SaveState lead
// back to empty text. Styles added with AddStyle are dropped, since the table is filled with the
// defaults again.
void CStyleTextHandler::Reset()
{
    SetRunCount(0);
    mLength = 0;
    mText[0] = '\0';
    mLastPieceStart = 0;
    mCurrentStyle = {};
    SaveState();
    mOverflow = false;
    SetDefaultStyles(RGBColor {}, gTextSize);
    mRecords.clear();
}

void CStyleTextHandler::SaveState()
{
    mSavedLength = mLength;
    mSavedRunCount = GetRunCount();
    mSavedStyle = mCurrentStyle;
}

void CStyleTextHandler::RestoreState()
{
    // CutBackTo sets the current style from the last run left, so the saved style has to be
    // assigned after it.
    CutBackTo(mSavedLength, mSavedRunCount);
    mCurrentStyle = mSavedStyle;
}

// The clamps let this only shorten: a length or run count beyond the present one changes nothing.
// The last piece's start is pulled back as well, or a later RemoveLastRun would lengthen the text
// again.
void CStyleTextHandler::CutBackTo(int64_t length, int64_t runCount)
{
    mLength = std::clamp<int64_t>(length, 0, mLength);
    mText[mLength] = '\0';
    mLastPieceStart = std::min(mLastPieceStart, mLength);
    SetRunCount(std::clamp<int64_t>(runCount, 0, GetRunCount()));
    mCurrentStyle = GetRunCount() > 0 ? GetRun(GetRunCount() - 1).style() : TextStyle {};
}

// Compares the last run's start with the last append's start to tell whether that append opened
// the run. With "ab" and then "cd" in the same style, the run starts at 0 and the append at 2, so
// the run stays and the length returns to 2. Afterwards the append's start equals the length, so a
// repeated call takes no more bytes.
void CStyleTextHandler::RemoveLastRun()
{
    const int16_t count = GetRunCount();
    if (count < 1)
        return;
    // An append in the style before it joined that run: the run stays, only its bytes go.
    if (GetRun(count - 1).scrpStartChar >= mLastPieceStart) {
        SetRunCount(count - 1);
        mCurrentStyle = count > 1 ? GetRun(count - 2).style() : TextStyle {};
    }
    mLength = mLastPieceStart;
    mText[mLength] = '\0';
}

bool CStyleTextHandler::AddText(const char* bytes, int64_t count, const TextStyle& style)
{
    if (count < 0)
        count = static_cast<int64_t>(std::strlen(bytes));
    if (count == 0)
        return true;
    // A full table refuses even bytes that would only continue the current run. The test also
    // guarantees the free slot that is written below when the style changes.
    if (GetRunCount() >= mMaxRuns)
        return false;

    TextStyle runStyle = style;
    // Declared outside the branch because bytes may point at it until the copy below.
    char notice[96];
    // The append is replaced as a whole, never taken in part, and the number in the notice is the
    // excess over the capacity. With capacity 4096, length 4000 and 200 bytes it says 104. The
    // notice takes 62 bytes, so the length becomes 4062 and an append of up to 34 bytes is still
    // accepted afterwards.
    if (mLength + count > mCapacity) {
        if (mOverflow)
            return false;
        if (mCapacity - mLength < kNoticeRoom)
            mOverflow = true;
        const int noticeLength = std::snprintf(notice, sizeof notice,
            "\r...\r<Dictionary entry is too long. %" PRId64 " bytes are truncated.>\r",
            mLength + count - mCapacity);
        if (mLength + noticeLength > mCapacity)
            return false;
        // Only the face and size come from the table's style 4; font and colour are fixed here.
        runStyle = GetStyle(4);
        runStyle.font = 0;
        runStyle.color = kNoticeColor;
        mOverflow = true;
        bytes = notice;
        count = noticeLength;
    }

    std::memcpy(mText.get() + mLength, bytes, static_cast<size_t>(count));
    mLastPieceStart = mLength;
    // A run stores only its start and reaches to the next run's start or the end of the text, so
    // continuing in the same style needs no change to the table.
    if (!sameTextStyle(runStyle, mCurrentStyle)) {
        mCurrentStyle = runStyle;
        ScrpSTElement& run = mRuns->runs()[GetRunCount()];
        run = ScrpSTElement { static_cast<int32_t>(mLength), 0, 0, runStyle.font, runStyle.face, 0,
            runStyle.size, runStyle.color };
        SetRunCount(GetRunCount() + 1);
    }
    mLength += count;
    mText[mLength] = '\0';
    return true;
}

bool CStyleTextHandler::AddRecord(const char* bytes, int64_t count, int k)
{
    // This number stands for a font code and not for a table entry, so it must be caught before
    // GetStyle, which would turn it into style 0.
    if (k == kRecordStyle) {
        TextStyle reference = GetStyle(1);
        reference.font = kFontCodeRecord;
        return AddText(bytes, count, reference);
    }
    if (count < 0)
        count = static_cast<int64_t>(std::strlen(bytes));
    if (count == 0)
        return true;

    const TextStyle style = GetStyle(k);
    const bool endsWithCR = bytes[count - 1] == '\r';
    const int64_t markEnd = endsWithCR ? count - 1 : count;
    // For "cat", the mark and a CR, count is 6 and markEnd 5, so bytes 3 and 4 are compared. The
    // line then goes in as "cat", the UTF-8 mark and the CR, the outer two in style k.
    const bool marked = markEnd >= 2 && static_cast<uint8_t>(bytes[markEnd - 2]) == 0x81
        && static_cast<uint8_t>(bytes[markEnd - 1]) == 0x96;
    if (!marked)
        return AddText(bytes, count, style);

    // AddText stands before "&& ok" in the later steps, so they are tried even when an earlier
    // piece was refused; the result is true only if all were accepted.
    bool ok = AddText(bytes, markEnd - 2, style);
    if (const char* mark = commonMarkString()) {
        TextStyle markStyle = style;
        markStyle.font = kFontCodeHtml;
        ok = AddText(mark, -1, markStyle) && ok;
    } else {
        std::fputs("error AddRecord cmark ==MULL\r", stdout);
    }
    if (endsWithCR)
        ok = AddText("\r", 1, style) && ok;
    return ok;
}

bool CStyleTextHandler::AddAttributedRecord(const AttributedText& record)
{
    char index[kRecordIndexSize];
    // The size before the append is the index the new record will get. Removing the record on
    // failure keeps later indexes matching their places.
    writeRecordIndex(static_cast<int32_t>(mRecords.size()), index);
    mRecords.append(record);
    if (AddRecord(index, kRecordIndexSize, kRecordStyle))
        return true;
    mRecords.removeLast();
    return false;
}

bool CStyleTextHandler::AddColoredText(const char* bytes, int64_t count, RGBColor color)
{
    TextStyle style = GetStyle(1);
    style.color = color;
    AddText(bytes, count, style);
    return true;
}

bool CStyleTextHandler::AddTextWithColor(
    const char* bytes, int64_t count, int16_t font, int k, const RGBColor* color)
{
    // Unlike in AddText, a negative count adds nothing here.
    if (count < 1)
        return true;
    TextStyle style = GetStyle(k);
    style.font = font;
    if (color)
        style.color = *color;
    return AddText(bytes, count, style);
}

bool CStyleTextHandler::AddEncodedText(const char* bytes, int64_t count, uint32_t encoding, int k)
{
    TextStyle style = GetStyle(k);
    style.font = fontCodeOfEncoding(encoding);
    // Zero also means 0-terminated here, whereas AddText takes it as nothing to add.
    return AddText(bytes, count < 1 ? -1 : count, style);
}

bool CStyleTextHandler::AddEncodedWithSpan(
    const char* bytes, int64_t count, int64_t from, int64_t to, uint32_t encoding)
{
    if (count < 1)
        return true;
    TextStyle plain = GetStyle(1);
    TextStyle highlight = GetStyle(2);
    if (const int16_t font = fontCodeOfEncoding(encoding)) {
        plain.font = font;
        highlight.font = font;
    }
    // Turns the inclusive end into an exclusive one: 2 to 4 gives end 5. With from equal to to the
    // span is empty, so a single byte is not highlighted.
    const int64_t end = from < to ? to + 1 : from;
    return writeSpanPieces(count, from, end, [&](int64_t start, int64_t length, bool highlighted) {
        return AddText(bytes + start, length, highlighted ? highlight : plain);
    });
}

bool CStyleTextHandler::AddTextWithSpan(
    const char* bytes, int64_t count, int64_t start, int64_t spanLength, int16_t font)
{
    if (count < 1)
        return true;
    TextStyle plain = GetStyle(1);
    TextStyle highlight = GetStyle(2);
    plain.font = font;
    highlight.font = font;
    const int64_t end = spanLength > 0 ? start + spanLength : start;
    return writeSpanPieces(
        count, start, end, [&](int64_t offset, int64_t length, bool highlighted) {
            return AddText(bytes + offset, length, highlighted ? highlight : plain);
        });
}

bool CStyleTextHandler::AddPairByKind(
    const char* bytes, int64_t count, int64_t from, int64_t to, int kind)
{
    if (count < 1)
        return true;
    // Plain variables, not structured bindings: clang (libFuzzer builds) cannot capture those.
    const std::pair<int, int> styles = stylePairOfKind(kind);
    const int plain = styles.first;
    const int highlight = styles.second;
    // Tested before the first piece, so a refusal here leaves the text as it was and writes no
    // truncation notice. With room for 100 runs it refuses from 97 on.
    if (GetRunCount() + 3 >= mMaxRuns || mLength + count > mCapacity)
        return false;
    if (from >= to)
        return AddRecord(bytes, count, plain);
    // Each piece passes through AddRecord, so a common-word mark at the end of any of them is
    // converted.
    return writeSpanPieces(
        count, from, to + 1, [&](int64_t start, int64_t length, bool highlighted) {
            return AddRecord(bytes + start, length, highlighted ? highlight : plain);
        });
}

bool CStyleTextHandler::AddHighlighted(const char* utf8Text, const char* words)
{
    constexpr size_t kMaxWordsBytes = 1025;
    constexpr int kMaxBlanks = 10;
    // One byte longer than strncpy may fill and zeroed beforehand, so the copy is terminated even
    // when words is cut at 1025 bytes.
    char copy[kMaxWordsBytes + 1] {};
    if (words)
        std::strncpy(copy, words, kMaxWordsBytes);

    // At most ten blanks split the words; the tail after the tenth is one more word.
    const char* list[kMaxBlanks + 1];
    int wordCount = 0;
    char* word = copy;
    for (int blanks = 0; blanks < kMaxBlanks; ++blanks) {
        char* blank = std::strchr(word, ' ');
        if (!blank)
            break;
        *blank = '\0';
        // Blanks in a row give empty words, which are skipped but still use up blanks: "a  b"
        // counts two blanks and yields two words. Ten words from the loop and the tail are the
        // most the list has to hold.
        if (*word != '\0')
            list[wordCount++] = word;
        word = blank + 1;
    }
    if (*word != '\0')
        list[wordCount++] = word;

    if (!utf8Text)
        return true;
    TextStyle style = GetStyle(1);
    style.font = kFontCodeHtml;
    const char* position = utf8Text;
    // The first word not found ends the highlighting, even if later ones occur. For "cat dog" in
    // "dog cat", "cat" is wrapped, "dog" is not found behind it, and the rest follows unwrapped.
    // Tags and text share one style, so the highlighting needs no runs of its own.
    for (int i = 0; i < wordCount; ++i) {
        const char* match = utf8FindNoCase(position, list[i]);
        if (!match)
            break;
        const auto wordLength = static_cast<int64_t>(std::strlen(list[i]));
        AddText(position, match - position, style);
        AddText(kHighlightOpen.data(), static_cast<int64_t>(kHighlightOpen.size()), style);
        AddText(match, wordLength, style);
        AddText(kHighlightClose.data(), static_cast<int64_t>(kHighlightClose.size()), style);
        position = match + wordLength;
    }
    AddText(position, -1, style);
    return true;
}

bool CStyleTextHandler::AddPartOfSpeechMark(uint16_t code)
{
    const auto found = std::find_if(std::begin(kPosColors), std::end(kPosColors),
        [code](const PosColor& entry) { return entry.code == code; });
    if (found == std::end(kPosColors))
        return false;

    // The mark overwrites the first two bytes and the third stays a blank. A code without a mark,
    // or with the full-width space 0x8140, gives three blanks in its colour.
    char mark[3] = { ' ', ' ', ' ' };
    PosMarkTable table;
    initPosMarkTable(table);
    const uint16_t sjis = posMarkForCode(table, code);
    if (sjis != 0 && sjis != 0x8140)
        writeBigEndian16(sjis, mark);
    return AddColoredText(mark, 3, found->color);
}

// Copies the runs first, with their starts moved by our length, which settles how many runs (j)
// and bytes (n) can be taken; only then come the bytes and the records. If the very first run does
// not fit, no text or runs are taken.
bool CStyleTextHandler::Append(const CStyleTextHandler& other)
{
    int64_t n = other.mLength;
    const int64_t runsBefore = GetRunCount();
    const int64_t recordsBefore = mRecords.size();
    int64_t j = runsBefore;
    for (int i = 0; i < other.GetRunCount(); ++i) {
        const ScrpSTElement& run = other.GetRun(i);
        if (run.scrpStartChar + mLength >= mCapacity || j >= mMaxRuns) {
            // Keep the runs before the last one that fit, and of its text what ends at a line
            // break found within the three runs before it; without a break, end at its start.
            j = runsBefore;
            n = 0;
            if (i > 0) {
                const int last = i - 1;
                n = other.GetRun(last).scrpStartChar;
                j = runsBefore + last;
                // Say the other's runs start at 0, 10, 20 and 30 and the last does not fit. The
                // search goes from byte 20 down to 10; a break at 14 gives n 14 and keeps the runs
                // at 0 and 10. The break itself is left out. Without any break the text ends at
                // 20.
                for (int k = last, searched = 0; k > 0 && searched < 3; --k, ++searched) {
                    const char* text = other.mText.get();
                    int64_t p = other.GetRun(k).scrpStartChar;
                    const int64_t floor = other.GetRun(k - 1).scrpStartChar;
                    while (p >= floor && !isEitherChar(static_cast<uint8_t>(text[p]), '\r', '\n'))
                        --p;
                    if (p >= floor) {
                        n = p;
                        j = runsBefore + k;
                        break;
                    }
                }
            }
            break;
        }
        ScrpSTElement& copy = mRuns->runs()[j++];
        copy = run;
        copy.scrpStartChar = static_cast<int32_t>(run.scrpStartChar + mLength);
    }
    // Runs copied above j are left in the block but no longer counted, so the next new run
    // overwrites them.
    SetRunCount(j);
    mCurrentStyle = j > 0 ? GetRun(static_cast<int>(j - 1)).style() : TextStyle {};

    // Every run kept starts below the capacity, but the last one's text may reach beyond it and is
    // then cut there.
    if (mLength + n > mCapacity)
        n = mCapacity - mLength;
    if (n > 0) {
        std::memcpy(mText.get() + mLength, other.mText.get(), static_cast<size_t>(n));
        // Record references name records of the other handler: they move behind ours.
        for (int64_t r = runsBefore; r < j; ++r) {
            const ScrpSTElement& run = GetRun(static_cast<int>(r));
            const int64_t start = run.scrpStartChar;
            // A reference whose index bytes were not copied in full is left alone, so nothing is
            // written past the new end.
            if (run.scrpFont != kFontCodeRecord || start + kRecordIndexSize > mLength + n)
                continue;
            char* index = mText.get() + start;
            // With three records of our own, the other's reference 0 becomes 3. This has to follow
            // the copy, because it edits our bytes and leaves the other handler unchanged.
            writeRecordIndex(
                recordIndexOfRun(index, kRecordIndexSize) + static_cast<int32_t>(recordsBefore),
                index);
        }
        mLength += n;
        mText[mLength] = '\0';
    }
    // All the other's records are taken even when its text was cut, so the shifted indexes still
    // find their records.
    mRecords.append(other.mRecords);
    return n == other.mLength;
}

// Asking for the default font builds the shared handler if nothing has used it yet.
StyleRun::StyleRun()
{
    scrpFont = gSharedStyleText().GetDefaultFont();
    scrpSize = currentTextSize();
}

CStyleTextHandler& gSharedStyleText()
{
    // Built during the first call, so code running before main can use it too, whatever order the
    // files are initialised in.
    static CStyleTextHandler handler(131072, 10000);
    return handler;
}
