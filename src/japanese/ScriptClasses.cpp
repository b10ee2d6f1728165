/*
 * Sorts UTF-16 units into writing systems by fixed code ranges, then counts those classes to name
 * the main script or the two languages of a text. Two classifiers differ on purpose-sensitive
 * characters: scriptClassOfChar takes accented Latin as Latin and knows delimiters, while
 * languageClassOfChar takes ASCII letters only and knows compatibility ideographs. The counting
 * code uses the second: a class becomes a slot in kCountedClasses, the slot's counter goes up, and
 * the largest counter is turned back into a class. ScriptTally keeps its counters between add
 * calls, so dominant reports on everything added so far.
 */
#include "japanese/ScriptClasses.h"

#include <algorithm>
#include <array>

#include "util/text/UniChars.h"

namespace {

// The classes the text-level functions count, in the order that wins ties.
constexpr std::array<int, 5> kCountedClasses { kScriptLatin, kScriptJapanese, kScriptCyrillic,
    kScriptGreek, kScriptCJKCompatibility };

using ClassCounts = std::array<int64_t, kCountedClasses.size()>;

int countedSlot(int scriptClass)
{
    for (size_t slot = 0; slot < kCountedClasses.size(); ++slot) {
        if (kCountedClasses[slot] == scriptClass)
            return static_cast<int>(slot);
    }
    return -1;
}

// The slot with the largest non-zero count (the earlier one on ties), -1 when all are 0.
int largestSlot(const ClassCounts& counts)
{
    int best = -1;
    for (size_t slot = 0; slot < counts.size(); ++slot) {
        if (counts[slot] > 0 && (best < 0 || counts[slot] > counts[best]))
            best = static_cast<int>(slot);
    }
    return best;
}

bool isASCIILetterUnit(char16_t unit)
{
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

} // namespace

bool isJapaneseChar(char16_t unit)
{
    // The first range starts after U+3000-U+303F, so 、 and 。 are not Japanese here, nor are
    // half-width katakana (U+FF61-U+FF9F).
    return (unit >= 0x3040 && unit <= 0x30FF) || (unit >= 0x31F0 && unit <= 0x31FF)
        || (unit >= 0x4E00 && unit <= 0x9FA5);
}

bool isCyrillicChar(char16_t unit)
{
    return unit >= 0x0400 && unit <= 0x052F;
}

bool isCyrillicCharAlt(char16_t unit)
{
    return isCyrillicChar(unit);
}

bool isGreekChar(char16_t unit)
{
    return unit >= 0x0370 && unit <= 0x03FF;
}

bool isLetterForLanguage(char16_t unit, int language)
{
    switch (language) {
    case kScriptLatin:
        return isASCIILetterUnit(unit);
    case kScriptJapanese:
        return isJapaneseChar(unit);
    case kScriptCyrillic:
        return isCyrillicChar(unit);
    default:
        return false;
    }
}

int scriptClassOfChar(char16_t unit)
{
    // The range 192 to 255 also holds × (215) and ÷ (247), which therefore class as Latin.
    if (isASCIILetterUnit(unit) || (unit >= 192 && unit <= 255))
        return kScriptLatin;
    if (isJapaneseChar(unit))
        return kScriptJapanese;
    if (isCyrillicChar(unit))
        return kScriptCyrillic;
    if (isGreekChar(unit))
        return kScriptGreek;
    if (isUnicodeDelimiter(unit))
        return kScriptDelimiter;
    return kScriptNone;
}

int languageClassOfChar(char16_t unit)
{
    if (isJapaneseChar(unit))
        return kScriptJapanese;
    if (isCyrillicChar(unit))
        return kScriptCyrillic;
    if (isGreekChar(unit))
        return kScriptGreek;
    if (isCJKCompatibilityChar(unit))
        return kScriptCJKCompatibility;
    if (isASCIILetterUnit(unit))
        return kScriptLatin;
    return kScriptNone;
}

// One Japanese, Cyrillic or Greek character decides, however much Latin surrounds it. Empty text
// gives Latin, not kScriptNone.
int scriptOfCFString(const QString& text)
{
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        if (isJapaneseChar(unit))
            return kScriptJapanese;
        if (isCyrillicChar(unit))
            return kScriptCyrillic;
        if (isGreekChar(unit))
            return kScriptGreek;
    }
    return kScriptLatin;
}

bool isLineEndChar(char16_t unit)
{
    return unit == 0 || unit == u'\n' || unit == u'\r';
}

DetectedLanguages detectLanguagesOfString(const QString& text)
{
    ClassCounts total {};
    // Counts only from the character that brings a line's second class up to the line's end,
    // whichever class each later character has. For "word 漢字" total is 4 Latin and 2 Japanese, but
    // this holds just the 2 Japanese, so the result is 0 and 1.
    ClassCounts afterSecond {};
    int lineFirst = kScriptNone;
    int lineSecond = kScriptNone;
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        if (isLineEndChar(unit)) {
            lineFirst = lineSecond = kScriptNone;
            continue;
        }
        const int slot = countedSlot(languageClassOfChar(unit));
        if (slot < 0)
            continue;
        const int scriptClass = kCountedClasses[slot];
        if (lineSecond == kScriptNone) {
            if (lineFirst == kScriptNone)
                lineFirst = scriptClass;
            else if (scriptClass != lineFirst)
                lineSecond = scriptClass;
        }
        ++total[slot];
        if (lineSecond != kScriptNone)
            ++afterSecond[slot];
    }
    // Both fields start at 0, which is also kScriptLatin, so a purely Japanese text gives 1 and 0
    // just as one with Latin as its second language may.
    DetectedLanguages languages;
    if (const int slot = largestSlot(total); slot >= 0)
        languages.first = static_cast<int16_t>(kCountedClasses[slot]);
    if (const int slot = largestSlot(afterSecond); slot >= 0)
        languages.second = static_cast<int16_t>(kCountedClasses[slot]);
    return languages;
}

int dominantScriptOfString(const QString& text, float* share)
{
    ScriptTally tally;
    tally.add(text);
    return tally.dominant(share);
}

void ScriptTally::addUnit(char16_t unit)
{
    if (isAsciiDelimiterChar(unit))
        return;
    // Units without a counted class still raise this, lowering the winner's share: "é漢" gives
    // Japanese with 0.5.
    ++mExamined;
    if (const int slot = countedSlot(languageClassOfChar(unit)); slot >= 0)
        ++mCounts[slot];
}

void ScriptTally::add(QStringView text)
{
    for (const QChar character : text)
        addUnit(character.unicode());
}

void ScriptTally::addUtf8(std::string_view text)
{
    // An ASCII byte decodes to the one unit of its value; anything else takes the decoder's
    // own handling of sequences, valid or not.
    if (std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
        for (const char byte : text)
            addUnit(static_cast<char16_t>(byte));
        return;
    }
    // Each call decodes by itself, so a multi-byte sequence must not be split between two calls.
    add(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int ScriptTally::dominant(float* share) const
{
    // The header writes the array size out as 5, so a class added to kCountedClasses needs that
    // number changed too.
    static_assert(std::tuple_size_v<decltype(mCounts)> == kCountedClasses.size());
    const int best = largestSlot(mCounts);
    // With nothing examined, share keeps the caller's value. With characters examined but none
    // counted, it becomes 0 and the result is kScriptNone.
    if (share != nullptr && mExamined > 0)
        *share = best >= 0 ? static_cast<float>(mCounts[best]) / static_cast<float>(mExamined) : 0.0f;
    return best >= 0 ? kCountedClasses[best] : kScriptNone;
}
