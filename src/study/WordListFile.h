#pragma once

// Word-list files: small plain-text tables, one row a line, cells split by TAB, ",", " " or
// " — ". Reading guesses the encoding and the separator and converts numbered vocabulary
// lists first; writing keeps the encoding, the byte order mark and the line ends read, writes
// the lines of rows not edited byte for byte, and is atomic, with a "-sav" copy of the file it
// replaces.
//
//   WordListFileContents list = readWordListFile(u"/x/list/words.txt"_s,
//   Encoding::DetectAutomatically); if (list.status == WordListLoadStatus::Loaded) ... list.rows
//   ... saveWordListDocument(u"/x/list/words.txt"_s, list.rows, list.format);   // keeps
//   words-sav.txt

#include <cstdint>
#include <optional>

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

// How a list is written.
struct WordListFormat {
    CFStringEncoding encoding = Encoding::UTF8; // of the rows written
    CFStringEncoding readEncoding = Encoding::UTF8; // of the file lines the rows keep
    QString separator = QStringLiteral("\t");
    QByteArray leadingBytes; // before the first line: a byte order mark, empty lines
    QString lineEnd = QStringLiteral("\n"); // after the rows the file did not hold
};

struct WordListFileContents {
    WordListLoadStatus status = WordListLoadStatus::Unreadable;
    QString path; // the file read: the converted one for a numbered list
    WordListFormat format;
    // The first decoded line split at every separator: the column titles of the header line.
    QStringList firstLine;
    QList<DictEntry> rows;
    int undecodedLines = 0; // rows whose line did not decode, kept as its bytes
};

// Reads the word-list file in the encoding (Encoding::DetectAutomatically guesses it; 4, the
// UTF-8 of the other numbering, is taken as UTF-8). A file starting with a UTF-8 byte order
// mark, or whose bytes past ASCII are valid UTF-8 but for a few, is read as UTF-8 when the
// encoding is guessed or Mac Japanese; otherwise an "edict" list guessed is Mac Japanese, UTF-16
// shows itself, and any other file guessed is read as documents read a user's text
// (userTextEncoding): a few bytes that do not decode do not decide, and Russian reads in the
// Cyrillic code page whose letters it is written in, though a Japanese encoding reads it whole.
// The separator is "," for a "csv" extension, TAB for "tsv", else guessed
// from the bytes, and " — " whenever the name holds "Пары". Lines end at CR, LF or NUL; empty
// lines are skipped. Each row keeps its file line (DictEntry::fileLine) with the line ends
// after it. A line that does not decode is a row all the same: its cells show what decodes,
// U+FFFD for each byte of the rest. A "wordListN.ext" file is converted first
// (convertNumberedWordList) and the converted file read.
WordListFileContents readWordListFile(const QString& path, CFStringEncoding encoding);

// Whether the file name asks for the numbered-list conversion: "wordList" in any case and "."
// as its tenth character ("wordList3.txt").
bool isNumberedWordListName(const QString& fileName);

// Converts a numbered vocabulary list into a two-column list beside it, the path's last four
// characters replaced by "_m.txt" (Shift-JIS, CR line ends); the converted path, or empty when
// the source cannot be read or the result written. A path holding "wordlist3" is UTF-8 with
// the number directly before the word ("12見る みる ..."); any other is Shift-JIS, read as Windows
// Shift-JIS (japanese/UserTextEncoding.h), with the number as the first field ("12 見る みる ...").
// Each line gives the word, TAB and a space, then the following fields joined up to the first one
// starting with a digit; the conversion ends at the first empty line.
QString convertNumberedWordList(const QString& path);

// The rows as the file holds them: the format's leading bytes, then each row not edited as its
// file line when the encoding is the one read (a line that did not decode whatever the
// encoding), each other row in the encoding, each cell after the first preceded by the
// separator (TAB when empty), a cell not edited as its bytes when they did not decode. A row
// ends as its file line did, else with the format's line end; the last row of the file
// without a line end stays so. Nothing when the encoding cannot hold a row.
std::optional<QByteArray> wordListText(const QList<DictEntry>& rows, const WordListFormat& format);

// The first row (from 0) that the format's encoding cannot hold; -1 when it holds every row.
int firstRowOutsideEncoding(const QList<DictEntry>& rows, const WordListFormat& format);

// The backup beside a list: "a/words.txt" gives "a/words-sav.txt", "a/words" "a/words-sav".
QString wordListBackupPath(const QString& path);

// Writes the rows to the path atomically: false, and the file as it was, when the encoding
// cannot hold a row or the file cannot be written.
bool saveWordListFile(
    const QString& path, const QList<DictEntry>& rows, const WordListFormat& format);

// Saves over the list's own file: the text is written to a temporary file first, then the
// previous file is copied to its backup (a failed copy does not stop the save), then the new
// text replaces the file. False, and the list file as it was, when the encoding cannot hold a
// row or the text cannot be written.
bool saveWordListDocument(
    const QString& path, const QList<DictEntry>& rows, const WordListFormat& format);

// What adding a line to a list came to.
enum class WordListAppend {
    Added,
    Unreadable, // the list is there but could not be read whole: left as it was
    OutsideEncoding, // the list's encoding cannot hold the line: left as it was
    NotWritten, // the file could not be written
};

// Adds a line to the end of the list at the path, made when missing (UTF-8, LF), as the
// editor reads it back: its cells split at TAB, or at its first blank or ideographic space
// when it holds no TAB ("食べる [たべる] to eat": 食べる, "[たべる] to eat"). The lines already
// there stay byte for byte; the new one is in the list's encoding, separator and line end, and
// a last line without a line end gains one.
WordListAppend appendWordListLine(const QString& path, const QString& line);
