#pragma once

// Kana readings for words written with kanji, from the KanjiKana list: sorted UTF-16 lines
// "word reading reading...", held in an LDictionary. A word that is not listed as such is cut
// into kana runs and the longest listed pieces at each kanji, and the readings of the pieces
// are combined: with 食べ «たべ» and 物 «もの ぶつ» listed, 食べ物 reads たべもの, たべぶつ.

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

#include "util/text/TextRange.h"

class LDictionary;

// Bytes of uncompressed list the loader reads at most; anything beyond is left out, with a
// warning.
inline constexpr int32_t kKanjiKanaByteLimit = 14'000'000;
// The longest piece, in UTF-16 units, looked up at a kanji, and the longest word read.
inline constexpr int32_t kKanjiKanaMaxKeyLength = 20;
// Twenty kanji of ten readings each would make 10^20 candidates: no caller wants more than this.
inline constexpr qsizetype kMaxReadingCombinations = 10'000;

// --- The list ---

// Replaces the dictionary's items with the lines of the file at path (UTF-8): a gzip stream,
// or a plain file, of UTF-16LE lines ended by CR and already in U16Comparator order. Empty
// lines are skipped and a last line without CR is kept. Prints "\nKanjiKana dict with %d
// items.\n" and returns the item count. A file that is missing, unreadable, corrupt or cut
// short leaves the dictionary empty and counts 0.
int32_t loadKanjiKanaDict(LDictionary& dictionary, const char* path);

// The 1-based index of the item that is the word followed by a blank, 0 when none: 生 finds
// "生 せい しょう" but not "生物 せいぶつ".
int32_t uniDictFind(const LDictionary& dictionary, const QString& word);
// That item's text, with its index through index when given (0 when not found).
std::optional<QString> uniDictEntry(
    const LDictionary& dictionary, const QString& word, int32_t* index = nullptr);
// Item n (1-based); nothing outside 1..count.
std::optional<QString> uniDictStringAt(const LDictionary& dictionary, int32_t n);
// The readings of the key's item, split at every blank (two blanks give an empty reading):
// 生 gives せい, しょう. Nothing when the key is not listed.
std::optional<QStringList> readingsOfKey(const LDictionary& dictionary, const QString& key);

// --- Building readings ---

// U+4E00-U+9FA5, ヶ, ゖ and 々: the characters whose reading comes from the list.
bool isReadingKanjiChar(char16_t unit);
// The first maximal run of characters that are not reading kanji, from start on: "食べ物" from
// 0 gives {1, 1}. Not found when there is none or start lies outside the word.
TextRange findKanaRun(const QString& word, int64_t start);
// Candidate readings: every combination of one reading per piece, the last piece varying
// fastest. maxCount 0 means no limit; a limit applies only to words of two pieces or more.
// A kana word gives itself, the empty word one empty string. Nothing for a word longer than
// kKanjiKanaMaxKeyLength or with a kanji that no listed piece covers. However many
// combinations there are, at most kMaxReadingCombinations are returned.
std::optional<QStringList> getReadingsAlt(
    const LDictionary& dictionary, const QString& word, int32_t maxCount);

// "word  " when withWord, then the readings (at most 2 for a word of several pieces) joined by
// the separator, ", " when it is empty: 生 with " • " gives "生  せい • しょう".
QString formatReadings(
    const LDictionary& dictionary, const QString& word, bool withWord, const QString& separator);

// One reading of the word for display, from the application's KanjiKana dictionary: its only
// candidate; else the word's transliteration when no candidate exists or one contains it;
// else the first candidate. Nothing for a word without kanji.
std::optional<QString> readingOfWord(const QString& word);

// The Japanese word ending at the last non-blank character at or before position: trailing
// kana, then the kanji before them. "私は食べる。" at 4 gives {2, 3} (食べる). Not found when
// only blanks or no Japanese character lie there.
TextRange findJapaneseWordStart(const QString& text, int32_t position);

// --- The application's dictionary ---

// The one KanjiKana dictionary of the process, empty until loaded; the loader's and the
// tests' handle. Readers use loadedKanjiKanaDictionary().
LDictionary& kanjiKanaDictionary();
// The same dictionary, loaded from kanjiKanaDictPath() by the first caller when still empty
// (any thread; callers meanwhile wait for it), once per process. The lookups above write
// nothing, so any number of threads may read it.
const LDictionary& loadedKanjiKanaDictionary();
// Where the resource "kanjiKanaDict" lies; empty when there is no resource folder.
QString kanjiKanaDictPath();
// Loads the application's dictionary from kanjiKanaDictPath(): the item count.
int32_t reloadKanjiKanaDictionary();
// Empties the application's dictionary and forgets its load: the next reader loads it again, as
// the first one of a process does. No reader may run meanwhile (tests that check the first load).
void unloadKanjiKanaDictionary();
