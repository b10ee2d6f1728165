#pragma once

// Counting dictionaries: string keys to integer counts, and their text dump.
//
//   setKeyCount(counts, "kanji"); setKeyCount(counts, "kanji");   // counts["kanji"] == 2

#include <QString>
#include <QVariantMap>

namespace Utils {

// Whether the value is a number (a boolean counts, as in property lists).
bool isNumberValue(const QVariant& value);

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

} // namespace Utils
