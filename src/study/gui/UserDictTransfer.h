#pragma once

// Rows of the user dictionary going out and coming in as text: the clipboard text of the
// editor's copy and paste, and the import of a user-dictionary file (or any UTF-8 file of
// lines, such as EDICT converted to UTF-8).
//
//   clipboard.setText(userDictClipboardText(rows, { 0, 4 }));   // "日本\tにほん\t\tJapan\t\r..."
//   for (const UserDictRow& row : userDictRowsFromText(text)) ...
//   const UserDictImportResult result = importUserDictFile(rows, u"/home/me/old.utf8"_s);

#include <optional>
#include <string_view>

#include <QList>
#include <QString>
#include <QStringList>

#include "study/UserDictTextParsers.h"

class UserDictModel;

// The rows at the storage indexes, in the order given: each row's five fields joined by TABs,
// each line ended by CR.
QString userDictClipboardText(const UserDictModel& rows, const QList<int>& storageIndexes);

// The rows of clipboard text: lines end at CR, LF or CR LF, empty lines give no row, and each
// line's TAB-separated fields are padded or cut to five.
QList<UserDictRow> userDictRowsFromText(const QString& text);

// The word an import line is known by: the text before its first TAB (trimmed); in a line
// without TAB, the text before the first blank (ASCII white space or the ideographic space),
// else before the first delimiter after its first character. Nothing for a line with neither,
// an empty headword or one that is not UTF-8.
//   "日本\tにほん\t\tJapan\t" and "日本 [にほん] /(n) Japan/" both give "日本"; "人々 [ひとびと]"
//   gives "人々"; "日本" alone gives nothing.
std::optional<QString> importLineHeadword(std::string_view line);

struct UserDictImportResult {
    int added = 0;
    // The headwords of the lines left out for being longer than a row's line may be.
    QStringList tooLong;
    // The headwords of the lines left out because the rows had reached UserDictModel::kMaxRows.
    QStringList pastLimit;
    // Lines left out because they read neither in UTF-8 nor in the file's own encoding.
    int unreadable = 0;
};

// Adds the lines of the file that the rows do not hold yet, each whole through addLine. The file
// is UTF-8, the user dictionary's own, unless its start is mostly no UTF-8 and a Japanese
// encoding reads it (japanese/UserTextEncoding.h): its lines are then read in that one. A line
// that reads in neither is left out and counted. Lines starting with ';' (after a byte order
// mark) and lines without a headword are skipped; a line is held when some row's word is its
// headword or has that headword itself (a line without TAB is stored whole as the word). A line
// longer than UserDictModel::kMaxLineBytes is left out and named; so is every line that would be
// added once the rows are full, and the limit message is not shown. The rows are re-sorted;
// nothing is added when the file cannot be read.
UserDictImportResult importUserDictFile(UserDictModel& rows, const QString& path);
