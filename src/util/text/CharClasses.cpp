/*
 * Classifies Shift-JIS and UTF-16 characters and builds kana conversion, delimiter searches and
 * word-boundary tests on the result. The Shift-JIS predicates read two bytes as one big-endian
 * code and compare it with ranges; classOfHighCode applies those ranges in a fixed order to fill a
 * constant table. Text has to be entered at the start of a character, since a second byte can look
 * like ASCII. Walks then advance with nextSJISChar up to a terminator or with charLengthWithin up
 * to a given length. For search hits, matchesBoundary relies on boundaryClassAt, which looks at
 * the characters on both sides of the match.
 */
#include "util/text/CharClasses.h"

#include "util/files/ByteOrder.h"
#include "util/text/CStrings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

uint8_t firstByte(const char* text)
{
    return static_cast<uint8_t>(*text);
}

// The terminator reads as code 0 (a symbol): the byte after it may lie past the buffer.
uint16_t codeAt(const char* text)
{
    return *text == '\0' ? 0 : readBigEndian16(text);
}

constexpr bool inRange(uint16_t code, uint16_t low, uint16_t high)
{
    return code >= low && code <= high;
}

constexpr bool isHiraganaCode(uint16_t code)
{
    return inRange(code, 0x829F, 0x82F1);
}

constexpr bool isKatakanaCode(uint16_t code)
{
    return inRange(code, 0x8340, 0x8396) || code == 0x815B;
}

constexpr bool isKanjiCode(uint16_t code)
{
    return inRange(code, 0x889F, 0x9FFC) || inRange(code, 0xE040, 0xEAA5) || code == 0x8158;
}

constexpr bool isSymbolCode(uint16_t code)
{
    // The lower range has no floor, so a pair that begins with an ASCII byte also passes: "ab"
    // reads as 0x6162. Callers that want two-byte symbols only must test the lead byte first, as
    // findDelimiter does.
    return code < 0x824F || inRange(code, 0x8492, 0x873F);
}

constexpr bool isFullWidthCapitalCode(uint16_t code)
{
    return inRange(code, 0x8260, 0x8279);
}

constexpr bool isFullWidthLetterCode(uint16_t code)
{
    return isFullWidthCapitalCode(code) || inRange(code, 0x8281, 0x829A);
}

constexpr bool isFullWidthDigitCode(uint16_t code)
{
    return inRange(code, 0x824F, 0x8259);
}

// Katakana codes skip 0x837F (not a valid trail byte), so the mappings bend there.
uint16_t hiraganaToKatakana(uint16_t code)
{
    if (!isHiraganaCode(code))
        return code;
    // 0x829F becomes 0x8340 and 0x82DD becomes 0x837E. 0x82DE would land on the skipped 0x837F, so
    // from there on one more is added, giving 0x8380.
    const uint16_t shifted = static_cast<uint16_t>(code + 0xA1);
    return shifted >= 0x837F ? static_cast<uint16_t>(shifted + 1) : shifted;
}

uint16_t katakanaToHiragana(uint16_t code)
{
    // The range is narrower than isKatakanaCode: 0x815B counts as katakana but comes back
    // unchanged.
    if (!inRange(code, 0x8340, 0x8396))
        return code;
    const uint16_t shifted = static_cast<uint16_t>(code - 0xA1);
    return code > 0x837F ? static_cast<uint16_t>(shifted - 1) : shifted;
}

// Rewrites every character of class `from` with its converted code.
bool convertKana(char* text, int64_t length, int from, uint16_t (*convert)(uint16_t))
{
    bool changed = false;
    int64_t i = 0;
    while (i < length) {
        char* character = text + i;
        if (!isDoubleByteLead(character)) {
            ++i;
            continue;
        }
        // A lead byte whose second byte lies outside length ends the walk, so nothing past the
        // given length is read as a pair or written.
        if (i + 1 >= length)
            break;
        if (sjisCharClass(character) == from) {
            const uint16_t code = codeAt(character);
            const uint16_t converted = convert(code);
            if (converted != code) {
                writeBigEndian16(converted, character);
                changed = true;
            }
        }
        i += 2;
    }
    return changed;
}

// Text steps of the bounded walks: a lead byte whose second byte lies past the end is one byte.
int64_t charLengthWithin(const char* text, int64_t offset, int64_t length)
{
    return isDoubleByteLead(text + offset) && offset + 1 < length ? 2 : 1;
}

bool isWordEndAt(const char* after)
{
    // The terminator is a separator by value, so the end of the line ends a word. After a match,
    // kana and kanji do not end it, while two-byte symbols and full-width letters and digits do.
    return isDoubleByteLead(after) ? isSJISOtherChar(after) : isSeparatorChar(firstByte(after));
}

// equalsOneOf reads a fixed number of bytes from every entry, so the entries here must all have
// two characters and those of kStopTriples three. The comparison is exact, so "At" is not a stop
// word.
constexpr std::array<const char*, 17> kStopPairs { "at", "an", "be", "id", "in", "no", "on", "of",
    "or", "ph", "pl", "pn", "to", "qv", "uk", "vs", "vt" };
constexpr std::array<const char*, 8> kStopTriples { "adv", "and", "fem", "loc", "hon", "giv", "suf",
    "v5u" };

template <size_t N>
bool equalsOneOf(const char* text, const std::array<const char*, N>& words, size_t length)
{
    for (const char* word : words) {
        if (std::memcmp(text, word, length) == 0)
            return true;
    }
    return false;
}

} // namespace

bool isOneOfChars(uint8_t byte, uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return byte == a || byte == b || byte == c || byte == d;
}

const char* nextSJISChar(const char* text)
{
    // This moves on by a byte even at the terminator, so loops must test for the end before they
    // call it.
    return isDoubleByteLead(text) && text[1] != '\0' ? text + 2 : text + 1;
}

bool isSJISHiragana(const char* text)
{
    return isHiraganaCode(codeAt(text));
}

bool isSJISKatakana(const char* text)
{
    return isKatakanaCode(codeAt(text));
}

bool isSJISKana(const char* text)
{
    return isSJISHiragana(text) || isSJISKatakana(text);
}

bool isSJISKanji(const char* text)
{
    return isKanjiCode(codeAt(text));
}

bool isSJISSymbol(const char* text)
{
    return isSymbolCode(codeAt(text));
}

bool isSJISFullWidthLetter(const char* text)
{
    return isFullWidthLetterCode(codeAt(text));
}

bool isSJISFullWidthDigit(const char* text)
{
    return isFullWidthDigitCode(codeAt(text));
}

bool isSJISOtherChar(const char* text)
{
    return isDoubleByteLead(text) && !isSJISKana(text) && !isSJISKanji(text);
}

namespace {

// The class of a two-byte code (first byte from 0x80 up), by the rule of sjisCharClass.
constexpr int classOfHighCode(uint16_t code)
{
    // The order decides the class where ranges overlap: 0x815B and 0x8158 lie below 0x824F and
    // would be symbols if isSymbolCode were asked before the katakana and kanji tests.
    if (isKatakanaCode(code))
        return kClassKatakana;
    if (isHiraganaCode(code))
        return kClassHiragana;
    if (isKanjiCode(code))
        return kClassKanji;
    if (isFullWidthLetterCode(code))
        return kClassFullWidthLetter;
    if (isFullWidthDigitCode(code))
        return kClassFullWidthDigit;
    if (isSymbolCode(code))
        return kClassSymbol;
    // Codes outside all the ranges, such as 0x8440, are classed as kanji here although isKanjiCode
    // refuses them.
    return kClassKanji;
}

// The table is worked out in parts, each a constant of its own: compilers bound the steps of
// one constant evaluation (clang 14 by default to about a million), and the whole table in one
// evaluation passes that bound.
constexpr uint32_t kClassPartSize = 0x800;

template <uint32_t Part>
constexpr std::array<uint8_t, kClassPartSize> kHighCodeClassPart = [] {
    // Entry i of a part stands for code 0x8000 + Part * 0x800 + i: in part 1, entry 0x9F is
    // 0x889F, the first code of the kanji range. Sixteen parts joined in place give a table
    // indexed by code - 0x8000.
    std::array<uint8_t, kClassPartSize> classes {};
    for (uint32_t i = 0; i < kClassPartSize; ++i)
        classes[i] = static_cast<uint8_t>(
            classOfHighCode(static_cast<uint16_t>(0x8000 + Part * kClassPartSize + i)));
    return classes;
}();

template <uint32_t... Parts>
constexpr std::array<uint8_t, 0x8000> joinedClassParts(std::integer_sequence<uint32_t, Parts...>)
{
    std::array<uint8_t, 0x8000> classes {};
    (std::copy(kHighCodeClassPart<Parts>.begin(), kHighCodeClassPart<Parts>.end(),
         classes.begin() + Parts * kClassPartSize),
        ...);
    return classes;
}

} // namespace

// Worked out when compiling: searches and index builds ask for the class of every character.
constinit const std::array<uint8_t, 0x8000> kHighCodeClasses
    = joinedClassParts(std::make_integer_sequence<uint32_t, 0x8000 / kClassPartSize>());

bool isBreakAfter(const char* text)
{
    // The class of the following character is read too, so text must not stand at its terminator.
    return isBreakBetween(text, sjisCharClass(text), sjisCharClass(nextSJISChar(text)));
}

bool isScriptChange(const char* a, const char* b)
{
    // A null pointer means there is no neighbour, which counts as a change.
    if (!a || !b)
        return true;
    const bool doubleA = isDoubleByteLead(a);
    const bool doubleB = isDoubleByteLead(b);
    if (doubleA != doubleB)
        return true;
    if (!doubleA)
        return isSeparatorChar(firstByte(a)) || isSeparatorChar(firstByte(b));
    // Symbols and kanji are cut off from any two-byte neighbour, even from one of their own kind.
    // What is left changes only between hiragana, katakana and the rest, so two full-width letters
    // stay together.
    if (isSJISSymbol(a) || isSJISSymbol(b) || isSJISKanji(a) || isSJISKanji(b))
        return true;
    return isSJISHiragana(a) != isSJISHiragana(b) || isSJISKatakana(a) != isSJISKatakana(b);
}

int sjisDelimiterClass(const char* text)
{
    if (isDoubleByteLead(text))
        return isSJISOtherChar(text) ? 2 : 0;
    return isSeparatorChar(firstByte(text)) ? 1 : 0;
}

bool isUTF16Hiragana(char16_t unit)
{
    return unit >= 0x3040 && unit <= 0x309F;
}

bool isUTF16Katakana(char16_t unit)
{
    return unit >= 0x30A0 && unit <= 0x30FF;
}

bool isUTF16CJK(char16_t unit)
{
    return unit >= 0x4E00 && unit <= 0x9FA4;
}

bool isUTF16Cyrillic(char16_t unit)
{
    return unit >= 0x0400 && unit <= 0x04FE;
}

int utf16CharClass(char16_t unit)
{
    if (unit == 0x2010 || isUTF16Hiragana(unit))
        return kClassHiragana;
    if (isUTF16Katakana(unit))
        return kClassKatakana;
    if (isUTF16CJK(unit))
        return kClassKanji;
    if (isUTF16Cyrillic(unit))
        return kClassCyrillic;
    // The range test must precede the cast: 0x0120 cut to a byte is 0x20 and would pass for a
    // space. ASCII digits are not separators, so they share the letter class here.
    if (unit > 126 || !isSeparatorChar(static_cast<uint8_t>(unit)))
        return kClassASCIILetter;
    return kClassSymbol;
}

uint16_t sjisFullWidthToLower(uint16_t code)
{
    return isFullWidthCapitalCode(code) ? static_cast<uint16_t>(code + 33) : code;
}

uint16_t sjisFullWidthToASCII(uint16_t code)
{
    // For letters only. Capitals come out lowered: 0x8260 becomes 0x8281, and less 0x8220 that is
    // 0x61, "a".
    return static_cast<uint16_t>(sjisFullWidthToLower(code) - 0x8220);
}

uint16_t sjisHiraganaToKatakanaCode(const char* text)
{
    return hiraganaToKatakana(codeAt(text));
}

uint16_t sjisKatakanaToHiraganaCode(const char* text)
{
    return katakanaToHiragana(codeAt(text));
}

bool sjisHiraganaToKatakana(char* text, int64_t length)
{
    return convertKana(text, length, kClassHiragana, hiraganaToKatakana);
}

bool sjisKatakanaToHiragana(char* text, int64_t length)
{
    return convertKana(text, length, kClassKatakana, katakanaToHiragana);
}

int toggleKanaPString(unsigned char* pstring)
{
    int direction = 0;
    // The string is taken as a row of two-byte characters, so single-byte text would shift the
    // pairs. The last byte of an odd length is ignored.
    const int count = pstring[0] / 2;
    for (int i = 0; i < count; ++i) {
        unsigned char* character = pstring + 1 + 2 * i;
        const uint16_t code = readBigEndian16(character);
        int kind = 0;
        uint16_t converted = code;
        if (isHiraganaCode(code)) {
            kind = 1;
            converted = hiraganaToKatakana(code);
        } else if (inRange(code, 0x8340, 0x8393)) {
            kind = -1;
            converted = katakanaToHiragana(code);
        }
        if (kind == 0)
            continue;
        if (direction != 0 && kind != direction)
            return 0;
        direction = kind;
        writeBigEndian16(converted, character);
    }
    return direction;
}

const char* previousCharStart(const char* start, const char* position)
{
    if (position <= start)
        return nullptr;
    const char* previous = start;
    // The walk starts from the front because a byte seen from behind does not tell whether it is a
    // first or a second one. With two two-byte characters, position 4 gives offset 2, and so does
    // position 3, inside the second character.
    for (const char* p = start; p < position && *p != '\0'; p = nextSJISChar(p))
        previous = p;
    return previous;
}

const char* findSJISSymbol(const char* text)
{
    for (const char* p = text; *p != '\0'; p = nextSJISChar(p)) {
        if (isSJISSymbol(p))
            return p;
    }
    return nullptr;
}

const char* findDelimiter(const char* text, bool doubleByteMode)
{
    for (const char* p = text; *p != '\0'; p = doubleByteMode ? nextSJISChar(p) : p + 1) {
        // A two-byte character is judged as a whole and never reaches the separator test. Without
        // doubleByteMode each byte is tested by itself.
        if (doubleByteMode && isDoubleByteLead(p)) {
            if (isSJISSymbol(p))
                return p;
        } else if (isSeparatorChar(firstByte(p))) {
            return p;
        }
    }
    return nullptr;
}

const char* findASCIIChar(const char* text, uint8_t byte)
{
    for (const char* p = text; *p != '\0'; p = nextSJISChar(p)) {
        if (isDoubleByteLead(p)) {
            if (p[1] == '\0')
                return nullptr;
        } else if (firstByte(p) == byte) {
            return p;
        }
    }
    return nullptr;
}

const char* findCharInSJIS(const char* text, uint8_t byte)
{
    for (const char* p = text; *p != '\0'; p = nextSJISChar(p)) {
        // Unlike findASCIIChar, this also compares the first byte of two-byte characters, so a
        // byte from 0x80 up can match.
        if (firstByte(p) == byte)
            return p;
    }
    return nullptr;
}

const char* findCharOfSet(const char* text, const char* set, int encoding)
{
    return findCharOfSetSJIS(text, set, encoding == 1 || encoding == 0x628);
}

const char* findTrailingGap(const char* text, int64_t length)
{
    const char* runStart = nullptr;
    bool inRun = false;
    for (int64_t i = 0; i < length; i += charLengthWithin(text, i, length)) {
        const bool gap = firstByte(text + i) < 0x28;
        // Each new run of bytes below 0x28 replaces the one before, and later text does not clear
        // it. "ab  cd" gives offset 2, the start of its last run.
        if (gap && !inRun)
            runStart = text + i;
        inRun = gap;
    }
    return runStart;
}

bool hasSJISKanji(const unsigned char* pstring)
{
    const char* text = reinterpret_cast<const char*>(pstring + 1);
    const int64_t length = pstring[0];
    for (int64_t i = 0; i < length; i += charLengthWithin(text, i, length)) {
        // The bound keeps a lead byte at the very end from being paired with a byte beyond the
        // string.
        if (i + 1 < length && isSJISKanji(text + i))
            return true;
    }
    return false;
}

void lowerASCIIInSJIS(char* text)
{
    lowerCaseSJIS(text);
}

int boundaryClassAt(const char* line, int64_t matchOffset, int64_t matchLength)
{
    const char* match = line + matchOffset;
    // The offset test comes first and guarantees that there is a character before the match. In
    // "to see" the match "see" follows a space and runs to the terminator, so it is a whole word;
    // in "seen" it only starts one.
    const bool atStart = matchOffset <= 0 || isScriptChange(match, previousCharStart(line, match));
    const bool atEnd = isWordEndAt(match + matchLength);
    if (atStart && atEnd)
        return kWholeWord;
    if (atStart)
        return kAtWordStart;
    return atEnd ? kAtWordEnd : kInsideWord;
}

bool boundaryAccepts(int found, int wanted)
{
    // A whole word satisfies every request, and a request for kInsideWord accepts every place.
    return found == wanted || found == kWholeWord || wanted == kInsideWord;
}

bool matchesBoundary(
    const char* line, int64_t matchOffset, int64_t matchLength, int64_t neededLength, int wanted)
{
    // neededLength matters for whole words alone: if only 3 of 5 needed bytes matched, the hit is
    // refused even between separators.
    if (wanted == kWholeWord && matchLength < neededLength)
        return false;
    return boundaryAccepts(boundaryClassAt(line, matchOffset, matchLength), wanted);
}

void findWordLimits(const char* text, int64_t length, int64_t before, int64_t after,
    int64_t* wordStart, int64_t* wordEnd)
{
    int64_t start = 0;
    int64_t end = length;
    bool endFound = false;
    for (int64_t i = 0; i < length; i += charLengthWithin(text, i, length)) {
        if (!isSeparatorChar(firstByte(text + i)))
            continue;
        // The limits are offsets of the separators themselves, or 0 and length where there is
        // none. In "one two six" with before and after both 5, the start is 3 and the end 7.
        if (i <= before)
            start = i;
        if (i >= after && !endFound) {
            end = i;
            endFound = true;
        }
        // Past both limits nothing changes any more.
        if (endFound && i >= before)
            break;
    }
    if (wordStart)
        *wordStart = start;
    if (wordEnd)
        *wordEnd = end;
}

bool matchesSearchMode(
    const unsigned char* match, const unsigned char* pstring, int64_t matchLength, SearchMode mode)
{
    const unsigned char* first = pstring + 1;
    const int64_t length = pstring[0];
    // A match of one byte is too weak to count anywhere in the text, so it has to stand at the
    // beginning.
    if (mode == SearchMode::Contains && matchLength == 1)
        mode = SearchMode::BeginsWith;
    switch (mode) {
    case SearchMode::BeginsWith:
        return match == first;
    case SearchMode::EndsWith:
        return match + matchLength == first + length;
    case SearchMode::WholeText:
    case SearchMode::WholeWord:
        // Only the lengths are compared here; WholeString below also requires the match to start
        // at the first character.
        return matchLength == length;
    case SearchMode::WholeString:
        return match == first && matchLength == length;
    default:
        return true;
    }
}

bool isSJISStopChar(const char* text)
{
    return equalsOneOf(text, kStopPairs, 2);
}

bool isStopTriple(const char* text)
{
    return equalsOneOf(text, kStopTriples, 3);
}

bool isIndexableWord(const unsigned char* pstring)
{
    const int length = pstring[0];
    if (length < 2)
        return false;
    const char* word = reinterpret_cast<const char*>(pstring + 1);
    if (sjisCharClass(word) != kClassASCIIDigit) {
        // The length picks the list, so the fixed-size comparisons never read beyond the word.
        switch (length) {
        case 2:
            return !isSJISStopChar(word);
        case 3:
            return !isStopTriple(word);
        case 4:
            return std::memcmp(word, "abbr", 4) != 0;
        default:
            return true;
        }
    }
    // A word that starts with a digit needs at least one byte that is no digit: "3rd" is
    // indexable, "1984" is not.
    for (int i = 1; i < length; ++i) {
        if (!isASCIIDigitChar(static_cast<uint8_t>(word[i])))
            return true;
    }
    return false;
}
