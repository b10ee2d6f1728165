#pragma once

// The download list's helpers: where downloads go, showing a file in the file manager, and the
// texts of sizes and remaining time. Main thread only.

#include <cstdint>
#include <optional>

#include <QString>

// The folder that receives downloads: the system's download folder, else the home folder,
// else "Desktop" in it. The first answer is kept while it stays writable.
QString downloadsFolder();

// The item that revealing the path shows: the path itself, or the unfinished download bundle
// (a folder with the extension "download") that holds it; nothing for an empty path or an item
// that does not exist.
std::optional<QString> revealedItemPath(const QString& path);

// Asks the file manager to show the item selected (org.freedesktop.FileManager1.ShowItems on
// the session bus), else opens the folder holding it. True when either was accepted.
bool revealInFinder(const QString& path);

// "1023 B", "1.0 KB" (1024 up to 1048575, shown in KB: 1048575 gives "1024.0 KB"),
// "1.00 MB" from 1048576, "1.50 GB" from 2^30.
QString byteSizeString(int64_t bytes);

// "" below 1 s; otherwise whole seconds, minutes (from 60 s), hours (from 3600 s) or days
// (from 86400 s): "1 second left", "59 seconds left", "1 minute left", "11 minutes left".
QString timeLeftText(double seconds);
