/*
 * Checks two append-only buffers: CBuffer for bytes and CUniBuffer for UTF-16 text, which also
 * serves as a queue of items. Capacities and GetLength count bytes, while GetCharCount counts
 * 16-bit units. CBuffer refuses what does not fit; CUniBuffer takes a shortened part and still
 * reports success. AppendItem stores items one after another, and NextItem reads them back in that
 * order from a position the buffer keeps.
 */
#include "japanese/TextBuffers.h"

#include <array>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using yomira::test::sjis;

namespace {

std::u16string contentOf(const CUniBuffer& buffer)
{
    return std::u16string(buffer.GetUniChars(), size_t(buffer.GetCharCount()));
}

// The bytes of UTF-16 text, as NextItem hands them out.
std::string bytesOf(const std::u16string& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), 2 * text.size());
}

// A full CBuffer still has one byte unused: 10 bytes into a capacity of 10 are refused whole, 9
// are taken. CUniBuffer differs and can be filled exactly.
TEST(CBuffer, RefusesAppendsThatWouldReachTheCapacity)
{
    CBuffer buffer(10);
    EXPECT_FALSE(buffer.Append("0123456789", 10));
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_TRUE(buffer.Append("012345678", 9));
    EXPECT_EQ(buffer.GetLength(), 9);
    EXPECT_FALSE(buffer.Append("x", 1));

    CBuffer terminated(10);
    EXPECT_TRUE(terminated.Append("abc", 0)); // a count below 1: up to the NUL
    EXPECT_EQ(terminated.GetSize(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(terminated.GetData()), 3), "abc");
    EXPECT_FALSE(terminated.Append(nullptr, 2));
    EXPECT_EQ(terminated.GetCapacity(), 10);
}

TEST(CBuffer, MarkTruncateAndClear)
{
    CBuffer buffer(100);
    EXPECT_FALSE(buffer.Truncate(0)); // nothing to shorten
    buffer.Append("abcd", 4);
    // SetMark returns the current length, 4, and ResetToMark drops what came later, taking the
    // length from 8 back to 4.
    EXPECT_EQ(buffer.SetMark(), 4);
    buffer.Append("efgh", 4);
    buffer.ResetToMark();
    EXPECT_EQ(buffer.GetLength(), 4);

    // Truncate can only shorten: the new length must lie below the current one and not be
    // negative.
    EXPECT_FALSE(buffer.Truncate(4)); // the length itself
    EXPECT_FALSE(buffer.Truncate(-1));
    EXPECT_TRUE(buffer.Truncate(1));
    EXPECT_EQ(buffer.GetLength(), 1);
    buffer.Clear();
    EXPECT_EQ(buffer.GetLength(), 0);
}

// The free 10 bytes are 5 units, but a cut text gets one fewer. Of "ab\ncdefghi" the first 4 units
// are "ab\nc"; the break at index 2 ends the text there, and the break itself is dropped too.
TEST(CUniBuffer, TextThatDoesNotFitIsCutBackToItsLastLineBreak)
{
    struct CutCase {
        std::u16string text;
        std::u16string expectedAppended;
    };
    // Capacity 30 holding 20 bytes: 4 units are taken.
    const CutCase cases[] = {
        { u"ab\ncdefghi", u"ab" },
        { u"abcdefghij", u"abcd" }, // no break among the 4: all kept
        { u"a<p>bcdefg", u"a" },
        { u"abc<br>efg", u"abc<" }, // "<br>" is cut by the room: no break
        { u"\nbcdefghij", u"" },
    };
    for (const CutCase& c : cases) {
        CUniBuffer buffer(30);
        ASSERT_TRUE(buffer.AppendCFString(QStringLiteral("0123456789")));
        ASSERT_EQ(buffer.GetLength(), 20);
        // True even though the text was cut, so callers must compare lengths to notice a loss.
        EXPECT_TRUE(buffer.AppendCFString(QString::fromStdU16String(c.text)));
        EXPECT_EQ(contentOf(buffer), u"0123456789" + c.expectedAppended)
            << QString::fromStdU16String(c.text).toStdString();
    }
}

TEST(CUniBuffer, AppendLimits)
{
    CUniBuffer buffer(20);
    EXPECT_TRUE(buffer.AppendCFString(QStringLiteral("0123456789"))); // exactly the capacity
    EXPECT_EQ(buffer.GetCharCount(), 10);
    EXPECT_TRUE(buffer.AppendCFString(QStringLiteral("x"))); // takes nothing, still true
    EXPECT_EQ(buffer.GetCharCount(), 10);

    // 4,000,000 bytes would hold 2,000,000 units, so the refusal comes from a separate limit of
    // 1,000,000 units per append, not from the room.
    CUniBuffer large(4000000);
    EXPECT_FALSE(large.AppendCFString(QString(1000001, u'x')));
    EXPECT_EQ(large.GetLength(), 0);
    EXPECT_TRUE(large.AppendCFString(QString(1000000, u'x')));
    EXPECT_FALSE(large.AppendCFString(QString()));
    EXPECT_FALSE(large.AppendCFString(QStringLiteral("")));

    CUniBuffer chars(100);
    EXPECT_FALSE(chars.AppendUniChars(u"abc", 0));
    EXPECT_TRUE(chars.AppendUniChars(u"abc", 2));
    EXPECT_TRUE(chars.AppendParagraph());
    EXPECT_EQ(contentOf(chars), u"ab<p>");
}

TEST(CUniBuffer, AppendsTextInTheEncodingOfItsLanguage)
{
    CUniBuffer buffer(200);
    EXPECT_TRUE(buffer.AppendText(1, sjis("漢字").c_str(), 0));
    EXPECT_TRUE(buffer.AppendText(7, "\x8F\xF0\xE8", 3)); // Mac Cyrillic
    EXPECT_TRUE(buffer.AppendTextWithEncoding("caf\xE9", 4, Encoding::ISOLatin1));
    EXPECT_EQ(contentOf(buffer), u"漢字Приcafé");

    // A failed conversion must leave the earlier content as it was, which the check after these
    // calls confirms.
    EXPECT_FALSE(buffer.AppendText(1, "\x82", 1)); // a cut double-byte character
    EXPECT_FALSE(buffer.AppendText(1, "", 0));
    EXPECT_FALSE(buffer.AppendText(1, nullptr, 3));
    EXPECT_EQ(contentOf(buffer), u"漢字Приcafé");

    CUniBuffer full(4);
    EXPECT_TRUE(full.AppendText(0, "abc", 3)); // converted, even though nothing fitted
    // The room is 2 units and a cut uses one fewer, so only "a" went in, as 2 bytes.
    EXPECT_EQ(full.GetLength(), 2);
}

TEST(CUniBuffer, ItemsComeBackInOrder)
{
    CUniBuffer buffer(200);
    ASSERT_TRUE(buffer.AppendItem(0, "first", 0));
    ASSERT_TRUE(buffer.AppendItem(1, sjis("二番").c_str(), 0));

    std::array<char, 256> item {};
    buffer.NextItem(item.data(), int64_t(item.size()));
    EXPECT_EQ(std::memcmp(item.data(), bytesOf(u"first").data(), 10), 0);
    EXPECT_EQ(item[10], '\0');
    buffer.NextItem(item.data(), int64_t(item.size()));
    EXPECT_EQ(std::memcmp(item.data(), bytesOf(u"二番").data(), 4), 0);
    EXPECT_EQ(item[4], '\0');
    // Reading past the last item gives an empty one rather than an error.
    buffer.NextItem(item.data(), int64_t(item.size()));
    EXPECT_EQ(item[0], '\0');
}

TEST(CUniBuffer, LongItemsAreCutButSkippedWhole)
{
    CUniBuffer buffer(1000);
    const std::string longItem(200, 'x'); // 400 bytes of UTF-16
    ASSERT_TRUE(buffer.AppendItem(0, longItem.c_str(), 0));
    ASSERT_TRUE(buffer.AppendItem(0, "next", 0));

    std::array<char, 300> item {};
    item.fill('#');
    buffer.NextItem(item.data(), int64_t(item.size()));
    // The destination has 300 bytes, so the stop at 255 is the limit of an item itself. Offset 254
    // is even and thus the low byte of a little-endian unit, which is why it holds the letter.
    EXPECT_EQ(item[254], 'x'); // the 255th byte
    EXPECT_EQ(item[255], '\0');
    EXPECT_EQ(item[256], '#');
    buffer.NextItem(item.data(), int64_t(item.size()));
    EXPECT_EQ(std::memcmp(item.data(), bytesOf(u"next").data(), 8), 0);
}

TEST(CUniBuffer, NextItemNeverWritesPastTheDestination)
{
    CUniBuffer buffer(100);
    ASSERT_TRUE(buffer.AppendItem(0, "abcdefgh", 0));
    ASSERT_TRUE(buffer.AppendItem(0, "ij", 0));

    std::array<char, 12> item {};
    item.fill('#');
    // Seven bytes end in the middle of the fourth unit: the limit counts bytes, and a cut item may
    // end with half a unit.
    buffer.NextItem(item.data(), 8); // room for 7 bytes and the 0
    EXPECT_EQ(std::memcmp(item.data(), bytesOf(u"abcd").data(), 7), 0);
    EXPECT_EQ(item[7], '\0');
    EXPECT_EQ(item[8], '#');
    buffer.NextItem(item.data(), 8); // the read position moved past the whole first item
    EXPECT_EQ(std::memcmp(item.data(), bytesOf(u"ij").data(), 4), 0);
}

TEST(CUniBuffer, AnItemEndsOnlyAtAWholeZeroUnit)
{
    // 'a' then 一 (U+4E00) is 61 00 00 4E: a zero byte pair across two units.
    CUniBuffer buffer(100);
    ASSERT_TRUE(buffer.AppendItem(1, sjis("a一").c_str(), 0));
    ASSERT_TRUE(buffer.AppendItem(0, "b", 0));

    std::array<char, 16> item {};
    buffer.NextItem(item.data(), int64_t(item.size()));
    // A search for two zero bytes at any offset would stop at offset 1 and lose 一. Getting "b"
    // next shows that the read position also passed the whole item.
    EXPECT_EQ(std::memcmp(item.data(), bytesOf(u"a一").data(), 4), 0);
    buffer.NextItem(item.data(), int64_t(item.size()));
    EXPECT_EQ(std::memcmp(item.data(), bytesOf(u"b").data(), 2), 0);
}

} // namespace
