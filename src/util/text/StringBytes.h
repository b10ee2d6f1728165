#pragma once

// Strings to and from bytes: hex dumps and a UTF-8 copy capped to a caller's buffer.

#include <cstdint>
#include <optional>

#include <QString>

namespace Utils {

// Each pair of characters read as one hexadecimal byte with strtol (a pair without hex digits
// gives 0; an odd last character is ignored), the bytes read as ASCII: "4142" gives "AB".
// Nothing when a byte is not ASCII.
std::optional<QString> stringFromHex(const QString& hex);
// "0x%x " for every UTF-16 unit: "AB" gives "0x41 0x42 ". Not the inverse of stringFromHex.
QString stringToHex(const QString& text);

// Copies the text's UTF-8 and its NUL into the buffer and returns the byte length (the NUL not
// counted). A text whose UTF-8 does not fit is cut first at an ASCII non-letter
// (isASCIINonLetter) in front of the number of characters the capacity holds on average; 0,
// with nothing written, when even that does not fit, and for an empty or malformed text.
int utf8String(const QString& text, char* buffer, int capacity);

} // namespace Utils
