#pragma once

// Plain text of XML-style records (XDXF "<ar>" records with a "<k>" key, HTML text) for
// indexing and matching, and the folding of an HTML entity that ends a text.
//
//   stripRecordMarkup("<k>cat</k>\n<tr>kat</tr>кошка")  // -> "cat: кошка" (no key buffer)
//   decodeTrailingEntity("x&amp;", 6, 4)                  // -> 2, "x&"

#include <cstdint>

// Bytes of a record key, NUL included, that stripRecordMarkup may write.
inline constexpr int64_t kRecordKeySize = 256;

// Modes of decodeTrailingEntity; they combine.
namespace EntityMode {
inline constexpr int kOnlyAngleBrackets = 1; // "&lt;" and "&gt;" only
inline constexpr int kSkipAngleBrackets = 2; // not "&lt;" and "&gt;"
inline constexpr int kAll = 4;
inline constexpr int kDropQuotes = 8; // "&quot;" vanishes
inline constexpr int kGreaterAfterDigit = 16; // "5&gt;" becomes "5)", nothing else
} // namespace EntityMode

// Turns the record (length bytes) into plain text in place and returns its length; the text
// is NUL-terminated when it became shorter. Tags are dropped, and the text of "<tr...>"
// (transcriptions) with them; LF becomes CR, a line end never starts the text or follows
// another; entities that a ';' ends are folded. With a key buffer (kRecordKeySize bytes), the
// text of a leading "<k>...</k>" goes there (when shorter than 255 bytes; otherwise the buffer
// stays empty) and the rest is converted; without one, a line end right after "</k>" becomes
// ": ", or " " after ']'.
int64_t stripRecordMarkup(char* record, int64_t length, char* key);

// When the text (length bytes) ends with ';' and, before it, "&lt", "&gt", "&quot", "&amp",
// "<br>" or "<br/>" (the modes choose which), that entity and the ';' become its character
// ('<', '>', '"', '&', CR, CR) and the text is NUL-terminated. The new length; the old one when
// nothing matched.
int64_t decodeTrailingEntity(char* text, int64_t length, int mode);
