#pragma once

// The bytes of the four kanji_info files (big-endian) from their records, as TRadTable reads
// them: for the generator of the resources and for the component editor, which writes the
// per-kanji lists back.

#include <span>
#include <string>

#include "kanji/RadTable.h"

std::string encodeRadTab(std::span<const RadicalRecord> radicals);
std::string encodePatTab(std::span<const PatternRecord> patterns);
std::string encodeCompounds(std::span<const KanjiComponents> lists);
std::string encodePatNums(std::span<const int16_t> order);
