#pragma once

// Text-encoding values: every encoding argument in the engine is one of these 32-bit numbers
// (the Core Foundation string-encoding numbers that dictionary files and settings carry).
// This table maps each number the program names to the converter that reads it, its IANA
// charset name and its English display name.

#include <cstdint>
#include <span>

#include <QString>

using CFStringEncoding = uint32_t;

namespace Encoding {
inline constexpr CFStringEncoding MacRoman = 0;
inline constexpr CFStringEncoding MacJapanese = 1;
inline constexpr CFStringEncoding MacKorean = 3;
inline constexpr CFStringEncoding MacCyrillic = 7;
inline constexpr CFStringEncoding MacCentralEuropean = 0x1D;
inline constexpr CFStringEncoding MacUkrainian = 0x98;
inline constexpr CFStringEncoding Unicode = 0x100; // UTF-16 in host byte order
inline constexpr CFStringEncoding ISOLatin1 = 0x201;
inline constexpr CFStringEncoding ISOLatin2 = 0x202;
inline constexpr CFStringEncoding ISOLatinCyrillic = 0x205;
inline constexpr CFStringEncoding ISOGreek = 0x207;
inline constexpr CFStringEncoding DOSJapanese = 0x420;
inline constexpr CFStringEncoding WindowsLatin1 = 0x500;
inline constexpr CFStringEncoding WindowsCyrillic = 0x502;
inline constexpr CFStringEncoding JISX0208_83 = 0x621;
inline constexpr CFStringEncoding JISX0208_90 = 0x622;
inline constexpr CFStringEncoding JISX0212_90 = 0x623;
inline constexpr CFStringEncoding JISC6226_78 = 0x624;
inline constexpr CFStringEncoding ShiftJISX0213 = 0x628; // the engine's own text encoding
inline constexpr CFStringEncoding ISO2022JP = 0x820;
inline constexpr CFStringEncoding EUCJP = 0x920;
inline constexpr CFStringEncoding ShiftJIS = 0xA01;
inline constexpr CFStringEncoding KOI8R = 0xA02;
inline constexpr CFStringEncoding HZGB2312 = 0xA05;
inline constexpr CFStringEncoding NextStepLatin = 0xB01;
inline constexpr CFStringEncoding UTF8 = 0x08000100;
inline constexpr CFStringEncoding UTF16BE = 0x10000100;
inline constexpr CFStringEncoding UTF16LE = 0x14000100;
// Not encodings of real bytes: a request to detect, a detector's "cannot tell", and the
// argument that asks a converter to pick the encoding best suited to the text.
inline constexpr CFStringEncoding DetectAutomatically = 0xF000;
inline constexpr CFStringEncoding Undetermined = 0xFFFF;
inline constexpr CFStringEncoding BestForText = 0xFFFFFFFF;
} // namespace Encoding

// Which library converts an encoding.
enum class ConverterKind : uint8_t { None, Iconv, Icu };

struct EncodingInfo {
    CFStringEncoding value;
    ConverterKind kind;
    const char* converterName; // iconv or ICU converter name; nullptr when none exists
    const char* ianaName;
    const char* displayName; // English; translate with displayNameOfEncoding
};

// Every encoding the program names, in number order.
std::span<const EncodingInfo> encodingTable();

// The row of an encoding value, or nullptr for a number the table does not hold.
const EncodingInfo* findEncoding(CFStringEncoding encoding);

// True when bytes in the encoding can be converted (0xB01 and unknown numbers cannot).
bool isEncodingAvailable(CFStringEncoding encoding);

// IANA charset name ("UTF-8" for 0x08000100); empty for an unknown number.
QString ianaNameOfEncoding(CFStringEncoding encoding);

// The encoding of an IANA charset name, ignoring case ("utf-8" gives 0x08000100);
// Encoding::Undetermined when no row carries the name.
CFStringEncoding encodingOfIANAName(const QString& name);

// The encoding of a Windows code page number, as rich text and other Windows formats name
// them: 1251 gives Windows Cyrillic (0x502), 932 DOS Japanese (0x420), 65001 UTF-8;
// Encoding::Undetermined for a code page the table does not hold.
CFStringEncoding encodingOfWindowsCodePage(int codePage);

// The translated display name ("Shift_JIS X0213" for 0x628); empty for an unknown number.
QString displayNameOfEncoding(CFStringEncoding encoding);
