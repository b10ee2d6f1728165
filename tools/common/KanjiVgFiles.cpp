/*
 * Builds a drawing's path from its code point, zero-padded to five lowercase hex digits.
 */
#include "KanjiVgFiles.h"

#include <cstdio>

std::filesystem::path kanjiVgFile(const std::filesystem::path& folder, char32_t character)
{
    char name[16];
    std::snprintf(name, sizeof name, "%05x.svg", static_cast<unsigned>(character));
    return folder / name;
}
