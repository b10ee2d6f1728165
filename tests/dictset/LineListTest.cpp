/*
 * Exercises CLineList, a cursor over a caller's string of lines that hold a name and optionally a
 * tab and a number. Reading and finding move the cursor, while appending writes to that string, so
 * the tests check the string itself.
 */
#include "dictset/LineList.h"

#include <gtest/gtest.h>

#include <string>

TEST(LineList, ReadsNamesAndNumbersUntilAnEmptyLine)
{
    // The 600 letters exceed the line buffer: 511 and the closing zero are stored, and the next
    // read still starts at "last", which has no line feed.
    std::string text = "edict\t1\nplain\nbad\tx\n" + std::string(600, 'L') + "\t0\nlast\t7";
    CLineList lines(&text);
    char line[CLineList::kLineSize];
    long number = -1;

    ASSERT_NE(lines.ReadLine(line, &number), nullptr);
    EXPECT_STREQ(line, "edict");
    EXPECT_EQ(number, 1);
    ASSERT_NE(lines.ReadLine(line, &number), nullptr);
    EXPECT_STREQ(line, "plain");
    EXPECT_EQ(number, 1); // no tab: left as it was
    ASSERT_NE(lines.ReadLine(line, &number), nullptr);
    EXPECT_STREQ(line, "bad");
    EXPECT_EQ(number, 1); // no number after the tab
    ASSERT_NE(lines.ReadLine(line, &number), nullptr);
    EXPECT_EQ(std::string(line), std::string(511, 'L')); // cut; the cursor passes the line
    ASSERT_NE(lines.ReadLine(line, nullptr), nullptr);
    EXPECT_STREQ(line, "last\t7"); // no number asked: the whole line
    EXPECT_EQ(lines.ReadLine(line, &number), nullptr);

    // The empty line ends the reading although "b" follows.
    std::string gap = "a\t1\n\nb\t1\n";
    CLineList stopped(&gap);
    EXPECT_NE(stopped.ReadLine(line, &number), nullptr);
    EXPECT_EQ(stopped.ReadLine(line, &number), nullptr);
    // Without a text, rewinding does nothing and a read gives null.
    CLineList unbound(nullptr);
    unbound.Rewind();
    EXPECT_EQ(unbound.ReadLine(line, &number), nullptr);
}

TEST(LineList, FindLineMatchesWholeNamesAndKeepsTheCursorWhenNotFound)
{
    // The longer name comes first, so a match by prefix would stop at the wrong line.
    std::string text = "EDICT Names\t1\nEDICT\t0\nplain\n";
    CLineList lines(&text);
    char line[CLineList::kLineSize];
    long number = 0;

    EXPECT_TRUE(lines.FindLine("EDICT"));
    ASSERT_NE(lines.ReadLine(line, &number), nullptr);
    EXPECT_STREQ(line, "plain"); // right after the line found
    EXPECT_TRUE(lines.FindLine("plain"));
    // This line lies before the cursor, so a find looks through the whole text.
    EXPECT_TRUE(lines.FindLine("EDICT Names"));

    EXPECT_FALSE(lines.FindLine("EDIC"));
    EXPECT_FALSE(lines.FindLine("edict"));
    ASSERT_NE(lines.ReadLine(line, &number), nullptr);
    EXPECT_STREQ(line, "EDICT"); // where the last find left it
}

TEST(LineList, AppendLineWritesTheKeyItsNumberAndALineFeed)
{
    std::string text;
    CLineList lines(&text);
    lines.AppendLine("edict", 1);
    // The limit of 8 cuts the key to "kanjidic"; 99 is more than "short" has and changes nothing.
    lines.AppendLine("kanjidic-extra", 0, 8);
    lines.AppendLine("bare", std::nullopt);
    lines.AppendLine("short", -3, 99);
    EXPECT_EQ(text, "edict\t1\nkanjidic\t0\nbare\nshort\t-3\n");
    CLineList(nullptr).AppendLine("ignored", 1);
}
