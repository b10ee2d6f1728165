#pragma once

// Small helpers on collections and strings: counting dictionaries and their text dump,
// replacing inside strings, search and removal in nested lists, comparators for sorting
// (dates, descriptions, Shift-JIS bytes, word distance), collecting strings that hold a
// letter, and the name of the calling function for diagnostics.
//
// A null QString (QString()) stands for "no string" where an argument may be absent.

#include <algorithm>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "util/text/StringUtils.h"

namespace Utils {

// --- Counting dictionaries: string keys to integer counts ---
// The key's count plus 1, or 1 for a new key.
void setKeyCount(QVariantMap& counts, const QString& key);
// setKeyCount once for every non-empty key of other (other's counts are not added).
void addItemsFromDictionary(QVariantMap& counts, const QVariantMap& other);
// Writes the dictionary as UTF-8 text, entries sorted by key and separated by "\r":
// "key: 12" for a number, "key: text" for a string, "key " and the items joined by tabs for a
// list; empty keys are skipped and other values write nothing. {"b": 2, "a": "x", "c": ["p",
// "q"]} gives "a: x\rb: 2\rc p\tq". Returns the number of keys; 0 for a null path and, without
// writing, when something exists at the path; -1 when the file cannot be created.
int saveAtPath(const QVariantMap& dictionary, const QString& path);

// --- Replacing in place (literal comparison; an empty target is never found) ---
// Replaces the first occurrence; false, and nothing changed, when the target is absent or the
// replacement is null.
bool replaceString(QString& text, const QString& target, const QString& replacement);
// Replaces every occurrence; returns how many.
qsizetype replaceOccurrencesOfString(
    QString& text, const QString& target, const QString& replacement);
qsizetype replaceOccurrencesOfStringL(
    QString& text, const QString& target, const QString& replacement);
// From the last open tag before the string to the end of the first close tag after it: "x"
// with "<i>" "</i>" in "a<i>bxc</i>d" gives {1, 10}. A null or absent open tag starts the
// range at the string, a null or absent close tag ends it where the string begins; not found
// when the string is absent.
TextRange rangeAroundString(
    const QString& text, const QString& string, const QString& openTag, const QString& closeTag);

} // namespace Utils

// Nested lists: elements that are QVariantLists, and QVariantList values of QVariantMaps that
// are elements, at any depth.
namespace Recursively {
// The index of the first equal element of the list; when there is none, the index within the
// first nested list (depth-first, in element order) that holds one; -1 when none does.
qsizetype indexOfObjectRecursively(const QVariantList& list, const QVariant& object);
// Removes every equal element of the list; when it holds none, of the first nested list that
// does. At most one level changes.
void removeObjectRecursively(QVariantList& list, const QVariant& object);
void removeObjectsFromArrayRecursively(QVariantList& list, const QVariantList& objects);
} // namespace Recursively

namespace DeepCopy {
// Inserts the items at the index (cut to the list's size), keeping their order.
template <typename T>
void insertObjectsFromArray(QList<T>& list, const QList<T>& items, qsizetype index)
{
    qsizetype at = std::clamp<qsizetype>(index, 0, list.size());
    for (const T& item : items)
        list.insert(at++, item);
}
} // namespace DeepCopy

namespace NewLine {
// LF, CR and NEL (U+0085): test a unit with newLineCharacterSet().contains(unit).
const QString& newLineCharacterSet();
} // namespace NewLine

// Comparators return -1, 0 or 1 (ascending, same, descending).
namespace ReverseComparison {
// The same order as comparing the dates directly (the download history sorts with it).
int reverseCompare(const QDateTime& date, const QDateTime& other);
} // namespace ReverseComparison

namespace objectCompare {
// Compares the values' descriptions: their text when they convert to a string, otherwise their
// debug form.
int objectCompare(const QVariant& object, const QVariant& other);
} // namespace objectCompare

namespace ShiftJIS {
// Orders by the Shift-JIS (CP932) bytes of the two strings; an empty other string sorts after
// everything. A string that does not convert within 254 bytes compares as empty.
int ShiftJISCompare(const QString& text, const QString& other);
} // namespace ShiftJIS

namespace Levenshtein {
// The edit distance of the two words, trimmed and lower-cased: "Kitten" and "sitting" give 3;
// 0 when either is empty.
float compareWithWord(const QString& word, const QString& other);
// The mean, over the text's words (split at spaces and line feeds), of each word's smallest
// distance to a word of the other text.
float compareWithString(const QString& text, const QString& other);
} // namespace Levenshtein

namespace literalString {
// Some unit is above '?': the string holds a letter, '@' or anything beyond ASCII punctuation
// and digits.
bool isLiteralString(const QString& text);
} // namespace literalString

namespace addStrings {
// Adds the object when it is a non-empty string that holds a letter (isLiteralString), does not
// name the blocked host "news.example.com" and is not in the list yet; 1 when added, else 0.
int addString(QStringList& list, const QVariant& object);
// addString for a string, or for each element of a list; returns how many were added.
int addStrings(QStringList& list, const QVariant& object);
} // namespace addStrings

namespace Extensions {
// The demangled name of the function that called the caller: a function that A::foo() called
// gets "A::foo()". The raw stack entry when it carries no symbol name (an executable built
// without exported symbols); "Caller not found! :(" when the stack is too short.
QString findCallerMethod();
// The demangled function of one backtrace_symbols entry, "prog(_ZN1A3fooEv+0x1a) [0x4005]"
// giving "A::foo()"; the entry itself when it names no function.
QString methodOfStackEntry(const QString& entry);
} // namespace Extensions
