#pragma once

// The thin layer between engine bytes (in an encoding value, usually Shift_JIS X0213) and
// UTF-16: caller-owned unit and byte buffers with explicit capacities, or QString.
// "chars" are UTF-16 units; counts and capacities are in units for chars, bytes for bytes.

#include <cstdint>
#include <optional>
#include <string>

#include <QString>

#include "japanese/EncodingTable.h"

// NUL-terminated UTF-8 of the units in the buffer; the byte length, or 0 when it does not
// fit with its NUL.
int64_t uniCharsToUTF8(const char16_t* chars, int64_t count, char* buffer, int64_t bufferSize);

// Converts the bytes into at most capacity units and returns the units produced, also when
// the conversion stopped early (bad byte, cut character, full buffer): callers take what came.
// -1 for no bytes or a length below 1; kTextUnsupportedEncodingErr when no converter exists.
int64_t textToUnicode(const char* bytes, int64_t length, char16_t* chars, int64_t capacity,
    CFStringEncoding encoding);

// As textToUnicode, but returns the status (0 when every byte converted, kTECPartialCharErr
// when the bytes end inside a character ...) and reports the source bytes read and the output
// bytes (2 per unit). -1 for no bytes or a length below 1.
int32_t textToUnicodeWithStatus(const char* bytes, int64_t length, char16_t* chars,
    int64_t capacity, CFStringEncoding encoding, int64_t* sourceRead, int64_t* outputBytes);

// Copies min(length, capacity) units from the start of the string; returns that count.
int64_t cfStringGetUniChars(const QString& string, char16_t* chars, int64_t capacity);

// Units of the bytes (a length below 1 means NUL-terminated), followed by a 0 unit when room
// is left; bytes that do not convert as a whole give what textToUnicode makes of them,
// without the 0 unit. Returns the units delivered; 0 for no bytes.
int64_t cStringToUniChars(const char* bytes, int64_t length, CFStringEncoding encoding,
    char16_t* chars, int64_t capacity);

// The bytes as a string: nothing for no bytes, a negative length, or bytes that do not convert
// completely (a bad byte or a character cut off at the end); an empty string for length 0.
std::optional<QString> createCFStringFromBytes(
    const char* bytes, int64_t length, CFStringEncoding encoding);

// The bytes in the encoding appended to target as UTF-8: what createCFStringFromBytes and
// toStdString give, without the string between them (results are decoded run by run). False,
// and target as it was, when they do not convert completely.
bool appendBytesAsUtf8(
    std::string& target, const char* bytes, int64_t length, CFStringEncoding encoding);
// createCFStringFromBytes in the encoding, else in Shift_JIS X0213, or in UTF-8 when Shift_JIS
// X0213 was the encoding given: list texts whose encoding was only guessed still show.
// Nothing when neither takes the bytes.
std::optional<QString> createCFStringWithFallback(
    const char* bytes, int64_t length, CFStringEncoding encoding);

// The encoding suited to the script of the string's first character: Han, hiragana and
// katakana give Mac Japanese (1), Cyrillic 7, Hangul 3, Greek 0x207, anything else (and an
// empty string) 0. The script code (the old script-manager number: 1, 7, 3, 6 or 0) goes to
// scriptCode when it is given.
CFStringEncoding bestEncodingForCFString(const QString& string, int16_t* scriptCode = nullptr);
CFStringEncoding bestEncodingForUniChar(char16_t unit, int16_t* scriptCode = nullptr);

// Writes the string's bytes into at most bufferSize bytes; a character the encoding lacks
// becomes '?', except in EUC-JP, where it ends the conversion. A NUL follows when the bytes
// leave room. Returns the characters (units) converted; byteCount receives the bytes. A null
// buffer only counts the bytes the whole string needs.
int64_t cfStringToBytes(const QString& string, char* buffer, int64_t bufferSize,
    CFStringEncoding encoding, int64_t* byteCount);

// Units to bytes; Encoding::BestForText picks bestEncodingForUniChar of the first unit. UTF-8
// goes through uniCharsToUTF8 and leaves sourceRead alone; other encodings stop at the first
// character they lack and report the source bytes read (2 per unit). Returns the output bytes,
// 0 when no converter exists.
int64_t uniCharsToText(const char16_t* chars, int64_t count, char* buffer, int64_t bufferSize,
    CFStringEncoding encoding, int64_t* sourceRead);

// cfStringToBytes with Encoding::BestForText resolved from the string; a NUL follows the bytes
// when they leave room. A null string prints "fromUnicode: inStringRef = 0" and gives 0.
// Returns the byte length; charsConverted receives the units converted.
int64_t fromUnicode(const QString& string, char* buffer, int64_t bufferSize,
    CFStringEncoding encoding, int64_t* charsConverted);

// At most 255 bytes of the string as a length-prefixed string in a 256-byte buffer; the
// length byte is 0 when nothing converted. Returns the length byte.
uint8_t fromUnicodeToPString(const QString& string, unsigned char* pascalString,
    CFStringEncoding encoding, int64_t* charsConverted);

// True for the three UTF-16 encodings: 0x100, 0x10000100 and 0x14000100.
bool isUTF16Encoding(CFStringEncoding encoding);
