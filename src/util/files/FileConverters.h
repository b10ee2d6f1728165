#pragma once

// Whole-file readers beside the CZFile converters (whose members live in
// FileConverters.cpp): the head of a file read into a caller's buffer.

#include <cstdint>

// Reads the first count bytes of the path (content bytes for ".dz"/".gz"): the bytes
// read, with a NUL after them when fewer than count came; -1 when it cannot be opened.
int64_t readFileHead(const char* path, char* destination, int64_t count);

// Reads up to size - 1 bytes and keeps them up to their last NUL, LF or CR: "ab\ncd"
// keeps "ab\n" (3); text without a line end is kept whole. NUL-terminated; -1 when the file
// cannot be opened.
int64_t readFileText(const char* path, char* destination, int64_t size);
