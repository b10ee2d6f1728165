/*
 * Cuts one line of Shift-JIS text into the five fields of a dictionary row. Free text first loses
 * a leading mark, with its parts reordered if need be, and is then searched for the offsets where
 * word, reading and translation begin. Those offsets are appended as three signed bytes, the
 * layout the field splitter takes. The splitter returns byte ranges, which are decoded last, so
 * the scanning is done on bytes and has to step by character where a second byte could pass for
 * ASCII.
 */
#include "study/UserDictTextParsers.h"

#include <algorithm>
#include <cstring>

#include "japanese/EdictEntries.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

namespace {

// Longest free text read, and the longest text a marked line is rebuilt from.
constexpr size_t kMaxFreeTextBytes = 2048;
constexpr size_t kMaxMarkedTextBytes = 2047;
// Part starts are signed bytes: only the first 128 bytes can hold one.
constexpr int64_t kMaxPartStart = 127;
constexpr size_t kMaxPartOfSpeechBytes = 255;
// The Shift-JIS "■" that marks a line sent as "headword : translation".
constexpr std::string_view kLineMark = "\x81\xA1";

// Steps by character because the second byte of a Shift-JIS character can have the value of an
// ASCII letter.
const char* firstASCIILetter(const char* text)
{
    for (const char* p = text; *p != '\0'; p = nextSJISChar(p)) {
        if (isASCIILetter(static_cast<uint8_t>(*p)))
            return p;
    }
    return nullptr;
}

// A line sent as "■word : translation" with its Japanese part first, so that the part starts
// can be found the usual way.
std::string unmarkedText(std::string text)
{
    if (!text.starts_with(kLineMark))
        return text;
    text.erase(0, kLineMark.size());
    if (text.empty())
        return text;
    // The Japanese already comes first; turning the colon into a space keeps the other bytes at
    // their offsets.
    if (isDoubleByteLead(text.c_str())) {
        if (const char* colon = findASCIIChar(text.c_str(), ':'))
            text[static_cast<size_t>(colon - text.c_str())] = ' ';
        return text;
    }
    text.resize(std::min(text.size(), kMaxMarkedTextBytes));
    const char* colon = findASCIIChar(text.c_str(), ':');
    if (!colon)
        return " " + text;
    // The translation came first: "cat : 猫" becomes "猫 cat ", the Japanese taken from the first
    // double-byte character after the colon.
    const char* japanese = colon + 1;
    while (*japanese != '\0' && !isDoubleByteLead(japanese))
        japanese = nextSJISChar(japanese);
    return std::string(japanese) + " " + text.substr(0, static_cast<size_t>(colon - text.c_str()));
}

struct PartStarts {
    int64_t word = -1;
    int64_t reading = -1;
    int64_t translation = -1;
};

PartStarts findPartStarts(const std::string& text)
{
    const char* start = text.c_str();
    const char* end = start + text.size();
    PartStarts starts;
    if (const char* open = findASCIIChar(start, '[')) {
        // With a bracket the word counts as present from offset 0, and the reading starts at the
        // "[" itself, which the splitter later trims off as a separator.
        starts.word = 0;
        starts.reading = open - start;
        if (const char* close = findASCIIChar(open + 1, ']')) {
            const char* after = close + 1;
            while (after < end && isSeparatorChar(static_cast<uint8_t>(*after)))
                ++after;
            starts.translation = after - start;
        } else if (const char* letter = firstASCIILetter(open + 1)) {
            starts.translation = letter - start;
        }
    } else {
        const char* letter = firstASCIILetter(start);
        if (letter)
            starts.translation = letter - start;
        // Only Japanese before the translation counts. A line such as "ねこ cat" gets a reading but
        // no word, since no kanji is met.
        for (const char* p = start; p < (letter ? letter : end); p = nextSJISChar(p)) {
            if (!isDoubleByteLead(p))
                continue;
            if (starts.word < 0 && isSJISKanji(p))
                starts.word = p - start;
            if (starts.reading < 0 && isSJISKana(p))
                starts.reading = p - start;
        }
    }
    // Takes in the parenthesis of a marking: in "食べる (vt) eat" the first letter is at 8, so the
    // start moves to 7 and the marking can be recognised.
    if (starts.translation > 0 && text[static_cast<size_t>(starts.translation - 1)] == '(')
        --starts.translation;
    if (starts.translation >= static_cast<int64_t>(text.size()))
        starts.translation = -1;
    // A later start would not survive the signed byte: 300 would come back as 44, a wrong place in
    // the text, so the part is given up instead.
    for (int64_t* part : { &starts.word, &starts.reading, &starts.translation }) {
        if (*part > kMaxPartStart)
            *part = -1;
    }
    return starts;
}

QString decoded(const std::string& text, TextRange range, CFStringEncoding encoding)
{
    if (!range.found() || range.length <= 0)
        return {};
    return createCFStringFromBytes(text.data() + range.location, range.length, encoding)
        .value_or(QString());
}

} // namespace

// Works from the back: comment, translation, reading, word. After each part end moves to the front
// of that part, so the next one cannot run into it, and a translation or reading that starts at or
// past end is left out.
EdictLineFields splitEdictLineFields(const char* line, int64_t length)
{
    EdictLineFields fields;
    if (!line || length < 3)
        return fields;
    const int64_t textLength = length - 3;
    // A private copy: the scans below need a terminator and must not run past the text.
    const std::string text(line, static_cast<size_t>(textLength));
    const char* start = text.c_str();
    const auto startAt
        = [&](int64_t offset) { return static_cast<int8_t>(line[textLength + offset]); };
    const int64_t wordStart = startAt(0);
    const int64_t readingStart = startAt(1);
    const int64_t translationStart = startAt(2);
    int64_t end = textLength;

    // With a translation start above 0, a TAB counts only from two bytes past it. In the header's
    // example the TAB at 17 gives a comment at 18 of 4 bytes, and end drops to 17.
    const int64_t commentAfter
        = translationStart > 0 ? translationStart + 1 : std::max<int64_t>(readingStart, 0);
    for (int64_t i = end - 1; i > commentAfter; --i) {
        if (text[static_cast<size_t>(i)] == '\t') {
            fields.comment = { i + 1, end - i - 1 };
            end = i;
            break;
        }
    }

    if (translationStart >= 0 && translationStart < end) {
        int64_t translationEnd = end;
        if (text[static_cast<size_t>(translationEnd - 1)] == '.')
            --translationEnd;
        int64_t from = translationStart;
        if (text[static_cast<size_t>(from)] == '(' && edictPartOfSpeech(start + from) != 0) {
            const char* close = findCharSJIS(start + from, ')');
            if (close && close - start < translationEnd) {
                // With "(" at 7 and ")" at 10 the marking is 2 bytes long, and the translation
                // goes on at 11, a space after the marking included.
                const auto markingLength = static_cast<size_t>(close - start - from - 1);
                fields.partOfSpeech = text.substr(
                    static_cast<size_t>(from + 1), std::min(markingLength, kMaxPartOfSpeechBytes));
                from = close - start + 1;
            }
        }
        fields.translation = { from, std::max<int64_t>(translationEnd - from, 0) };
        // The start, not from: otherwise the marking would be left over for the reading.
        end = translationStart;
    }

    if (readingStart >= 0 && readingStart < end) {
        int64_t first = readingStart;
        while (
            first < end && isSeparatorChar(static_cast<uint8_t>(text[static_cast<size_t>(first)])))
            ++first;
        // Walks by characters, so that the second byte of a kana is never taken for a separator.
        int64_t last = first;
        for (int64_t at = first; at < end;) {
            const int64_t next = nextSJISChar(start + at) - start;
            if (next > end)
                break;
            if (isDoubleByteLead(start + at) || !isSeparatorChar(static_cast<uint8_t>(start[at])))
                last = next;
            at = next;
        }
        fields.reading = { first, std::max<int64_t>(last - first, 0) };
        end = readingStart;
    }

    // Only the sign of the word start matters; the word itself runs from offset 0.
    if (wordStart >= 0) {
        const char* gap = findTrailingGap(start, end);
        fields.word = { 0, gap ? gap - start : end };
    }
    return fields;
}

UserDictRow splitOldLine(std::string_view bytes)
{
    bytes = bytes.substr(0, std::min(bytes.size(), kMaxFreeTextBytes));
    bytes = bytes.substr(0, std::min(bytes.size(), bytes.find('\0')));
    const std::string text = unmarkedText(std::string(bytes));
    const PartStarts starts = findPartStarts(text);

    std::string line = text;
    for (const int64_t part : { starts.word, starts.reading, starts.translation })
        line.push_back(static_cast<char>(static_cast<int8_t>(part)));
    // The ranges found in line also fit text, since line is text with three bytes behind it.
    const EdictLineFields fields
        = splitEdictLineFields(line.data(), static_cast<int64_t>(line.size()));

    const std::string& partOfSpeech = fields.partOfSpeech;
    return {
        decoded(text, fields.word, Encoding::MacJapanese),
        decoded(text, fields.reading, Encoding::MacJapanese),
        decoded(
            partOfSpeech, { 0, static_cast<int64_t>(partOfSpeech.size()) }, Encoding::MacJapanese),
        decoded(text, fields.translation, Encoding::MacJapanese),
        decoded(text, fields.comment, Encoding::MacCyrillic),
    };
}
