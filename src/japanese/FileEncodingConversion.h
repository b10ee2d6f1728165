#pragma once

// Rewriting a dictionary source file from one encoding into another before it is indexed or
// installed. The output never stays behind after a failure, and a file converted onto itself
// is replaced only after the whole conversion succeeded.
//
// Statuses: 0 success; -1 the source cannot be opened or the converted file cannot take its
// place; -2 the output cannot be created or written; -108 no memory for the buffers; -128
// (kConversionCancelled) the progress was cancelled (checked between blocks; the partial output
// is removed); otherwise the converter's status (kTECPartialCharErr when the input ends inside a
// character, kTextMalformedInputErr, kTextUnsupportedEncodingErr ...). A target that existed
// stays as it was on every failure.

#include <cstdint>

#include "japanese/EncodingTable.h"

class CProgressT;

inline constexpr int16_t kConversionCancelled = -128;

// Converts line by line; a line of any length is converted whole. Empty lines are dropped, every line ends with CR whatever the source
// used; up to ten lines that end inside a character are kept, marked "<????>", but the
// status of the last line decides. The output is written beside its place and renamed into it
// when complete; a target equal to the source replaces the source. The progress, when given,
// runs from 0 to 100 with the source path as status and the title as title.
int16_t convertFileEncoding(const char* sourcePath, CFStringEncoding sourceEncoding,
    const char* targetPath, CFStringEncoding targetEncoding, CProgressT* progress,
    const char* title);

// As convertFileEncoding for a UTF-16 source, in 64000-byte blocks without line handling.
// Plain Unicode (0x100) takes its byte order from the first 256 bytes: a larger sum of the
// bytes at even offsets means little-endian. A source of odd length fails with
// kTECPartialCharErr.
int16_t convertUnicodeFile(const char* sourcePath, CFStringEncoding sourceEncoding,
    const char* targetPath, CFStringEncoding targetEncoding, CProgressT* progress,
    const char* title);

// convertFileEncoding into Shift_JIS X0213 (0x628), the engine's own encoding.
int16_t convertFileToShiftJIS(const char* sourcePath, CFStringEncoding sourceEncoding,
    const char* targetPath, CProgressT* progress, const char* title);
