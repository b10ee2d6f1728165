/*
 * Checks a mixed set of helpers for dictionary data: item ordering by mode, file stamps, weighted
 * lists, stroke records and string conversion. Items and records are byte strings, some with a
 * length byte or a two-byte code in front, so expected results are given as exact bytes and
 * pointer offsets. The parsers are also run on cut or oversized input and must stop at the NUL and
 * within the buffer they are given.
 */
#include "util/SharedRecords.h"

#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <sys/time.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include <QString>

#include <gtest/gtest.h>

#include "engine/ZDict.h"

using namespace Qt::StringLiterals;

namespace {

// A comparator promises only the sign of its result, so the value is reduced to -1, 0 or 1 before
// comparing.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The sizes travel beside the pointers, so items need no terminator and may be empty.
int compareItems(const LComparator& comparator, std::string_view a, std::string_view b)
{
    return sign(comparator.Compare(
        a.data(), b.data(), static_cast<uint32_t>(a.size()), static_cast<uint32_t>(b.size())));
}

} // namespace

TEST(CUnivComparator, OrdersByMode)
{
    struct Case {
        int16_t mode;
        std::string_view a;
        std::string_view b;
        int order;
    };
    using namespace std::string_view_literals;
    // Orders are for a against b. In the first row 'b' < 'c' in the last byte decides, although
    // the first byte 2 is greater than 1; mode 0 puts the same pair the other way round.
    const Case cases[] = {
        // Mode 1: the bytes after the first decide, then the first byte.
        { 1, "\002ab"sv, "\001ac"sv, -1 },
        { 1, "\001ab"sv, "\002ab"sv, -1 },
        { 1, "\005ab"sv, "\005ab"sv, 0 },
        { 1, "\005a"sv, "\005ab"sv, 0 }, // a shorter item agreeing on its bytes is no different
        { 1, "\001\377"sv, "\002\001"sv, 1 }, // unsigned bytes
        // Mode 2: length-prefixed text, then the lengths, then the whole items.
        { 2, "\002ab"sv, "\003abc"sv, -1 },
        { 2, "\002ba"sv, "\003abc"sv, 1 },
        { 2, "\002abz"sv, "\002aby"sv, 1 },
        { 2, "\011ab"sv, "\011ab"sv, 0 }, // a length byte past the item is cut to the item
        // Other modes: bytes, then length.
        { 0, "ab"sv, "abc"sv, -1 },
        { 0, "\002ab"sv, "\001ac"sv, 1 },
        // An empty item has no first byte: the default order in every mode.
        { 1, ""sv, "\001"sv, -1 },
        { 2, "\001a"sv, ""sv, 1 },
    };
    for (const Case& c : cases) {
        const CUnivComparator comparator(c.mode);
        // The row number is the distance from the start of the table, which works because c is a
        // reference into it.
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " case " << (&c - cases));
        EXPECT_EQ(compareItems(comparator, c.a, c.b), c.order);
        // Swapping the items must turn the sign round, and a tie must stay a tie.
        EXPECT_EQ(compareItems(comparator, c.b, c.a), -c.order);
        // Equality has to agree with the order, even where mode 1 ties items of different length.
        EXPECT_EQ(comparator.IsEqualTo(c.a.data(), c.b.data(), static_cast<uint32_t>(c.a.size()),
                      static_cast<uint32_t>(c.b.size())),
            c.order == 0);
    }
}

TEST(CUnivComparator, CloneKeepsTheModeAndKeySearchNeverMatches)
{
    const CUnivComparator comparator(1);
    const auto clone = comparator.Clone();
    const auto* univ = dynamic_cast<const CUnivComparator*>(clone.get());
    ASSERT_NE(univ, nullptr);
    EXPECT_EQ(univ->mode(), 1);
    // Default order would give 1 for this pair, so -1 shows that the clone really compares in mode
    // 1.
    EXPECT_EQ(compareItems(*clone, "\002ab", "\001ac"), -1);
    // Even identical bytes are no match here.
    EXPECT_FALSE(comparator.IsEqualToKey("ab", 2, "ab"));
}

TEST(DictFileStamp, AddsTheLowByteOfTheFileTimeToTheKnownLength)
{
    // No dictionary gives a stamp of 0 that is not active.
    EXPECT_EQ(dictFileStamp(nullptr).value, 0);
    EXPECT_FALSE(dictFileStamp(nullptr).active);

    yomira::test::TempDir dir;
    const auto path = dir.file("edict");
    yomira::test::writeFile(path, "0123456789");
    const timeval times[2] = { { 0x12345, 0 }, { 0x12345, 0 } }; // low byte 0x45
    ASSERT_EQ(::utimes(path.c_str(), times), 0);

    CZDict dict(path.c_str());
    // The length is asked for while the file exists; the stamp still has it after the file has
    // been removed below.
    dict.GetSize();
    DictFileStamp stamp = dictFileStamp(&dict);
    // The length fills the low 32 bits and the time byte sits just above them: 0x45 and 10 give
    // 0x450000000A.
    EXPECT_EQ(stamp.value, 10 + (int64_t { 0x45 } << 32));
    EXPECT_TRUE(stamp.active);

    // The active flag follows the dictionary's own setting, whereas the value follows the file.
    dict.SetActive(false);
    std::filesystem::remove(path);
    stamp = dictFileStamp(&dict);
    EXPECT_EQ(stamp.value, 10); // the file is gone: its known length alone
    EXPECT_FALSE(stamp.active);
}

TEST(CvPoint, MissingPointIsMinusOneMinusOne)
{
    constexpr CvPoint point(3, -4);
    static_assert(point.x == 3 && point.y == -4);
    EXPECT_EQ(kMissingPoint, CvPoint(-1, -1));
    EXPECT_NE(point, kMissingPoint);
}

TEST(WeightedArray, CountsRepeatsAndSortsHeaviestFirst)
{
    WeightedArray<QString> words;
    words.addObject(u"dog"_s);
    words.addObject(u"cat"_s);
    words.addObject(u"dog"_s);
    // A repeated word raises the weight of its first entry instead of adding another, so three
    // additions make two entries.
    EXPECT_EQ(words.count(), 2);
    EXPECT_EQ(words.weightAtIndex(0), 2);
    EXPECT_EQ(words.weightAtIndex(1), 1);

    words.addObject(u"bird"_s, 5); // a first weight
    words.addObject(u"cat"_s, 3); // an amount added
    // Each item of the array adds 1: fish reaches 2, and cat has 1 + 3 + 1 = 5.
    words.addItemsFromArray({ u"fish"_s, u"fish"_s, u"cat"_s });
    EXPECT_EQ(words.indexOfObject(u"cat"_s), 1);
    EXPECT_EQ(words.weightAtIndex(words.indexOfObject(u"cat"_s)), 5);
    EXPECT_EQ(words.indexOfObject(u"cow"_s), -1);

    words.sort();
    // Equal weights keep the order in which the words were first added: cat before bird at 5, dog
    // before fish at 2.
    const QStringList expected { u"cat"_s, u"bird"_s, u"dog"_s, u"fish"_s };
    const int weights[] = { 5, 5, 2, 2 };
    ASSERT_EQ(words.count(), expected.size());
    for (qsizetype i = 0; i < words.count(); ++i) {
        EXPECT_EQ(words.objectAtIndex(i), expected[i]);
        EXPECT_EQ(words.weightAtIndex(i), weights[i]);
    }
    // One before the first and one past the last are answered with no object and weight 0.
    for (const qsizetype outside : { qsizetype { -1 }, words.count() }) {
        EXPECT_EQ(words.objectAtIndex(outside), std::nullopt);
        EXPECT_EQ(words.weightAtIndex(outside), 0);
    }
}

TEST(StrokeRecords, ParsesGroupsAndStopsAtTheNextRecord)
{
    // Two records: 亜 (0x889F) with three strokes and a variant note, then 唖 (0x88A0).
    const char data[] = "\x88\x9f"
                        "AbCdFfm|note 1\x88\xa0"
                        "Ba";
    // The last record is four bytes long, a two-byte code and "Ba", so it starts four before the
    // NUL.
    const char* const second = data + std::strlen(data) - 4;
    struct Case {
        int maxStrokes;
        const char* letters;
        const char* next;
    };
    // A capital letter opens a stroke and small letters continue it. With a limit of 2, "AbCd" is
    // copied and the walk stops on 'F', at 2 code bytes + 4 letters = 6.
    const Case cases[] = {
        { 2, "AbCd", data + 6 }, // at the third stroke
        { 3, "AbCdFfm", second }, // all strokes, the note skipped
        { 9, "AbCdFfm", second },
        { 0, "", data + 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxStrokes);
        std::array<char, 32> buffer;
        // The filler makes a missing terminator visible, since the string would then run on into
        // '#'.
        buffer.fill('#');
        EXPECT_EQ(parseStrokeRecord(data, c.maxStrokes, buffer.data(), buffer.size()), c.next);
        EXPECT_STREQ(buffer.data(), c.letters);
    }

    // 'E' opens no stroke; the last record ends at the NUL.
    char buffer[8];
    // The literal is split because a hex escape takes in every hex digit after it, and 'A' is one.
    const char odd[] = "\x88\x9f"
                       "AEb";
    EXPECT_EQ(parseStrokeRecord(odd, 5, buffer, sizeof buffer), odd + 3);
    EXPECT_STREQ(buffer, "A");
    const char* last = second;
    // Five strokes are allowed but one is there; the walk stops on the NUL, after 2 code bytes and
    // 2 letters.
    EXPECT_EQ(parseStrokeRecord(last, 5, buffer, sizeof buffer), last + 4);
    EXPECT_STREQ(buffer, "Ba");
    // A record cut inside its code stops at the NUL.
    const char cut[] = "\x88";
    // The code should be two bytes but the first is followed by the NUL. Stepping over both would
    // pass the end of the text.
    EXPECT_EQ(parseStrokeRecord(cut, 5, buffer, sizeof buffer), cut + 1);
    EXPECT_STREQ(buffer, "");
}

TEST(StrokeRecords, NeverWritesPastTheCapacity)
{
    const char data[] = "\x88\x9f"
                        "AbcdBfgCdM|x\x88\xa0";
    std::array<char, 8> buffer;
    buffer.fill('#');
    // The letters that do not fit are dropped, and the walk still reaches the next record.
    EXPECT_EQ(parseStrokeRecord(data, 9, buffer.data(), 4), data + std::strlen(data) - 2);
    // A capacity of 4 leaves room for three letters and the terminator, so the next byte keeps its
    // filler.
    EXPECT_STREQ(buffer.data(), "Abc");
    EXPECT_EQ(buffer[4], '#');

    // With no capacity not even a terminator is written, so the 'A' of the call before is still
    // there.
    EXPECT_EQ(parseStrokeRecord(data, 9, buffer.data(), 0), data + std::strlen(data) - 2);
    EXPECT_EQ(buffer[0], 'A'); // untouched
}

TEST(StrokeRecords, SkipVariantsStopsAtAHighByteOrTheEnd)
{
    const char text[] = "ab|c\x81x";
    // The bar and the letters are passed over; the byte 0x81 at index 4 starts the next record.
    EXPECT_EQ(skipStrokeVariants(text), text + 4);
    const char plain[] = "abc";
    EXPECT_EQ(skipStrokeVariants(plain), plain + 3);
}

TEST(SharedStrings, PercentEscapeKeepsWhatAURLMayHold)
{
    // Characters outside ASCII are escaped byte by byte in UTF-8, so 漢 becomes three escapes.
    // Leaving '%' alone keeps an escaped address from being escaped twice: in "50%25 off" only the
    // space changes.
    const std::pair<QString, QString> cases[] = {
        { u"http://a.jp/b c?q=1&r=2#top"_s, u"http://a.jp/b%20c?q=1&r=2#top"_s },
        { u"http://a.jp/漢字"_s, u"http://a.jp/%E6%BC%A2%E5%AD%97"_s },
        { u"é"_s, u"%C3%A9"_s },
        { u"a\"<>\\^`{|}b"_s, u"a%22%3C%3E%5C%5E%60%7B%7C%7Db"_s },
        { u"tab\there"_s, u"tab%09here"_s },
        { u"100%[x]@y!$'()*+,;=-._~"_s, u"100%[x]@y!$'()*+,;=-._~"_s },
        { u"a%20b%"_s, u"a%20b%"_s }, // '%' stays, escaped or not
        { u"50%25 off"_s, u"50%25%20off"_s },
        { u""_s, u""_s },
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(percentEscapeURL(text), escaped);
}

TEST(SharedStrings, LineEndsAndBytes)
{
    for (const char byte : { '\r', '\n', '\0' })
        EXPECT_TRUE(isOneOfThreeChars(byte, '\r', '\n', '\0'));
    EXPECT_FALSE(isOneOfThreeChars(' ', '\r', '\n', '\0'));

    // Each character takes two bytes in Shift JIS. A length of 1 therefore cuts the first one and
    // gives no string, while a length of 0 gives an empty one.
    const std::string kanji = yomira::test::sjis("漢字");
    EXPECT_EQ(autoreleasedStringWithBytes(kanji.data(), static_cast<int64_t>(kanji.size()), 0x628),
        u"漢字"_s);
    EXPECT_EQ(autoreleasedStringWithBytes(kanji.data(), 0, 0x628), u""_s);
    EXPECT_EQ(autoreleasedStringWithBytes(kanji.data(), 1, 0x628), std::nullopt); // cut character
}
