#pragma once

// Where links in result text lead: text files that entries name with "file:" (shown as a
// linked ▶), the folder against which HTML in results is laid out, and the dictionaries folder.
// Main thread only.

#include <optional>

#include <QString>
#include <QUrl>

#include "util/text/AttributedText.h"

class MainWindowDocument;
class QTextDocument;

// The string with its whole length linked to the URL.
AttributedText hyperlinkFromString(const QString& string, const QUrl& url);

// "TEXT" in the dictionaries folder, else "EIJIRO/TEXT" there; none when neither is a folder.
std::optional<QString> linkedTextFolderIn(const QString& dictsFolder);
// linkedTextFolderIn(dictsFolderString()), found on the first call and kept for the process.
std::optional<QString> linkedTextFolder();
// The file's canonical path when it is a file inside the folder (links followed); none
// otherwise, and for no folder.
std::optional<QString> fileInsideFolder(const QString& path, const std::optional<QString>& folder);

// The first "file:<name>.txt" (or ".htm", ".html") of the piece, when the named file lies in
// the folder, becomes a linked ▶ followed by a blank: "see file:notes.txt here" gives
// "see ▶  here". Names holding "/" or ".." are refused. True when a link was made.
bool applyFileLinkRule(QTextDocument& piece, const std::optional<QString>& folder);

// The folder of the dictionary whose result the main window showed last (its "res" folder for
// a StarDict that has one), as a folder URL; none without a main window or that dictionary.
std::optional<QUrl> lastResultDictFolderURL(const MainWindowDocument* mainWindow);

// The dictionaries folder, ending with "/".
QString dictsFolderString();
