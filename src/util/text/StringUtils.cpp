/*
 * Searches, cuts and tests strings, and handles paths as text. Most substring searches go through
 * rangeOfString, which clamps the range and reports positions in the whole text; the substring
 * functions build on it through small helpers that cut before, from or after the match. Where a
 * result is optional, nullopt means the marker was absent, while an empty string means it was
 * found with nothing beside it. Only the alias functions look at the file system. The functions
 * keep no state between calls, apart from a character set built once.
 */
#include "util/text/StringUtils.h"

#include <algorithm>

#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringView>

#include "util/text/StringReplacing.h"

namespace {

Q_LOGGING_CATEGORY(lcStrings, "yomira.util.strings")

Qt::CaseSensitivity caseOf(unsigned options)
{
    return (options & Utils::CaseInsensitiveSearch) ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

bool isAsciiDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

bool isLineEnd(char16_t unit)
{
    // A NUL unit ends a line just as a line break does.
    return unit == 0 || unit == u'\n' || unit == u'\r';
}

// The text before the first occurrence of the string.
std::optional<QString> textBefore(const QString& text, const QString& string, unsigned options)
{
    const Utils::TextRange found = Utils::rangeOfString(text, string, options);
    if (!found.found())
        return std::nullopt;
    return text.left(found.location);
}

// Keeps the string itself at the front: "a=b" cut at "=" gives "=b", where textAfter gives "b".
std::optional<QString> textFrom(const QString& text, const QString& string, unsigned options)
{
    const Utils::TextRange found = Utils::rangeOfString(text, string, options);
    if (!found.found())
        return std::nullopt;
    return text.mid(found.location);
}

std::optional<QString> textAfter(const QString& text, const QString& string, unsigned options)
{
    const Utils::TextRange found = Utils::rangeOfString(text, string, options);
    if (!found.found())
        return std::nullopt;
    return text.mid(found.end());
}

std::optional<QString> textBetween(
    const QString& text, const QString& open, const QString& close, unsigned options)
{
    // The closing string is looked for only behind the opening one, so in "b]a[x]" the first
    // bracket is ignored and the result is "x".
    const std::optional<QString> rest = textAfter(text, open, options);
    if (!rest)
        return std::nullopt;
    return textBefore(*rest, close, options);
}

// A date written year-month-day with hyphens whose year starts at the position.
bool isYearOfDate(const QString& text, qsizetype start, int64_t year)
{
    // The length check has to come first, since the offsets below reach 9. Month and day are
    // checked only for being digits.
    if (year < 2001 || year > 2009 || text.size() - start < 10)
        return false;
    const auto at = [&](qsizetype offset) { return text.at(start + offset).unicode(); };
    return at(4) == u'-' && at(7) == u'-' && isAsciiDigit(at(5)) && isAsciiDigit(at(6))
        && isAsciiDigit(at(8)) && isAsciiDigit(at(9));
}

QStringView withoutTrailingSlashes(const QString& path)
{
    QStringView view(path);
    // The last remaining slash is kept so that the root survives: "a//" becomes "a", "///" becomes
    // "/".
    while (view.size() > 1 && view.endsWith(u'/'))
        view.chop(1);
    return view;
}

} // namespace

namespace Utils {

TextRange rangeOfString(
    const QString& text, const QString& string, unsigned options, TextRange range)
{
    // The start is clamped first and the length then to what is left: in a text of 5 units {3, 10}
    // becomes {3, 2}, and {-2, 4} becomes {0, 4}, its length not shortened.
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, text.size());
    const qsizetype length = std::clamp<qsizetype>(range.length, 0, text.size() - start);
    // An empty string is never found, which the callers inherit; replaceString, for one, then
    // changes nothing.
    if (string.isEmpty() || string.size() > length)
        return {};
    const QStringView view = QStringView(text).mid(start, length);
    const Qt::CaseSensitivity cs = caseOf(options);
    qsizetype at = -1;
    if (options & AnchoredSearch) {
        // Anchored searches test a single place: the end of the range when searching backwards,
        // otherwise its start.
        if (options & BackwardsSearch)
            at = view.endsWith(string, cs) ? view.size() - string.size() : -1;
        else
            at = view.startsWith(string, cs) ? 0 : -1;
    } else if (options & BackwardsSearch) {
        at = view.lastIndexOf(string, cs);
    } else {
        at = view.indexOf(string, 0, cs);
    }
    if (at < 0)
        return {};
    // The match was located inside the view, so the start is added back.
    return { start + at, string.size() };
}

TextRange rangeOfString(const QString& text, const QString& string, unsigned options)
{
    return rangeOfString(text, string, options, { 0, text.size() });
}

char16_t characterAtIndexEx(const QString& text, qsizetype index)
{
    // A bad index is logged and answered with 0, which a caller cannot tell from a NUL unit in the
    // text.
    if (index >= 0 && index < text.size())
        return text.at(index).unicode();
    qCWarning(lcStrings, "index = %lld   is out of range [0,%lld]", static_cast<long long>(index),
        static_cast<long long>(text.size()));
    return 0;
}

TextRange rangeOfStringEx(
    const QString& text, const QString& string, unsigned options, TextRange range)
{
    // Refuses a bad range where rangeOfString would clamp it. The length is compared with a
    // difference because location + length could overflow. An empty range at the very end is
    // accepted.
    if (range.location >= 0 && range.length >= 0 && range.location <= text.size()
        && range.length <= text.size() - range.location)
        return rangeOfString(text, string, options, range);
    qCWarning(lcStrings, "[%lld %lld] is out of range [0,%lld]",
        static_cast<long long>(range.location), static_cast<long long>(range.length),
        static_cast<long long>(text.size()));
    return {};
}

bool strstr(const QString& text, const QString& string)
{
    return rangeOfString(text, string).found();
}

bool strstrl(const QString& text, const QString& string)
{
    return rangeOfString(text, string, CaseInsensitiveSearch).found();
}

bool startWith(const QString& text, const QString& prefix)
{
    // An empty prefix matches only an empty text, whereas startsWith alone would accept it for any
    // text.
    if (prefix.isEmpty())
        return text.isEmpty();
    return text.startsWith(prefix, Qt::CaseSensitive);
}

bool startWithL(const QString& text, const QString& prefix)
{
    // An empty prefix is never found, so this gives false even for an empty text, unlike
    // startWith.
    return rangeOfString(text, prefix, CaseInsensitiveSearch | AnchoredSearch).found();
}

bool endWith(const QString& text, const QString& suffix)
{
    return rangeOfString(text, suffix, AnchoredSearch | BackwardsSearch).found();
}

bool endWithL(const QString& text, const QString& suffix)
{
    return rangeOfString(text, suffix, CaseInsensitiveSearch | AnchoredSearch | BackwardsSearch)
        .found();
}

bool isEqualToStringL(const QString& text, const QString& string)
{
    return text.compare(string, Qt::CaseInsensitive) == 0;
}

bool hasSubstring(const QString& text, const QString& string, qsizetype index)
{
    // When the string is longer than the text the difference is negative, so every index is
    // refused.
    if (index < 0 || index > text.size() - string.size())
        return false;
    return QStringView(text).mid(index, string.size()).compare(string, Qt::CaseInsensitive) == 0;
}

bool isEqualToString(const QString& text, const QString& string, qsizetype index)
{
    if (index < 0 || index > text.size() - string.size())
        return false;
    return QStringView(text).mid(index, string.size()) == QStringView(string);
}

// Answers whether the string occurs at or after the index, not how often: the first match ends the
// loop. The comparison is case-sensitive, and a negative index starts at 0.
bool countOccurencesOf(const QString& text, const QString& string, qsizetype fromIndex)
{
    for (qsizetype index = std::max<qsizetype>(fromIndex, 0); index < text.size(); ++index) {
        if (isEqualToString(text, string, index))
            return true;
    }
    return false;
}

bool isNumber(const QString& text)
{
    // Hyphens pass in any position, so "03-12" and even "-" count; a true result does not promise
    // that the text converts to an integer.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar unit) {
        return isAsciiDigit(unit.unicode()) || unit == u'-';
    });
}

qsizetype indexOfCharacter(const QString& text, int64_t character)
{
    return indexOfCharacter(text, character, { 0, text.size() });
}

qsizetype indexOfCharacter(const QString& text, int64_t character, TextRange range)
{
    // The end is computed from the location as given, so {-2, 5} looks at indexes 0 to 2 only,
    // unlike the clamping in rangeOfString.
    const qsizetype end = std::min<qsizetype>(text.size(), range.location + range.length);
    for (qsizetype index = std::max<qsizetype>(range.location, 0); index < end; ++index) {
        if (text.at(index).unicode() == character)
            return index;
    }
    return -1;
}

qsizetype indexOfOneOfTheCharacters(const QString& text, const QString& characters)
{
    // The order of the text decides, not the order of the characters looked for: in "a;b," both
    // ",;" and ";," give 1.
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (characters.contains(text.at(index)))
            return index;
    }
    return -1;
}

qsizetype indexOfString(const QString& text, const QString& string)
{
    // Relies on a range that was not found having a negative location; truncateToString tests for
    // that.
    return rangeOfString(text, string).location;
}

// Ignores case, and a match starting exactly at the index counts.
qsizetype indexOfStringAfterIndex(const QString& text, const QString& string, qsizetype index)
{
    if (index >= text.size())
        return -1;
    return rangeOfString(text, string, CaseInsensitiveSearch, { index, text.size() - index })
        .location;
}

// Ignores case and finds the last match that ends at or before the index: "abc" in "abcabc" before
// 5 gives 0, as the second copy ends at 6.
qsizetype indexOfStringBeforeIndex(const QString& text, const QString& string, qsizetype index)
{
    return rangeOfString(text, string, CaseInsensitiveSearch | BackwardsSearch, { 0, index })
        .location;
}

qsizetype countOccurencesOfCharacter(const QString& text, char16_t character)
{
    return text.count(QChar(character));
}

qsizetype countMatchedCharacters(const QString& text, const QString& string)
{
    // Passing both ends makes the comparison stop at the shorter string: "catalog" and "cats"
    // share 3 units.
    const auto [mismatch, ignored]
        = std::mismatch(text.begin(), text.end(), string.begin(), string.end());
    return mismatch - text.begin();
}

qsizetype countOccurencesOfRange(const QString& text, TextRange range)
{
    if (range.location < 0 || range.length < 0 || range.location > text.size() - range.length)
        return 0;
    const QStringView pattern = QStringView(text).mid(range.location, range.length);
    // Starts at 1 for the range itself. The first position whose text differs ends the count, so
    // copies behind a gap are left out.
    qsizetype count = 1;
    for (qsizetype at = range.location + 1; at < text.size() - range.length; ++at) {
        if (QStringView(text).mid(at, range.length) != pattern)
            break;
        ++count;
    }
    return count;
}

qsizetype strBestFitIndex(const QString& text, const QString& string, qsizetype* fitLength)
{
    qsizetype best = -1;
    qsizetype bestFit = 0;
    if (!text.isEmpty() && !string.isEmpty()) {
        for (qsizetype at = text.indexOf(string.front()); at >= 0;
             at = text.indexOf(string.front(), at + 1)) {
            best = at;
            bestFit = countMatchedCharacters(text.mid(at), string);
        }
    }
    // The pointer may be null. With an empty text or string it receives 0 and the result is -1.
    if (fitLength)
        *fitLength = bestFit;
    return best;
}

std::optional<QString> strchr(const QString& text, char16_t character)
{
    const qsizetype at = text.indexOf(QChar(character));
    if (at < 0)
        return std::nullopt;
    return text.mid(at);
}

std::optional<QString> substringAfterCharacter(const QString& text, char16_t character)
{
    const qsizetype at = text.indexOf(QChar(character));
    if (at < 0)
        return std::nullopt;
    // A character at the very end gives an empty string: "ab=" cut after '=' is "", while "ab"
    // gives nullopt.
    return text.mid(at + 1);
}

std::optional<QString> substringToCharacter(const QString& text, char16_t character)
{
    const qsizetype at = text.indexOf(QChar(character));
    if (at < 0)
        return std::nullopt;
    return text.left(at);
}

QString truncateToCharacter(const QString& text, char16_t character)
{
    // Without the character the whole text is returned, so the caller has no absent case to
    // handle.
    return substringToCharacter(text, character).value_or(text);
}

std::optional<QString> substringEndedWithCharacter(const QString& text, char16_t character)
{
    const qsizetype at = text.indexOf(QChar(character));
    if (at < 0)
        return std::nullopt;
    return text.left(at + 1);
}

std::optional<QString> substringBetweenQuotes(const QString& text, char16_t quote)
{
    const qsizetype open = text.indexOf(QChar(quote));
    if (open < 0)
        return std::nullopt;
    // Starting behind the opening quote keeps the search from finding that same quote again. In
    // say "hi" now the quotes are at 4 and 7, so 7 - 4 - 1 = 2 units are taken.
    const qsizetype close = text.indexOf(QChar(quote), open + 1);
    if (close < 0)
        return std::nullopt;
    return text.mid(open + 1, close - open - 1);
}

std::optional<QString> substringToString(const QString& text, const QString& string)
{
    return textBefore(text, string, 0);
}

std::optional<QString> substringToStringL(const QString& text, const QString& string)
{
    return textBefore(text, string, CaseInsensitiveSearch);
}

QString truncateToString(const QString& text, const QString& string)
{
    const qsizetype at = indexOfString(text, string);
    return at < 0 ? text : text.left(at);
}

std::optional<QString> substringFromString(const QString& text, const QString& string)
{
    return textFrom(text, string, 0);
}

std::optional<QString> substringFromStringL(const QString& text, const QString& string)
{
    return textFrom(text, string, CaseInsensitiveSearch);
}

std::optional<QString> substringAfterString(const QString& text, const QString& string)
{
    return textAfter(text, string, 0);
}

std::optional<QString> substringAfterStringL(const QString& text, const QString& string)
{
    return textAfter(text, string, CaseInsensitiveSearch);
}

std::optional<QString> substringBetweenString(
    const QString& text, const QString& open, const QString& close)
{
    return textBetween(text, open, close, 0);
}

std::optional<QString> substringBetweenStringL(
    const QString& text, const QString& open, const QString& close)
{
    return textBetween(text, open, close, CaseInsensitiveSearch);
}

std::optional<QStringList> componentsBetweenString(
    const QString& text, const QString& open, const QString& close)
{
    QStringList components;
    std::optional<QString> cursor = text;
    while (cursor && !cursor->isEmpty()) {
        std::optional<QString> component = substringBetweenString(*cursor, open, close);
        if (!component)
            break;
        components.append(std::move(*component));
        // A component is found only with a closing string that is present and not empty, so the
        // cursor gets shorter each round and the loop ends.
        cursor = substringAfterString(*cursor, close);
    }
    // The list handed back is never empty, though its elements may be: "[]" gives one empty
    // component.
    if (components.isEmpty())
        return std::nullopt;
    return components;
}

QString firstLine(const QString& text)
{
    // A text that begins with a line break has an empty first line; firstCharLine skips such
    // breaks.
    const auto end = std::find_if(
        text.begin(), text.end(), [](QChar unit) { return isLineEnd(unit.unicode()); });
    return text.left(end - text.begin());
}

QString firstCharLine(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size()
        && (text.at(start) == u'\n' || text.at(start) == u'\r' || text.at(start) == u' '))
        ++start;
    // Nothing but breaks and spaces: the text comes back unchanged, not empty. Otherwise "\n
    // ab\ncd" gives "ab".
    if (start == text.size())
        return text;
    qsizetype end = start;
    while (end < text.size() && !isLineEnd(text.at(end).unicode()))
        ++end;
    return text.mid(start, end - start);
}

QString firstPathComponent(const QString& text)
{
    // Only one leading slash is skipped: "/usr/lib" gives "usr", but "//usr" gives an empty
    // component.
    const QStringView rest = QStringView(text).mid(text.startsWith(u'/') ? 1 : 0);
    const qsizetype slash = rest.indexOf(u'/');
    return (slash < 0 ? rest : rest.left(slash)).toString();
}

std::optional<QString> stringByDeletingFirstPathComponent(const QString& text)
{
    // The range leaves out the first and the last unit, so neither a leading nor a trailing slash
    // counts as the separator. "/usr/lib" gives "lib", and "/usr/" gives nullopt.
    const qsizetype slash = indexOfCharacter(text, u'/', { 1, text.size() - 2 });
    if (slash < 0)
        return std::nullopt;
    return text.mid(slash + 1);
}

QString lastPathComponent(const QString& path)
{
    const QStringView trimmed = withoutTrailingSlashes(path);
    if (trimmed == u"/")
        return trimmed.toString();
    // Without a slash lastIndexOf gives -1, and adding 1 takes the whole name.
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1).toString();
}

QString pathExtension(const QString& path)
{
    const QString name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at index 0 marks a hidden file's name, not an extension: ".profile" has none,
    // "a.tar.gz" has "gz".
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

QString stringByDeletingPathExtension(const QString& path)
{
    const QStringView trimmed = withoutTrailingSlashes(path);
    const QString extension = pathExtension(path);
    // A name such as "a." has an empty extension but still a dot to remove, hence the second test.
    if (extension.isEmpty() && !trimmed.endsWith(u'.'))
        return trimmed.toString();
    // The extra 1 is the dot: "x/a.txt/" is first trimmed to "x/a.txt", then loses 3 + 1 units and
    // becomes "x/a".
    return trimmed.chopped(extension.size() + 1).toString();
}

QString stringByAppendingPathComponent(const QString& path, const QString& component)
{
    // The component is returned as it is, with any leading slash it has.
    if (path.isEmpty())
        return component;
    QStringView head(path);
    // Unlike withoutTrailingSlashes this also strips a lone "/", because the separator is added
    // back below: "/" and "usr" give "/usr", not "//usr".
    while (head.endsWith(u'/'))
        head.chop(1);
    QStringView tail(component);
    while (tail.startsWith(u'/'))
        tail = tail.mid(1);
    QString joined = head.toString();
    joined += u'/';
    joined += tail;
    return joined;
}

bool isAlias(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

std::optional<QString> resolveAliasFile(const QString& path)
{
    const QFileInfo info(path);
    // A path that is no symbolic link comes back as given, without a check that it exists.
    if (!info.isSymLink())
        return path;
    QString target = info.canonicalFilePath();
    // Qt gives an empty canonical path when the target does not exist, so a dangling link ends
    // here.
    if (target.isEmpty())
        return std::nullopt;
    return target;
}

QString stringByReplacingOccurrencesOfString(
    const QString& text, const QString& target, const QString& replacement)
{
    QString result = text;
    replaceOccurrencesOfString(result, target, replacement);
    return result;
}

QString stringByDeletingOccurrencesOfString(const QString& text, const QString& target)
{
    // The null replacement works as an empty one here; replaceString would refuse it.
    return stringByReplacingOccurrencesOfString(text, target, QString());
}

std::optional<QStringList> scanNumbersGtThan(const QString& text, int64_t minimumDigits)
{
    // Runs shorter than 3 digits are skipped even when the caller asks for fewer.
    const qsizetype needed = static_cast<qsizetype>(std::max<int64_t>(minimumDigits, 3));
    QStringList numbers;
    qsizetype at = 0;
    while (at < text.size()) {
        if (!isAsciiDigit(text.at(at).unicode())) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        // Takes the whole run, so a number is never reported in parts and the outer loop always
        // moves on.
        while (at < text.size() && isAsciiDigit(text.at(at).unicode()))
            ++at;
        if (at - start < needed)
            continue;
        const QString run = text.mid(start, at - start);
        bool ok = false;
        const int64_t value = run.toLongLong(&ok);
        // In "2005-03-14" the year is dropped here, and 03 and 14 are already too short;
        // "1999-03-14" still yields "1999". A run too long for 64 bits fails to convert and is
        // kept as a number.
        if (ok && isYearOfDate(text, start, value))
            continue;
        // Compared as text, so "0123" and "123" are both kept, in order of first appearance.
        if (!numbers.contains(run))
            numbers.append(run);
    }
    if (numbers.isEmpty())
        return std::nullopt;
    return numbers;
}

} // namespace Utils

// The gaps between the ranges are the letters A-Z and a-z; 0x7F is left out as well. The signed
// cast turns units from 0x8000 up into negative values, which fail the comparisons. utf8String
// uses this to find a place to cut.
bool isASCIINonLetter(char16_t unit)
{
    const auto value = static_cast<int16_t>(unit);
    return (value >= 0 && value <= 0x40) || (value >= 0x5B && value <= 0x60)
        || (value >= 0x7B && value <= 0x7E);
}

namespace NewLine {

const QString& newLineCharacterSet()
{
    // Built once on the first call, so the returned reference stays valid for later use.
    static const QString set = QStringLiteral("\n\r\u0085");
    return set;
}

} // namespace NewLine
