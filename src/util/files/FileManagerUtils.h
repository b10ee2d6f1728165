#pragma once

// File work of the download manager, the dictionary installers and the main window: counting
// and measuring folders, hidden names, unique file names, removing and creating folder trees,
// the user's trash, listing a folder by extension, and the resource folder.
//
// Walkers never follow a symbolic link below the folder they were given: a link is counted,
// listed or removed as itself, so a link cycle cannot loop and a removal never reaches outside
// the folder.

#include <cstdint>
#include <optional>

#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

namespace FileManagerAdditions {

// Entries directly inside a folder, ".DS_Store" not counted; 0 for anything but a folder.
int countOfFilesInDirectory(const QString& path);
// The name begins with '.', except names beginning with ".arc".
bool isInvisible(const QString& path);
// There is no file-manager invisible flag here: always false, nothing changed.
bool setInvisible(bool invisible, const QString& path);
// Bytes of all regular files below the folder, at every depth (a link to a folder names the
// folder; links below it count 0); 0 for anything but a folder.
int64_t pathSize(const QString& path);
// The most that unpacking an archive or a packed file may write into the folder: half the room
// free there now, so that a decompression bomb never fills the disk and what is unpacked can
// still be copied beside the dictionaries, and never more than 16 GiB, far more than any
// dictionary.
int64_t unpackingRoom(const QString& folder);
// The path when nothing is there, else the first free "a-1.txt" ... "a-998.txt" ("dir-1" for a
// name without extension); nothing when all are taken. A dangling link counts as taken. A
// packing (".gz", ".bz2", ".xz", ".dz", ".zip") stays whole with the suffix it wraps, which
// tells what a packed dictionary is: "a.tar.gz" -> "a-1.tar.gz", "a.xdxf.gz" -> "a-1.xdxf.gz",
// "a.dsl.dz" -> "a-1.dsl.dz"; "a-2.4.2.gz" -> "a-2.4.2-1.gz".
std::optional<QString> makeUniqueFilePath(const QString& path);
// Removes everything inside the folder (failures ignored), then the folder; the answer is
// whether that last removal worked. A link is removed as itself, never its target.
bool removeDirectoryAtPath(const QString& path);
// Creates every missing folder along the path, with the permissions when given.
void recursivelyCreateDirectory(
    const QString& path, std::optional<QFileDevice::Permissions> permissions = std::nullopt);
// Moves the file or folder to the user's trash (freedesktop.org trash, private to the user;
// an earlier trashed file of the same name is kept). True when nothing is at the path.
bool trashFileAtPath(const QString& path);

} // namespace FileManagerAdditions

namespace CarbonUtilities {
// The URL without its last path component: "file:///a/b/c" and "file:///a/b/c/" give
// "file:///a/b/".
QUrl URLByDeletingLastPathComponent(const QUrl& url);
} // namespace CarbonUtilities

namespace CatalogReader {

// Whether the path's extension fits types: any path for an invalid QVariant, the extension
// ignoring case for a string ("TXT" takes "a.txt"), any of them for a string list; false for
// anything else.
bool validFile(const QString& path, const QVariant& types);
// Full paths of the entries below the folder whose own names do not begin with '.' and fit
// types, folder by folder in name order (hidden folders are still looked into); with a maximum
// of 1 or more the walk stops at that many. Nothing unless the path is a folder.
std::optional<QStringList> catalogAtPath(const QString& path, const QVariant& types, int maxCount);

} // namespace CatalogReader

// The folder of the program's resources, ending with '/': $YOMIRA_RESOURCES when set, else
// the first "share/yomira" found going up from the program's folder (<prefix>/share/yomira
// when installed, the build's share/yomira in a build tree); empty when there is none.
QString resourcesPath();

// False for an empty path; true when the path names an existing folder.
bool directoryExistsAtPath(const QString& path);
inline bool isDirectoryPath(const QString& path)
{
    return directoryExistsAtPath(path);
}

// Creates every missing folder of the path (0755) and an empty file at its end (0644); an
// existing file is left as it is. False, logged "Could not create file at <path>" or "Could
// not create directory at <path>", when something cannot be made (folders made before stay).
bool createPathWithFile(const QString& path);

// The whole file as text when it is valid UTF-8; nothing when it cannot be read or is not
// UTF-8 (callers show nothing rather than replacement characters).
std::optional<QString> readUtf8File(const QString& path);
