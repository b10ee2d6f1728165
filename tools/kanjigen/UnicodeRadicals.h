#pragma once

// The 214 classical radicals as the Unicode character database describes them
// (/usr/share/unicode): CJKRadicals.txt gives each radical's unified ideograph and its
// simplified forms; the CJK Radicals Supplement characters of UnicodeData.txt, through their
// unified equivalents (EquivalentUnifiedIdeograph.txt), give the further forms. A supplement
// name tells its radical ("CJK RADICAL WATER ONE" is a form of "KANGXI RADICAL WATER"); where
// it names none ("CJK RADICAL PERSON" is a form of "KANGXI RADICAL MAN"), Unihan's kRSUnicode
// of the unified form does. Unihan's kTotalStrokes gives the stroke counts.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct UnicodeRadical {
    char32_t ideograph = 0; // the unified ideograph formed from the radical alone
    std::vector<char32_t> forms; // the ideograph first, then the other forms, each once
    int strokes = 0; // kTotalStrokes of the ideograph
};

// Radicals 1..214 at index radical - 1; nothing when a file is missing or unreadable.
std::optional<std::array<UnicodeRadical, 214>> loadUnicodeRadicals(
    const std::filesystem::path& unicodeFolder);
