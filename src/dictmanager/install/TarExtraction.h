#pragma once

// Unpacking tar archives (plain, bzip2 or xz: the tar tool tells them apart) for the StarDict
// and general archive installers. The tool runs with an argument list, never a shell, without
// taking owners or modes from the archive; members that would leave the folder are refused by
// the tool, and what is not a regular file or a folder (links, devices, FIFOs) is dropped after
// unpacking.
//
//   QTemporaryDir folder(starDictFolder + ".unpack-XXXXXX");
//   if (extractTarArchive("/dl/stardict-foo.tar.bz2", folder.path()))
//       install(chosenArchiveEntry(folder.path()));

#include <QString>

// True when the tool unpacked the whole archive into the existing folder.
bool extractTarArchive(const QString& archive, const QString& folder);

// Removes, below the folder, every entry that is neither a regular file nor a folder, each
// logged; links are removed as links, never followed.
void dropSpecialEntries(const QString& folder);

// The entry an unpacked archive is installed from: its first folder by name, else its last
// entry; empty for an empty folder.
QString chosenArchiveEntry(const QString& folder);

// The ".tar", ".tar.bz2" or ".tar.xz" name of an archive, any case, a final ".gz" ignored.
bool isTarArchiveName(const QString& path);

// A regular file that the tool is to unpack, told by its first bytes whatever its name: a tar
// header in the clear or at the start of what a gzip, bzip2 or xz stream unpacks to. A packed
// text dictionary is none. A bzip2 stream's first block is unpacked for it: on a worker.
bool holdsTarArchive(const QString& path);

// A tar archive by its name (isTarArchiveName) or by its content
// (holdsTarArchive): "x.tar.gz", and "x.tar-1.gz" holding one.
bool isTarArchive(const QString& path);

// Copies a file, or a folder with its regular files and folders (links skipped), to the target,
// which must not exist. False, with what was made removed, when anything fails.
bool copyFileOrFolder(const QString& source, const QString& target);
