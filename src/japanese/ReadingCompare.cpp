/*
 * Compares kana words with dictionary readings one UTF-16 unit at a time. The four ReadingCompare
 * functions share matchesReading and differ in the anchored end and in the treatment of markers:
 * the plain pair passes the reading on as it stands, while the length pair goes through
 * matchedReadingLength, which strips the markers first. The tolerated sound changes are decided in
 * kanaMatchesReadingChar alone, so a change there affects all four.
 */
#include "japanese/ReadingCompare.h"

#include "util/text/StringUtils.h"
#include "util/text/UniChars.h"

namespace {

constexpr char16_t kSmallTsu = 0x3063; // っ

enum class Anchor { Start, End };

bool matchesReading(const QString& word, const QString& reading, Anchor anchor)
{
    const qsizetype offset = word.size() - reading.size();
    if (offset < 0)
        return false;
    // Anchored at the end, a reading of 2 units starts at index 2 of a 4-unit word; the check
    // above keeps the index from going negative.
    const qsizetype base = anchor == Anchor::Start ? 0 : offset;
    for (qsizetype i = 0; i < reading.size(); ++i) {
        if (!kanaMatchesReadingChar(word[base + i].unicode(), reading[i].unicode()))
            return false;
    }
    return true;
}

int32_t matchedReadingLength(const QString& word, QString reading, Anchor anchor)
{
    if (reading.startsWith(u'-'))
        reading.remove(0, 1);
    if (reading.endsWith(u'-'))
        reading.chop(1);
    if (reading.isEmpty())
        return 0;
    // A dot at the very front leaves an empty stem, which matches but counts 0, the same result as
    // no match.
    if (const qsizetype dot = Utils::indexOfString(reading, QStringLiteral(".")); dot >= 0) {
        const QString whole = QString(reading).remove(u'.');
        if (matchesReading(word, whole, anchor))
            return static_cast<int32_t>(whole.size());
        reading.truncate(dot);
    }
    return matchesReading(word, reading, anchor) ? static_cast<int32_t>(reading.size()) : 0;
}

} // namespace

bool isTaRowKana(char16_t unit)
{
    return unit >= 0x305F && unit <= 0x3068;
}

bool isVoicedKana(char16_t unit)
{
    // Defined by the plain partner one unit below.
    const char16_t plain = static_cast<char16_t>(unit - 1);
    // From か to ち the plain kana have odd codes: が (0x304C) has the odd 0x304B below it, き
    // (0x304D) the even 0x304C. The small っ at 0x3063 breaks this alternation, so later kana are
    // listed singly.
    if (plain >= 0x304B && plain <= 0x3061)
        return (plain & 1) != 0;
    switch (plain) {
    case 0x3064: // つ
    case 0x3066: // て
    case 0x3068: // と
    case 0x306F: // は
    case 0x3072: // ひ
    case 0x3075: // ふ
    case 0x3078: // へ
    case 0x307B: // ほ
        return true;
    default:
        return false;
    }
}

bool isHalfVoicedKana(char16_t unit)
{
    switch (static_cast<char16_t>(unit - 2)) {
    case 0x306F: // は
    case 0x3072: // ひ
    case 0x3075: // ふ
    case 0x3078: // へ
    case 0x307B: // ほ
        return true;
    default:
        return false;
    }
}

bool kanaMatchesReadingChar(char16_t wordUnit, char16_t readingUnit)
{
    if (wordUnit == readingUnit)
        return true;
    if (wordUnit == kSmallTsu && isTaRowKana(readingUnit))
        return true;
    if (readingUnit == kSmallTsu && isTaRowKana(wordUnit))
        return true;
    if (isVoicedKana(wordUnit))
        return wordUnit - 1 == readingUnit;
    // ぱ (0x3071) thus matches は (0x306F) but not ば (0x3070).
    if (isHalfVoicedKana(wordUnit))
        return wordUnit - 2 == readingUnit;
    return false;
}

namespace ReadingCompare {

bool isStartsWith(const QString& word, const QString& reading)
{
    return matchesReading(word, reading, Anchor::Start);
}

bool isEndsWith(const QString& word, const QString& reading)
{
    return matchesReading(word, reading, Anchor::End);
}

int32_t isStartsWithReading(const QString& word, const QString& reading)
{
    return matchedReadingLength(word, reading, Anchor::Start);
}

int32_t isEndsWithReading(const QString& word, const QString& reading)
{
    return matchedReadingLength(word, reading, Anchor::End);
}

} // namespace ReadingCompare

QString trimDelimiters(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && isDelimiterChar(text[first].unicode()))
        ++first;
    // Past this check a non-delimiter exists, which stops the backward loop below without a bounds
    // test.
    if (first == text.size())
        return QStringLiteral("");
    qsizetype last = text.size() - 1;
    while (isDelimiterChar(text[last].unicode()))
        --last;
    QString trimmed = text.mid(first, last - first + 1);
    // Pairs of blanks go from the left without overlap: three leave one, four none.
    return trimmed.replace(QStringLiteral("  "), QString());
}
