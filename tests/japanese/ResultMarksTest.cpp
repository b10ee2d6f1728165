/*
 * Checks that result marks are found by id as UTF-8 or Shift-JIS text, with null for an id not in
 * the table; edits go to a local table, not the shared one.
 */
#include "japanese/ResultMarks.h"

#include <gtest/gtest.h>

TEST(ResultMarks, ResultMarksCarryTheirUtf8AndShiftJisForms)
{
    const ResultMarkTable& marks = gResultMarks();
    EXPECT_EQ(marks.count, 10);
    EXPECT_EQ(marks.entries[0].id, 2);
    EXPECT_EQ(marks.entries[0].character, 0x25CFu);
    EXPECT_STREQ(marks.FindShiftJIS(2), "\x81\x9C"); // ●
    EXPECT_STREQ(marks.FindUTF8(8), "＊");
    EXPECT_STREQ(marks.FindShiftJIS(8), "\x81\x96");
    EXPECT_STREQ(commonMarkString(), "＊");
    EXPECT_EQ(marks.FindUTF8(11), nullptr);
    EXPECT_EQ(marks.FindShiftJIS(0), nullptr);

    ResultMarkTable table;
    table.Init();
    table.SetEntry(3, 42, QStringLiteral("ab")); // not one character: ignored
    EXPECT_EQ(table.entries[3].id, 4);
    // Slot 10 lies just past the ten marks, so filling it makes the count 11.
    table.SetEntry(10, 42, QString(QChar(0x2192))); // →
    EXPECT_EQ(table.count, 11);
    EXPECT_STREQ(table.FindShiftJIS(42), "\x81\xA8");
}
