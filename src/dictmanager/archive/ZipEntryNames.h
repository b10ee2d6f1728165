#pragma once

// The checks that keep the entries of an archive inside the folder they are unpacked into.
// Names come from the archive and are never trusted.
//
//   entryRelativePath("a/./b.txt")        // -> "a/b.txt"
//   entryRelativePath("/abs/x")           // -> "abs/x" (unpacked below the target)
//   entryRelativePath("../x")             // -> nothing: leaves the target
//   linkTargetStaysInside("a/l", "../b")  // -> true: the target is "b"
//   linkTargetStaysInside("l", "/etc")    // -> false

#include <optional>
#include <string>
#include <string_view>

// The entry's path relative to the target: '/' and '\' separate folders, empty and "."
// components and leading '/' are dropped. Nothing for a name with a ".." component, a NUL, or
// no component at all (a name of only separators). A folder entry keeps no trailing '/'.
std::optional<std::string> entryRelativePath(std::string_view entryName);

// True when a link at the relative path (as entryRelativePath gives it) with the target stays
// inside the target folder: a relative target whose ".." components all come first and do not
// climb above the target folder. Absolute and empty targets are refused.
bool linkTargetStaysInside(std::string_view linkRelativePath, std::string_view target);

// True when the path (made absolute and without links) is the folder or lies below it.
bool pathIsInsideFolder(std::string_view path, std::string_view folder);
