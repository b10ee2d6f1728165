#pragma once

// Unpacking a ".gz" file beside itself, as the EDICT installers do:
//
//   gunzipFile("/dl/edict.gz", false)   // writes /dl/edict, keeps edict.gz: 0
//   gunzipFile("/dl/edict", false)      // reads /dl/edict.gz, writes /dl/edict: 0

#include <optional>

#include <QString>

enum GunzipResult : int {
    kGunzipOK = 0,
    kGunzipCannotOpenSource = -1,
    kGunzipCannotCreateTarget = -2,
    // A corrupt or truncated stream, a failed write, or more than unpackingRoom allows in the
    // target's folder: nothing is left at the target.
    kGunzipFailed = -3,
};

// The source is the path when it ends in ".gz" (and is longer than that), else the path plus
// ".gz"; the target the other one. The target takes its place only when the whole stream was
// unpacked; an existing target stays as it was on failure. With deleteSource the ".gz" goes
// after a success.
int gunzipFile(const char* path, bool deleteSource);
// The same from a source to a target of any names (see unpackStream).
int gunzipFileTo(const char* source, const char* target);

// The name of the file a gzip stream was made from, as gzip stores it (what "gunzip -N"
// restores), reduced to its last path component: gzipStoredName("/dl/pack.gz") -> "edict".
// Nothing for a file that is no gzip stream, stores no name, or a name of "." or "..".
std::optional<QString> gzipStoredName(const QString& path);
