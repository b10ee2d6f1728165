#pragma once

// Word-list files: small plain-text tables, one row a line, cells split by TAB, ",", " " or
// " — ". Reading guesses the encoding and the separator and converts numbered vocabulary
// lists first; writing is UTF-8 with LF line ends, atomic, with a "-sav" copy of the file it
// replaces.
//
//   WordListFileContents list = readWordListFile(u"/x/list/words.txt"_s,
//   Encoding::DetectAutomatically); if (list.status == WordListLoadStatus::Loaded) ... list.rows
//   ... saveWordListDocument(u"/x/list/words.txt"_s, list.rows, list.separator);   // keeps
//   words-sav.txt

#include <cstdint>

#include <QList>
#include <QString>
#include <QStringList>

#include "japanese/EncodingTable.h"
#include "study/DictEntry.h"

// Largest word-list file read.
inline constexpr int64_t kMaxWordListFileBytes = 2'560'000;

// The separator of lists whose file name holds "Пары": " — ".
inline constexpr QStringView kPairSeparator = u" \u2014 ";

enum class WordListLoadStatus {
    Loaded,
    Missing, // no file at the path
    Empty, // a file without bytes
    TooLarge, // over kMaxWordListFileBytes
    Unreadable, // it could not be opened or read
    ConversionFailed, // a numbered list whose converted file could not be made
};

struct WordListFileContents {
    WordListLoadStatus status = WordListLoadStatus::Unreadable;
    QString path; // the file read: the converted one for a numbered list
    CFStringEncoding encoding = Encoding::UTF8;
    QString separator = QStringLiteral("\t");
    // The first decoded line split at every separator: the column titles of the header line.
    QStringList firstLine;
    QList<DictEntry> rows;
    int undecodedLines = 0; // rows whose line did not decode, kept as its bytes
};

// Reads the word-list file in the encoding (Encoding::DetectAutomatically guesses it; 4, the
// UTF-8 of the other numbering, is taken as UTF-8). Valid UTF-8 holding a non-ASCII byte, or
// starting with a byte order mark, is read as UTF-8 when the encoding is guessed or Mac
// Japanese; otherwise an "edict" list guessed is Mac Japanese and any other file is detected
// from its bytes. The separator is "," for a "csv" extension, TAB for "tsv", else guessed from
// the bytes, and " — " whenever the name holds "Пары". Lines end at CR, LF or NUL; empty
// lines are skipped. A line that does not decode is a row all the same: its cells show what
// decodes, U+FFFD for the rest, and it keeps its bytes (DictEntry::undecodedLine), so that a
// save writes it back unchanged. A "wordListN.ext" file is converted first
// (convertNumberedWordList) and the converted file read.
WordListFileContents readWordListFile(const QString& path, CFStringEncoding encoding);

// Whether the file name asks for the numbered-list conversion: "wordList" in any case and "."
// as its tenth character ("wordList3.txt").
bool isNumberedWordListName(const QString& fileName);

// Converts a numbered vocabulary list into a two-column list beside it, the path's last four
// characters replaced by "_m.txt" (Shift-JIS, CR line ends); the converted path, or empty when
// the source cannot be read or the result written. A path holding "wordlist3" is UTF-8 with
// the number directly before the word ("12見る みる ..."); any other is Shift_JIS X0213 with the
// number as the first field ("12 見る みる ..."). Each line gives the word, TAB and a space, then
// the following fields joined up to the first one starting with a digit; the conversion ends
// at the first empty line.
QString convertNumberedWordList(const QString& path);

// The rows as the file holds them: UTF-8, each cell after the first preceded by the
// separator (TAB when empty), every line ended by LF; a line that did not decode as its bytes.
QByteArray wordListText(const QList<DictEntry>& rows, const QString& separator);

// The backup beside a list: "a/words.txt" gives "a/words-sav.txt", "a/words" "a/words-sav".
QString wordListBackupPath(const QString& path);

// Writes the rows to the path atomically: false, and the file as it was, when it cannot be
// written.
bool saveWordListFile(const QString& path, const QList<DictEntry>& rows, const QString& separator);

// Saves over the list's own file: the text is written to a temporary file first, then the
// previous file is copied to its backup (a failed copy does not stop the save), then the new
// text replaces the file. False, and the list file as it was, when the text cannot be written.
bool saveWordListDocument(
    const QString& path, const QList<DictEntry>& rows, const QString& separator);
