/*
 * Checks how a hex string becomes an opaque colour, covering prefixes, leading spaces, trailing
 * letters, short, overlong, empty and null input.
 */
#include "gui/core/HexColors.h"

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"

TEST(HexColors, HexColoursScanLikeAScanner)
{
    struct Case {
        const char* text;
        QColor expected;
    };
    const QColor black = QColor::fromRgbF(0, 0, 0);
    for (const Case& c : {
             // 0x80 is 128, hence 128 / 255 for green. "12" is read as the number 0x000012, so a
             // short string fills blue first. "#" is not a hex digit, so the scan finds no number
             // and the result is black.
             Case { "FF8000", QColor::fromRgbF(1.0, 128 / 255.0, 0) },
             Case { "0xff8000", QColor::fromRgbF(1.0, 128 / 255.0, 0) },
             Case { "  00FF00zz", QColor::fromRgbF(0, 1.0, 0) }, // stops at the first non-hex
             Case { "#FF8000", black }, Case { "", black },
             Case { "12", QColor::fromRgbF(0, 0, 0x12 / 255.0) },
             Case { "1FFFFFFFFFF", QColor::fromRgbF(1.0, 1.0, 1.0) }, // saturates
         }) {
        const QColor color = HexColor::colorWithHexColorString(QString::fromLatin1(c.text));
        EXPECT_EQ(color, c.expected) << c.text;
        EXPECT_EQ(color.alpha(), 255) << c.text;
    }
    EXPECT_EQ(HexColor::colorWithHexColorString(QString()), black);
    const QColor orange = HexColor::colorWithHexColorString(QStringLiteral("FF8000"));
    EXPECT_DOUBLE_EQ(orange.redF(), 1.0);
    // Compared as a float with tolerance, because 128 / 255 has no exact binary form, unlike the
    // 1.0 and 0.0 around it.
    EXPECT_FLOAT_EQ(orange.greenF(), 128 / 255.0f);
    EXPECT_DOUBLE_EQ(orange.blueF(), 0.0);
}
