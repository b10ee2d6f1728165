/*
 * Checks the lookup that turns a kind and a 16-bit code into UTF-8 text. The pair is the key: a
 * code known for one kind is null for another. The result lives in one buffer shared by all calls
 * here, so a caller must copy it before the next lookup.
 */
#include "util/text/Gaiji.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

TEST(Gaiji, KnownCodesGiveTheirUtf8Text)
{
    struct Case {
        int kind;
        uint16_t code;
        const char* text;
    };
    const Case cases[] = {
        { 2, 0xA121, "\xE4\xBB\xBF" }, // 仿
        { 5, 0xA422, "\xEF\xBC\xBB\xE6\x96\x87\xEF\xBC\xBD" }, // ［文］, all nine bytes
        { 1, 0xC455, "[\xE6\x96\x87]" }, // [文]
        { 8, 0xA36B, "\xE2\x85\xA0" }, // Ⅰ
        { 6, 0xA129, "\xEF\xBD\x9E\xCC\x81" }, // ～ and a combining acute accent
    };
    for (const Case& c : cases) {
        const char* text = gaijiToUTF8(c.code, c.kind);
        // Stops before the string comparison, which needs a non-null text.
        ASSERT_NE(text, nullptr) << c.kind << " " << std::hex << c.code;
        EXPECT_STREQ(text, c.text);
    }
}

TEST(Gaiji, UnknownKindsAndCodesGiveNull)
{
    EXPECT_EQ(gaijiToUTF8(0xA422, 9), nullptr);
    EXPECT_EQ(gaijiToUTF8(0xA422, 0), nullptr);
    EXPECT_EQ(gaijiToUTF8(0xA422, -1), nullptr);
    EXPECT_EQ(gaijiToUTF8(0xA422, 2), nullptr); // another book's code
    EXPECT_EQ(gaijiToUTF8(0xFFFF, 5), nullptr);
}

TEST(Gaiji, EachCallOverwritesTheSharedText)
{
    const char* first = gaijiToUTF8(0xA121, 2);
    // Copied now, because the next call rewrites the bytes that first points to.
    const std::string kept = first;
    const char* second = gaijiToUTF8(0xA36B, 8);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "\xE2\x85\xA0");
    EXPECT_EQ(kept, "\xE4\xBB\xBF");
}
