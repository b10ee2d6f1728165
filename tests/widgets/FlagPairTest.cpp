// The two-flag image of a language pair.

#include <filesystem>

#include <QImage>

#include <gtest/gtest.h>

#include "widgets/FlagImages.h"
#include "widgets/ImageAdditions.h"

TEST(FlagImageForLangPair, JoinsTheTwoFlagsOfTheLanguagesAndSharesTheResult)
{
    const struct {
        int first;
        int second;
    } cases[] = { { 1, 0 }, { 7, 0 }, { 0, 1 }, { -1, 9999 } };
    for (const auto& c : cases) {
        const QPixmap pair = flagImageForLangPair(c.first, c.second);
        ASSERT_FALSE(pair.isNull()) << c.first << "-" << c.second;
        // Two 16 x 11 flags trimmed to 14 x 10, a gap of 2, no border.
        EXPECT_EQ(pair.size(), QSize(30, 10));
        const QImage expected = ImageAdditions::composeFlagImage(
            flagImageForLang(c.first).image.toImage(), flagImageForLang(c.second).image.toImage(), 0);
        EXPECT_EQ(pair.toImage().convertToFormat(QImage::Format_ARGB32),
            expected.convertToFormat(QImage::Format_ARGB32))
            << c.first << "-" << c.second;
        EXPECT_EQ(flagImageForLangPair(c.first, c.second).cacheKey(), pair.cacheKey());
    }
    // Directed: the reversed pair is another image (with the country flags installed).
    if (std::filesystem::exists("/usr/share/flags/countries/16x11/jp.png")) {
        EXPECT_NE(flagImageForLangPair(1, 0).toImage(), flagImageForLangPair(0, 1).toImage());
    }
}
