/*
 * Keeps text styles in a fixed array where a style's number is its index and the count tells how
 * many slots are in use. Setting the defaults empties the table and refills it through AddStyle in
 * order, so styles added afterwards are numbered from 23 on. Lookups hand out copies, so changing
 * a returned style leaves the table as it was. The two font methods change sizes only, in place.
 */
#include "engine/styled/StyleTable.h"

#include "engine/prefs/EngineGlobals.h"

CStyleTable::CStyleTable()
{
    SetDefaultStyles(RGBColor {}, gTextSize);
}

void CStyleTable::SetDefaultStyles(RGBColor color, int16_t size)
{
    const int16_t f = mDefaultFont;
    const RGBColor selection = gSelectionColor;
    const RGBColor red { 0xFFFF, 0, 0 };
    // The position in this array becomes the style number, so inserting a row would renumber those
    // after it.
    const struct {
        int16_t font;
        uint8_t face;
        int16_t size;
        RGBColor color;
    } defaults[kDefaultStyleCount] = {
        { f, 0, size, color }, // 0
        { f, 0, size, color }, // 1 plain text
        { f, 0, size, selection }, // 2 a match
        { f, 0, size, selection }, // 3
        { kFontCodeUTF8, 16, size, { 0, 0, 0x9900 } }, // 4 the truncation notice
        { f, 0, size, selection }, // 5
        { f, 0, 72, red }, // 6 to 10 keep their sizes
        { f, 0, 24, red }, // 7
        { f, 0, 24, red }, // 8
        { f, 0, 12, color }, // 9
        { 4, 0, 12, color }, // 10
        { 21, 0, size, color }, // 11
        { 21, 0, size, selection }, // 12
        { 21, 0, size, color }, // 13
        { 21, 0, size, selection }, // 14
        { f, 0, size, gRomajiColor }, // 15 romaji
        { 11, 0, size, color }, // 16
        { 11, 0, size, selection }, // 17
        { f, 0, size, { 0, 0, 0x7777 } }, // 18
        { f, 0, size, { 0, 0, 0xDDDD } }, // 19
        { f, 0, size, { 0, 0x6666, 0x8888 } }, // 20
        { f, 0, static_cast<int16_t>(size - 2), { 0, 0x7777, 0 } }, // 21
        { f, 0, static_cast<int16_t>(size - 1), { 0x5555, 0, 0x3333 } }, // 22
    };
    ClearStyles();
    for (const auto& style : defaults)
        AddStyle(style.font, style.face, style.size, style.color);
}

bool CStyleTable::AddStyle(int16_t font, uint8_t face, int16_t size, RGBColor color)
{
    if (mCount >= kMaxStyles)
        return false;
    mStyles[static_cast<size_t>(mCount++)] = TextStyle { font, face, 0, size, color };
    return true;
}

TextStyle CStyleTable::GetStyle(int n) const
{
    // An empty table ends up here too and yields whatever slot 0 last held.
    if (n < 0 || n >= mCount)
        n = 0;
    return mStyles[static_cast<size_t>(n)];
}

void CStyleTable::ResetFonts()
{
    // The font alone decides, so styles 6 to 9, 21 and 22 lose their own sizes here.
    for (int i = 0; i < mCount; ++i) {
        if (mStyles[static_cast<size_t>(i)].font == mDefaultFont)
            mStyles[static_cast<size_t>(i)].size = gTextSize;
    }
}

int16_t CStyleTable::SetAllFonts(int16_t size)
{
    const int16_t former = mStyles[0].size;
    for (int i = 0; i < mCount; ++i)
        mStyles[static_cast<size_t>(i)].size = size;
    return former;
}
