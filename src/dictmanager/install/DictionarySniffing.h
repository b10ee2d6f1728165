#pragma once

// What a chosen file is, before anything is unpacked: the open panel shows and accepts a file
// only when it looks like an installable dictionary, and the installers tell StarDict
// dictionaries and EPWING books from the rest.
//
//   sniffDictionaryKind("/dl/edict.gz")                 // DictKind::Edict
//   sniffDictionaryKind("/dl/stardict-foo.tar.bz2")     // DictKind::StarDict
//   sniffDictionaryKind("/dl/stardict-foo.tar.gz")      // DictKind::StarDict
//   sniffDictionaryKind("/books/genius/CATALOGS")       // kEpwingBookKind
//   sniffDictionaryKind("/dl/photo.jpg")                // 0

#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "engine/names/DictKinds.h"
#include "japanese/EncodingTable.h"

// An EPWING book's folder or catalog file.
inline constexpr DictKindCode kEpwingBookKind = fourcc('e', 'p', 'w', 'g');
// A StarDict data file with and without its index beside it.
inline constexpr DictKindCode kStarDictWithIndex = 1;
inline constexpr DictKindCode kNoDictionary = 0;

// The folder's "CATALOGS" file, else its "catalogs" file; nothing when neither exists.
std::optional<QString> catalogsPath(const QString& folder);
// The path exists and is a folder with a catalog file.
bool hasCatalogsFile(const QString& path);

// The kind code of a file or folder, kEpwingBookKind (a book or its catalog file),
// kStarDictWithIndex, or kNoDictionary for anything no installer takes. Tars (".tar", ".tar.gz",
// ".bz2", ".xz") are told by their names, and by their content when the name tells nothing
// (DictKind::Unknown: the archive installer decides); ".dsl" files are taken packed or not; a ".gz"
// whose name tells nothing by the name of the file it packs, which gzip stores; any bzip2 or xz
// stream whose name tells nothing is DictKind::Unknown, its content judged once unpacked (see
// installDictionaryFile). A zip is told by its name only (see zippedDictionary).
DictKindCode sniffDictionaryKind(const QString& path);

// The kind of a file an archive holds by its path there ('/'-separated), as sniffDictionaryKind
// tells it by the name: a StarDict data file counts when its index is in the same folder of
// the archive. archivedFileKind("b/x.dict", { "b/x.dict", "b/x.idx" }) -> kStarDictWithIndex.
DictKindCode archivedFileKind(const QString& entry, const QStringList& entries);

// The file's name ends in ".zip", any case.
bool isZipName(const QString& path);

// A file an archive holds: its path there ('/'-separated) and its unpacked size.
struct ArchivedFile {
    QString path;
    qint64 size = 0;
};
struct ArchivedDictionary {
    size_t file = 0; // its position among the files
    DictKindCode kind = kNoDictionary;
};
// The file of an archive that its dictionary is installed from, judged by the paths (see
// archivedFileKind): a book's catalog file first, else the largest file whose path tells a kind
// ({ "edict" 9 MB, "README.txt" 2 kB } -> "edict"). Nothing when no path tells one.
std::optional<ArchivedDictionary> dictionaryAmong(const std::vector<ArchivedFile>& files);

// The dictionary a zip holds: its file's name as the archive stores it, and its kind.
struct ZippedDictionary {
    std::string entry;
    DictKindCode kind = kNoDictionary;
};
// The dictionary among the files of a ".zip" (see dictionaryAmong), whatever the archive's own
// name: "pack.zip" holding "edict-zipped" -> { "edict-zipped", DictKind::Edict }. Nothing when
// it holds none, or for no zip. Reads the archive's directory only, never its data.
std::optional<ZippedDictionary> zippedDictionary(const QString& path);

// Why a file about to be installed as dictionary text in the encoding holds none, judged by its
// first 4096 bytes: a tar header, or NUL bytes (NUL units in UTF-16), which no text dictionary
// holds. The reason is translated in the context "Yomira"; null for a file that may be text.
const char* notDictionaryTextReason(const QString& path, CFStringEncoding encoding);

// A StarDict dictionary at the path: its own kind is StarDict, or the folder (the path's
// parent for a file) holds a ".dict"/".dict.dz" file and an "idx"/"idx.gz" file.
bool isStarDictFolder(const QString& path);

// A zip archive of JLPT recordings, told by its contents: every entry lies in a level folder
// ("JLPT 4/JE (1000).mp3"), as the recordings are played from. The name does not count.
bool holdsJLPTRecordings(const QString& path);
