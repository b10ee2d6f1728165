#pragma once

// Rewriting a whole text file from one encoding into another, byte for byte of the text: line
// ends and empty lines stay as they are. The installer converts UTF-16 dictionary sources with
// it, and the transcode command any text file.
//
//   convertTextFile("a.dsl", Encoding::Unicode, nullptr, Encoding::UTF8)  // writes "a.dsl.t"

#include <cstdint>

#include "japanese/EncodingTable.h"

class CProgressT;

// Statuses of convertTextFile besides the converter's own (kTECPartialCharErr when the text
// ends inside a character, kTextMalformedInputErr, kTextUnsupportedEncodingErr, ...).
namespace TextFileConversion {
inline constexpr int32_t kOK = 0;
inline constexpr int32_t kCannotOpenSource = -1;
inline constexpr int32_t kCannotWrite = -2;
inline constexpr int32_t kCannotCreate = -3;
inline constexpr int32_t kSameEncoding = -5;
inline constexpr int32_t kCancelled = -128; // the calling thread's job was cancelled
inline constexpr int32_t kNoSource = -43;
} // namespace TextFileConversion

// Converts the source into the destination (null: the source path with ".t" appended; it may
// be the source itself) in chunks of about a megabyte. Plain Unicode (0x100) is UTF-16 in host
// order: a leading FE FF mark means big-endian, FF FE little-endian, and the mark is not
// copied. The destination appears only when the whole text converted; otherwise it is left as
// it was and the status says why. Equal encodings: kSameEncoding, nothing written. A progress
// reporter, when given, hears the source's length and the bytes read after each chunk; the
// calling thread's job is asked before each chunk and, cancelled, stops it with kCancelled.
int32_t convertTextFile(const char* sourcePath, CFStringEncoding sourceEncoding,
    const char* destinationPath, CFStringEncoding destinationEncoding,
    CProgressT* progress = nullptr);
