#include "util/text/StringBytes.h"

#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

using namespace Utils;
using namespace Qt::StringLiterals;

namespace {

TEST(StringBytes, HexTextInBothDirections)
{
    EXPECT_EQ(stringToHex(u"AB"_s), u"0x41 0x42 "_s);
    EXPECT_EQ(stringToHex(u"あ"_s), u"0x3042 "_s);
    EXPECT_EQ(stringFromHex(u"4142"_s), u"AB"_s);
    EXPECT_EQ(stringFromHex(u"41427"_s), u"AB"_s); // an odd last digit is ignored
    EXPECT_EQ(stringFromHex(u"zz41"_s), QString(QChar(0)) + u"A"_s); // strtol reads no digit
    EXPECT_EQ(stringFromHex(u"4F80"_s), std::nullopt); // 0x80 is not ASCII
}

TEST(StringBytes, CappedUtf8CopyCutsAtANonLetterOrWritesNothing)
{
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(utf8String(u"日本"_s, buffer, 7), 6);
    EXPECT_STREQ(buffer, "日本");

    // 17 bytes into 10: one byte a character, so the cut is the space before index 10.
    EXPECT_EQ(utf8String(u"hello world again"_s, buffer, 10), 5);
    EXPECT_STREQ(buffer, "hello");

    // Three bytes a character and no ASCII non-letter: cut at 10 / 3 - 2 characters.
    EXPECT_EQ(utf8String(u"日本語の文章です"_s, buffer, 10), 3);
    EXPECT_STREQ(buffer, "日");

    // The average hides the wide head: the cut text still does not fit.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(utf8String(u"日本語aaaaaaaaaaaaaaaaaaaa"_s, buffer, 5), 0);
    EXPECT_EQ(buffer[0], 'x');

    EXPECT_EQ(utf8String(u""_s, buffer, 10), 0);
    EXPECT_EQ(utf8String(QString(QChar(0xD800)), buffer, 10), 0); // no UTF-8 form
    EXPECT_EQ(utf8String(u"abc"_s, buffer, 0), 0);
}

} // namespace
