#include "japanese/EdictFormat.h"

#include "japanese/EdictEntries.h"
#include "japanese/EdictGroups.h"
#include "japanese/ResultMarks.h"
#include "japanese/Romaji.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Below this much room the walk stops; what one step writes beyond it is checked on its own.
constexpr int64_t kWalkReserve = 32;
// The bytes formatEdictEntry treats apart; the others are copied as they stand.
constexpr std::string_view kEntrySpecials = " ;[]/(";
constexpr auto kIsEntrySpecial = [] {
    std::array<bool, 256> special {};
    for (const char byte : kEntrySpecials)
        special[static_cast<uint8_t>(byte)] = true;
    return special;
}();
constexpr size_t kRomajiBufferSize = 200;
constexpr size_t kScratchSize = 256;
constexpr std::string_view kOldSeparator = " \x82\x5F "; // " • " in Shift_JIS X0213
constexpr std::string_view kOldSeparatorUtf8 = " \xE2\x80\xA2 ";
constexpr std::string_view kOldSeparatorEucJp = " \xA1\xA6 "; // "・": EUC-JP has no bullet

// The separator of the main formatter: blank, ● (mark 2 of the result marks), blank.
const char* entrySeparator()
{
    static const std::string separator = [] {
        const char* mark = gResultMarks().FindShiftJIS(2);
        std::string text(1, ' ');
        text.append(mark ? mark : "");
        text.push_back(' ');
        return text;
    }();
    return separator.c_str();
}

uint8_t byteAt(std::string_view text, size_t i)
{
    return i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

// Lead bytes of double-byte Shift-JIS characters (half-width katakana are single bytes).
bool isLeadByte(uint8_t byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A sense number "(n)" of one or two digits at text[0]: n, and in length the bytes through ')';
// 0 when there is none.
int senseNumberAt(std::string_view text, int64_t* length)
{
    if (byteAt(text, 0) != '(' || !isASCIIDigitChar(byteAt(text, 1)))
        return 0;
    int number = byteAt(text, 1) - '0';
    size_t close = 2;
    if (isASCIIDigitChar(byteAt(text, 2))) {
        number = number * 10 + (byteAt(text, 2) - '0');
        close = 3;
    }
    if (byteAt(text, close) != ')')
        return 0;
    *length = static_cast<int64_t>(close + 1);
    return number;
}

// The output buffer of a formatter: appends never pass the capacity less two bytes, which
// stay for the final CR and NUL. Multi-byte writes go in whole or not at all.
class Output {
public:
    Output(char* buffer, int64_t capacity)
        : mBuffer(buffer)
        , mLimit(capacity - 2)
    {
    }

    int64_t size() const { return mSize; }
    bool fits(int64_t count) const { return mSize + count <= mLimit; }
    char last() const { return mSize > 0 ? mBuffer[mSize - 1] : '\0'; }
    void setLast(char byte) { mBuffer[mSize - 1] = byte; }
    void truncate(int64_t size) { mSize = size; }

    bool put(char byte) { return write(std::string_view(&byte, 1)); }
    bool write(std::string_view bytes)
    {
        if (!fits(static_cast<int64_t>(bytes.size())))
            return false;
        std::memcpy(mBuffer + mSize, bytes.data(), bytes.size());
        mSize += static_cast<int64_t>(bytes.size());
        return true;
    }
    // Several pieces, all or none.
    bool writeAll(std::initializer_list<std::string_view> pieces)
    {
        int64_t total = 0;
        for (const auto piece : pieces)
            total += static_cast<int64_t>(piece.size());
        if (!fits(total))
            return false;
        for (const auto piece : pieces)
            write(piece);
        return true;
    }
    bool endsWith(std::string_view tail) const
    {
        return mSize >= static_cast<int64_t>(tail.size())
            && std::memcmp(mBuffer + mSize - tail.size(), tail.data(), tail.size()) == 0;
    }
    void trimTrailing(std::string_view bytes)
    {
        while (mSize > 0 && bytes.find(mBuffer[mSize - 1]) != std::string_view::npos)
            --mSize;
    }
    // One CR and the NUL; returns the length without the NUL.
    int64_t finish()
    {
        mBuffer[mSize++] = '\r';
        mBuffer[mSize] = '\0';
        return mSize;
    }

private:
    char* mBuffer;
    int64_t mLimit;
    int64_t mSize = 0;
};

// A selection of line offsets carried over to the output.
struct Selection {
    int64_t* offset = nullptr;
    bool mapped = false;

    // The walk is at line offset i with the output at o and takes width bytes there.
    void reach(int64_t i, int64_t width, int64_t o)
    {
        if (!offset || mapped || *offset >= i + width)
            return;
        *offset = o + std::max<int64_t>(0, *offset - i);
        mapped = true;
    }
    void finish(int64_t length)
    {
        if (!offset)
            return;
        if (!mapped)
            *offset = length;
        *offset = std::min(*offset, length);
    }
};

// What the formatters share: the walk over the line and the handling of blanks, brackets,
// ';' and plain characters.
class EdictWalk {
public:
    EdictWalk(const char* line, int64_t length, char* output, int64_t capacity, bool romaji)
        : mLine(line, static_cast<size_t>(length))
        , mOut(output, capacity)
        , mCapacity(capacity)
        , mRomaji(romaji)
        , mKatakanaHeadword(length >= 2 && isSJISKatakana(line))
    {
    }

    bool more() const
    {
        return mIndex < static_cast<int64_t>(mLine.size())
            && mOut.size() <= mCapacity - kWalkReserve;
    }
    uint8_t current() const { return byteAt(mLine, static_cast<size_t>(mIndex)); }
    uint8_t at(int64_t i) const { return i < 0 ? 0 : byteAt(mLine, static_cast<size_t>(i)); }
    std::string_view rest() const { return mLine.substr(static_cast<size_t>(mIndex)); }
    int64_t index() const { return mIndex; }
    int64_t length() const { return static_cast<int64_t>(mLine.size()); }
    int64_t capacity() const { return mCapacity; }
    Output& out() { return mOut; }
    void skip(int64_t count) { mIndex = std::min(mIndex + count, length()); }
    // Width of the character at the walk: 2 for a double-byte character, else 1.
    int64_t width() const { return isLeadByte(current()) && mIndex + 1 < length() ? 2 : 1; }

    // A character copied unchanged (both bytes of a double-byte character, so that a trail
    // byte is never read as '[', ']' or another ASCII sign).
    void copy()
    {
        const int64_t w = width();
        mOut.write(mLine.substr(static_cast<size_t>(mIndex), static_cast<size_t>(w)));
        mIndex += w;
    }
    // The characters from the walk on up to the next one whose first byte is special, copied
    // at once when they all fit before the reserve (as one copy() each would), else one
    // character: most of a line is plain text.
    template <typename Special> void copyRun(Special&& special)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(mLine.data());
        const int64_t size = length();
        int64_t end = mIndex;
        do {
            if (isLeadByte(bytes[end]) && end + 1 < size) {
                end += 2;
                continue;
            }
            // Single-byte text (most of the glosses) in one tight loop.
            do
                ++end;
            while (end < size && bytes[end] < 0x80 && !special(bytes[end]));
        } while (end < size && !special(bytes[end]));
        if (mOut.size() + (end - mIndex) > mCapacity - kWalkReserve) {
            copy();
            return;
        }
        mOut.write(mLine.substr(static_cast<size_t>(mIndex), static_cast<size_t>(end - mIndex)));
        mIndex = end;
    }

    // A katakana headword without a reading gets its romaji where a reading would stand, before
    // the blank: "テレビ [ TEREBI] (n)" takes the form of "日本 [にほん: NIHON] (n)".
    void blank()
    {
        if (mRomaji && mKatakanaHeadword && mIndex > 2 && at(mIndex + 1) != '[')
            insertHeadwordRomaji();
        mOut.put(' ');
        mKatakanaHeadword = false;
        ++mIndex;
    }

    // ';' between two words becomes ", "; next to a separator it is dropped.
    void semicolon()
    {
        if (!isSeparatorChar(at(mIndex - 1)) && mIndex + 1 < length()
            && !isSeparatorChar(at(mIndex + 1)))
            mOut.write(", ");
        ++mIndex;
    }

    void openBracket()
    {
        mOut.put('[');
        if (mIndex == 0 || at(mIndex - 1) < 0x80)
            mReadingStart = mIndex + 1;
        ++mIndex;
    }

    // ']' closes the reading; with romaji on, a kana reading gets ":\5ROMAJI]".
    void closeBracket()
    {
        const bool written = mOut.put(']');
        const int64_t start = mReadingStart;
        mReadingStart = -1;
        const int64_t readingLength = mIndex - start;
        ++mIndex;
        if (!written || !mRomaji || start < 0 || readingLength < 2
            || readingLength >= static_cast<int64_t>(kScratchSize) - 1
            || !isSJISKana(mLine.data() + start))
            return;
        char reading[kScratchSize] {};
        std::memcpy(reading, mLine.data() + start, static_cast<size_t>(readingLength));
        char romaji[kRomajiBufferSize];
        const size_t romajiLength = sjisToRomajiBuffer(reading, romaji, sizeof romaji);
        if (romajiLength == 0 || !mOut.fits(static_cast<int64_t>(romajiLength) + 2))
            return;
        upcaseAsciiInPlace(romaji);
        mOut.setLast(':');
        mOut.writeAll(
            { std::string_view(&kRomajiMarker, 1), std::string_view(romaji, romajiLength), "]" });
    }

private:
    // " [\5ROMAJI]" after a katakana headword of mIndex bytes.
    void insertHeadwordRomaji()
    {
        if (mIndex >= static_cast<int64_t>(kScratchSize))
            return;
        char headword[kScratchSize] {};
        std::memcpy(headword, mLine.data(), static_cast<size_t>(mIndex));
        char romaji[kRomajiBufferSize];
        const size_t romajiLength = sjisToRomajiBuffer(headword, romaji, sizeof romaji);
        if (romajiLength == 0)
            return;
        // The characters romaji leaves alone are Shift-JIS: their second bytes stay as they are.
        upcaseAsciiInPlace(romaji);
        mOut.writeAll({ " [", std::string_view(&kRomajiMarker, 1),
            std::string_view(romaji, romajiLength), "]" });
    }

    std::string_view mLine;
    Output mOut;
    int64_t mCapacity;
    bool mRomaji;
    bool mKatakanaHeadword;
    int64_t mIndex = 0;
    int64_t mReadingStart = -1;
};

// The line's length without a "(P)" in its last six bytes.
int64_t lengthWithoutCommonMark(const char* line, int64_t length)
{
    char tail[7] {};
    const int64_t tailLength = std::min<int64_t>(length, 6);
    std::memcpy(tail, line + length - tailLength, static_cast<size_t>(tailLength));
    return length - tailLength + stripCommonWordMark(tail, tailLength);
}

// Output too small for a line: nothing but the NUL when there is room for it.
bool outputUsable(char* output, int64_t capacity)
{
    if (capacity >= kWalkReserve)
        return true;
    if (capacity >= 1)
        output[0] = '\0';
    return false;
}

// ① to ⑳: 0x8740 + n - 1 in Shift-JIS, U+2460 + n - 1 in UTF-8.
std::string_view circledNumber(int number, GlossText text, char (&bytes)[4])
{
    bytes[0] = ' ';
    if (text == GlossText::Utf8) {
        bytes[1] = static_cast<char>(0xE2);
        bytes[2] = static_cast<char>(0x91);
        bytes[3] = static_cast<char>(0x9F + number);
        return { bytes, 4 };
    }
    bytes[1] = static_cast<char>(0x87);
    bytes[2] = static_cast<char>(0x3F + number);
    return { bytes, 3 };
}

std::string_view oldSeparator(GlossText text)
{
    switch (text) {
    case GlossText::Utf8:
        return kOldSeparatorUtf8;
    case GlossText::EucJp:
        return kOldSeparatorEucJp;
    case GlossText::ShiftJis:
        break;
    }
    return kOldSeparator;
}

struct VariantRules {
    bool slashMode = true;
    bool semicolonAsComma = true;
    bool romaji = false;
    bool hidePartOfSpeech = false;
    GlossText text = GlossText::ShiftJis; // the encoding of the separator and sense numbers
    int64_t* selectionStart = nullptr;
    int64_t* selectionEnd = nullptr;
};

// After a '/': the leading groups of the first gloss (code to firstPosCode) are skipped and
// written between markers, then a blank and a sense number that follows.
void afterSlash(EdictWalk& walk, bool firstSlash, const VariantRules& rules, int& firstPosCode)
{
    int64_t groups = 0;
    if (firstSlash)
        firstPosCode = edictPosCodeOfGloss(
            walk.rest().data(), static_cast<int64_t>(walk.rest().size()), &groups);
    std::string_view groupText = walk.rest().substr(0, static_cast<size_t>(groups));
    walk.skip(groups);
    if (walk.current() == ' ')
        walk.skip(1);
    Output& out = walk.out();
    if (out.size() + walk.index() >= walk.capacity())
        return;
    while (!groupText.empty() && groupText.back() == ' ')
        groupText.remove_suffix(1);
    if (!rules.hidePartOfSpeech) {
        const char marker = kMarkRunMarker;
        out.writeAll({ std::string_view(&marker, 1), groupText, std::string_view(&marker, 1) });
    }
    if (out.last() != ' ')
        out.put(' ');
    std::string_view next = walk.rest();
    int64_t offset = 0;
    if (!next.empty() && next.front() == ' ') {
        next.remove_prefix(1);
        offset = 1;
    }
    int64_t senseLength = 0;
    const int number = senseNumberAt(next, &senseLength);
    char circled[4];
    // EUC-JP has no circled numbers: "(1)" stays as it stands.
    if (number >= 1 && number <= 20 && rules.text != GlossText::EucJp
        && out.write(circledNumber(number, rules.text, circled)))
        walk.skip(offset + senseLength);
}

int64_t formatVariant(const char* line, int64_t length, char* output, int64_t capacity,
    bool stripCommonMark, const VariantRules& rules, int* firstPosCodeOut)
{
    if (firstPosCodeOut)
        *firstPosCodeOut = -1;
    if (!outputUsable(output, capacity) || !line || length < 0)
        return 0;
    if (stripCommonMark)
        length = lengthWithoutCommonMark(line, length);

    EdictWalk walk(line, length, output, capacity, rules.romaji);
    Output& out = walk.out();
    Selection start { rules.selectionStart };
    Selection end { rules.selectionEnd };
    int firstPosCode = -1;
    bool slashSeen = false;
    while (walk.more()) {
        start.reach(walk.index(), walk.width(), out.size());
        end.reach(walk.index(), walk.width(), out.size());
        switch (walk.current()) {
        case ' ':
            walk.blank();
            break;
        case ';':
            if (rules.semicolonAsComma)
                walk.semicolon();
            else
                walk.copy();
            break;
        case '[':
            if (rules.romaji)
                walk.openBracket();
            else
                walk.copy();
            break;
        case ']':
            if (rules.romaji)
                walk.closeBracket();
            else
                walk.copy();
            break;
        case '/':
            if (!rules.slashMode)
                out.put('/');
            else if (slashSeen)
                out.write(oldSeparator(rules.text));
            else
                out.put(' ');
            walk.skip(1);
            afterSlash(walk, !slashSeen, rules, firstPosCode);
            slashSeen = true;
            break;
        default:
            walk.copy();
            break;
        }
    }

    // Never end with a separator or an empty marker pair; the last gloss stays whole.
    const std::string_view separator = oldSeparator(rules.text);
    const std::string_view untrimmedSeparator = separator.substr(0, separator.size() - 1);
    for (;;) {
        out.trimTrailing(" \r\n");
        if (out.endsWith("\x04\x04"))
            out.truncate(out.size() - 2);
        else if (out.endsWith(untrimmedSeparator))
            out.truncate(out.size() - untrimmedSeparator.size());
        else
            break;
    }
    start.finish(out.size());
    end.finish(out.size());
    if (firstPosCodeOut)
        *firstPosCodeOut = firstPosCode;
    return out.finish();
}

} // namespace

int64_t formatEdictEntry(const char* line, int64_t length, char* output, int64_t capacity,
    bool stripCommonMark, bool hidePartOfSpeech, int* firstMarkCode, bool romaji,
    const EdictMarkings& markings)
{
    if (firstMarkCode)
        *firstMarkCode = -1;
    if (!outputUsable(output, capacity) || !line || length < 0)
        return 0;
    if (stripCommonMark)
        length = lengthWithoutCommonMark(line, length);

    const std::string_view separator = entrySeparator();
    EdictWalk walk(line, length, output, capacity, romaji);
    Output& out = walk.out();
    int firstMark = -1;
    bool slashSeen = false;
    int64_t separatorStart = -1;
    const char marker = kMarkRunMarker;
    const std::string_view markerByte(&marker, 1);
    while (walk.more()) {
        // The cases are kEntrySpecials.
        switch (walk.current()) {
        case ' ':
            walk.blank();
            break;
        case ';':
            walk.semicolon();
            break;
        case '[':
            walk.openBracket();
            break;
        case ']':
            walk.closeBracket();
            break;
        case '/':
            // Every slash after the first writes the separator (also when the first came at
            // the line's start or after a one-byte headword).
            if (slashSeen) {
                separatorStart = out.size();
                out.write(separator);
            }
            slashSeen = true;
            walk.skip(1);
            break;
        case '(': {
            const EdictMarkings::Mark mark
                = markings.FindMark(walk.rest().data(), static_cast<int64_t>(walk.rest().size()));
            const std::string_view markText
                = walk.rest().substr(0, static_cast<size_t>(mark.length));
            // The blank after a mark goes with it; any other byte stays.
            const int64_t consumed
                = mark.length + (walk.at(walk.index() + mark.length) == ' ' ? 1 : 0);
            if (mark.length == 0) {
                int64_t senseLength = 0;
                const int number = senseNumberAt(walk.rest(), &senseLength);
                if (number == 0) {
                    walk.copy();
                    break;
                }
                // A sense number right after a separator takes its place.
                if (separatorStart >= 0
                    && out.size() - separatorStart <= static_cast<int64_t>(separator.size()) + 2)
                    out.truncate(separatorStart);
                if (number <= 20) {
                    char circled[4];
                    out.write(circledNumber(number, GlossText::ShiftJis, circled));
                    walk.skip(senseLength);
                } else {
                    out.write(" (");
                    walk.skip(1);
                }
            } else if (mark.code == EdictMarkings::kNoteCode) {
                out.writeAll({ markerByte, markText, markerByte });
                walk.skip(consumed);
            } else {
                if (firstMark == -1 && mark.code > 32)
                    firstMark = mark.code;
                if (!hidePartOfSpeech) {
                    // Neighbouring marks share one run.
                    if (out.last() == kMarkRunMarker && out.fits(mark.length + 1)) {
                        out.setLast(' ');
                        out.writeAll({ markText, markerByte });
                    } else {
                        out.writeAll({ markerByte, markText, markerByte });
                    }
                }
                walk.skip(consumed);
            }
            break;
        }
        default:
            walk.copyRun([](uint8_t byte) { return kIsEntrySpecial[byte]; });
            break;
        }
    }

    out.trimTrailing(" \r");
    if (firstMarkCode)
        *firstMarkCode = firstMark;
    return out.finish();
}

int64_t formattedEdictAsPlainText(char* text, int64_t length)
{
    int64_t kept = 0;
    bool inRun = false;
    for (int64_t i = 0; i < length; ++i) {
        const char byte = text[i];
        if (byte == kMarkRunMarker) {
            inRun = !inRun;
            // The blank after a run is the view's: the formatter took it with the run.
            const char next = i + 1 < length ? text[i + 1] : '\r';
            if (!inRun && next != ' ' && next != '\r' && next != '\n' && next != '\0')
                text[kept++] = ' ';
            continue;
        }
        text[kept++] = byte == kRomajiMarker ? ' ' : byte;
    }
    text[kept] = '\0';
    return kept;
}

int64_t formatEdictLine(const char* line, int64_t length, char* output, int64_t capacity,
    bool stripCommonMark, bool hidePartOfSpeech, bool slashMode, int* firstPosCode, bool romaji)
{
    VariantRules rules;
    rules.slashMode = slashMode;
    rules.romaji = romaji;
    rules.hidePartOfSpeech = hidePartOfSpeech;
    return formatVariant(line, length, output, capacity, stripCommonMark, rules, firstPosCode);
}

int64_t formatEdictLineKeepSelection(const char* line, int64_t length, char* output,
    int64_t capacity, int64_t* selectionStart, int64_t* selectionEnd, int flags, bool romaji)
{
    VariantRules rules;
    rules.romaji = romaji;
    rules.hidePartOfSpeech = (flags & kFormatHidePartOfSpeech) != 0;
    rules.selectionStart = selectionStart;
    rules.selectionEnd = selectionEnd;
    return formatVariant(
        line, length, output, capacity, (flags & kFormatStripCommonMark) != 0, rules, nullptr);
}

int64_t formatEdictGlosses(const char* line, int64_t length, char* output, int64_t capacity,
    bool hidePartOfSpeech, int* firstPosCode, GlossText text)
{
    VariantRules rules;
    rules.semicolonAsComma = false;
    rules.hidePartOfSpeech = hidePartOfSpeech;
    rules.text = text;
    return formatVariant(line, length, output, capacity, true, rules, firstPosCode);
}

size_t sjisToRomajiBuffer(const char* text, char* buffer, size_t size)
{
    if (size == 0)
        return 0;
    std::memset(buffer, 0, size);
    return sjisToRomaji(text, buffer, size);
}

char asciiToUpper(char byte)
{
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

void upcaseAsciiInPlace(char* text)
{
    for (char* p = text; *p != '\0'; ++p) {
        if (static_cast<uint8_t>(*p) > 126) {
            if (p[1] == '\0')
                break;
            ++p;
        } else {
            *p = asciiToUpper(*p);
        }
    }
}
