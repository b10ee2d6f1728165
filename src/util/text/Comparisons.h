#pragma once

// Comparators for sorting: dates, descriptions of values, and the distance between words.

#include <QDateTime>
#include <QString>
#include <QVariant>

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

namespace Levenshtein {
// The edit distance of the two words, trimmed and lower-cased: "Kitten" and "sitting" give 3;
// 0 when either is empty.
float compareWithWord(const QString& word, const QString& other);
// The mean, over the text's words (split at spaces and line feeds), of each word's smallest
// distance to a word of the other text.
float compareWithString(const QString& text, const QString& other);
} // namespace Levenshtein
