#pragma once

// The kanji example-words file (kanjiSamples.txt) from EDICT: the common entries, marked
// "(P)", that have a kanji among their first three characters, as Shift-JIS lines.

#include <filesystem>
#include <optional>
#include <string>

// The file's bytes; nothing when the EDICT file cannot be read.
std::optional<std::string> exampleWordsFromEdict(const std::filesystem::path& edict);
