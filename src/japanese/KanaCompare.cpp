/*
 * Compares Japanese words unit by unit under tolerant kana rules and searches word lists by that
 * comparison. startWithH walks a pattern over the text and asks unitsMatch about each pair; the
 * tolerant substring, equality and suffix tests build on it, and the list lookups hand one such
 * test, or a literal one, to findFirst. The rules are not symmetric: the pattern's last kana may
 * shift to the text's, not the reverse, so swapping text and pattern can change the answer.
 * Nothing is kept between calls.
 */
#include "japanese/KanaCompare.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "japanese/ReadingCompare.h"
#include "util/text/StringUtils.h"
#include "util/text/UniChars.h"

namespace {

constexpr char16_t kLongVowelMark = 0x30FC; // ー
constexpr char16_t kHiraganaU = 0x3046; // う
constexpr char16_t kSmallTsu = 0x3063; // っ
constexpr char16_t kTsu = 0x3064; // つ
constexpr char16_t kIdeographicSpace = 0x3000;
constexpr qsizetype kPrintColumnWidth = 10;

// The three columns hold unvoiced kana only, so a final ぐ is in none of them and does not shift to
// ぎ.
constexpr std::array<char16_t, 8> kUColumn { 0x3046, 0x304F, 0x3059, 0x3064, 0x306C, 0x3075, 0x3080,
    0x308B };
constexpr std::array<char16_t, 8> kIColumn { 0x3044, 0x304D, 0x3057, 0x3061, 0x306B, 0x3072, 0x307F,
    0x308A };
constexpr std::array<char16_t, 8> kEColumn { 0x3048, 0x3051, 0x305B, 0x3066, 0x306D, 0x3078, 0x3081,
    0x308C };

bool isIn(const std::array<char16_t, 8>& column, char16_t unit)
{
    return std::find(column.begin(), column.end(), unit) != column.end();
}

// The plain kana of a voiced or half-voiced one: が and ぱ give か and は.
char16_t withoutVoicing(char16_t unit)
{
    if (isVoicedKana(unit))
        return static_cast<char16_t>(unit - 1);
    if (isHalfVoicedKana(unit))
        return static_cast<char16_t>(unit - 2);
    return unit;
}

char16_t smallTsuAsTsu(char16_t unit)
{
    return unit == kSmallTsu ? kTsu : unit;
}

// The pattern's last kana may stand for the text's kana one column on: く for き (or い),
// り for れ. Differences are signed, so any i-column kana below n + 3 qualifies.
char16_t shiftedLastKana(char16_t pattern, char16_t text)
{
    const int difference = static_cast<int>(text) - static_cast<int>(pattern);
    if (isIn(kUColumn, pattern) && isIn(kIColumn, text) && difference <= 2)
        pattern = text;
    // At most one of the two shifts applies: after the first, the text's kana is known to be in
    // the i-column, so it cannot be in the e-column as well.
    if (isIn(kIColumn, pattern) && isIn(kEColumn, text) && difference <= 2)
        pattern = text;
    return pattern;
}

// Here c comes from the pattern and d from the text. Voicing is dropped only at position 0, the
// small tsu and last-kana rules apply only after it. A one-unit pattern therefore gets the
// first-kana rule alone: く does not match き.
bool unitsMatch(char16_t c, char16_t d, qsizetype position, qsizetype last)
{
    if (c == d)
        return true;
    // The two mark tests settle the result at once, so a mark never reaches the folding or the
    // positional rules below.
    if (c == kLongVowelMark)
        return d == kHiraganaU;
    if (d == kLongVowelMark)
        return c == kHiraganaU;
    c = katakanaToHiraganaChar(c);
    d = katakanaToHiraganaChar(d);
    if (position == 0) {
        c = withoutVoicing(c);
        d = withoutVoicing(d);
    } else {
        // Folding っ comes before the shift, so a pattern ending in っ is compared as つ and can
        // still move on to ち.
        c = smallTsuAsTsu(c);
        d = smallTsuAsTsu(d);
        if (position == last)
            c = shiftedLastKana(c, d);
    }
    return c == d;
}

// List order decides, not length: with 書 before 書く in the list, a tolerant prefix search of 書く
// returns 書. A null argument stops at once, while an empty but non-null one is still tried against
// the elements.
template <typename Qualifies>
std::optional<QString> findFirst(
    const QStringList& list, const QString& argument, Qualifies qualifies)
{
    if (argument.isNull())
        return std::nullopt;
    for (const QString& element : list) {
        if (qualifies(element))
            return element;
    }
    return std::nullopt;
}

} // namespace

bool isUColumnKana(char16_t unit)
{
    return isIn(kUColumn, unit);
}
bool isIColumnKana(char16_t unit)
{
    return isIn(kIColumn, unit);
}
bool isEColumnKana(char16_t unit)
{
    return isIn(kEColumn, unit);
}

namespace KanaCompare {

bool startWithH(const QString& text, const QString& pattern, int32_t index)
{
    // This guard keeps text[index + i] in range for the whole loop.
    if (pattern.isEmpty() || index < 0 || text.size() < index + pattern.size())
        return false;
    const qsizetype last = pattern.size() - 1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (!unitsMatch(pattern[i].unicode(), text[index + i].unicode(), i, last))
            return false;
    }
    return true;
}

int32_t indexOfSubstring(const QString& text, const QString& pattern)
{
    // An empty pattern fits at every index but startWithH refuses it, so the result is -1.
    for (qsizetype index = 0; index + pattern.size() <= text.size(); ++index) {
        if (startWithH(text, pattern, static_cast<int32_t>(index)))
            return static_cast<int32_t>(index);
    }
    return -1;
}

bool strstrH(const QString& text, const QString& pattern)
{
    return Utils::strstr(text, pattern) || indexOfSubstring(text, pattern) >= 0;
}

bool isEqualToH(const QString& text, const QString& other)
{
    // The literal comparison is what makes two empty strings equal, since startWithH rejects an
    // empty pattern. With equal sizes, a match from index 0 covers the whole text.
    return text.size() == other.size() && (text == other || startWithH(text, other));
}

bool endWithH(const QString& text, const QString& pattern)
{
    if (pattern.isEmpty() || pattern.size() > text.size())
        return false;
    // Cutting off the tail makes its first kana position 0, so voicing is forgiven there even in
    // the middle of the text.
    return Utils::endWith(text, pattern) || isEqualToH(text.right(pattern.size()), pattern);
}

QStringList kanjiKanaComponentsSeparatedByString(const QString& text, const QString& separator)
{
    // QString::split with an empty separator would cut between all characters, so the text is
    // returned whole instead.
    if (separator.isEmpty())
        return { text };
    return text.split(separator);
}

std::optional<QString> findMatchedToStart(const QStringList& list, const QString& text)
{
    return findFirst(list, text, [&](const QString& e) { return Utils::startWith(text, e); });
}

std::optional<QString> findMatchedToEnd(const QStringList& list, const QString& text)
{
    return findFirst(list, text, [&](const QString& e) { return Utils::endWith(text, e); });
}

std::optional<QString> findMatchedToStartH(const QStringList& list, const QString& text)
{
    // The element is the pattern here, so its last kana may shift; in findStringStartedWithH the
    // argument is the pattern instead.
    return findFirst(list, text, [&](const QString& e) { return startWithH(text, e); });
}

std::optional<QString> findMatchedToEndH(const QStringList& list, const QString& text)
{
    return findFirst(list, text, [&](const QString& e) { return endWithH(text, e); });
}

std::optional<QString> findStringStartedWith(const QStringList& list, const QString& prefix)
{
    return findFirst(list, prefix, [&](const QString& e) { return Utils::startWith(e, prefix); });
}

std::optional<QString> findStringStartedWithH(const QStringList& list, const QString& prefix)
{
    return findFirst(list, prefix, [&](const QString& e) { return startWithH(e, prefix); });
}

std::optional<QString> findStringEqualToH(const QStringList& list, const QString& text)
{
    // The argument is the pattern: 書く finds a listed 書き, but 書き does not find a listed 書く.
    return findFirst(list, text, [&](const QString& e) { return isEqualToH(e, text); });
}

// The result can be one past the last element, so check it before indexing. With length 3, "たべもの
// 食べ物" (4 units) is passed over and "たべる 食べる" (3) is taken.
qsizetype indexOfStringShorterThan(const QStringList& list, int32_t length)
{
    for (qsizetype index = 0; index < list.size(); ++index) {
        const qsizetype wordLength
            = Utils::substringToCharacter(list[index], u' ').value_or(QString()).size();
        if (wordLength <= length)
            return index;
    }
    return list.size();
}

qsizetype indexOfLongestString(const QStringList& list)
{
    qsizetype longest = -1;
    for (qsizetype index = 0; index < list.size(); ++index) {
        // The strict comparison keeps the earlier of two equally long elements, and the test for
        // -1 lets even an empty first element count.
        if (longest < 0 || list[index].size() > list[longest].size())
            longest = index;
    }
    return longest;
}

void printWith(const QStringList& list, const QStringList& other)
{
    for (qsizetype index = 0; index < list.size(); ++index) {
        QString line = list[index];
        // An element of 10 units or more gets no padding, so the other list's element follows it
        // directly.
        if (line.size() < kPrintColumnWidth)
            line += QString(kPrintColumnWidth - line.size(), QChar(kIdeographicSpace));
        if (index < other.size())
            line += other[index];
        line += u'\n';
        std::fputs(line.toUtf8().constData(), stdout);
    }
}

void printWith1(const QStringList& list, const QStringList& other)
{
    const QString line = u'[' + list.join(u' ') + QStringLiteral("]   [") + other.join(u' ')
        + QStringLiteral("]\n");
    std::fputs(line.toUtf8().constData(), stdout);
}

} // namespace KanaCompare
