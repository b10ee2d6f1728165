#pragma once

// A kanji's line of the loaded kanji dictionary taken apart into its on, kun and name readings
// and its meanings, for the renderers of a kanji (the styled entry, the HTML card, the reading
// lists).

#include <cstdint>
#include <string_view>

#include <QString>

class TKanjiDict;

// A kanji's line taken apart in place: each present part ends in NUL.
struct EntrySplit {
    const char* line = nullptr;
    const char* on = nullptr;
    const char* kun = nullptr;
    const char* names = nullptr;
    const char* meaning = nullptr; // begins with the blank that replaced the first "{"
};

// The kanji's line read into the caller's buffer; null when it cannot be read.
char* readEntryLine(TKanjiDict& dict, int32_t kanji, KanjiLineBuffer& buffer);
// Shift-JIS bytes as a string; empty when they do not decode.
QString decoded(std::string_view bytes);
// Splits the line in place; with startOnDash an on or kun start moves back onto a "-" before
// it. A line without meanings is logged.
EntrySplit splitEntry(TKanjiDict& dict, int32_t kanji, char* line, bool startOnDash);
