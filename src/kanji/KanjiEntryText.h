#pragma once

// The pieces of a kanji entry: readings lists as display text, the styles of the styled entry,
// and the radical-variants table (the resource "multirad.txt": per classical radical a line
// "number<separators>text shown for it", UTF-8).
//
//   appendReadingList(out, "ア,イ")      -> "ア, イ"
//   appendKunReadings(out, "-つ.ぐ")     -> "つ<>ぐ</>"  (okurigana between the markers)
//   appendNameReadings(out, " や  つぎ") -> "や, つぎ"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "engine/styled/StyledText.h"

inline constexpr int16_t kFontCodeSans = 21;
inline constexpr int16_t kFontCodeMincho = 605;
inline constexpr std::string_view kOkuriganaStart = "<>";
inline constexpr std::string_view kOkuriganaEnd = "</>";

// Single-byte characters before the first double-byte one are skipped; each blank or comma
// becomes ", ".
void appendReadingList(std::string& out, const char* text);
// Separators around the text skipped; "." starts okurigana up to the next separator, wrapped in
// kOkuriganaStart and kOkuriganaEnd; blanks and commas become ", ".
void appendKunReadings(std::string& out, const char* text);
// From the first double-byte character, trailing separators dropped; each run of blanks and
// commas becomes one ", ".
void appendNameReadings(std::string& out, const char* text);

// The label in the user's language as Shift-JIS, the styled entries' text: "kanji:" gives
// "漢字:" in the Japanese interface.
std::string translatedLabel(const char* english);

// Sans-serif, black, at the size (the text size below 6).
TextStyle plainTextStyle(int16_t size);
// Sans-serif bold italic in dark cyan, at the size (the text size below 6).
TextStyle labelTextStyle(int16_t size);

struct MultiradTable {
    bool present = false; // false when the resource is missing
    std::vector<std::string> lines;
};

// Reads the table at the path: the lines (each at most 1000 bytes) until the end of the file
// or the first empty line.
void loadMultiradTable(MultiradTable& table, const QString& path);
// The process's table from the resources, loaded on first use into gMultiradTable; a test
// that needs another sets the global (nothing: loaded again at the next use).
const MultiradTable& multiradTable();
extern std::optional<MultiradTable> gMultiradTable;
// The text shown for the kanji's radical (kRadical): with 214 lines the radical's own line,
// else the first line of its number; null when the table is absent, has no line for it or
// the line's number differs. At most 255 bytes, cut at a character boundary.
std::optional<std::string> multiradText(const MultiradTable& table, int32_t kanji);
