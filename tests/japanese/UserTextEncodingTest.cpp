#include "japanese/UserTextEncoding.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/QStringPrinters.h"
#include "support/UserTextCases.h"

using namespace Qt::StringLiterals;

// Shift-JIS made on Windows reads as CP932, extension rows included; only codes CP932 lacks
// read as Shift_JIS X0213, and nothing is read otherwise than the engine's own text would be
// by any other encoding value.
TEST(UserTextEncoding, WindowsShiftJisReadsAsCp932AndCodesItLacksAsX0213)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        { "\xFB\xFC\x8B\xB4", u"髙橋"_s }, // IBM extension rows
        { "\x8E\x52\xFA\xB1", u"山﨑"_s },
        { "\xED\x40\xFA\x5C", u"纊纊"_s }, // the NEC-selected row and the IBM row
        { "\x87\x40\x87\x90", u"①≒"_s }, // NEC row 13
        { "\xF0\x40", u"\uE000"_s }, // the user area, as Windows maps it
        // Codes CP932 lacks: Shift_JIS X0213, two code points for か゚.
        { "\x86\x40\xEB\x40\x82\xF5", u"ʔ擄か゚"_s },
        { "\x5C\x7E", u"\\~"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(decodeUserText(c.bytes, Encoding::DOSJapanese), c.text);
        EXPECT_EQ(decodeUserText(c.bytes, Encoding::MacJapanese), c.text);
    }
    // A byte neither table holds, and a character cut off at the end, read as nothing.
    EXPECT_FALSE(decodeUserText("a\xFF", Encoding::DOSJapanese));
    EXPECT_FALSE(decodeUserText("a\x88", Encoding::DOSJapanese));
    EXPECT_FALSE(decodeUserText("\x86", Encoding::DOSJapanese));
    // Other encodings read as they always do.
    EXPECT_EQ(decodeUserText("\xFB\xFC", Encoding::ShiftJISX0213), u"騠"_s);
    EXPECT_EQ(decodeUserText("\xC6\xFC", Encoding::EUCJP), u"日"_s);
}

// Every character is written under a code that reads back as it; one that has none is not
// written at all, so that the user is asked before the text is changed.
TEST(UserTextEncoding, WindowsShiftJisIsWrittenSoThatItReadsBackTheSame)
{
    const struct {
        QString text;
        std::optional<QByteArray> bytes;
    } cases[] = {
        { u"髙橋と山﨑\n"_s, QByteArray("\xFB\xFC\x8B\xB4\x82\xC6\x8E\x52\xFA\xB1\n") },
        { u"ʔ擄か゚€"_s, QByteArray("\x86\x40\xEB\x40\x82\xF5\x85\x40") },
        // 纊 has two codes; CP932 writes the IBM one, which reads back as 纊 too.
        { u"纊"_s, QByteArray("\xFA\x5C") },
        // 琦 is also Shift_JIS X0213's EC A4, which CP932 lacks: its CP932 code is the one.
        { *decodeUserText("\xEC\xA4", Encoding::DOSJapanese), QByteArray("\xFB\x67") },
        { u""_s, QByteArray() },
        // CP932 writes these under the codes of \, ~ and ～, and Shift_JIS X0213's codes of
        // them read back as those too.
        { u"¥"_s, std::nullopt },
        { u"a‾"_s, std::nullopt },
        { u"1〜2"_s, std::nullopt },
        // Neither table holds these.
        { u"猫😺"_s, std::nullopt },
        { u"\u309A"_s, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(encodeUserText(c.text, Encoding::DOSJapanese), c.bytes);
        EXPECT_EQ(encodeUserText(c.text, Encoding::MacJapanese), c.bytes);
    }
    EXPECT_EQ(encodeUserText(u"¥"_s, Encoding::ShiftJISX0213), QByteArray("\x5C"));
}

TEST(UserTextEncoding, JapaneseBytesTellTheirEncoding)
{
    const struct {
        QByteArray bytes;
        std::optional<CFStringEncoding> encoding;
    } cases[] = {
        { "\xC6\xFC\xCB\xDC\xB8\xEC", Encoding::EUCJP }, // 日本語
        { "\xA4\xB3\xA4\xEC", Encoding::EUCJP }, // これ: no pair tells, so EUC-JP
        { "\x93\xFA\x96\x7B", Encoding::DOSJapanese }, // 日本
        { "a\x1B$B$3$l\x1B(B", Encoding::ISO2022JP },
        { "\x1B$@$3$l\x1B(J", Encoding::ISO2022JP },
        { "plain", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(japaneseEncodingOfBytes(c.bytes), c.encoding);
    }
}

// A byte that reads as no character is a U+FFFD that keeps it: written back in its place, the
// text gives the bytes read. A kept byte that would join the character after it into another
// one is not written at all.
TEST(UserTextEncoding, BadBytesAreMarkedAndWrittenBackInTheirPlaces)
{
    const struct {
        QByteArray bytes;
        CFStringEncoding encoding;
        QString text;
        QList<UndecodedByte> undecoded;
    } cases[] = {
        // 82 is a lead byte, FF no Shift-JIS byte at all; 髙 reads as CP932 after them.
        { "\x82\xFF\xFB\xFC\r\n", Encoding::DOSJapanese, u"\uFFFD\uFFFD髙\r\n"_s,
            { { 0, '\x82' }, { 1, '\xFF' } } },
        // A character cut off by the line end, and at the end of the text.
        { "\x82\n\x93\xFA\x96", Encoding::MacJapanese, u"\uFFFD\n日\uFFFD"_s,
            { { 0, '\x82' }, { 3, '\x96' } } },
        { "\xA4\xB3\xFF", Encoding::EUCJP, u"こ\uFFFD"_s, { { 1, '\xFF' } } },
        { "\xE7\x8C\xAB\xE7\x8A", Encoding::UTF8, u"猫\uFFFD\uFFFD"_s,
            { { 1, '\xE7' }, { 2, '\x8A' } } },
        { "\xD1\xEE\xE1", Encoding::WindowsCyrillic, u"Соб"_s, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const std::optional<MarkedText> read = decodeMarkingBadBytes(c.bytes, c.encoding);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text, c.text);
        EXPECT_EQ(read->undecoded, c.undecoded);
        EXPECT_EQ(encodeUserText(*read, c.encoding), c.bytes);
    }

    const auto write = [](const QString& text, QList<UndecodedByte> undecoded) {
        return encodeUserText(MarkedText { text, std::move(undecoded) }, Encoding::DOSJapanese);
    };
    // Text typed beside a kept byte is written in the encoding.
    EXPECT_EQ(write(u"猫\uFFFD\n"_s, { { 1, '\x82' } }), QByteArray("\x94\x4C\x82\n"));
    // 82 61 is Ｂ: the kept lead byte would take the "a" typed after it.
    EXPECT_FALSE(write(u"\uFFFDa"_s, { { 0, '\x82' } }));
    // A kept byte stands only on a mark of its own.
    EXPECT_FALSE(write(u"猫"_s, { { 0, '\x82' } }));
    EXPECT_FALSE(write(u"\uFFFD"_s, { { 1, '\x82' } }));
    // The text around the marks must fit the encoding.
    EXPECT_FALSE(write(u"😺\uFFFD"_s, { { 2, '\xFF' } }));
}

// Japanese text with a few bytes that read in no encoding reads in the encoding of the rest;
// Russian text reads as its letters in the code page it was written in, though a Japanese
// encoding reads it whole. From one word to many lines.
TEST(UserTextEncoding, JapaneseWithBadBytesAndRussianReadAsWritten)
{
    for (const yomira::test::UserTextCase& c : yomira::test::userTextCases()) {
        SCOPED_TRACE(c.name);
        const std::optional<CFStringEncoding> found
            = userTextEncoding(c.bytes, Encoding::DetectAutomatically);
        ASSERT_TRUE(found);
        if (c.japanese) {
            EXPECT_EQ(*found, c.encoding);
            EXPECT_EQ(encodingOfMostOfText(c.bytes), c.encoding);
        } else {
            EXPECT_TRUE(yomira::test::isCyrillicCodePage(*found)) << *found;
        }
        const std::optional<MarkedText> read = decodeMarkingBadBytes(c.bytes, *found);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text.split(QRegularExpression(u"[\r\n]+"_s), Qt::SkipEmptyParts), c.lines);
    }
    // What is not Japanese is not taken for it for a few bytes: a Cyrillic word that reads in
    // no Japanese encoding, half-width katakana with a bad byte, ASCII.
    for (const QByteArray& bytes : { QByteArray("\xEA\xEE\xF2"), QByteArray("\xB1\xB2\xFF"),
             QByteArray("cat\n"), QByteArray("\xFF") })
        EXPECT_EQ(encodingOfMostOfText(bytes), std::nullopt) << bytes.toHex().toStdString();
}
