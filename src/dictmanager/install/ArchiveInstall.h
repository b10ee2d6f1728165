#pragma once

// Installing StarDict dictionaries and tar archives of dictionaries, for the download manager
// and the main window's install command. Every routine answers false and leaves the set and the
// installed files as they were when a step fails or the user declines to replace; the
// dictionary service asks its own questions and shows its own results. Any thread: questions
// and alerts run on the main thread.
//
//   installStarDictArchive(center, "/dl/stardict-freedict-eng-rus-2.4.2.tar.bz2");
//   // -> Dicts/stardict/stardict-freedict-eng-rus-2.4.2/, listed and indexed

#include <QString>

class DictCenter;

// Copies one StarDict dictionary (its data file, or a folder holding one) into the StarDict
// folder: a folder named after the dictionary keeps its name, loose files get a folder of their
// base name. An existing dictionary there is replaced only after the user agreed and the copy
// is whole.
bool installStarDictFiles(DictCenter& center, const QString& path);

// A StarDict tar archive (".tar.bz2", ".tar.xz", or a tar told by its content, see
// isTarArchive), unpacked beside the StarDict folder's dictionaries and installed as its one
// folder, or as a folder of its loose files.
bool installStarDictArchive(DictCenter& center, const QString& archive);

// Any tar archive of a dictionary, by name (".tar", ".tar.bz2", ".tar.xz", a final ".gz"
// ignored) or by content (isTarArchive), or a ".zip", unpacked whole. The file is chosen by
// the names unpacked (see archivedFileKind): a book's catalog file, else the largest file whose
// name tells a dictionary, else (a tar whose names tell nothing) the largest file of its first
// folder. An EPWING book goes to installEpwingBook, a StarDict dictionary to
// installStarDictFiles, any other file to the dictionary service ("dict.xdxf" under its
// folder's name, "eng-rus.xdxf"); a book or StarDict dictionary loose in the archive is named
// after the archive or its data file.
bool installDictionaryArchive(DictCenter& center, const QString& archive);

// Where installDictionaryArchive unpacks: the system's temporary folder, "yomira_bz2-", then
// the archive's file name up to its first dot ("/tmp/yomira_bz2-foo" for "/dl/foo.tar.bz2"),
// to which a unique ending is added.
QString archiveTempFolder(const QString& archive);
