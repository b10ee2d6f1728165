#pragma once

// The radkfile (EUC-JP): after comment lines ('#'), each element line "$ <element> <strokes>
// [<image or JIS code>]" is followed by lines of the kanji that contain the element.

#include <filesystem>
#include <optional>
#include <vector>

struct RadkElement {
    char32_t character = 0;
    int strokes = 0;
    std::vector<char32_t> kanji;
};

// The elements in file order; nothing when the file cannot be read or holds no element.
std::optional<std::vector<RadkElement>> readRadkfile(const std::filesystem::path& path);
