#pragma once

// Text decoded from bytes: in a known encoding, strictly or as far as it converts, in the
// first of a list of encodings that takes them, and the lines of a text file whatever its
// Japanese encoding and line ends.

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

#include "japanese/EncodingTable.h"

// The lines of the file at the UTF-8 path, decoded as UTF-8, else Shift_JIS X0213, else EUC-JP
// (each strictly: one bad byte fails it); a Shift-JIS reading that holds half-width katakana
// gives way to EUC-JP when EUC-JP takes the bytes as well. The line end is the most frequent of "\r", "\n",
// "\r\n" and "\n\r" among the first hundred or so; a final line end leaves an empty last line.
// Nothing when the file cannot be read or no decoding takes it.
std::optional<QStringList> readLinesOfTextFile(const char* path);

// The bytes in the encoding; bytes that do not convert whole give what converts of the first
// 4096 units (textToUnicode); nothing for no bytes, a length below 1, or nothing converted.
std::optional<QString> stringFromBytes(
    const char* bytes, int64_t length, CFStringEncoding encoding);
// The bytes in the encoding; bytes that do not convert whole give what converts of the first
// 4096 units (textToUnicode); nothing for no bytes, a length below 1, or nothing converted.
std::optional<QString> stringFromBytes(
    const char* bytes, int64_t length, CFStringEncoding encoding);
// The bytes in the encoding, every byte it lacks (or a character cut off at the end) read as
// U+FFFD and the rest as it converts; empty without a converter.
QString decodedWithReplacements(const char* bytes, int64_t length, CFStringEncoding encoding);
// The bytes as a string (createCFStringFromBytes): empty for length 0, nothing when they do not
// convert completely.
std::optional<QString> autoreleasedStringWithBytes(
    const char* bytes, int64_t length, CFStringEncoding encoding);
// The NUL-terminated bytes in the encoding; nothing for null or bytes not valid in it.
std::optional<QString> nsStringFromCString(const char* text, CFStringEncoding encoding);

namespace Utils {

// The bytes decoded by the first encoding that takes all of them, in the order UTF-8, Mac
// Japanese, EUC-JP, ISO-2022-JP, Shift_JIS, Shift_JIS X0213, Mac Cyrillic, ISO Latin 1 (which
// takes any bytes), Windows Latin 1; then stringWithBytesOfUnknownExternalEncoding. Nothing for
// null bytes; an empty string for a length of 0.
std::optional<QString> stringWithBytesOfUnknownEncoding(const char* bytes, uint32_t length);
// The same over the other ISO 8859 parts, the Windows code pages 1250-1256, KOI8-R and Big5,
// trying only the encodings we can convert; nothing when none takes the bytes.
std::optional<QString> stringWithBytesOfUnknownExternalEncoding(const char* bytes, uint32_t length);

} // namespace Utils
