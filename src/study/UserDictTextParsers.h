#pragma once

// Turning foreign text into user dictionary rows: a line of free text sent from a result or
// document view (an EDICT result line, a "■word : translation" line, or kanji, kana and English
// words in a row) and the fields of an EDICT-like line whose part starts are known. Input is
// Mac Japanese (Shift-JIS) bytes; no NUL inside.
//
//   splitOldLine(sjis("食べる [たべる] /(vt) to eat/"))
//       // {"食べる", "たべる", "vt", " to eat/", ""}   (addString trims the fields)

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

#include "util/text/TextRange.h"

// One row: word, reading, part of speech, translation, comment.
using UserDictRow = std::array<QString, 5>;

// The parts of a line with part starts, as byte ranges of its text (absent: not found).
struct EdictLineFields {
    TextRange word;
    TextRange reading;
    TextRange translation;
    TextRange comment;
    std::string partOfSpeech; // at most 255 bytes, empty when the translation has no marking
};

// A line with part starts is the text followed by three signed bytes, the start offsets of the
// word, the reading and the translation (negative: absent); length counts those three bytes.
// The comment follows the last TAB after the translation start; a leading "(vt) " marking of
// the translation is its part of speech; the reading is trimmed of separators; the word runs
// from the start to its last gap before the reading:
//   "日本 にほん Japan\tnote" with starts 0, 5, 12 -> word "日本", reading "にほん",
//   translation "Japan", comment "note".
EdictLineFields splitEdictLineFields(const char* line, int64_t length);

// The text with its part starts found: a '[' starts the reading and the translation follows the
// ']'; without one the first ASCII letter starts the translation, the first kanji before it the
// word and the first kana the reading. A line beginning with "■" is first rebuilt so that its
// Japanese part comes first. At most 2048 bytes are read. Parts not found are empty; bytes
// that do not decode give an empty part.
UserDictRow splitOldLine(std::string_view bytes);
