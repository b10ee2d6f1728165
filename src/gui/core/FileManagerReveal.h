#pragma once

// Showing a file or folder in the desktop's file manager. Main thread only.

#include <optional>

#include <QString>

// The item that revealing the path shows: the path itself, or the unfinished download bundle
// (a folder with the extension "download") that holds it; nothing for an empty path or an item
// that does not exist.
std::optional<QString> revealedItemPath(const QString& path);

// Asks the file manager to show the item selected (org.freedesktop.FileManager1.ShowItems on
// the session bus), else opens the folder holding it. True when either was accepted.
bool revealInFinder(const QString& path);
