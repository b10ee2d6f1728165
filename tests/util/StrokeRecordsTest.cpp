#include "util/text/StrokeRecords.h"

#include <array>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

TEST(StrokeRecords, ParsesGroupsAndStopsAtTheNextRecord)
{
    // Two records: 亜 (0x889F) with three strokes and a variant note, then 唖 (0x88A0).
    const char data[] = "\x88\x9f"
                        "AbCdFfm|note 1\x88\xa0"
                        "Ba";
    const char* const second = data + std::strlen(data) - 4;
    struct Case {
        int maxStrokes;
        const char* letters;
        const char* next;
    };
    const Case cases[] = {
        { 2, "AbCd", data + 6 }, // at the third stroke
        { 3, "AbCdFfm", second }, // all strokes, the note skipped
        { 9, "AbCdFfm", second },
        { 0, "", data + 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxStrokes);
        std::array<char, 32> buffer;
        buffer.fill('#');
        EXPECT_EQ(parseStrokeRecord(data, c.maxStrokes, buffer.data(), buffer.size()), c.next);
        EXPECT_STREQ(buffer.data(), c.letters);
    }

    // 'E' opens no stroke; the last record ends at the NUL.
    char buffer[8];
    const char odd[] = "\x88\x9f"
                       "AEb";
    EXPECT_EQ(parseStrokeRecord(odd, 5, buffer, sizeof buffer), odd + 3);
    EXPECT_STREQ(buffer, "A");
    const char* last = second;
    EXPECT_EQ(parseStrokeRecord(last, 5, buffer, sizeof buffer), last + 4);
    EXPECT_STREQ(buffer, "Ba");
    // A record cut inside its code stops at the NUL.
    const char cut[] = "\x88";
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
    EXPECT_STREQ(buffer.data(), "Abc");
    EXPECT_EQ(buffer[4], '#');

    EXPECT_EQ(parseStrokeRecord(data, 9, buffer.data(), 0), data + std::strlen(data) - 2);
    EXPECT_EQ(buffer[0], 'A'); // untouched
}

TEST(StrokeRecords, SkipVariantsStopsAtAHighByteOrTheEnd)
{
    const char text[] = "ab|c\x81x";
    EXPECT_EQ(skipStrokeVariants(text), text + 4);
    const char plain[] = "abc";
    EXPECT_EQ(skipStrokeVariants(plain), plain + 3);
}
