/*
 * Checks the tables that order and fold Mac Cyrillic letters, byte by byte and over a string. Two
 * mappings are kept apart: cyrToLower gives a sort key that follows the alphabet from 0xDE, with ё
 * on the key of е, while cyrFoldByte gives a lower-case byte of the code page.
 */
#include "japanese/Cyrillic.h"

#include "MacCyrillicText.h"

#include <string>

#include <gtest/gtest.h>

using yomira::test::macCyrillic;

namespace {

// Where char is signed, 0xE0 would read as -32 and match no key, hence the cast.
uint8_t byteOf(const std::string& text, size_t index)
{
    return static_cast<uint8_t>(text[index]);
}

} // namespace

TEST(CyrillicTable, BoundsAndYoEntries)
{
    CyrillicTable table;
    // Junk goes in first, so that a zero at 'a' proves the init clears entries it does not fill.
    table.lowerKey.fill(0x55);
    initCyrillicTable(table);
    EXPECT_EQ(table.lowBase, 0xDE);
    EXPECT_EQ(table.upBase, 0x80);
    EXPECT_EQ(table.lowTop, 0xFE);
    EXPECT_EQ(table.upTop, 0xDD);
    EXPECT_EQ(table.lowerKey['a'], 0); // cleared before filling
    EXPECT_EQ(table.upperKey[0xDE], 0);
    EXPECT_EQ(table.lowerKey[0xDE], table.lowerKey[0xE5]);
    EXPECT_EQ(table.upperKey[0xDD], table.upperKey[0x85]);

    const CyrillicTable& global = globalCyrillicTable();
    EXPECT_EQ(global.lowerKey, table.lowerKey);
    EXPECT_EQ(global.upperKey, table.upperKey);
}

TEST(CyrillicTable, KeysFollowTheAlphabetWithYoAsYe)
{
    // The code page comes from the C library, so the table is checked against another source.
    const std::string lower = macCyrillic("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    const std::string upper = macCyrillic("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    ASSERT_EQ(lower.size(), 33u);
    ASSERT_EQ(upper.size(), 33u);
    for (size_t i = 0; i < lower.size(); ++i) {
        // ё at 6 shares 0xE3 with е, and ж at 7 keeps 0xE5, so no letter has key 0xE4. The last
        // letter, я at 32, reaches 0xFE, the table's lowTop.
        const size_t index = i == 6 ? 5 : i; // ё sorts as е
        EXPECT_EQ(cyrToLower(byteOf(lower, i)), 0xDE + index) << i;
        EXPECT_EQ(cyrToLower(byteOf(upper, i)), 0xDE + index) << i;
        EXPECT_TRUE(isUpperCaseLetterByte(byteOf(upper, i)));
        EXPECT_FALSE(isUpperCaseLetterByte(byteOf(lower, i)));
        EXPECT_TRUE(isMacCyrillicLowerByte(byteOf(lower, i)));
    }
}

TEST(CyrillicTable, FoldingOfSingleBytes)
{
    // Byte order is not alphabet order: я is 0xDF, just before а at 0xE0, yet its key 0xFE sorts
    // it last.
    const struct {
        uint8_t byte;
        uint8_t key; // cyrToLower
        uint8_t folded; // cyrFoldByte
    } cases[] = {
        { 0x80, 0xDE, 0xE0 }, // А
        { 0xE0, 0xDE, 0xE0 }, // а
        { 0xDD, 0xE3, 0xE5 }, // Ё: key of е, folded to е
        { 0xDE, 0xE3, 0xDE }, // ё stays ё when folded
        { 0x9F, 0xFE, 0xDF }, // Я
        { 0x81, 0xDF, 0xE1 }, // Б
        { 'Q', 'q', 'q' },
        { '?', '?', '?' },
        { '1', '1', '1' },
        { 0xA0, 0xA0, 0xA0 }, // not a letter
        { 0xFF, 0xFF, 0xFF },
    };
    const CyrillicTable& table = globalCyrillicTable();
    for (const auto& c : cases) {
        EXPECT_EQ(cyrToLower(c.byte), c.key) << std::hex << int(c.byte);
        EXPECT_EQ(cyrillicFoldKey(table, c.byte), c.key) << std::hex << int(c.byte);
        EXPECT_EQ(cyrFoldByte(table, c.byte), c.folded) << std::hex << int(c.byte);
    }

    std::string text = macCyrillic("ЁЛКА Tree ёлка");
    cyrStrToLower(table, text.data());
    EXPECT_EQ(text, macCyrillic("елка tree ёлка"));
}
