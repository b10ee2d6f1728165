#pragma once

// Building the JLPT data file from a source list, without a JLPT dictionary: the JLPT members
// BuildDataFile, ConvertSourceLine and BuildEdictWordFiles hand their work to these, and so
// does yomira-jlpt-build.
//
// A source list is Shift_JIS X0213 text: a heading line, then one word a line in at least six
// TAB-separated fields: the JLPT level 4 (easiest) .. 1, the word, its reading, a note, the
// meaning, and anything after the fifth TAB:
//
//   4 TAB 食べる TAB たべる TAB N5 TAB to eat;to live on TAB
//
// gives the data line "食べる TAB たべる TAB to eat;to live on CR" of JLPT 4.

#include <cstdint>
#include <span>

#include <QByteArray>

// The second, third and fifth fields of a source line as "word TAB reading TAB meaning CR" in
// output (size bytes, NUL-terminated), cut at a character boundary so that the line with its
// CR keeps within 127 bytes: its length with the CR. -1, with "col <4 line=%s" logged, when the
// line holds fewer than five TABs; -1 when size is below 2.
int64_t convertJLPTSourceLine(const char* line, char* output, int64_t size);

// Builds "jlpt_dat" (plain head) beside the source list from its lines, stored from JLPT 4 to
// JLPT 1, each level in the order of the source; "jlpt1-4.txt" (the data lines) and
// "charRate.txt" (character and letter-pair counts) go beside it. The data file replaces the
// old one only when it was written whole. Returns the bytes of the data lines, or -1 (logged
// with the source line's number, nothing written) when the source cannot be read, holds no
// word, or a line has no level 1..4 or does not convert.
int64_t buildJLPTDataFile(const char* sourcePath);

// The data lines (Shift_JIS X0213, no line end) whose word begins with a kanji, as "word
// [reading] meaning", merged with the lines of the EDICT file (any Japanese encoding) whose
// headword begins with a kanji and that no line already holds, formatted for display, sorted,
// written to outputPath with CR line ends. False when the EDICT file cannot be read or the
// output cannot be written.
bool buildJLPTEdictWordFile(
    std::span<const QByteArray> dataLines, const char* edictPath, const char* outputPath);
