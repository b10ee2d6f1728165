#pragma once

// Words and EDICT lines for word-by-word translation: a dictionary line as a short tabbed
// gloss, where a particle follows a kanji, the class of a character, a gloss cut at its first
// delimiter, and the conjugation table of a verb written as styled result lines. Stateless; any
// thread may call them.
//
//   edictLineToTabbedText("食べる [たべる] /(v1,vt) to eat/(P)/")  // -> "食べる\tたべる\tto eat\t"
//   cutAtFirstDelimiter("abcdef,g")                                // -> "abcdef"

#include <cstdint>
#include <optional>

#include <QString>

class CStyleTextHandler;

// The word, its reading and its first gloss of a Shift-JIS EDICT line, each followed by a tab:
// the word is the leading run of Japanese characters, the reading the text of the last '['
// before the first ']' after it (empty when there is none), the gloss the first field between
// slashes with its leading notes "(v1,vt)" skipped, up to the next '('. An empty gloss gives
// two tabs. Nothing for a line that does not convert or does not begin with kana or kanji.
//   "かな /kana/" -> "かな\t\tkana\t"
std::optional<QString> edictLineToTabbedText(const char* line);

// The leading run of Japanese characters of an EDICT line (as text) and its reading: the text
// after the last '[' before the first ']' following the word (empty without such a pair).
// glossFrom is where the gloss search starts: after that ']', else at the end of the word.
// Nothing when the line does not begin with kana or kanji.
//   "日本 [にほん] /Japan/" -> {2, "にほん", 8}
struct EdictHeadwordParts {
    qsizetype headwordLength = 0;
    QString reading;
    qsizetype glossFrom = 0;
};
std::optional<EdictHeadwordParts> edictHeadwordParts(const QString& text);

// The gloss within text[start, end): from its first character of code '0' or above outside
// parentheses up to the next '(': "(n) Japan (country)" gives "Japan ".
QString trimmedGloss(const QString& text, qsizetype start, qsizetype end);

// Whether the character at index is one of the particles ぁ て で と に は, directly after a
// kanji and before the text's last character: a place to cut a sentence into words.
bool isParticleAfterKanji(const QString& text, int index);

// The EDICT line as the translation shows it: formatted with the common mark stripped and the
// part-of-speech groups hidden, every '/' kept, romaji after the reading when the search's
// settings show them (ResultFormat::romajiShown). The output length; a NUL follows it.
int64_t formatEdictLineForTranslation(
    const char* line, int64_t length, char* output, int64_t capacity, bool romaji);

// The class of a character, by the first test that holds: 2 kanji, 3 katakana, 4 hiragana,
// 1 ASCII letter, 0 ASCII delimiter, 5 anything else (digits, Cyrillic, full-width forms).
int translationCharClass(char16_t unit);

// The first candidate reading of the word from the application's KanjiKana list, else, for a
// word with kanji, MeCab's reading in hiragana: "本" gives "ほん", a kana word itself. Nothing
// when neither gives one.
std::optional<QString> firstReadingOfWord(const QString& word);

// The text before the first ',', '.', '/' or ';' from its sixth character on; the whole text
// when there is none: "a,b,c" stays whole, "abcdef,g" gives "abcdef".
QString cutAtFirstDelimiter(const QString& text);

// Appends to output one line per form of the conjugation table: two ideographic spaces, the
// verb's form (Shift-JIS), ideographic spaces up to byte 24, the form's English name and CR,
// in the output's style 1. Forms that do not apply to the verb are left out; a line longer
// than 255 bytes is cut at its last whole character. verbClass as conjugateVerb takes it.
void writeConjugationTable(const char* verb, int16_t verbClass, CStyleTextHandler& output);
