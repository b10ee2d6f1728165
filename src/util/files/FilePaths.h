#pragma once

// Free functions on POSIX paths held as NUL-terminated byte strings in the file
// system's encoding (UTF-8). Functions that write into a caller's buffer take its
// capacity and refuse, by a null or 0 result, what would not fit with its NUL.

#include <cstdint>
#include <string>
#include <string_view>

// The folder and the name joined by exactly one '/': "a/" and "/b" give "a/b".
std::string joinedPath(std::string_view folder, std::string_view name);

// Joins the name onto the text in place, as joinedPath; null (text untouched) when the
// joined text and its NUL would not fit in capacity bytes.
char* joinPath(char* text, int64_t capacity, const char* name);

// The folder and the name joined into the destination; null when they would not fit.
char* makePath(const char* folder, const char* name, char* destination, int64_t capacity);

// The part after the last '/': "a/b.dict" gives "b.dict", "a/" gives "", "b" gives "b".
const char* fileNamePart(const char* path);
// fileNamePart, or null for a null path.
const char* fileNameOf(const char* path);

// Appends the name at the end of the text ("list/" and "x" give "list/x"); 0 (text
// untouched) when maximum > 0 and the result with its NUL would not fit in maximum bytes.
int appendFileName(char* text, const char* name, int64_t maximum);

bool pathIsDirectory(const char* path);
bool isDirectory(const char* path);
// False for null; true when stat succeeds.
bool fileExists(const char* path);
// The size by stat, 0 when stat fails.
int64_t fileSize(const char* path);

// The modification time in seconds, 0 when stat fails. When text is given (16 bytes
// at least) it receives the local date, as in "Mar 05, 2012".
int64_t fileDateString(const char* path, char* text);

// True for null, and when the file-name part begins with '.' (".DS_Store").
bool isHiddenFile(const char* path);

// Index, inside a host 32-bit integer, of its i-th most significant byte: 3 for i = 0 on
// little-endian hosts. i outside 0..3 counts as 0.
int hostByteIndex(int i);

// The descriptor's current offset (-1 on error).
int64_t lseekCurrent(int descriptor);
