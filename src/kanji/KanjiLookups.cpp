/*
 * Finds a kanji number from a character code or a typed lookup code, and reads character and
 * radical data back from a number. Most searches are a linear scan of one table through
 * firstKanjiWith, bounded by the loaded dictionary, so without gKanjiDict they find nothing. Typed
 * codes are split by their first character: plain digits are computed directly, Gakken numbers
 * index a sorted table, and SKIP codes are compared as text field by field. Results are plain
 * values, except that kanjiCString hands out one shared static buffer.
 */
#include "kanji/KanjiLookups.h"

#include "japanese/SjisConversions.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace {

int32_t loadedKanjiCount()
{
    return gKanjiDict ? gKanjiDict->kanjiCount() : 0;
}

// The text of a length-prefixed string.
std::string_view codeText(const unsigned char* code)
{
    return std::string_view(reinterpret_cast<const char*>(code) + 1, code[0]);
}

// The number at the start of the text; nothing when it does not start with a digit or is too
// large.
std::optional<int64_t> leadingNumber(std::string_view text, int base = 10)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Parsing stops at the first character that does not fit, so "12-3" gives 12; only an empty
    // match or an overflow gives nothing.
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

// Returns the lowest kanji number when several kanji hold the value.
template <typename T> int32_t firstKanjiWith(const KanjiTable<T>& table, int64_t value)
{
    const int32_t count = loadedKanjiCount();
    for (int32_t k = 0; k < count; ++k) {
        if (table[k] == value)
            return k;
    }
    return -1;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The kanji's radical when it is one of the classical radicals, else 0.
int classicalRadicalOf(int32_t kanji)
{
    if (!isKanjiTableIndex(kanji))
        return 0;
    const int radical = kRadical[kanji];
    return radical >= 1 && radical <= kClassicalRadicals ? radical : 0;
}

// The text must not be empty, since its first character is overwritten. The capital P makes a
// query typed with either case comparable to the SKIP fields.
std::string skipQuery(std::string_view text)
{
    std::string query(text);
    query[0] = 'P';
    return query;
}

} // namespace

bool isLoadedKanji(int64_t kanji)
{
    return kanji >= 0 && kanji < loadedKanjiCount();
}

bool isAsciiDigit(char c)
{
    // A character below '0' wraps to a large unsigned value, so one comparison checks both ends of
    // the range.
    return static_cast<unsigned char>(c - '0') < 10;
}

int32_t kanjiIndexOfCString(const char* text)
{
    if (!text || !text[0])
        return -1;
    // The casts to uint8_t keep bytes from 0x80 up from being sign-extended: 0x88 0x9F becomes
    // 0x889F. For a one-byte string the low byte is the closing NUL.
    const auto code = static_cast<uint16_t>(
        (static_cast<uint8_t>(text[0]) << 8) | static_cast<uint8_t>(text[1]));
    return firstKanjiWith(kSjisCode, code);
}

int32_t kanjiIndexOfUnicode(char16_t unit)
{
    return firstKanjiWith(kUnicode, unit);
}

const char* kanjiCString(int32_t kanji)
{
    // Starts as zeros, so an invalid number gives an empty string until the first valid call.
    // Callers must copy the text before calling again.
    static std::array<char, 3> text {};
    if (kanji >= 0 && kanji < loadedKanjiCount()) {
        text[0] = static_cast<char>(kSjisCode[kanji] >> 8);
        text[1] = static_cast<char>(kSjisCode[kanji] & 0xFF);
        text[2] = '\0';
    }
    return text.data();
}

QString kanjiStringForIndex(int64_t kanji)
{
    if (kanji < 0 || kanji >= std::min<int64_t>(loadedKanjiCount(), kKanjiCount))
        return {};
    return stringFromSJISCode(kSjisCode[static_cast<size_t>(kanji)]);
}

int32_t findKanjiByIndexCode(unsigned char* code)
{
    if (!code || code[0] < 1)
        return -1;
    const std::string_view text = codeText(code);
    if (isAsciiDigit(text[0])) {
        const auto number = leadingNumber(text);
        // Typed numbers count from 1. "0" becomes -1, the same as no kanji.
        return number ? static_cast<int32_t>(*number - 1) : -1;
    }
    if (text.size() < 2 || !isAsciiDigit(text[1]))
        return -1;
    const std::optional<int64_t> number = leadingNumber(text.substr(1));
    switch (asciiLower(text[0])) {
    case 'g':
        // kByGakken is in Gakken order, so the number is a position in it and needs no scan: g1
        // reads entry 0.
        return number && *number >= 1 && *number <= kMaxKanji ? kByGakken[*number - 1] : -1;
    case 'h':
        return number && *number >= 1 ? firstKanjiWith(kHalpern, *number) : -1;
    case 'n':
        return number && *number >= 1 ? firstKanjiWith(kNelson, *number) : -1;
    case 'e':
        return number && *number >= 1 ? firstKanjiWith(kHeisig, *number) : -1;
    case 'i':
        return number && *number >= 1 ? firstKanjiWith(kHaig, *number) : -1;
    case 'o':
        return number && *number >= 1 ? firstKanjiWith(kONeil, *number) : -1;
    case 'p': {
        // Only a query ending in a blank equals a SKIP field whole.
        if (!gKanjiDict)
            return -1;
        const std::string query = skipQuery(text);
        std::string skip;
        for (int32_t k = 0; k < loadedKanjiCount(); ++k) {
            if (gKanjiDict->SkipCodeText(k, skip) > 0 && skip.substr(1) == query)
                return k;
        }
        return -1;
    }
    case 'u': {
        // Turns the buffer's start into "0x4e00" for a typed u4e00. The view already holds its
        // length and the digits begin after the letter, so the parse below is unaffected.
        code[0] = '0';
        code[1] = 'x';
        const auto unicode = leadingNumber(text.substr(1), 16);
        return unicode ? firstKanjiWith(kUnicode, *unicode & 0xFFFF) : -1;
    }
    default:
        return -1;
    }
}

int32_t findKanjiBySkipCode(const unsigned char* code, int32_t* kanji, int32_t capacity)
{
    if (!code || code[0] < 2 || !gKanjiDict || !kanji)
        return 0;
    // The length check above guarantees two characters, which the next test reads.
    const std::string_view text = codeText(code);
    if (asciiLower(text[0]) != 'p' || !isAsciiDigit(text[1]))
        return 0;
    const std::string query = skipQuery(text);
    int32_t stored = 0;
    std::string skip;
    for (int32_t k = 0; k < loadedKanjiCount() && stored < capacity; ++k) {
        // The comparison starts at position 1 of the field, so a match needs more than the query's
        // own length.
        if (gKanjiDict->SkipCodeText(k, skip) <= static_cast<int64_t>(query.size()))
            continue;
        // The character after the match decides: for "p1-2" a dash is accepted, but the 0 of
        // 1-20-1 is a digit and rejects the field.
        if (skip.compare(1, query.size(), query) == 0 && !isAsciiDigit(skip[1 + query.size()]))
            kanji[stored++] = k;
    }
    return stored;
}

int16_t radicalStrokeCount(int32_t radical)
{
    // radStrokes is indexed by the radical number itself, unlike firstOfRadical and radMembers,
    // which start at radical 1 and take radical - 1.
    return radical >= 0 && radical < static_cast<int32_t>(radStrokes.size()) ? radStrokes[radical]
                                                                             : 0;
}

int16_t kanjiRadicalStrokeCount(int32_t kanji)
{
    return isKanjiTableIndex(kanji) ? radicalStrokeCount(kRadical[kanji]) : 0;
}

uint16_t kanjiRadicalCode(int32_t kanji)
{
    const int radical = classicalRadicalOf(kanji);
    // Radical 0 means none and would index before the table, so it becomes -1 here.
    const int32_t first = radical ? firstOfRadical[radical - 1] : -1;
    return isKanjiTableIndex(first) ? kSjisCode[first] : 0;
}

int16_t kanjiRadicalMemberCount(int32_t kanji)
{
    const int radical = classicalRadicalOf(kanji);
    return radical ? radMembers[radical - 1] : 0;
}
