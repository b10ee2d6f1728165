/*
 * Makes a search key by overwriting a headword line, and a display line by copying an article line
 * into a separate buffer. For display, SourceLine answers single-byte reads outside the line with
 * 0 and LineWriter drops bytes that do not fit, so the main loop can look ahead and write without
 * bounds checks. The loop remembers whether the body has begun and whether a Latin marker is open;
 * finish must come last, as it ends the text.
 */
#include "japanese/DictdLines.h"

#include "japanese/Cyrillic.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

namespace {

bool isKeyTrailByte(uint8_t byte)
{
    return isSeparatorChar(byte) || isASCIIDigitChar(byte);
}

// Output of formatDictdLine: body bytes stop short of the room kept for the line's end.
class LineWriter {
public:
    static constexpr int64_t kEndRoom = 3; // closing marker, CR, NUL

    // size must be at least kEndRoom, which formatDictdLine tests first. With size 10 the body
    // gets 7 bytes and finish may use the other 3.
    LineWriter(char* out, int64_t size)
        : mOut(out)
        , mLimit(size - kEndRoom)
    {
    }

    void put(char c)
    {
        if (mLength < mLimit)
            mOut[mLength++] = c;
    }

    // Trims trailing spaces, closes an open marker, ends with CR and NUL.
    int64_t finish(bool closeMarker)
    {
        while (mLength > 0 && mOut[mLength - 1] == ' ')
            --mLength;
        if (closeMarker)
            mOut[mLength++] = kLatinTextMarker;
        // An empty line still becomes a lone CR, length 1.
        if (mLength == 0 || mOut[mLength - 1] != '\r')
            mOut[mLength++] = '\r';
        mOut[mLength] = '\0';
        return mLength;
    }

private:
    char* mOut;
    int64_t mLimit;
    int64_t mLength = 0;
};

class SourceLine {
public:
    SourceLine(const char* text, int64_t length)
        : mText(text)
        , mLength(length)
    {
    }

    int64_t length() const { return mLength; }
    // The byte at index, 0 outside the line.
    uint8_t at(int64_t index) const
    {
        return index >= 0 && index < mLength ? static_cast<uint8_t>(mText[index]) : 0;
    }
    // Index of the next ']' from index on, or the length.
    int64_t closingBracketFrom(int64_t index) const
    {
        while (index < mLength && mText[index] != ']')
            ++index;
        return index;
    }

private:
    const char* mText;
    int64_t mLength;
};

bool isTranscriptionByte(uint8_t byte)
{
    return isUpperCaseLetterByte(byte) || isSeparatorChar(byte) || isASCIIDigitChar(byte);
}

// Skips the transcription after the '*' at index and returns the index of the last byte
// skipped: an optional bracket two bytes on, then upper-case letters, separators and digits,
// then the rest of a bracket still open.
int64_t skipTranscription(const SourceLine& line, int64_t index)
{
    int openBrackets = 0;
    if (line.at(index + 2) == '[') {
        ++index;
        ++openBrackets;
    }
    // Stops one byte before the letter, because the loop reads index + 1. In "* [AB]" index goes
    // 0, 1, 2, so the loop starts at A and the bracket is not counted twice.
    if (isUpperCaseLetterByte(line.at(index + 2)))
        ++index;
    while (index + 1 < line.length() && isTranscriptionByte(line.at(index + 1))) {
        ++index;
        if (line.at(index) == '[')
            ++openBrackets;
        else if (line.at(index) == ']')
            --openBrackets;
    }
    // Without a closing bracket this is the line's length, where the caller reads 0 and its loop
    // ends.
    if (openBrackets > 0)
        index = line.closingBracketFrom(index);
    return index;
}

} // namespace

int64_t dictdHeadwordKey(char* text)
{
    const CyrillicTable& table = globalCyrillicTable();
    int64_t keyLength = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<uint8_t>(*p);
        if (isMacCyrillicLowerByte(c) || c == ',' || c == '(' || (c == ' ' && p[1] == ','))
            break;
        if (c == 0x60) // stress mark
            continue;
        // Writing never overtakes reading, as a byte read stores at most one. An upper-case
        // Cyrillic letter does not end the key but is folded into it.
        text[keyLength++] = static_cast<char>(cyrFoldByte(table, c));
    }
    while (keyLength > 0 && isKeyTrailByte(static_cast<uint8_t>(text[keyLength - 1])))
        --keyLength;
    text[keyLength] = '\0';
    return keyLength;
}

int64_t formatDictdLine(
    const char* source, char* destination, int64_t length, uint16_t pair, int64_t destinationSize)
{
    if (destinationSize < LineWriter::kEndRoom) {
        if (destinationSize > 0)
            destination[0] = '\0';
        return 0;
    }
    const SourceLine line(source, length);
    LineWriter out(destination, destinationSize);
    const bool french = pair == languagePair('f', 'r') || pair == languagePair('r', 'f');
    bool markerOpen = false;
    if (pair == languagePair('f', 'r')) {
        out.put(kLatinTextMarker);
        markerOpen = true;
    }
    bool inBody = false;
    for (int64_t i = 0; i < length; ++i) {
        const uint8_t c = line.at(i);
        if (c == '*') {
            out.put(':');
            out.put(' ');
            i = skipTranscription(line, i);
            bool wroteEquals = false;
            if (line.at(i) == '\\') {
                out.put('=');
                wroteEquals = true;
            }
            if (line.at(i + 1) == '\\') {
                out.put('=');
                wroteEquals = true;
                ++i;
            }
            // For 'fr' the marker opened at the start closes here; for 'rf' it opens here. A
            // backslash leaves it as it was.
            if (!wroteEquals && french) {
                out.put(kLatinTextMarker);
                markerOpen = !markerOpen;
            }
            inBody = true;
        } else if (c == ';') {
            out.put(',');
            out.put(' ');
        } else if (inBody && c == '[') {
            // An unclosed bracket drops the rest of the line.
            i = line.closingBracketFrom(i);
            out.put(' ');
        } else if (inBody && isUpperCaseLetterByte(c) && line.at(i - 1) != ' ') {
            // The source byte before decides, not the output: in " AB" the A stays and the B
            // becomes a space.
            out.put(' ');
        } else {
            out.put(static_cast<char>(c));
        }
    }
    return out.finish(french && markerOpen);
}
