/*
 * Searches and compares UTF-8 text while ignoring the case of ASCII and Russian letters, and rates
 * matches by the delimiters around them. The walks advance by whole characters through charLength
 * and compare with utf8CompareCharNoCase, on which the prefix test, the finders and the mode
 * switch are built. The QString search works on UTF-16 units and has its own folding for the same
 * letters. Results differ in unit: pointers and matchedBytes go by bytes, rangeWithMatchClass by
 * UTF-16 units, and PrefixMatch by characters.
 */
#include "util/text/Utf8Search.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <QByteArray>

#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"
#include "util/text/UniChars.h"

namespace {

// The cast matters where char is signed, as bytes from 0x80 up would be negative in comparisons. A
// negative index reads in front of p, so the caller must know that a byte is there.
uint8_t byteAt(const char* p, int64_t index = 0)
{
    return static_cast<uint8_t>(p[index]);
}

// The sequence length, shortened where a NUL cuts the sequence, so that no walk passes the
// terminator of malformed text.
int charLength(const char* p)
{
    const int length = utf8SequenceLength(byteAt(p));
    // For E3 81 followed by a NUL, the lead byte announces 3 bytes and the loop returns 2.
    for (int i = 1; i < length; ++i) {
        if (p[i] == '\0')
            return i;
    }
    return length;
}

// charLength looking at no byte from limit on: a sequence the limit cuts keeps its full
// length, so that the caller sees it does not fit.
int charLengthWithin(const char* p, int64_t limit)
{
    const int length = utf8SequenceLength(byteAt(p));
    // With a limit of 2, E3 81 82 still gives 3, which is more than the caller has left.
    for (int i = 1; i < length && i < limit; ++i) {
        if (p[i] == '\0')
            return i;
    }
    return length;
}

// Both bytes are needed, because folding Р-Я and Ё changes the lead byte as well.
struct FoldedPair {
    uint8_t first;
    uint8_t second;
};

// А-П (D0 90-9F) to а-п (D0 B0-BF), Р-Я (D0 A0-AF) to р-я (D1 80-8F), Ё (D0 81) to ё (D1 91).
FoldedPair foldTwoBytes(const char* p)
{
    const uint8_t first = byteAt(p);
    const uint8_t second = byteAt(p, 1);
    if (first == 0xD0) {
        if (second >= 0x90 && second <= 0x9F)
            return { 0xD0, uint8_t(second + 0x20) };
        if (second >= 0xA0 && second <= 0xAF)
            return { 0xD1, uint8_t(second - 0x20) };
        if (second == 0x81)
            return { 0xD1, 0x91 };
    }
    return { first, second };
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Verdict once one string has run out: -2, 2 or 0.
int compareEnds(const char* a, const char* b)
{
    // Callers come here only when at least one string is at its NUL, so the last line means that b
    // ended first. "ab" against "abc" gives -2, the reverse gives 2.
    if (*a == '\0')
        return *b == '\0' ? 0 : -2;
    return 2;
}

int classOfBoundaries(bool atStart, bool atEnd)
{
    if (atStart && atEnd)
        return kMatchWholeWord;
    if (atStart)
        return kMatchAtWordStart;
    return atEnd ? kMatchAtWordEnd : kMatchInsideWord;
}

// ASCII delimiter test of a byte; bytes from 0x80 up are no delimiters.
bool isAsciiDelimiterByte(uint8_t byte)
{
    // NUL is below 0x30 and so counts as a delimiter, which lets the end of a text close a word
    // without a test of its own.
    return isAsciiDelimiterChar(byte);
}

char16_t foldUnit(char16_t unit)
{
    // Folds the same letters as foldTwoBytes. Ё stands apart because ё is 0x50 above it, not 0x20.
    if ((unit >= u'A' && unit <= u'Z') || (unit >= 0x0410 && unit <= 0x042F))
        return char16_t(unit + 0x20);
    return unit == 0x0401 ? char16_t(0x0451) : unit;
}

void store(int* out, int value)
{
    if (out)
        *out = value;
}

// Steps over the delimiter characters at p; reports whether there were any.
bool stepOverDelimiters(const char*& p)
{
    const char* start = p;
    // The NUL test has to come first: isUTF8Delimiter accepts NUL, and the walk would run past the
    // end.
    while (*p != '\0' && isUTF8Delimiter(p))
        p += charLength(p);
    return p != start;
}

} // namespace

bool matchClassAccepted(int matchClass, SearchMode mode)
{
    // A class can equal a mode only by number, so the values of SearchMode and the kMatch
    // constants must be kept in step. Contains and AnyMatch accept any class, even kNoMatch, so
    // acceptance does not prove a match.
    return matchClass == kMatchWholeWord || mode == SearchMode::Contains
        || mode == SearchMode::AnyMatch || matchClass == static_cast<int>(mode);
}

std::string_view utf8Prefix(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    // text[end] is the first byte to be cut off. If it continues a character, end moves back to
    // the lead byte: "aé" (61 C3 A9) with limit 2 gives "a".
    size_t end = limit;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

int utf8CompareCharNoCase(const char* a, const char* b, int* aLength)
{
    const int lengthA = charLength(a);
    const int lengthB = charLength(b);
    store(aLength, lengthA);
    // Characters of different byte length are never equal here. A verdict of 0 therefore means
    // equal lengths, which lets callers move both strings on by the one aLength.
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    if (lengthA == 1)
        return int(asciiToLower(byteAt(a))) - int(asciiToLower(byteAt(b)));
    if (lengthA == 2) {
        const FoldedPair foldedA = foldTwoBytes(a);
        const FoldedPair foldedB = foldTwoBytes(b);
        if (foldedA.first != foldedB.first)
            return foldedA.first < foldedB.first ? -1 : 1;
        return sign(int(foldedA.second) - int(foldedB.second));
    }
    return sign(std::memcmp(a, b, size_t(lengthA)));
}

uint64_t utf8FoldedCharCode(const char* p, int* length)
{
    const int bytes = charLength(p);
    store(length, bytes);
    // The length leads the code, so equal codes mean characters that utf8CompareCharNoCase calls
    // equal. 'A' gives 0x161, and Я (D0 AF) folds to D1 8F and gives 0x2D18F.
    uint64_t code = static_cast<uint64_t>(bytes);
    if (bytes == 1)
        return code << 8 | asciiToLower(byteAt(p));
    if (bytes == 2) {
        const FoldedPair folded = foldTwoBytes(p);
        return (code << 8 | folded.first) << 8 | folded.second;
    }
    for (int i = 0; i < bytes; ++i)
        code = code << 8 | byteAt(p, i);
    return code;
}

int utf8CompareNoCase(const char* a, const char* b)
{
    while (*a != '\0' && *b != '\0') {
        int length = 0;
        if (const int verdict = utf8CompareCharNoCase(a, b, &length))
            return verdict;
        a += length;
        b += length;
    }
    return compareEnds(a, b);
}

int utf8CompareNoCaseN(const char* a, const char* b, int64_t limit)
{
    // A limit of 0 or less means no limit, not an empty comparison.
    if (limit <= 0)
        return utf8CompareNoCase(a, b);
    int64_t remaining = limit;
    while (*a != '\0' && *b != '\0') {
        const int lengthA = charLengthWithin(a, remaining);
        const int lengthB = charLengthWithin(b, remaining);
        // With limit 1, é (C3 A9) and è (C3 A8) are both cut after C3, and the result is 0 because
        // the bytes within the limit agree.
        if (lengthA != lengthB || lengthA > remaining) {
            // Mismatched or cut characters are compared as plain bytes.
            const int64_t span = std::min<int64_t>(remaining, std::max(lengthA, lengthB));
            for (int64_t i = 0; i < span; ++i) {
                if (a[i] != b[i])
                    return int(byteAt(a, i)) - int(byteAt(b, i));
                // The bytes are equal at this point, so a NUL ends both strings.
                if (a[i] == '\0')
                    return 0;
            }
            if (span == remaining)
                return 0;
            return lengthA < lengthB ? -1 : 1;
        }
        if (const int verdict = utf8CompareCharNoCase(a, b))
            return verdict;
        a += lengthA;
        b += lengthA;
        remaining -= lengthA;
        // Returns before the loop condition reads another byte, which would lie beyond the limit.
        if (remaining == 0)
            return 0;
    }
    return compareEnds(a, b);
}

int utf8HasPrefixNoCase(const char* text, const char* key)
{
    if (!text || !key)
        return kNoMatch;
    while (*key != '\0') {
        // A different verdict also covers the text running out (its NUL differs from any
        // character), so the walk never passes the text's end.
        if (utf8CompareCharNoCase(key, text) != 0)
            return kNoMatch;
        const int length = charLength(key);
        key += length;
        text += length;
    }
    // An empty key gets here at once and matches any text. What follows the key is not examined:
    // "cat" gives kMatchAtWordStart for "cats" and for "cat food" alike.
    return *text == '\0' ? kMatchWholeWord : kMatchAtWordStart;
}

const char* utf8FindNoCaseN(const char* text, const char* key, int64_t maxPositions)
{
    if (!text || !key)
        return nullptr;
    // maxPositions counts the characters tried as a start, not bytes. An empty text gives null
    // even for an empty key, as the loop never runs.
    for (int64_t tried = 0; *text != '\0' && tried < maxPositions; ++tried) {
        if (utf8HasPrefixNoCase(text, key) != kNoMatch)
            return text;
        text += charLength(text);
    }
    return nullptr;
}

const char* utf8FindNoCase(const char* text, const char* key)
{
    return utf8FindNoCaseN(text, key, INT64_MAX);
}

bool isUTF8Delimiter(const char* p)
{
    const uint8_t first = byteAt(p);
    if (first < 0x80)
        return isAsciiDelimiterByte(first);
    // Each test reads the third byte only after the second matched, so a cut sequence is safe.
    const uint8_t second = byteAt(p, 1);
    if (first == 0xEF && second == 0xBC) {
        // The two ranges are U+FF00-U+FF20, fullwidth digits included, and U+FF3B-U+FF3F.
        const uint8_t third = byteAt(p, 2);
        return (third >= 0x80 && third <= 0xA0) || (third >= 0xBB && third <= 0xBF);
    }
    if (first == 0xE3 && second == 0x80) {
        // Covers U+3000-U+303F. The iteration mark U+3005 is a delimiter here, unlike in
        // isDelimiterChar.
        const uint8_t third = byteAt(p, 2);
        return third >= 0x80 && third <= 0xBF;
    }
    return false;
}

TextRange rangeWithMatchClass(const QString& text, const QString& key, int* matchClass)
{
    store(matchClass, kNoMatch);
    const TextRange notFound { kNotFoundLocation, 0 };
    const int64_t textLength = text.size();
    const int64_t keyLength = key.size();
    // An empty key finds nothing here, whereas utf8HasPrefixNoCase lets it match.
    if (textLength == 0 || keyLength == 0 || keyLength > textLength)
        return notFound;
    const char16_t* t = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* k = reinterpret_cast<const char16_t*>(key.utf16());
    for (int64_t start = 0; start + keyLength <= textLength; ++start) {
        int64_t i = 0;
        while (i < keyLength && foldUnit(t[start + i]) == foldUnit(k[i]))
            ++i;
        if (i < keyLength)
            continue;
        const int64_t end = start + keyLength;
        const bool atStart = start == 0 || isAsciiDelimiterChar(t[start - 1]);
        const bool atEnd = end == textLength || isAsciiDelimiterChar(t[end]);
        // Only the first occurrence is rated: "cat" in "concat cat" gives location 3 and
        // kMatchAtWordEnd.
        store(matchClass, classOfBoundaries(atStart, atEnd));
        return { start, keyLength };
    }
    return notFound;
}

TextRange utf8RangeWithMatchClass(const char* text, const QString& key, int* matchClass)
{
    // A null text is searched as an empty one and finds nothing. The range counts UTF-16 units of
    // the decoded text, so it cannot be used as a byte offset into text.
    return rangeWithMatchClass(text ? QString::fromUtf8(text) : QString(), key, matchClass);
}

const char* findBySearchMode(const char* text, const char* key, SearchMode mode, int* matchClass)
{
    store(matchClass, kNoMatch);
    if (!text || !key)
        return nullptr;
    switch (mode) {
    case SearchMode::Contains: {
        const char* match = utf8FindNoCase(text, key);
        if (!match)
            return nullptr;
        const bool atStart = match == text || isAsciiDelimiterByte(byteAt(match, -1));
        // The key's byte length is also that of the match, since equal characters have equal
        // lengths. At the end of the text this reads the NUL.
        const bool atEnd = isAsciiDelimiterByte(byteAt(match, int64_t(std::strlen(key))));
        store(matchClass, classOfBoundaries(atStart, atEnd));
        return match;
    }
    case SearchMode::BeginsWith:
        if (utf8HasPrefixNoCase(text, key) == kNoMatch)
            return nullptr;
        // Records only that the mode's test succeeded. Whether the text goes on after the key is
        // not reported.
        store(matchClass, kMatchInsideWord);
        return text;
    case SearchMode::EndsWith: {
        // The position is returned whatever follows; callers look at the class.
        const char* match = utf8FindNoCase(text, key);
        // Without a following separator the class stays kNoMatch although a position is returned.
        if (match && isSeparatorChar(byteAt(match, int64_t(std::strlen(key)))))
            store(matchClass, kMatchInsideWord);
        return match;
    }
    case SearchMode::WholeText:
    case SearchMode::WholeWord:
        if (utf8CompareNoCase(text, key) != 0)
            return nullptr;
        store(matchClass, kMatchInsideWord);
        return text;
    default:
        return nullptr;
    }
}

const char* utf8FindIgnoringDelimiters(
    const char* text, const char* key, bool skipDelimiters, int64_t* matchedBytes, int* matchClass)
{
    if (!text || !key)
        return nullptr;
    // The character before p is kept because isUTF8Delimiter needs its lead byte, which cannot be
    // read directly by stepping back from p.
    const char* previous = nullptr;
    for (const char* p = text; *p != '\0'; previous = p, p += charLength(p)) {
        // The loop step still records the skipped delimiter as previous, so a match right after it
        // counts as a word start.
        if (skipDelimiters && isAsciiDelimiterByte(byteAt(p)))
            continue;
        const char* t = p;
        const char* k = key;
        for (;;) {
            if (skipDelimiters) {
                // The key side first: delimiters of the text after the key's last character
                // do not belong to the match.
                stepOverDelimiters(k);
                if (*k == '\0')
                    break;
                stepOverDelimiters(t);
            }
            if (*t == '\0' || *k == '\0')
                break;
            int length = 0;
            if (utf8CompareCharNoCase(t, k, &length) != 0)
                break;
            t += length;
            k += length;
        }
        // Only a key that was used up leaves k at its NUL; a mismatch or the end of the text does
        // not.
        if (*k != '\0')
            continue;
        // Delimiters skipped inside the match are included: with skipDelimiters, "icecream" in "my
        // ice-cream." is found at 3 with 9 bytes.
        if (matchedBytes)
            *matchedBytes = t - p;
        if (matchClass) {
            const bool atStart = !previous || isUTF8Delimiter(previous);
            *matchClass = classOfBoundaries(atStart, isUTF8Delimiter(t));
        }
        return p;
    }
    return nullptr;
}

PrefixMatch utf8PrefixIgnoringDelimiters(const char* text, const char* key)
{
    if (!text || !key)
        return {};
    int64_t positions = 0;
    while (*text != '\0' && *key != '\0') {
        const bool textHadDelimiters = stepOverDelimiters(text);
        const bool keyHadDelimiters = stepOverDelimiters(key);
        // Runs may differ in kind and length but must stand at the same places: "ice cream" fits
        // "ice--cream" but not "icecream".
        if (textHadDelimiters != keyHadDelimiters)
            return {};
        // A whole run counts as one position, so "ice--cream" against "ice cream" gives 3 + 1 + 5
        // = 9.
        if (textHadDelimiters)
            ++positions;
        if (*text == '\0' || *key == '\0')
            break;
        int length = 0;
        if (utf8CompareCharNoCase(text, key, &length) != 0)
            return {};
        text += length;
        key += length;
        ++positions;
    }
    if (*key != '\0')
        return {};
    // Delimiters left over in the text count as more text: "cat " with the key "cat" gives
    // kMatchAtWordStart.
    return { *text == '\0' ? kMatchWholeWord : kMatchAtWordStart, positions };
}

TextRange utf8FindWord(const char* text, const QString& key, SearchMode mode, int* matchClass)
{
    const PrefixMatch match = utf8PrefixIgnoringDelimiters(text, key.toUtf8().constData());
    store(matchClass, matchClassAccepted(match.matchClass, mode) ? match.matchClass : 0);
    // The location is 0 even without a match, so found() is true either way and callers have to
    // look at the class.
    return { 0, match.length };
}

TextRange utf8FindWithClass(
    const char* text, const QString& key, bool skipDelimiters, SearchMode mode, int* matchClass)
{
    int64_t matchedBytes = 0;
    int found = kNoMatch;
    const char* match = utf8FindIgnoringDelimiters(
        text, key.toUtf8().constData(), skipDelimiters, &matchedBytes, &found);
    // The mode affects the class only. A match whose class is refused still returns its range
    // below.
    store(matchClass, matchClassAccepted(found, mode) ? found : 0);
    if (!match)
        return { 0, 0 };
    // The key's temporary bytes are gone by now, but match points into text, so the offset is
    // valid.
    return { match - text, matchedBytes };
}

bool isCompressedMediaFile(const char* fileName)
{
    if (!fileName)
        return false;
    // Only the last dot counts, so "a.tar.gz" is judged by ".gz". The comparison is
    // case-sensitive, and ".PNG" is not recognised.
    const char* dot = std::strrchr(fileName, '.');
    if (!dot)
        return false;
    constexpr std::string_view kExtensions = ".png|.zip|.gz|.mpg|.mov|.rar|";
    const std::string_view extension(dot);
    for (size_t at = kExtensions.find(extension); at != std::string_view::npos;
         at = kExtensions.find(extension, at + 1)) {
        // The '|' after the hit proves a complete extension: ".mp" is found inside ".mpg|" but is
        // followed by 'g', so the search goes on.
        if (at + extension.size() < kExtensions.size() && kExtensions[at + extension.size()] == '|')
            return true;
    }
    return false;
}
