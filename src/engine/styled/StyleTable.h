#pragma once

// A numbered table of up to 100 text styles. Producers of result text name styles by number;
// the table starts with the 23 default result styles (style 1 plain text, 2 a match, 4 the
// truncation notice, 15 romaji, 21 and 22 smaller notes ...).

#include <array>
#include <cstdint>

#include "engine/styled/StyledText.h"

class CStyleTable {
public:
    static constexpr int kMaxStyles = 100;
    static constexpr int kDefaultStyleCount = 23;

    // Default font 1; the default styles in black at gTextSize.
    CStyleTable();

    // Empties the table and adds the default styles in colour color at size: styles 6 to 10
    // keep their own sizes (72, 24, 24, 12, 12), style 21 is size - 2 and style 22 size - 1.
    void SetDefaultStyles(RGBColor color, int16_t size);
    void ClearStyles() { mCount = 0; }
    // False when the table is full; otherwise the style (filler 0) becomes the next number.
    bool AddStyle(int16_t font, uint8_t face, int16_t size, RGBColor color);
    // Style n, or style 0 for a number outside the table.
    TextStyle GetStyle(int n) const;
    int16_t GetStyleCount() const { return mCount; }
    // Styles in the default font take the size gTextSize; the others stay.
    void ResetFonts();
    // Every style takes the size; returns style 0's former size.
    int16_t SetAllFonts(int16_t size);
    int16_t GetDefaultFont() const { return mDefaultFont; }

private:
    int16_t mCount = 0;
    std::array<TextStyle, kMaxStyles> mStyles {};
    int16_t mDefaultFont = 1;
};
