#pragma once

// KanjiVG's drawings are files named by code point, five hexadecimal digits at least.

#include <filesystem>

// The file of a character's main form: "<folder>/04e00.svg".
std::filesystem::path kanjiVgFile(const std::filesystem::path& folder, char32_t character);
