#pragma once

// Colour-coded stroke pages: every stroke of a kanji painted in its own colour on white, the
// n-th stroke of every kanji in the same colour. The tool learns the colours in stroke order
// from kanji fed in increasing stroke count, then traces each kanji's strokes.

#include <cstdint>
#include <vector>

#include <QString>

// Pixels as 0xRRGGBB, row by row from the top; the view side fills it from its images.
struct StrokeImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

using StrokeColorList = std::vector<uint32_t>;

// White (and near white) is background: only a product of the components above 0.99 counts.
bool isWhiteColor(double red, double green, double blue);
bool isWhitePixel(uint32_t rgb);

enum class StrokeLearning {
    LearntColor, // the image taught the next stroke colour; it is not traced in this call
    Process, // every colour of the image is known: trace it
    Refused, // not exactly one colour more than the list holds
};

// Learns the image's one unknown colour into colorList or tells that the image is to be traced.
StrokeLearning learnStrokeColor(const StrokeImage& image, StrokeColorList& colorList);

constexpr int kKanjiPerStrokePage = 24;

// Pages are numbered from 1; 39 and 40 do not exist in the original numbering.
int strokePageNumber(long catalogPosition);
QString strokePageFileName(int page);
