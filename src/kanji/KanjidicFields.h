#pragma once

// Reading the index fields of a KANJIDIC line (Shift-JIS): the kanji's two bytes, a blank, its
// four-character JIS code, then blank-separated fields such as "S7", "U4e9c", "DO1788", then
// the readings and meanings.
//
//   kanjidicFieldValue("亜 3021 U4e9c B1 C7 G8 S7 ...", kTagStrokes)  -> 7
//   kanjidicFieldValue("亜 3021 U4e9c ...", kTagUnicode)              -> 0x4E9C
//
// A tag is two characters held in 16 bits, the first high: " S" is 0x2053. Fields are searched
// from byte 7 on, within the first 511 bytes of the line.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint16_t kanjidicTag(char first, char second)
{
    return static_cast<uint16_t>((static_cast<uint8_t>(first) << 8) | static_cast<uint8_t>(second));
}

inline constexpr uint16_t kTagStrokes = kanjidicTag(' ', 'S');
inline constexpr uint16_t kTagGakken = kanjidicTag(' ', 'K');
inline constexpr uint16_t kTagHalpern = kanjidicTag(' ', 'H');
inline constexpr uint16_t kTagNelson = kanjidicTag(' ', 'N');
inline constexpr uint16_t kTagRadical = kanjidicTag(' ', 'C');
inline constexpr uint16_t kTagNelsonRadical = kanjidicTag(' ', 'B');
inline constexpr uint16_t kTagFrequency = kanjidicTag(' ', 'F');
inline constexpr uint16_t kTagHaig = kanjidicTag(' ', 'V');
inline constexpr uint16_t kTagHeisig = kanjidicTag(' ', 'L');
inline constexpr uint16_t kTagONeil = kanjidicTag('D', 'O');
inline constexpr uint16_t kTagUnicode = kanjidicTag(' ', 'U');
inline constexpr uint16_t kTagGrade = kanjidicTag(' ', 'G');
inline constexpr uint16_t kTagJlpt = kanjidicTag(' ', 'J');
inline constexpr uint16_t kTagSkip = kanjidicTag(' ', 'P');
// Not a field: the number after the line's first blank (the JIS code in KANJIDIC, read as
// decimal; other dictionaries put their own numbers there).
inline constexpr uint16_t kTagLineNumber = kanjidicTag(' ', ' ');

// Where the fields end: the first 511 bytes of the line, cut at its first NUL, CR or LF.
std::string_view kanjidicFieldRange(std::string_view line);

// The number right after the first tag from byte 7 on, ending at the next blank: hexadecimal
// for " U", decimal for the others. 0 when the tag is absent or not followed by a digit (also
// for a number too large for 32 bits). kTagLineNumber reads the decimal number after the first
// blank.
int32_t kanjidicFieldValue(std::string_view line, uint16_t tag);

// The alternative stroke count: a second " S" tag starting 2 to 8 bytes after the first gives
// its number, else the first's: "S11 S12" -> 12, "S11 G3" -> 11; 0 without " S".
int32_t kanjidicAltStrokeCount(std::string_view line);

// The blank before the readings: from byte 7 on, the first blank not followed by an upper-case
// ASCII letter. Its position, or npos when none is left.
size_t kanjidicReadingsStart(std::string_view line);

// The SKIP field as a blank, "P", the code and one blank (" P1-4-3 "); empty without one.
std::string kanjidicSkipField(std::string_view line);
