#pragma once

// KANJIDIC lines and the kanji tables as display text (Shift-JIS bytes):
//  - an entry: the kanji, its readings joined by commas, its meanings, then a two-row table of
//    its index numbers (formatKanjidicEntry, for dictionaries that hold KANJIDIC lines);
//  - the two-row table alone, a value row over a label row, each value centred on its label:
//        "  1    7    1   "
//        "Num  Strokes Radical "
//  - a list of 18-character cells ("Gakken:  1268", tab-padded) of a kanji's numbers.
// Which numbers appear follows KanjiEntryPrefs.h. Rows are kKanjiColumnRowSize bytes: a column
// that does not fit is left out.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kanji/KanjiTables.h"
#include "kanji/KanjidicFields.h"

#include <QString>

#include "util/text/TextMeasure.h"

class CStyleTextHandler;

inline constexpr int64_t kKanjiColumnRowSize = 256;
// formatKanjidicEntry reads at most this much of a line.
inline constexpr int64_t kKanjidicEntryLineLimit = 4096;
// Room formatKanjidicEntry's output needs: the line, both rows and the line breaks.
inline constexpr int64_t kKanjidicEntryOutputSize
    = kKanjidicEntryLineLimit + 2 * kKanjiColumnRowSize + 8;
inline constexpr int kKanjiCellWidth = 18;

// The index numbers that every layout lists in this order, with the preference that shows each
// and its label in the two-row table, in the cells and in the index line.
struct KanjiIndexNumber {
    uint16_t tag; // of the KANJIDIC field
    const int16_t* shown;
    const KanjiTable<int16_t>* table;
    const char* columnLabel; // "Gakken "
    const char* cellLabel; // "Gakken: "
    const char* indexFormat; // "Gakken %ld. "
};
extern const std::array<KanjiIndexNumber, 7> kKanjiIndexNumbers;

// A kanji's classical radical (C) and the radical of field B, each standing in for the other
// when absent.
struct RadicalPair {
    int64_t classical;
    int64_t nelson;
};
RadicalPair radicalPair(int64_t classical, int64_t nelson);

// The entry of the line (its first *length bytes, at most kKanjidicEntryLineLimit): the kanji,
// a blank, readings and meanings (a CR before the meanings with lineBreak), "\n", the label row,
// "\n", the value row, NUL-terminated in output (kKanjidicEntryOutputSize bytes). The output's
// length goes to *length; the result is the kanji's Shift-JIS code. The line is not changed.
uint16_t formatKanjidicEntry(const char* line, int64_t* length, char* output, bool lineBreak);

// The two-row table of a line's own numbers: number after the first blank plus one, strokes,
// radical, then Gakken ... Grade and SKIP. Rows of kKanjiColumnRowSize bytes; true.
bool formatKanjidicColumns(const char* line, int64_t length, char* values, char* labels);

// The kanji (at most 4 bytes), two blanks, the readings separated by commas ("N:" before the
// name readings), two blanks before each meaning, and a CR, in at most capacity - 1 bytes plus
// a NUL: its length. The selection (byte offsets into the line, may be null; 0 and the kanji's
// length when null) follows the text; one inside the index fields becomes the kanji.
int64_t formatKanjidicReadings(const char* line, int64_t length, char* output, int64_t capacity,
    int64_t* selectionStart = nullptr, int64_t* selectionEnd = nullptr);

// The two-row table of a kanji of the loaded dictionary from its tables; false (empty rows)
// for a number outside the loaded kanji.
bool formatKanjiInfoColumns(int32_t kanji, char* values, char* labels);
// The cells of a kanji's numbers; withKanji adds the kanji, stroke and grade cells. Empty for
// a number outside the loaded kanji.
QString formatKanjiInfoText(int32_t kanji, bool withKanji);

// The text of the field after its tag, up to the next blank; empty when absent or 256 bytes
// or longer.
std::string kanjidicFieldText(std::string_view line, uint16_t tag);

// Appends the value over the label, both padded to the longer one's width (half the difference
// before, the rest after). When the value row already holds a CR and its last line is longer
// than width, both rows get a CR first. False, and nothing appended, when the column does not
// fit in kKanjiColumnRowSize bytes.
bool appendColumn(char* values, const char* value, char* labels, const char* label, int64_t width);
// "%ld " of a positive value, else " - "; nothing when hide is set and the value is below 1.
bool appendNumberColumn(int64_t value, char* values, char* labels, const char* label, bool hide);
// "%x " of the low 16 bits; nothing when hide is set and the value is 0.
bool appendHexColumn(int64_t value, char* values, char* labels, const char* label, bool hide);
// "label value" or "label -" as one cell; nothing when gHideAbsentIndex is set and the value is
// below 1.
void appendNumberField(int64_t value, const char* label, std::string& cells);
// "label 0xHEX" of the low 16 bits as one cell, always.
void appendHexField(int64_t value, const char* label, std::string& cells);
// Pads the text (which has room for width + 1 bytes) to width: a tab, then blanks. Text at
// least width long stays. The new length.
int64_t padToWidth(char* text, int64_t width);

// " (n)" when the kanji's alternative stroke count differs from its count, else "": empty too
// for a number outside the loaded kanji.
std::string altStrokesSuffix(int64_t kanji);
// Clears blanks and commas backwards from the byte before end, not before start.
void trimTrailingSeparators(const char* start, char* end);
// Marks an example-word line: a one- or two-character first word is filled to three characters
// with ideographic spaces, then a black diamond and an ideographic space go in front. Writes
// at most capacity bytes, cutting the end at a character boundary. The new length (no NUL
// added).
int64_t markExampleWord(char* line, int64_t length, int64_t capacity);
// The first run of double-byte characters: true, with its start and end offsets, when a
// single-byte character follows it; false otherwise (start is still stored when the run reaches
// the end).
bool findDoubleByteRun(const char* text, int64_t* start, int64_t* end);
// Blanks every occurrence of the byte among length bytes: the last position blanked, 0 when none.
int64_t blankOutChar(char* buffer, int64_t length, char byte);
// Appends "Label: text Label: text" with each word ending in a colon bold and dark red, the
// rest in style 10 of the handler at 12 points.
void appendLabelledText(const char* text, CStyleTextHandler& handler);

// The size of the letter A in the monospace font role at the point size.
TextExtent monacoLetterSize(double pointSize);

// Converts the readings and meanings of a KANJIDIC line in place from byte `from` on: blanks
// become commas until the blank before the first "{", the name markers "T1" and "T2" become
// "N:" (the blank after a marker stays one with keepMarkerBlank), and in the meanings "{"
// becomes a blank and "}" a comma. The position of the blank before the meanings, npos when
// there are none.
size_t convertKanjidicReadings(std::string& text, size_t from, bool keepMarkerBlank);
// The readings-and-meanings part of a line (from the blank that ends its index fields)
// converted as above from its second byte on; with meaningOnOwnLine the former first "{"
// becomes a CR; then a blank or comma at the end is cleared, and one more before it.
void convertKanjidicReadingsPart(std::string& text, bool keepMarkerBlank, bool meaningOnOwnLine);
// The longest prefix of text that is at most limit bytes and does not end inside a double-byte
// character.
size_t sjisPrefixLength(std::string_view text, size_t limit);
