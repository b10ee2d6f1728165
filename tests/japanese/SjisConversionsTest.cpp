// Strings and Shift-JIS codes.

#include "japanese/SjisConversions.h"

#include "support/QStringPrinters.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SjisConversions, CodesOfTheStringsStart)
{
    struct Case {
        const char16_t* text;
        uint16_t code;
    };
    const Case cases[] = {
        { u"", 0 }, // nothing, or a single single-byte character
        { u"a", 0 }, { u"ab", 0x6162 }, // two single-byte characters
        { u"abc", 0x6162 }, { u"漢字", 0x8ABF }, { u"あ", 0x82A0 }, { u"ア", 0x8341 },
        { u"a漢", 0 }, // the double-byte character does not fit after the letter
        { u"ｱｲ", 0xB1B2 }, // half-width katakana are single bytes
        { u"〜", 0x8160 }, // the wave dash both ways
        { u"～", 0x8160 },
        { u"한a", 0 }, // not in the encoding: nothing, rather than a stand-in byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(sjisCodeOfString(QString::fromUtf16(c.text)), c.code)
            << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(sjisCodeOfString(QString()), 0);
}

TEST(SjisConversions, StringsOfCodes)
{
    struct Case {
        uint16_t code;
        const char16_t* text; // null: the code does not decode
    };
    const Case cases[] = {
        { 0x8ABF, u"漢" },
        { 0x889F, u"亜" },
        { 0x82A0, u"あ" },
        { 0x6162, u"ab" },
        { 0x8160, u"〜" }, // U+301C
        { 0x8140, u"　" },
        { 0x81FF, nullptr }, // an unassigned trail byte
        { 0x8100, nullptr },
        { 0xFFFF, nullptr },
    };
    for (const Case& c : cases) {
        const QString text = stringFromSJISCode(c.code);
        if (c.text)
            EXPECT_EQ(text, QString::fromUtf16(c.text)) << std::hex << c.code;
        else
            EXPECT_TRUE(text.isNull()) << std::hex << c.code;
    }
}

TEST(SjisConversions, StringsIntoShiftJisBuffers)
{
    struct Case {
        const char16_t* text;
        int64_t bufferSize;
        const char* bytes;
    };
    const Case cases[] = {
        { u"日本a", 16,
            "\x93\xfa\x96\x7b"
            "a" },
        { u"a한b", 16, "a?b" }, // not in the encoding
        { u"ゔ", 16, "\x82\xf2" }, // only Shift_JIS X0213 holds it
        { u"日本", 4, "\x93\xfa" }, // no half of the second character
        { u"日本", 5, "\x93\xfa\x96\x7b" },
        { u"a", 1, "" }, // no room beside the NUL
        { u"", 16, "" },
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        const QString text = QString::fromUtf16(c.text);
        const char* result = stringToSjisBuffer(text, buffer, c.bufferSize);
        EXPECT_STREQ(result, c.bytes) << text.toStdString() << " in " << c.bufferSize;
        if (*c.bytes) {
            EXPECT_EQ(result, buffer);
        }
    }
}

} // namespace
