#pragma once

// Searches over lists of strings (word-list lines, tab-separated records) and clean-ups of
// word lists. Comparisons follow StringUtils.h; a null QString argument stands for "no
// string". Records are tab-separated: field 1 is the text before the first tab, field 2 the
// text between the first and the second tab.

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

namespace findEntry {

// First element containing the string ignoring case; nothing for a null string.
std::optional<QString> findString(const QStringList& list, const QString& string);
// The text before the first space of every element containing the string ignoring case (a
// matching element without a space is taken whole); nothing when none matches.
std::optional<QStringList> findExStrings(const QStringList& list, const QString& string);
std::optional<QString> findStringEqualTo(const QStringList& list, const QString& string);
std::optional<QString> findStringEqualToL(const QStringList& list, const QString& string);
// -1 when absent or for a null string.
qsizetype indexOfStringEqualTo(const QStringList& list, const QString& string);
qsizetype indexOfStringEqualToL(const QStringList& list, const QString& string);
// First non-empty element beginning with the character.
std::optional<QString> findStringStartedFromCharacter(const QStringList& list, char16_t character);
// Index of the first element for which startWith (startWithL) holds; -1 when none, 0 for a
// null string.
qsizetype indexOfStringStartedWith(const QStringList& list, const QString& string);
qsizetype indexOfStringStartedWithL(const QStringList& list, const QString& string);
// Index of the first element that begins with the string ignoring case and has the character
// right after it: "adj" and ')' find "adj)"; -1 when none or for a null string.
qsizetype indexOfStringStartedWithL(const QStringList& list, const QString& string, char16_t next);
// Index of the element sharing the longest prefix with the string (the earliest among equals;
// the scan stops at a whole match); -1 when none shares the first character, 0 for a null
// string.
qsizetype indexOfBestMatchedString(const QStringList& list, const QString& string);
// First record whose field 2 equals the string: "b" finds "a\tb\tc" but not "a\tb".
std::optional<QString> findSubstring(const QStringList& list, const QString& string);
// First record whose field 1 equals first and field 2 equals second.
std::optional<QString> findSubstring(
    const QStringList& list, const QString& first, const QString& second);

} // namespace findEntry

namespace cleanWords {

// Drops the ASCII delimiters (isAsciiDelimiterChar) other than tabs from each element's text up
// to its second tab; the rest stays: "a-b c\tx.y\tz.z" becomes "abc\txy\tz.z".
void cleanWords(QStringList& list);
// The same with the space as the only character dropped.
void removeSpaces(QStringList& list);
// Of strings containing one another ignoring case only the shortest stays, at its own place;
// of strings equal ignoring case the last one; empty strings go. "Tokyo", "tokyo station",
// "Osaka", "" give "Tokyo", "Osaka".
void removeDuplicates(QStringList& list);

// Moves the element at from to to (to - 1 when from is before to): from 0 to 2 in a, b, c
// gives b, a, c. Indexes outside the list change nothing.
template <typename T> void moveObjectAtIndex(QList<T>& list, qsizetype from, qsizetype to)
{
    if (from < 0 || from >= list.size() || to < 0 || to > list.size())
        return;
    T object = list.takeAt(from);
    list.insert(from < to ? to - 1 : to, std::move(object));
}

} // namespace cleanWords
