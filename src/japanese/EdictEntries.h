#pragma once

// Small functions over EDICT entry lines (headword, space, reading in square brackets, space,
// glosses between slashes; Shift-JIS): part-of-speech codes, the word-type filter, the
// common-word mark, gloss and headword clean-up.

#include <cstdint>

// Part-of-speech codes: two ASCII letters, high byte first; 0 for none.
constexpr uint16_t posCode(char high, char low)
{
    return static_cast<uint16_t>((static_cast<uint8_t>(high) << 8) | static_cast<uint8_t>(low));
}
inline constexpr uint16_t kPosAdjective = posCode('a', 'j');
inline constexpr uint16_t kPosAdjectivalNoun = posCode('a', 'n');
inline constexpr uint16_t kPosAdverb = posCode('a', 'v');
inline constexpr uint16_t kPosConjunction = posCode('c', 'j');
inline constexpr uint16_t kPosExpression = posCode('e', 'x');
inline constexpr uint16_t kPosInterjection = posCode('i', 'n');
inline constexpr uint16_t kPosNoun = posCode('n', ' ');
inline constexpr uint16_t kPosIchidanVerb = posCode('v', '1');
inline constexpr uint16_t kPosGodanVerb = posCode('v', '5');
inline constexpr uint16_t kPosOtherVerb = posCode('v', 'b');

// Code of a marking, given the text after its '(': "n)" gives 'n ', "v5k)" 'v5', "vt)" 'vb',
// "adv)" 'av', "exp)" 'ex'; 0 for anything else.
uint16_t edictPartOfSpeechCode(const char* text);

// Code of the first parenthesised marking near the start of a NUL-terminated line:
// "(n,vs) trial" gives 'n '; 0 when a word comes first or no marking gives a code.
uint16_t edictPartOfSpeech(const char* line);

// Word-type filter (the search setting gWordShown): 2 marked entries, 3 nouns, 4 verbs,
// 5 adjectives, 6 adverbs, 7 headwords of kanji only, 8 without kanji, 9 of exactly two kanji;
// any other value lets every entry pass.
bool matchesPartOfSpeech(int filter, const char* headwordLine, uint16_t code, bool marked);
// The filters 2-6 on a part-of-speech code and the common-word mark.
bool posMatchesType(uint16_t code, int filter, bool marked);
// The filters 7-9 on the headword (the line up to its first space, read two bytes at a time).
bool headwordMatchesType(int filter, const char* line);

// The length without a trailing "#ID=" and its number (digits, and the '_' that joins the two
// numbers of example sentences): "A: x\tX#ID=12_34" loses "#ID=12_34".
int64_t lengthWithoutEntryId(const char* line, int64_t length);

// "(P)" lies within the last 8 bytes of the line.
bool hasCommonWordMark(const char* line, int64_t length);
// Cuts a "(P)" that lies within the last 6 bytes (the line is NUL-terminated where it began);
// returns the new length, or length when there is none.
int64_t stripCommonWordMark(char* line, int64_t length);

// Copies length bytes of a gloss into output (capacity outputSize, at least 2), turning each ';'
// into ", " or dropping it when a separator (or the gloss's edge) is next to it, trimming
// trailing spaces and ending with CR and NUL: "a;b" gives "a, b\r". Returns the length without
// the NUL. A gloss that does not fit is cut so that the CR still ends it.
int64_t edictGlossToText(const char* gloss, char* output, int64_t length, int64_t outputSize);

// Cuts a NUL-terminated line in place to its headword and returns the new length: at ':',
// " [", " {", one of ":?.,*([{-_/", and for the Shift-JIS encodings 1 and 0x628 the first
// Shift-JIS symbol, whichever comes first; then trailing spaces and digits go
// ("abandon2: ..." gives "abandon").
int64_t cutHeadword(char* line, int encoding);

// Blanks the sense number after the first word: "word2 ..." becomes "word  ...", when the word
// has at least three bytes and ends in exactly one digit.
void blankTrailingDigit(char* line);
