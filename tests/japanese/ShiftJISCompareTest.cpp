#include "japanese/ShiftJISCompare.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ShiftJISCompare, OrdersByTheShiftJisBytes)
{
    // 亜 (0x889F) precedes 一 (0x88EA) in Shift-JIS, not in Unicode.
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u"亜"_s, u"一"_s), -1);
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u"一"_s, u"亜"_s), 1);
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u"亜"_s, u"亜"_s), 0);
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u""_s, u""_s), -1);
    // A string without a Shift-JIS form, or too long for one, compares as empty.
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u"😀"_s, u"a"_s), -1);
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u"a"_s, u"😀"_s), 1);
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(QString(200, u'亜'), u"a"_s), -1);
}
