/*
 * Compares search keys with dictionary text byte by byte and rates where a match falls.
 * matchKeyPrefix walks line and key together and reports how far they agree, byteMatchModeAccepts
 * turns a rating into a yes or no through matchModeAccepts, and senseMatchScore scans outwards
 * from a match to measure what else its sense holds. The functions keep no state between calls,
 * and the scans treat two-byte characters and parentheses specially.
 */
#include "engine/index/KeyMatching.h"

#include "engine/index/MatchMode.h"
#include "japanese/SearchKeys.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

#include <cstring>

namespace {

constexpr uint8_t kLineMarkFirst = 0xE2; // a mark some dictionaries put before a line's key
constexpr uint8_t kLineMarkSecond = 0x88;
constexpr int16_t kEnglish = kSearchLanguageEnglish;
constexpr int16_t kJapanese = kSearchLanguageJapanese;
// The largest 16-bit value, so such a match ranks last where lower is better.
constexpr uint16_t kInsideParentheses = 0xFFFF;

uint8_t byteAt(const char* text)
{
    return static_cast<uint8_t>(*text);
}

bool isSeparatorAt(const char* text)
{
    return isSeparatorChar(byteAt(text));
}

// The ')' that closes the group opened at open, before end; null when there is none.
const char* closingParenthesis(const char* open, const char* end)
{
    // The first ')' closes the group; nested groups are not counted.
    return static_cast<const char*>(
        std::memchr(open + 1, ')', static_cast<size_t>(end - open - 1)));
}

} // namespace

int64_t matchKeyPrefix(const char* line, const char* key, int16_t language, const char* ignoreChars,
    uint64_t* start, uint64_t* end, bool* boundary)
{
    if (!line || !key)
        return 0;
    const char* from = line;
    // The second byte is read only after the first has matched, so an empty line is not read past
    // its end.
    if (byteAt(from) == kLineMarkFirst && byteAt(from + 1) == kLineMarkSecond)
        from += 2;
    if (language == kEnglish)
        from += skipLeadingStopWords(from, static_cast<int64_t>(std::strlen(from)));

    const char* p = from;
    const char* lastMatched = nullptr;
    int64_t matched = 0;
    while (*p != '\0' && key[matched] != '\0') {
        char normal[2];
        // The line is normalised here but the key is not, so the key must come already normalised.
        // A width of 0 uses up no key bytes: with "-" ignored, the line "a-b" matches the key "ab"
        // with a count of 2 and an end offset of 2.
        const int width = searchKeyChar(p, language, ignoreChars, normal);
        if (width == 0) {
            ++p;
            continue;
        }
        if (width == 2) {
            // A lead byte at the end of the line or of the key matches nothing.
            if (p[1] == '\0' || key[matched + 1] == '\0' || normal[0] != key[matched]
                || normal[1] != key[matched + 1])
                break;
        } else if (normal[0] != key[matched]) {
            break;
        }
        matched += width;
        lastMatched = p + width - 1;
        p += width;
    }

    if (start)
        *start = static_cast<uint64_t>(from - line);
    if (end) {
        *end = static_cast<uint64_t>((lastMatched ? lastMatched : from) - line);
        // With no match the end equals the start, just as after a one-byte match, so callers need
        // the returned count to tell them apart.
        if (boundary) {
            const char* after = lastMatched ? lastMatched + 1 : from;
            *boundary = isSeparatorAt(after)
                || (language == kJapanese && hasHighBit(byteAt(after)) && after[1] != '\0'
                    && isSJISOtherChar(after));
        }
    }
    return matched;
}

bool byteMatchModeAccepts(MatchQuality rating, SearchMode mode)
{
    return matchModeAccepts(
        qualityByte(rating, kQualityBefore) == 0, qualityByte(rating, kQualityAfter) == 0, mode);
}

uint16_t senseMatchScore(
    const char* text, int64_t textLength, const char* match, int64_t matchLength)
{
    const char* textEnd = text + textLength;
    int after = 0;
    for (const char* p = match + matchLength; p < textEnd; ++p) {
        if (*p == ',')
            break;
        // A ')' reached without passing its '(' means the match itself lies inside the group.
        if (*p == ')')
            return kInsideParentheses;
        if (*p == '(') {
            if (const char* close = closingParenthesis(p, textEnd))
                p = close;
            continue;
        }
        if (!isSeparatorAt(p))
            ++after;
    }

    int before = 0;
    bool inGroup = false;
    // Scanning backwards, a ')' enters a group and a '(' leaves it. The scan also stops at a byte
    // with the high bit set, so two-byte text before the match adds nothing.
    for (const char* p = match; p > text && !hasHighBit(byteAt(p - 1)); --p) {
        const char c = p[-1];
        if (c == ',')
            break;
        if (c == ')')
            inGroup = true;
        else if (c == '(')
            inGroup = false;
        else if (!inGroup && !isSeparatorAt(p - 1))
            ++before;
    }

    int commas = 0;
    for (const char* p = text; p < textEnd; ++p) {
        if (byteAt(p) > 0x80) {
            ++p; // the second byte of a two-byte character
        } else if (*p == '(') {
            if (const char* close = closingParenthesis(p, textEnd))
                p = close;
        } else if (*p == ',') {
            ++commas;
        }
    }
    // The sense's leftover bytes outweigh the commas while there are fewer than 256 of them. For
    // "car" in "big red car (old), bus" six letters lie outside the match and one comma is
    // counted: 6 * 256 + 1 = 1537.
    return static_cast<uint16_t>((after + before) * 256 + commas);
}

int64_t countDoubleByteChars(const char* text, int64_t length)
{
    int64_t count = 0;
    for (int64_t i = 0; i < length;) {
        const char* p = text + i;
        const bool hasSecondByte = i + 1 < length;
        // The symbol test needs two bytes, so it is skipped for the last byte of the text.
        if (isSeparatorAt(p) || (hasSecondByte && isSJISSymbol(p))) {
            ++i;
        } else if (byteAt(p) > 0x80) {
            ++count;
            // A lead byte in last place still counts as one character; the step then passes the
            // length and ends the loop.
            i += 2;
        } else {
            ++i;
        }
    }
    return count;
}
