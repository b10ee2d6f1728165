#pragma once

// Display text of EDICT entry lines (Shift-JIS: headword, optional reading in square brackets,
// glosses between slashes). Glosses are joined by a separator mark, marks are wrapped in the
// marker byte 4 so that the text views can style them, sense numbers (1)..(20) become circled
// numbers, and, with the romaji setting on, romaji follow the reading (or a katakana headword)
// behind the marker byte 5. Output lines end with CR; a NUL follows the returned length. No
// byte is written past the capacity. Whether romaji are added is the caller's argument (the
// search's setting), never a global.
//
//   日本 [にほん] /(n) Japan/(2) land   gives   日本 [にほん] \4(n)\4Japan ② land\r

#include <cstddef>
#include <cstdint>

#include "japanese/EdictMarkings.h"

// Marker bytes of formatted entry text.
inline constexpr char kMarkRunMarker = 4; // opens and closes a mark run
inline constexpr char kRomajiMarker = 5; // starts inserted romaji

// The main formatter. firstMarkCode (may be null) receives the code of the first
// part-of-speech mark, -1 when there is none. With hidePartOfSpeech the marks are dropped;
// notes (usage codes, groups holding ':') stay. Marks are those of the application's table.
int64_t formatEdictEntry(const char* line, int64_t length, char* output, int64_t capacity,
    bool stripCommonMark, bool hidePartOfSpeech, int* firstMarkCode, bool romaji,
    const EdictMarkings& markings = gEdictMarkings);

// The formatted text (length bytes, in place) as plain text, as the results show it: a mark
// run's opening marker dropped and its closing one a blank (none before a blank or the line's
// end), the romaji marker a blank. Its new length; a NUL follows it.
//   "a \4(n)\4Japan [にほん:\5NIHON]"   gives   "a (n) Japan [にほん: NIHON]"
int64_t formattedEdictAsPlainText(char* text, int64_t length);

// The older rule set: '(' is copied; the leading groups of the first gloss are wrapped in
// markers (an empty pair after later slashes); with slashMode the first '/' becomes a blank
// and later ones the separator " • ", without it every '/' stays. The text never ends with a
// separator. firstPosCode receives the first gloss's part-of-speech code (-1 without a slash).
int64_t formatEdictLine(const char* line, int64_t length, char* output, int64_t capacity,
    bool stripCommonMark, bool hidePartOfSpeech, bool slashMode, int* firstPosCode, bool romaji);

// Flags of formatEdictLineKeepSelection.
inline constexpr int kFormatStripCommonMark = 1;
inline constexpr int kFormatHidePartOfSpeech = 2;

// formatEdictLine in slash mode that also maps a selection: the byte offsets selectionStart and
// selectionEnd (in/out, may be null) of the line become the offsets of the same bytes in the
// output (an offset in dropped text maps to where the output stood; one past the line to its
// end).
int64_t formatEdictLineKeepSelection(const char* line, int64_t length, char* output,
    int64_t capacity, int64_t* selectionStart, int64_t* selectionEnd, int flags, bool romaji);

// The encoding of a line the glosses formatter writes its separator and sense numbers into: the
// Shift-JIS bytes would read as a C1 control and a '_' in the others.
enum class GlossText { ShiftJis, Utf8, EucJp };
// The slash-mode rules without romaji and with ';', '[' and ']' copied; "(P)" always stripped.
// The separator is " • " (Shift-JIS, UTF-8) or " ・ " (EUC-JP, which has no bullet); sense
// numbers become ① .. ⑳ where the encoding has them.
int64_t formatEdictGlosses(const char* line, int64_t length, char* output, int64_t capacity,
    bool hidePartOfSpeech, int* firstPosCode, GlossText text = GlossText::ShiftJis);

// --- Romaji and case ---

// Clears size bytes and writes the romaji of the NUL-terminated Shift-JIS text; its length.
size_t sjisToRomajiBuffer(const char* text, char* buffer, size_t size);
char asciiToUpper(char byte);
// Upper-cases the ASCII letters of a NUL-terminated text, stepping over the byte after each
// byte above 126.
void upcaseAsciiInPlace(char* text);
