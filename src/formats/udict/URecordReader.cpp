/*
 * Reads one record from the file's current position into the caller's buffer, tidied as the
 * dictionary's layout asks. ReadEntry chooses the reader; the tuf, bar, bracket and HTML text
 * readers edit what ReadEntryLine returns, while the Eijiro and markup readers go byte by byte and
 * note where the record started. SeekEntry has to place the file before a record is read by
 * offset, and EntryStringAt joins seeking, reading and decoding. The readers move the file
 * position, so a further call gives the next record. A negative length means that nothing was
 * read.
 */
#include "formats/udict/URecordReader.h"

#include "engine/dict/ArticlePlainText.h"
#include "formats/udict/ArticleCleanups.h"
#include "formats/udict/RecordMarkup.h"
#include "formats/udict/UDict.h"
#include "japanese/EncodingConversion.h"
#include "util/files/FileOpener.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Digits that would be stored at or beyond this offset get no blank in front. Before it "cat12"
// becomes "cat 12": the 2 follows a digit and so gets none.
constexpr int64_t kFirstDigitsBytes = 63;
// Tags of HTML text records that are dropped while reading.
constexpr std::string_view kClearBreakTag = "<br clear=\"all\">";
constexpr std::string_view kRuleTag = "<hr>";
constexpr std::string_view kAlignedRuleTag = "<hr align";
constexpr const char* kTufCaseNote = "[+対格]";
constexpr const char* kFullWidthTilde = "\xEF\xBD\x9E"; // ～, U+FF5E

bool isShiftJISLead(int byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isDigitByte(char c)
{
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    return isASCIIDigitChar(static_cast<uint8_t>(c));
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

URecordReader::URecordReader(const UDict& dict, CZFile& file)
    : mDict(dict)
    , mFile(file)
{
}

int64_t URecordReader::ReadEntryLine(char* text, int64_t size)
{
    mRecordStart.reset();
    if (!text || size < 2)
        return -1;
    const char* separator = mDict.RecordSeparator();
    // Empty records are skipped, so 0 is not returned; a negative result from the file ends the
    // loop and is passed on.
    for (;;) {
        const int64_t length = separator[0] != '\0' ? mFile.ReadToString(text, size, separator)
                                                    : mFile.ReadLine(text, size);
        if (length != 0)
            return length;
    }
}

int64_t URecordReader::ReadTextRecord(char* text, int64_t size)
{
    const int64_t length = ReadEntryLine(text, size);
    if (length < 1 || !mDict.IsHtmlText())
        return length;
    return htmlToPlainText(text, "\t");
}

int64_t URecordReader::ReadEijiroLine(char* text, int64_t size)
{
    if (!text || size < 3)
        return -1;
    for (;;) {
        // Noted again on each round, so that the start belongs to the line returned and not to an
        // empty one skipped before it.
        NoteRecordStart();
        int64_t stored = 0;
        const auto store = [&](int byte) {
            // Two bytes stay free at the end, one of them for the NUL. Bytes that do not fit are
            // dropped but still read, so the next call begins at the next line.
            if (stored < size - 2)
                text[stored++] = static_cast<char>(byte);
        };
        int lead = -1; // the first byte of a double-byte character, waiting for its second
        bool firstCharacter = true;
        int byte;
        while ((byte = mFile.GetChar()) >= 0 && byte != '\r' && byte != '\n' && byte != '\0') {
            // Asked only while no lead is waiting, since a second byte can lie in the lead range
            // too: in 0x81 0x9C the 0x9C would otherwise start a new character.
            if (lead < 0 && isShiftJISLead(byte)) {
                lead = byte;
                continue;
            }
            if (lead < 0) {
                store(byte);
            } else if (lead == 0x81 && byte == 0xA1 && firstCharacter) {
                // The black square that starts a line.
            } else if (lead == 0x81 && byte == 0x9C) {
                store(',');
                store(' ');
            } else {
                store(lead);
                store(byte);
            }
            lead = -1;
            firstCharacter = false;
        }
        // A lead byte that the line's end left without its second is kept as it is.
        if (lead >= 0)
            store(lead);
        text[stored] = '\0';
        // The "\n" of a "\r\n" pair reads as an empty line and is skipped here. At the end of the
        // file, bytes already stored are returned first; the next call gives -1.
        if (stored > 0)
            return stored;
        if (byte < 0)
            return -1;
    }
}

int64_t URecordReader::ReadBracketEntryLine(char* text, int64_t capacity)
{
    const int64_t length = ReadEntryLine(text, capacity);
    if (length < 1)
        return length;
    text[length] = '\0';
    const std::string_view line(text, static_cast<size_t>(length));
    const size_t bracket = line.find("] ");
    if (bracket == std::string_view::npos)
        return length;

    // The closing parenthesis may be the last byte or have one byte after it; a ") =" anywhere in
    // the line takes precedence over both.
    size_t closing = std::string_view::npos;
    if (line.back() == ')')
        closing = line.size() - 1;
    else if (line.size() >= 2 && line[line.size() - 2] == ')')
        closing = line.size() - 2;
    if (const size_t equals = line.find(") ="); equals != std::string_view::npos)
        closing = equals;

    // Single bytes are replaced in place, so the length stays: "a [b] (c)" becomes "a [b]: c ".
    // The parentheses are blanked only as a pair.
    text[bracket + 1] = ':';
    const size_t opening = bracket + 2;
    if (opening < line.size() && text[opening] == '(' && closing != std::string_view::npos) {
        text[opening] = ' ';
        text[closing] = ' ';
    }
    // The tilde is three bytes in UTF-8, as many as the dots it replaces, so nothing has to move.
    if (const size_t dots = line.find("..."); dots != std::string_view::npos)
        std::memcpy(text + dots, kFullWidthTilde, 3);
    return length;
}

int64_t URecordReader::ReadTufLine(char* text, int64_t size)
{
    int64_t length = ReadEntryLine(text, size);
    if (length < 1)
        return length;
    length = cutFirstBracketGroup(text, length);
    char note[32] = {};
    int64_t noteLength = 0;
    // The note must be in the dictionary's encoding to be found among the record's bytes. The
    // clamp keeps the NUL inside the 32 bytes.
    cfStringToBytes(
        QString::fromUtf8(kTufCaseNote), note, sizeof note - 1, mDict.GetEncoding(), &noteLength);
    note[std::clamp<int64_t>(noteLength, 0, sizeof note - 1)] = '\0';
    return removeFirstOccurrence(text, length, note);
}

int64_t URecordReader::ReadBarSeparatedLine(char* text, int64_t size)
{
    const int64_t length = ReadEntryLine(text, size);
    int bars = 0;
    // A negative length skips the loop and is returned unchanged. Each change swaps one byte for
    // another, so the length holds.
    for (int64_t i = 0; i < length; ++i) {
        if (text[i] != '|')
            continue;
        // The second bar may hold a sense number: "a|b|1c" reads "a b1:c".
        if (++bars == 2 && i + 1 < length && isDigitByte(text[i + 1])) {
            text[i] = text[i + 1];
            text[i + 1] = ':';
        } else {
            text[i] = ' ';
        }
    }
    return length;
}

int64_t URecordReader::ReadMarkupRecord(char* text, int64_t size, const char* endMark)
{
    mEntryCut = false;
    NoteRecordStart();
    const bool htmlText = mDict.IsHtmlText();
    const bool sdic = mDict.IsSdicLayout();
    const int64_t usable = size - 1;
    const int entityMode = EntityMode::kSkipAngleBrackets
        | (mDict.IsSlovnLayout() ? EntityMode::kDropQuotes : 0)
        | (mDict.IsMagusLayout() ? EntityMode::kGreaterAfterDigit : 0);
    // Without an end mark the record ends at the first NUL or line end; with one, line ends are
    // ordinary text.
    const std::string_view mark = endMark ? endMark : "";
    int64_t length = 0;
    int64_t lastCut = 0;
    int64_t tagStart = -1;
    size_t matched = 0;
    bool readAny = false;
    int byte;
    while ((byte = mFile.GetChar()) >= 0) {
        readAny = true;
        const char c = static_cast<char>(byte);
        if (mark.empty() && (c == '\0' || c == '\n' || c == '\r'))
            break;
        // The third underscore in a row is not stored; the two before it are rewritten, so "a___b"
        // reads "a: b".
        if (sdic && c == '_' && length >= 2 && text[length - 1] == '_' && text[length - 2] == '_') {
            text[length - 2] = ':';
            text[length - 1] = ' ';
        } else {
            // Numbers near the start stand apart from the word before them.
            if (isDigitByte(c) && length < kFirstDigitsBytes
                && (length == 0 || !isDigitByte(text[length - 1])) && length + 2 < usable)
                text[length++] = ' ';
            text[length++] = c;
            if (c == '<')
                tagStart = length - 1;
            else if (c == ' ')
                lastCut = length;
        }
        if (!mark.empty()) {
            // The mark is followed in the bytes as read, not as stored, because blanks put before
            // digits can alter the stored text. For the same reason it is cut off below only where
            // it stands there unchanged.
            matched = c == mark[matched] ? matched + 1 : (c == mark[0] ? 1 : 0);
            if (matched == mark.size()) {
                const std::string_view stored(text, static_cast<size_t>(length));
                if (stored.size() >= mark.size()
                    && stored.substr(stored.size() - mark.size()) == mark)
                    length -= static_cast<int64_t>(mark.size());
                break;
            }
        }
        if (!htmlText && c == ';') {
            // Decoding may shorten the text, so the length is taken anew before the check for a
            // full buffer.
            length = decodeTrailingEntity(text, length, entityMode);
        } else if (htmlText && c == '>' && tagStart >= 0) {
            // A tag can be judged only once its '>' is stored; dropping it means going back to its
            // '<'. The clear break must match exactly, the rules by their beginning.
            const std::string_view tag(text + tagStart, static_cast<size_t>(length - tagStart));
            if (tag == kClearBreakTag || startsWith(tag, kRuleTag)
                || startsWith(tag, kAlignedRuleTag))
                length = tagStart;
            tagStart = -1;
        }
        if (length >= usable) {
            // Cut at the last blank; the rendering stops after this entry.
            if (lastCut > 0 && lastCut < length)
                length = lastCut;
            mEntryCut = true;
            break;
        }
    }
    // Tells the end of the file, -1, from an empty record, which gives 0.
    if (!readAny)
        return -1;
    text[length] = '\0';
    return length;
}

int64_t URecordReader::ReadEntry(char* text, int64_t size, const char* endMark)
{
    // Clears the start of the previous record; the readers that go byte by byte note a new one.
    mRecordStart.reset();
    if (!text || size < 3)
        return -1;
    // The order of these tests decides when several apply. Wide text comes first, as its zero
    // bytes would end a record in the readers that work on single bytes.
    if (mDict.GetEncoding() == Encoding::Unicode)
        return mFile.ReadWideLine(text, size);
    if (startsWithNoCase(mDict.BaseName().c_str(), "tuf"))
        return ReadTufLine(text, size);
    if (mDict.KeySeparator()[0] == '|')
        return ReadBarSeparatedLine(text, size);
    const bool htmlText = mDict.IsHtmlText();
    // Only HTML text read with this tag is turned into plain text here; other HTML text can reach
    // ReadMarkupRecord, which keeps most of its tags.
    if (htmlText && endMark && std::strcmp(endMark, UDict::kHtmlRecordTag) == 0)
        return ReadTextRecord(text, size);
    if (const char* shown = mDict.GetSeparator(); shown && shown[0] == ']')
        return ReadBracketEntryLine(text, size);
    if (mDict.IsEijiroText())
        return ReadEijiroLine(text, size);
    if (!htmlText && !mDict.HasMarkup())
        return ReadEntryLine(text, size);
    return ReadMarkupRecord(text, size, endMark);
}

bool URecordReader::SeekEntry(int64_t offset)
{
    // On success the next byte read is the one at the offset. Offset 0 has no byte before it and
    // needs a real seek.
    if (offset < 0)
        return false;
    // Reading the byte before the entry keeps the read buffer when it holds the entry.
    if (offset > 0)
        return mFile.GetCharAt(offset - 1) >= 0;
    return mFile.Seek(0) == 0;
}

std::optional<QString> URecordReader::EntryStringAt(int64_t offset, std::vector<char>& buffer)
{
    if (!SeekEntry(offset))
        return std::nullopt;
    const auto size = static_cast<int64_t>(buffer.size());
    // A buffer of fewer than four bytes leaves ReadEntry less than the three it asks for and gives
    // no string. A length of 0 is not a failure and is still decoded.
    const int64_t length = ReadEntry(buffer.data(), size - 1, mDict.RecordSeparator());
    if (length < 0)
        return std::nullopt;
    return createCFStringFromBytes(buffer.data(), length, mDict.GetEncoding());
}

// A failed open only leaves mOpen false, so callers ask IsOpen before they read, as UDict::HasWord
// does. The buffer size is clamped to what the file opener accepts.
UEntryFile::UEntryFile(const UDict& dict, int64_t bufferSize)
    : mFile(dict.GetPath())
    , mRecords(dict, mFile)
    , mOpen(mFile.OpenRead(std::clamp<int64_t>(bufferSize, 0, CFileOpener::kMaxBufferSize)) >= 0)
{
}
