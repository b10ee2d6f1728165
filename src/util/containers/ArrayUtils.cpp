/*
 * Searches string lists and cleans them in place. The findEntry functions reject a null string
 * first, then pass a comparison to findFirst, which returns the element, or to indexOfFirst, which
 * returns its index; findExStrings and indexOfBestMatchedString scan the list themselves because
 * one match does not settle their result. The cleanWords functions change the caller's list: two
 * go through dropCharacters, which keeps the tabs that recordField relies on, and removeDuplicates
 * compares the elements pairwise.
 */
#include "util/containers/ArrayUtils.h"

#include <algorithm>

#include "util/text/StringUtils.h"
#include "util/text/UniChars.h"

namespace {

// Field 1 or 2 of a tab-separated record; nothing when the record lacks the tab that ends it.
std::optional<QStringView> recordField(const QString& record, int field)
{
    // Field 1 needs only the first tab, field 2 both: "a\tb" has a field 1 but no field 2. In
    // "a\tb\tc" the tabs are at 1 and 3, so field 2 is the one unit from index 2. The view points
    // into the record and must not outlive it.
    const qsizetype firstTab = record.indexOf(u'\t');
    if (firstTab < 0)
        return std::nullopt;
    if (field == 1)
        return QStringView(record).left(firstTab);
    const qsizetype secondTab = record.indexOf(u'\t', firstTab + 1);
    if (secondTab < 0)
        return std::nullopt;
    return QStringView(record).mid(firstTab + 1, secondTab - firstTab - 1);
}

template <typename Predicate>
std::optional<QString> findFirst(const QStringList& list, Predicate matches)
{
    const auto found = std::find_if(list.begin(), list.end(), matches);
    if (found == list.end())
        return std::nullopt;
    return *found;
}

template <typename Predicate> qsizetype indexOfFirst(const QStringList& list, Predicate matches)
{
    const auto found = std::find_if(list.begin(), list.end(), matches);
    return found == list.end() ? -1 : found - list.begin();
}

// Drops the units that drop() selects, tabs excepted, from the text up to its second tab.
template <typename Drop> void dropCharacters(QStringList& list, Drop drop)
{
    for (QString& element : list) {
        // With fewer than two tabs the whole element is filtered. In "a-b c\tx.y\tz.z" the second
        // tab is at 9, so end is 10 and "z.z" is left alone.
        const qsizetype firstTab = element.indexOf(u'\t');
        const qsizetype secondTab = firstTab < 0 ? -1 : element.indexOf(u'\t', firstTab + 1);
        const qsizetype end = secondTab < 0 ? element.size() : secondTab + 1;
        QString kept;
        bool changed = false;
        for (qsizetype i = 0; i < end; ++i) {
            const char16_t unit = element.at(i).unicode();
            // Tabs stay whatever the predicate says, since losing one would shift the fields of
            // the record.
            if (unit != u'\t' && drop(unit))
                changed = true;
            else
                kept += QChar(unit);
        }
        // An element with nothing to drop is not reassigned. One that loses all its characters
        // stays in the list as an empty string, so indexes do not move.
        if (changed) {
            kept += QStringView(element).mid(end);
            element = std::move(kept);
        }
    }
}

} // namespace

namespace findEntry {

std::optional<QString> findString(const QStringList& list, const QString& string)
{
    // Only a null QString stops here; an empty but non-null one goes on to the search.
    if (string.isNull())
        return std::nullopt;
    // The element must contain the string, not the reverse: "cat" finds "category", but "category"
    // does not find "cat".
    return findFirst(list, [&](const QString& element) { return Utils::strstrl(element, string); });
}

std::optional<QStringList> findExStrings(const QStringList& list, const QString& string)
{
    if (string.isNull())
        return std::nullopt;
    QStringList found;
    for (const QString& element : list) {
        if (Utils::strstrl(element, string))
            found.append(Utils::truncateToCharacter(element, u' '));
    }
    if (found.isEmpty())
        return std::nullopt;
    return found;
}

std::optional<QString> findStringEqualTo(const QStringList& list, const QString& string)
{
    if (string.isNull())
        return std::nullopt;
    return findFirst(list, [&](const QString& element) { return element == string; });
}

std::optional<QString> findStringEqualToL(const QStringList& list, const QString& string)
{
    if (string.isNull())
        return std::nullopt;
    return findFirst(
        list, [&](const QString& element) { return Utils::isEqualToStringL(element, string); });
}

qsizetype indexOfStringEqualTo(const QStringList& list, const QString& string)
{
    if (string.isNull())
        return -1;
    return indexOfFirst(list, [&](const QString& element) { return element == string; });
}

qsizetype indexOfStringEqualToL(const QStringList& list, const QString& string)
{
    if (string.isNull())
        return -1;
    return indexOfFirst(
        list, [&](const QString& element) { return Utils::isEqualToStringL(element, string); });
}

std::optional<QString> findStringStartedFromCharacter(const QStringList& list, char16_t character)
{
    return findFirst(list, [&](const QString& element) {
        return !element.isEmpty() && element.front() == QChar(character);
    });
}

qsizetype indexOfStringStartedWith(const QStringList& list, const QString& string)
{
    // This 0 does not mean a match, and it is returned for an empty list too, so a caller must
    // check before using it as an index.
    if (string.isNull())
        return 0;
    return indexOfFirst(
        list, [&](const QString& element) { return Utils::startWith(element, string); });
}

qsizetype indexOfStringStartedWithL(const QStringList& list, const QString& string)
{
    if (string.isNull())
        return 0;
    return indexOfFirst(
        list, [&](const QString& element) { return Utils::startWithL(element, string); });
}

qsizetype indexOfStringStartedWithL(const QStringList& list, const QString& string, char16_t next)
{
    if (string.isNull())
        return -1;
    return indexOfFirst(list, [&](const QString& element) {
        // The size test comes first so that at(string.size()) exists. For "adj" and ')', "adj" is
        // too short, "adjective" has 'e' at index 3, and "adj)" matches.
        return element.size() > string.size() && Utils::startWithL(element, string)
            && element.at(string.size()) == QChar(next);
    });
}

qsizetype indexOfBestMatchedString(const QStringList& list, const QString& string)
{
    if (string.isNull())
        return 0;
    qsizetype best = -1;
    qsizetype bestLength = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const qsizetype length = Utils::countMatchedCharacters(list.at(i), string);
        // Strictly greater, so the earliest of equal matches stays and an element sharing nothing
        // is never chosen. For "tabby" the list "ta", "tab", "tax" gives lengths 2, 3, 2 and index
        // 1.
        if (length > bestLength) {
            best = i;
            bestLength = length;
            if (length == string.size())
                break;
        }
    }
    return best;
}

std::optional<QString> findSubstring(const QStringList& list, const QString& string)
{
    if (string.isNull())
        return std::nullopt;
    // A missing field compares unequal to any string, even an empty one, so records without a
    // second tab never match.
    return findFirst(
        list, [&](const QString& element) { return recordField(element, 2) == string; });
}

std::optional<QString> findSubstring(
    const QStringList& list, const QString& first, const QString& second)
{
    if (first.isNull() || second.isNull())
        return std::nullopt;
    return findFirst(list, [&](const QString& element) {
        return recordField(element, 1) == first && recordField(element, 2) == second;
    });
}

} // namespace findEntry

namespace cleanWords {

void cleanWords(QStringList& list)
{
    dropCharacters(list, isAsciiDelimiterChar);
}

void removeSpaces(QStringList& list)
{
    dropCharacters(list, [](char16_t unit) { return unit == u' '; });
}

void removeDuplicates(QStringList& list)
{
    // Losing elements are emptied rather than removed, which keeps i and j valid until the end.
    // The inner loop stops once element i is emptied; nothing is missed, because whatever contains
    // it also contains the shorter element j that replaced it.
    for (qsizetype i = 0; i < list.size(); ++i) {
        for (qsizetype j = i + 1; j < list.size() && !list.at(i).isEmpty(); ++j) {
            if (list.at(j).isEmpty())
                continue;
            // For strings equal ignoring case this test already holds, so the earlier one is
            // emptied and the later one stays.
            if (Utils::strstrl(list.at(i), list.at(j)))
                list[i].clear();
            else if (Utils::strstrl(list.at(j), list.at(i)))
                list[j].clear();
        }
    }
    list.removeIf([](const QString& element) { return element.isEmpty(); });
}

} // namespace cleanWords
