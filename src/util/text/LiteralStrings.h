#pragma once

// Collecting strings that hold a letter.

#include <QString>
#include <QStringList>
#include <QVariant>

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
