#pragma once

// What a KanjiVG drawing says a character is built from: the elements of the groups right
// below the character's own group, in drawing order. A group that continues an element split
// in parts (kvg:part 2 and on) adds nothing; a group naming no element is skipped.
//   暗 -> 日, 音        音 -> 立, 日

#include <filesystem>
#include <vector>

struct KanjiVgElement {
    char32_t element = 0;
    char32_t original = 0; // the form it varies, when KanjiVG names one (亻 -> 人)
};

class KanjiVgParts {
public:
    // Over a folder of KanjiVG files named by code point ("06697.svg"); an empty path has none.
    explicit KanjiVgParts(std::filesystem::path folder);

    bool available() const { return !mFolder.empty(); }
    // The elements below the character's group; empty without a drawing.
    std::vector<KanjiVgElement> elementsOf(char32_t character) const;

private:
    std::filesystem::path mFolder;
};
