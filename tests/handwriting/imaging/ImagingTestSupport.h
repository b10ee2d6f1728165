/*
 * Lets a test write its input image as text, run an imaging step on it, and check the result as
 * text or as a count of pixels. Drawing and reading back are not exact inverses: a drawn 1 returns
 * as '#', and the digits 2 to 9 return as '?'.
 */
#pragma once

// Small images drawn in the tests: one string per row, '#' ink (1), '.' paper (255), a digit
// that value.

#include "handwriting/imaging/Bitmap.h"

#include <string>
#include <vector>

namespace yomira::test {

// The first row sets the width and each row is indexed up to it, so a shorter later row would be
// read past its end. Characters other than '#' and digits leave the paper fill.
inline Bitmap imageFromRows(const std::vector<std::string>& rows)
{
    Bitmap image(rows.empty() ? 0 : static_cast<int>(rows.front().size()),
        static_cast<int>(rows.size()), kPaper);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (c == '#')
                image.setPixel(x, y, kInk);
            else if (c >= '0' && c <= '9')
                image.setPixel(x, y, c - '0');
        }
    }
    return image;
}

// The image back as rows: '#' for 1, '.' for 255, '0' for 0, '?' for anything else.
inline std::vector<std::string> rowsOf(const Bitmap& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t v = image.getPixel(x, y);
            row += v == kInk ? '#' : v == kPaper ? '.' : v == 0 ? '0' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

inline int countValue(const Bitmap& image, uint8_t value)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.getPixel(x, y) == value ? 1 : 0;
    }
    return count;
}

// Both corners are included: x from 13 to 17 fills five columns. Reversed corners draw nothing.
inline void fillRect(Bitmap& image, int x0, int y0, int x1, int y1, uint8_t value)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            image.setPixel(x, y, value);
    }
}

} // namespace yomira::test
