// The character table of EUC-JP text against the general decoder it learns from.

#include "formats/udict/CharTableDecoding.h"

#include "support/QStringPrinters.h"
#include "japanese/EncodingConversion.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

// Every character alone, in an order that makes the table learn rows from their middle: a row
// is learned in one call that stops at its unassigned cells, and each cell must come out as
// the decoder gives it on its own, served by the table or left to the decoder.
TEST(CharTableDecoding, EveryCharacterAloneAsTheGeneralDecoder)
{
    std::vector<std::string> characters;
    for (int byte = 0x7F; byte >= 0; --byte)
        characters.emplace_back(1, static_cast<char>(byte));
    for (int lead = 0xA1; lead <= 0xFE + 1; ++lead) {
        // Rows alternate in direction; the last one is the half-width kana after 0x8E.
        const char leadByte = static_cast<char>(lead <= 0xFE ? lead : 0x8E);
        for (int cell = 0; cell < 94; ++cell) {
            const int trail = lead % 2 == 0 ? 0xFE - cell : 0xA1 + cell;
            characters.push_back({ leadByte, static_cast<char>(trail) });
        }
    }
    int served = 0;
    for (const std::string& character : characters) {
        const auto length = static_cast<int64_t>(character.size());
        const std::optional<QString> general
            = createCFStringFromBytes(character.data(), length, Encoding::EUCJP);
        char16_t units[2] = {};
        const std::optional<int64_t> table
            = decodeByCharTable(character.data(), length, units, 2, Encoding::EUCJP);
        if (table) {
            ++served;
            ASSERT_EQ(QString::fromUtf16(units, *table), general)
                << std::hex << int(static_cast<unsigned char>(character[0]));
        }
        ASSERT_EQ(decodeEntryText(character.data(), length, Encoding::EUCJP), general);
    }
    // ASCII, the 63 half-width kana and the 6,879 characters of JIS X 0208.
    EXPECT_EQ(served, 128 + 63 + 6879);
}

// The cases the table leaves to the general decoder, and those it serves, give what it gives.
TEST(CharTableDecoding, LeavesWhatItDoesNotHoldToTheGeneralDecoder)
{
    struct Case {
        const char* name;
        std::string bytes;
        CFStringEncoding encoding;
        int64_t capacity;
        bool tableServes;
    };
    const Case cases[] = {
        { "ASCII and kanji", "a \xC5\xC4\xC3\xE6", Encoding::EUCJP, 8, true },
        { "half-width kana", "\x8E\xB1\x8E\xB2", Encoding::EUCJP, 8, true },
        { "JIS X 0212, three bytes", "\x8F\xB0\xA1", Encoding::EUCJP, 8, false },
        { "lead byte at the end", "\xC5\xC4\xC3", Encoding::EUCJP, 8, false },
        { "a trail byte out of range", "\xC5\x41", Encoding::EUCJP, 8, false },
        { "unassigned row", "\xA9\xA1", Encoding::EUCJP, 8, false },
        { "C1 byte", "\x85", Encoding::EUCJP, 8, false },
        { "no room", "\xC5\xC4\xC3\xE6", Encoding::EUCJP, 1, false },
        { "another encoding", "abc", Encoding::UTF8, 8, false },
    };
    for (const Case& c : cases) {
        char16_t units[8] = {};
        const auto length = static_cast<int64_t>(c.bytes.size());
        const std::optional<int64_t> table
            = decodeByCharTable(c.bytes.data(), length, units, c.capacity, c.encoding);
        ASSERT_EQ(table.has_value(), c.tableServes) << c.name;
        if (table) {
            EXPECT_EQ(QString::fromUtf16(units, *table),
                createCFStringFromBytes(c.bytes.data(), length, c.encoding))
                << c.name;
        }
        EXPECT_EQ(decodeEntryText(c.bytes.data(), length, c.encoding),
            createCFStringFromBytes(c.bytes.data(), length, c.encoding))
            << c.name;
    }
}
