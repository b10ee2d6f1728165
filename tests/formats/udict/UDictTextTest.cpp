/*
 * Checks the small text helpers of the dictionaries on fixed inputs: the shortest length that
 * counts as a fit, joining words in a bounded buffer, and searches that return an index or -1.
 */
#include "formats/udict/UDictText.h"

#include <gtest/gtest.h>

TEST(UDictText, MinimumFitLength)
{
    // Without a given minimum, 8 is lowered to 5 while 3 stays; a given 7 is used as it is.
    EXPECT_EQ(minimumFitLength(8, std::nullopt), 5);
    EXPECT_EQ(minimumFitLength(3, std::nullopt), 3);
    EXPECT_EQ(minimumFitLength(8, 7), 7);
}

TEST(UDictText, AppendWithComma)
{
    char buffer[10] = "";
    EXPECT_TRUE(appendWithComma(buffer, sizeof buffer, "dog"));
    EXPECT_STREQ(buffer, "dog");
    EXPECT_TRUE(appendWithComma(buffer, sizeof buffer, "cat"));
    EXPECT_STREQ(buffer, "dog, cat");
    // ", x" and the NUL would need 12 bytes.
    EXPECT_FALSE(appendWithComma(buffer, sizeof buffer, "x"));
    EXPECT_STREQ(buffer, "dog, cat");
}

TEST(UDictText, CharacterIndexes)
{
    // In "(x) кот)" the parenthesis at 2 precedes the Cyrillic letters, so the one at 7 is found.
    const struct {
        const char16_t* text;
        qsizetype japanese;
        qsizetype cyrillic;
        qsizetype parenAfterCyrillic;
    } cases[] = {
        { u"abc", -1, -1, -1 },
        { u"cat (кот) 猫", 10, 5, 8 },
        { u"(x) кот)", -1, 4, 7 },
        { u"", -1, -1, -1 },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(firstJapaneseCharIndex(text), c.japanese) << text.toStdString();
        EXPECT_EQ(firstCyrillicCharIndex(text), c.cyrillic) << text.toStdString();
        EXPECT_EQ(closingParenAfterCyrillic(text), c.parenAfterCyrillic) << text.toStdString();
    }
    // The result counts from the start of the text, not from the offset 2.
    EXPECT_EQ(rangeOfStringFrom(u"a-b-c"_qs, u"-"_qs, 2), 3);
    EXPECT_EQ(rangeOfStringFrom(u"a-b-c"_qs, u"x"_qs, 0), -1);
    EXPECT_EQ(rangeOfStringFrom(u"a"_qs, u"a"_qs, 5), -1);
}
