/*
 * Classifies single UTF-16 units by fixed code ranges, and uses these tests for word breaks,
 * script detection and kana conversion. Lower case and entity names come from constant tables
 * instead. The converters that work in place write into the caller's buffer and never lengthen the
 * text. The only lasting state is the kanji list and the reverse table derived from it on the
 * first lookup, so the list has to be filled before a lookup can give a kanji number.
 */
#include "util/text/UniChars.h"
#include "util/text/KanjiCodeList.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <utility>

#include <QLoggingCategory>

#include "util/text/CharClasses.h"

namespace {

Q_LOGGING_CATEGORY(lcUniChars, "yomira.util.unichars")

bool inRange(char16_t unit, char16_t first, char16_t last)
{
    return unit >= first && unit <= last;
}

bool isASCIILetterUnit(char16_t unit)
{
    return inRange(unit, u'A', u'Z') || inRange(unit, u'a', u'z');
}

// --- Lower-case table ---

struct LowerRange {
    char16_t first;
    char16_t last;
    // Added to the unit by uniToLower. It is negative where the small letters come first, as in
    // 0x1F08 - 8 = 0x1F00.
    int16_t delta;
    bool everySecond; // only first, first + 2, ... map (capital and small letters alternate)
};

constexpr LowerRange range(char16_t first, char16_t last, int16_t delta)
{
    return { first, last, delta, false };
}
// Both ends must be capitals: pairs(0x0100, 0x012E) maps 0x0100 to 0x0101 and leaves 0x0101 alone,
// because its distance from first is odd.
constexpr LowerRange pairs(char16_t first, char16_t last)
{
    return { first, last, 1, true };
}
// The difference is taken as int and has to fit int16_t: 0x0130 to 0x0069 gives -199.
constexpr LowerRange single(char16_t unit, char16_t lower)
{
    return { unit, unit, static_cast<int16_t>(lower - unit), false };
}

// Sorted by first unit; ranges do not overlap.
constexpr LowerRange kLowerTable[] = {
    range(0x0041, 0x005A, 32),
    range(0x00C0, 0x00D6, 32),
    range(0x00D8, 0x00DE, 32),
    pairs(0x0100, 0x012E),
    single(0x0130, 0x0069),
    pairs(0x0132, 0x0136),
    pairs(0x0139, 0x0147),
    pairs(0x014A, 0x0176),
    single(0x0178, 0x00FF),
    pairs(0x0179, 0x017D),
    single(0x0181, 0x0253),
    pairs(0x0182, 0x0184),
    single(0x0186, 0x0254),
    range(0x0187, 0x0187, 1),
    range(0x0189, 0x018A, 205),
    range(0x018B, 0x018B, 1),
    single(0x018E, 0x01DD),
    single(0x018F, 0x0259),
    single(0x0190, 0x025B),
    range(0x0191, 0x0191, 1),
    single(0x0193, 0x0260),
    single(0x0194, 0x0263),
    single(0x0196, 0x0269),
    single(0x0197, 0x0268),
    range(0x0198, 0x0198, 1),
    single(0x019C, 0x026F),
    single(0x019D, 0x0272),
    single(0x019F, 0x0275),
    pairs(0x01A0, 0x01A4),
    single(0x01A6, 0x0280),
    range(0x01A7, 0x01A7, 1),
    single(0x01A9, 0x0283),
    range(0x01AC, 0x01AC, 1),
    single(0x01AE, 0x0288),
    range(0x01AF, 0x01AF, 1),
    range(0x01B1, 0x01B2, 217),
    pairs(0x01B3, 0x01B5),
    single(0x01B7, 0x0292),
    range(0x01B8, 0x01B8, 1),
    range(0x01BC, 0x01BC, 1),
    range(0x01C4, 0x01C4, 2),
    range(0x01C5, 0x01C5, 1),
    range(0x01C7, 0x01C7, 2),
    range(0x01C8, 0x01C8, 1),
    range(0x01CA, 0x01CA, 2),
    pairs(0x01CB, 0x01DB),
    pairs(0x01DE, 0x01EE),
    range(0x01F1, 0x01F1, 2),
    pairs(0x01F2, 0x01F4),
    pairs(0x01FA, 0x0216),
    single(0x0386, 0x03AC),
    range(0x0388, 0x038A, 37),
    single(0x038C, 0x03CC),
    range(0x038E, 0x038F, 63),
    range(0x0391, 0x03A1, 32),
    range(0x03A3, 0x03AB, 32),
    pairs(0x03E2, 0x03EE),
    range(0x0401, 0x040C, 80),
    range(0x040E, 0x040F, 80),
    range(0x0410, 0x042F, 32),
    pairs(0x0460, 0x0480),
    pairs(0x0490, 0x04BE),
    pairs(0x04C1, 0x04C3),
    range(0x04C7, 0x04C7, 1),
    range(0x04CB, 0x04CB, 1),
    pairs(0x04D0, 0x04EA),
    pairs(0x04EE, 0x04F4),
    range(0x04F8, 0x04F8, 1),
    range(0x0531, 0x0556, 48),
    range(0x10A0, 0x10C5, 48),
    pairs(0x1E00, 0x1E94),
    pairs(0x1EA0, 0x1EF8),
    range(0x1F08, 0x1F0F, -8),
    range(0x1F18, 0x1F1D, -8),
    range(0x1F28, 0x1F2F, -8),
    range(0x1F38, 0x1F3F, -8),
    range(0x1F48, 0x1F4D, -8),
    range(0x1F59, 0x1F59, -8),
    range(0x1F5B, 0x1F5B, -8),
    range(0x1F5D, 0x1F5D, -8),
    range(0x1F5F, 0x1F5F, -8),
    range(0x1F68, 0x1F6F, -8),
    range(0x1F88, 0x1F8F, -8),
    range(0x1F98, 0x1F9F, -8),
    range(0x1FA8, 0x1FAF, -8),
    range(0x1FB8, 0x1FB9, -8),
    range(0x1FBA, 0x1FBB, -74),
    single(0x1FBC, 0x1FB3),
    range(0x1FC8, 0x1FCB, -86),
    single(0x1FCC, 0x1FC3),
    range(0x1FD8, 0x1FD9, -8),
    range(0x1FDA, 0x1FDB, -100),
    range(0x1FE8, 0x1FE9, -8),
    range(0x1FEA, 0x1FEB, -112),
    single(0x1FEC, 0x1FE5),
    range(0x1FF8, 0x1FF9, -128),
    range(0x1FFA, 0x1FFB, -126),
    single(0x1FFC, 0x1FF3),
    range(0x2160, 0x216F, 16),
    range(0x24B6, 0x24CF, 26),
};

constexpr bool lowerTableIsSorted()
{
    for (size_t i = 1; i < std::size(kLowerTable); ++i) {
        // Using <= also rejects two ranges that share a unit, for which the search in uniToLower
        // would see only the later one.
        if (kLowerTable[i].first <= kLowerTable[i - 1].last)
            return false;
    }
    return true;
}
static_assert(lowerTableIsSorted(), "uniToLower looks ranges up by binary search");

// --- Entities ---

// The HTML 4 Latin-1 entity names with their ';'; name i stands for U+00A0 + i.
// clang-format off
constexpr std::array<const char*, 96> kLatin1EntityNames = {
    "nbsp;", "iexcl;", "cent;", "pound;", "curren;", "yen;", "brvbar;", "sect;",
    "uml;", "copy;", "ordf;", "laquo;", "not;", "shy;", "reg;", "macr;",
    "deg;", "plusmn;", "sup2;", "sup3;", "acute;", "micro;", "para;", "middot;",
    "cedil;", "sup1;", "ordm;", "raquo;", "frac14;", "frac12;", "frac34;", "iquest;",
    "Agrave;", "Aacute;", "Acirc;", "Atilde;", "Auml;", "Aring;", "AElig;", "Ccedil;",
    "Egrave;", "Eacute;", "Ecirc;", "Euml;", "Igrave;", "Iacute;", "Icirc;", "Iuml;",
    "ETH;", "Ntilde;", "Ograve;", "Oacute;", "Ocirc;", "Otilde;", "Ouml;", "times;",
    "Oslash;", "Ugrave;", "Uacute;", "Ucirc;", "Uuml;", "Yacute;", "THORN;", "szlig;",
    "agrave;", "aacute;", "acirc;", "atilde;", "auml;", "aring;", "aelig;", "ccedil;",
    "egrave;", "eacute;", "ecirc;", "euml;", "igrave;", "iacute;", "icirc;", "iuml;",
    "eth;", "ntilde;", "ograve;", "oacute;", "ocirc;", "otilde;", "ouml;", "divide;",
    "oslash;", "ugrave;", "uacute;", "ucirc;", "uuml;", "yacute;", "thorn;", "yuml;",
};
// clang-format on

// Longest text between '&' and ';' (the ';' included) that can name an entity.
constexpr int kMaxEntityNameUnits = 9;

// Index of the entity spelled by the units, or -1.
int latin1EntityIndex(const char16_t* units, int count)
{
    for (size_t i = 0; i < kLatin1EntityNames.size(); ++i) {
        const char* name = kLatin1EntityNames[i];
        int k = 0;
        while (k < count && name[k] != '\0' && char16_t(name[k]) == units[k])
            ++k;
        // Name and units must run out together, so a mere prefix is refused: "not" without its ';'
        // does not match "not;".
        if (k == count && name[k] == '\0')
            return static_cast<int>(i);
    }
    return -1;
}

// --- Line breaks ---

// "pattern" (ASCII) starts at text[index] and ends before limit.
bool patternAt(const char16_t* text, int64_t index, int64_t limit, const char* pattern)
{
    for (int64_t k = 0; pattern[k] != '\0'; ++k) {
        // The limit is tested before the unit is read, so a pattern cut by the limit is a
        // mismatch. Without a real limit, the NUL of the text differs from the pattern and ends
        // the walk.
        if (index + k >= limit || text[index + k] != char16_t(pattern[k]))
            return false;
    }
    return true;
}

// The line-break test reading only text[index .. limit - 1].
bool isLineBreakWithin(const char16_t* text, int64_t index, int64_t limit)
{
    // Read without a limit test, so callers must pass an index below limit.
    const char16_t unit = text[index];
    return unit == u'\r' || unit == u'\n' || unit == 0 || patternAt(text, index, limit, "\\n")
        || patternAt(text, index, limit, "<p>") || patternAt(text, index, limit, "<br>");
}

// --- Reverse kanji table ---

constexpr char16_t kFirstKanji = 0x4E00;
constexpr char16_t kLastKanji = 0x9FA5;

// The lock covers building, resetting and replacing the kanji list. Lookups read the numbers
// without it and rely on the built flag alone.
struct ReverseKanjiTable {
    std::mutex buildLock;
    // Set with release order after the numbers are written, so a thread that loads true with
    // acquire order sees all of them.
    std::atomic<bool> built { false };
    // Slot 0 is U+4E00 and the last of the 20902 slots is U+9FA5. A slot of 0 means no number, so
    // the kanji listed under number 0 cannot be told from a missing one.
    std::array<uint16_t, kLastKanji - kFirstKanji + 1> kanjiNumbers {};
};

// The local static is constructed on the first call, once even with several threads, so the table
// depends on no start-up order.
ReverseKanjiTable& reverseKanjiTable()
{
    static ReverseKanjiTable table;
    return table;
}

} // namespace

// Replace the list through setKanjiUnicodeCodes, which holds the lock under which the table is
// built from it.
std::vector<uint16_t> gKanjiUnicodeCodes;

bool isAsciiDelimiterChar(char16_t unit)
{
    return unit <= 0x2F || inRange(unit, 0x3A, 0x40) || inRange(unit, 0x5B, 0x60)
        || inRange(unit, 0x7B, 0x7E);
}

bool isUnicodeDelimiter(char16_t unit)
{
    return isAsciiDelimiterChar(unit);
}

bool isJapanesePunctuation(char16_t unit)
{
    // Has to come before the ranges, since U+3005 lies inside U+3000-U+303F.
    if (unit == 0x3005)
        return false;
    return unit == 0x30FB || inRange(unit, 0xFF01, 0xFF0F) || inRange(unit, 0xFF1A, 0xFF20)
        || inRange(unit, 0xFF3B, 0xFF40) || inRange(unit, 0xFF5B, 0xFF65)
        || inRange(unit, 0x2010, 0x206F) || inRange(unit, 0x3000, 0x303F)
        || inRange(unit, 0x25A0, 0x2E7F);
}

bool isDelimiterChar(char16_t unit)
{
    // The second range adds U+2000-U+200F and U+2070-U+259F, which the Japanese test leaves out.
    return isJapanesePunctuation(unit) || inRange(unit, 0x2000, 0x2BFF) || unit >= 0xFFF0
        || isAsciiDelimiterChar(unit);
}

bool isKanjiChar(char16_t unit)
{
    return inRange(unit, kFirstKanji, kLastKanji);
}
bool isHiraganaChar(char16_t unit)
{
    return inRange(unit, 0x3040, 0x3099);
}
bool isKatakanaChar(char16_t unit)
{
    return inRange(unit, 0x30A0, 0x30FF) || inRange(unit, 0x31F0, 0x31FF);
}
bool isCyrillicExtChar(char16_t unit)
{
    return inRange(unit, 0x0400, 0x0542);
}
bool isCJKCompatibilityChar(char16_t unit)
{
    return inRange(unit, 0xF900, 0xFAAA);
}

bool containsKanji(const QString& text)
{
    // Surrogates lie outside the kanji range, so a kanji beyond the basic plane is not found.
    return std::any_of(
        text.cbegin(), text.cend(), [](QChar c) { return isKanjiChar(c.unicode()); });
}

int wordClassOfUniChar(char16_t unit)
{
    // Digits, spaces and punctuation below 0x80 share the letter class, so "a1" and "a b" have no
    // class change inside them.
    if (unit < 0x80)
        return kClassASCIILetter;
    if (isKanjiChar(unit) || unit == 0x3005)
        return kClassKanji;
    if (isHiraganaChar(unit))
        return kClassHiragana;
    if (isKatakanaChar(unit))
        return kClassKatakana;
    if (isCyrillicExtChar(unit))
        return kClassCyrillic;
    return 10;
}

bool isWordBreakBetween(char16_t a, char16_t b)
{
    // Tested before the classes and for a only: を ends a word even when more hiragana follow,
    // while a break in front of it is left to the class rule.
    if (a == 0x3092)
        return true;
    const int classA = wordClassOfUniChar(a);
    const int classB = wordClassOfUniChar(b);
    if (classA == classB)
        return false;
    // Kanji, hiragana, Cyrillic and the class 10 remainder run on among each other. Only a step
    // into or out of katakana or ASCII breaks.
    return classA == kClassKatakana || classA == kClassASCIILetter || classB == kClassKatakana
        || classB == kClassASCIILetter;
}

int scriptOfUniChars(const char16_t* units, int64_t count)
{
    // Hiragana alone decide nothing until the end, because a later unit may still settle the
    // script: "の字" gives 4, "のの" gives 3.
    bool hiraganaSeen = false;
    // The first deciding unit wins, not the most frequent one: "aア" gives 0 and "アa" gives 3.
    for (int64_t i = 0; i < count; ++i) {
        const char16_t unit = units[i];
        if (isKanjiChar(unit))
            return 4;
        if (isKatakanaChar(unit))
            return 3;
        if (isCyrillicExtChar(unit) || inRange(unit, 0xF7A0, 0xF7E1))
            return 7;
        if (isASCIILetterUnit(unit))
            return 0;
        hiraganaSeen = hiraganaSeen || isHiraganaChar(unit);
    }
    return hiraganaSeen ? 3 : 0;
}

bool sameClassRun(const char16_t* text, int64_t end, int64_t pos, int64_t* first, int64_t* last)
{
    *first = pos;
    *last = pos;
    // Both outputs already hold pos, so they are set on the failure paths too. This test also
    // guards the read of text[pos] below.
    if (pos < 0 || pos >= end)
        return false;
    const int runClass = utf16CharClass(text[pos]);
    if (runClass == kClassSymbol)
        return false;
    // Each walk tests its bound before reading the neighbour, so first stops at 0 and last at end
    // - 1. In "abc,def" at 5 they reach 4 and 6.
    while (*first > 0 && utf16CharClass(text[*first - 1]) == runClass)
        --*first;
    while (*last + 1 < end && utf16CharClass(text[*last + 1]) == runClass)
        ++*last;
    return true;
}

char16_t katakanaToHiraganaChar(char16_t unit)
{
    // ア (U+30A2) becomes あ (U+3042), while the length mark ー (U+30FC) lies above the range and
    // stays.
    return inRange(unit, 0x30A1, 0x30F6) ? char16_t(unit - 0x60) : unit;
}

void katakanaToHiragana(char16_t* text)
{
    for (; *text != 0; ++text)
        *text = katakanaToHiraganaChar(*text);
}

void hiraganaToKatakana(char16_t* text)
{
    for (; *text != 0; ++text) {
        // This range is the one of katakanaToHiraganaChar moved down by 0x60, so the two
        // conversions undo each other within it.
        if (inRange(*text, 0x3041, 0x3096))
            *text = char16_t(*text + 0x60);
    }
}

char16_t uniToLower(char16_t unit)
{
    const auto* end = std::end(kLowerTable);
    // Finds the first range that starts after the unit, which leaves the range before it as the
    // only one that can hold the unit. For 0x0101 that is pairs(0x0100, 0x012E), and the odd
    // distance then leaves the unit unchanged.
    const auto* found = std::upper_bound(std::begin(kLowerTable), end, unit,
        [](char16_t u, const LowerRange& r) { return u < r.first; });
    // The unit lies before the first range, and found - 1 would point in front of the table.
    if (found == std::begin(kLowerTable))
        return unit;
    const LowerRange& r = *(found - 1);
    if (unit > r.last || (r.everySecond && (unit - r.first) % 2 != 0))
        return unit;
    return char16_t(unit + r.delta);
}

int64_t uniStrLen(const char16_t* text)
{
    if (!text)
        return 0;
    int64_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

int64_t totalUniLength(const char16_t* slotTexts, int64_t count)
{
    constexpr int64_t kSlotUnits = 256;
    int64_t total = 0;
    for (int64_t slot = 0; slot < count; ++slot) {
        const char16_t* text = slotTexts + slot * kSlotUnits;
        int64_t length = 0;
        // A full slot has no NUL, so the length test comes first and keeps the count from running
        // into the next slot.
        while (length < kSlotUnits && text[length] != 0)
            ++length;
        total += length;
    }
    return total;
}

int uniStrCmp(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return -1;
    // Testing a for NUL is enough: if b ends first, its NUL differs from *a and stops the loop.
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return int(*a) - int(*b);
}

bool isLineBreakAt(const char16_t* text)
{
    // Stops at the NUL, which is itself a break, so reading never passes it.
    return isLineBreakWithin(text, 0, INT64_MAX);
}

int64_t lastLineBreak(const char16_t* text, int64_t length)
{
    // Going backwards, the first hit is the last break. For a CR LF pair that is the LF.
    for (int64_t i = length - 1; i >= 0; --i) {
        if (isLineBreakWithin(text, i, length))
            return i;
    }
    // A negative length skips the loop and gives 0 rather than a negative index.
    return std::max<int64_t>(length, 0);
}

int64_t decodeHtmlEntities(char16_t* text, int64_t length)
{
    // Output shares the buffer and never runs ahead of the input, so the units since the last
    // '&' are kept aside: the name must be compared as it stood in the input.
    std::array<char16_t, kMaxEntityNameUnits> name {};
    int nameUnits = -1; // units after the last '&'; -1 before any '&'
    int64_t ampersandOutput = 0;
    int64_t out = 0;
    for (int64_t in = 0; in < length; ++in) {
        const char16_t unit = text[in];
        if (unit == u'&') {
            nameUnits = 0;
            // Remembers where the '&' went, so that a recognised entity can be written over it.
            // Each '&' starts afresh: "&a&eacute;" keeps "&a" and decodes the rest.
            ampersandOutput = out;
            text[out++] = unit;
            continue;
        }
        // Units beyond the buffer are counted but not stored. The count then exceeds
        // kMaxEntityNameUnits and the match below is refused, so latin1EntityIndex reads stored
        // units only.
        if (nameUnits >= 0 && nameUnits < kMaxEntityNameUnits)
            name[nameUnits] = unit;
        if (nameUnits >= 0)
            ++nameUnits;
        if (unit == u';' && nameUnits >= 3 && nameUnits <= kMaxEntityNameUnits) {
            const int index = latin1EntityIndex(name.data(), nameUnits);
            if (index >= 0) {
                // Takes back what was copied since the '&'. In "caf&eacute;" out returns from 10
                // to 3, and index 73 is written as 0xA0 + 73 = 0xE9, é.
                out = ampersandOutput;
                text[out++] = char16_t(0xA0 + index);
                // nameUnits goes on counting, but the stored name now has a ';' inside, which no
                // table entry has, so a later ';' cannot match again.
                continue;
            }
        }
        text[out++] = unit;
    }
    return out;
}

void initReverseKanjiTable()
{
    ReverseKanjiTable& table = reverseKanjiTable();
    if (table.built.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(table.buildLock);
    // Another thread may have built the table while this one waited for the lock. Relaxed order is
    // enough here, as the lock already orders the two threads.
    if (table.built.load(std::memory_order_relaxed))
        return;
    // Entries beyond kKanjiCount are ignored, and a shorter list is used as far as it goes.
    const size_t count = std::min<size_t>(gKanjiUnicodeCodes.size(), kKanjiCount);
    bool anyEntered = false;
    for (size_t number = 0; number < count; ++number) {
        const char16_t code = gKanjiUnicodeCodes[number];
        // Skipping keeps the index below inside the array. The position still counts, so the kanji
        // after it keep their numbers.
        if (!isKanjiChar(code)) {
            qCWarning(lcUniChars).noquote()
                << "ucode" << QString(QChar(code)) << "outside of range";
            continue;
        }
        // When a code point is listed twice, the higher number replaces the lower.
        table.kanjiNumbers[code - kFirstKanji] = static_cast<uint16_t>(number);
        anyEntered = true;
    }
    // A list in which no entry lies in the kanji range is treated like an empty one.
    if (!anyEntered) {
        // The kanji dictionary has not filled its list yet: stay unbuilt and try again later.
        qCWarning(lcUniChars) << "initReverseKanjiTable:: empty zero element";
        return;
    }
    table.built.store(true, std::memory_order_release);
}

void setKanjiUnicodeCodes(std::vector<uint16_t> codes)
{
    // Taking the builder's lock keeps the list from being swapped while it is read. A table that
    // is already built keeps its numbers, as later calls to initReverseKanjiTable return early.
    const std::lock_guard lock(reverseKanjiTable().buildLock);
    gKanjiUnicodeCodes = std::move(codes);
}

int kanjiIndexForUnicode(uint32_t codePoint)
{
    // Keeps the array index valid, and turns away code points above 0xFFFF before anything is
    // narrowed to 16 bits.
    if (codePoint < kFirstKanji || codePoint > kLastKanji)
        return 0;
    initReverseKanjiTable();
    ReverseKanjiTable& table = reverseKanjiTable();
    // Still unbuilt when the list had nothing usable, so this 0 can become a real number in a
    // later call.
    if (!table.built.load(std::memory_order_acquire))
        return 0;
    return table.kanjiNumbers[codePoint - kFirstKanji];
}

void resetReverseKanjiTableForTesting()
{
    ReverseKanjiTable& table = reverseKanjiTable();
    std::lock_guard lock(table.buildLock);
    // A build writes only the code points in the list, so old numbers would survive without this.
    // No lookup may run meanwhile, since lookups take no lock.
    table.kanjiNumbers.fill(0);
    table.built.store(false, std::memory_order_release);
}
