#pragma once

// Kanji lists from text files, and the part of a word and its reading that spells the kanji.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include <QString>

#include "japanese/EncodingTable.h"

// The distinct kanji of the text file, read in the encoding, as kanji numbers in order of
// first appearance, at most kanji.size() of them: their number, 0 for a missing or empty file.
int readKanjiListFile(const char* path, CFStringEncoding encoding, std::span<int32_t> kanji);

// The headword and reading without the kana they share before the headword's first kanji and
// with one character of the kana they share at the end:
//   (食べる, たべる) -> (食べ, たべ)      (お茶, おちゃ) -> (茶, ちゃ)
// Nothing when the two differ before the first kanji or the headword has no kanji.
std::optional<std::pair<QString, QString>> headwordReadingCore(
    const QString& headword, const QString& reading);
