#pragma once

// The picture sheet of the component grids (graphemes.png): 440 pictures of 20 x 20 pixels,
// 20 a row on a 22-pixel pitch, picture i at x = (i mod 20) * 22 + 1, y = (i div 20) * 22 + 1
// from the top-left corner, each the component's character in black, centred, on a
// transparent ground. Pictures without a character (padding, the stroke-count labels) stay
// empty. Needs a QGuiApplication.

#include <string>
#include <vector>

#include <QImage>

inline constexpr int kGraphemeSheetWidth = 440;
inline constexpr int kGraphemeSheetHeight = 484;

// The sheet of the characters, picture i showing characters[i] (0 for none), or fallbacks[i]
// when the font lacks that character; characters past 440 are left out. Drawn in Noto Sans
// CJK JP, or the default font when that is missing.
QImage drawGraphemeSheet(
    const std::vector<char32_t>& characters, const std::vector<char32_t>& fallbacks);

// The sheet as PNG bytes.
std::string graphemeSheetPng(const QImage& sheet);
