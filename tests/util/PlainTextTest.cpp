#include "util/text/PlainText.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/PlainTextCases.h"

TEST(PlainText, DropsControlsAndReadsTheSeparatorAsItsBullet)
{
    for (const auto& c : yomira::test::plainTextCases()) {
        SCOPED_TRACE(c.what);
        std::string utf8 = c.made;
        makePlainText(utf8);
        EXPECT_EQ(utf8, c.plain);
        EXPECT_EQ(plainText(QString::fromStdString(c.made)).toStdString(), c.plain);
    }
    // The engine's line break is a line feed; a separator cut at the text's end just goes.
    std::string lines = "a\rb\n\xC2\x82";
    makePlainText(lines);
    EXPECT_EQ(lines, "a\nb\n");
}

namespace {

// Byte by byte, as the rules say: what the run-wise walk must give for any mix.
std::string plainByRules(const std::string& made)
{
    std::string plain;
    for (size_t i = 0; i < made.size(); ++i) {
        const auto byte = static_cast<uint8_t>(made[i]);
        const auto next = i + 1 < made.size() ? static_cast<uint8_t>(made[i + 1]) : 0;
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            if (next == 0x82 && i + 2 < made.size() && made[i + 2] == '_') {
                plain += "\xE2\x80\xA2";
                ++i;
            }
            ++i;
        } else if (byte == '\r') {
            plain += '\n';
        } else if ((byte >= 0x20 && byte != 0x7F) || byte == '\t' || byte == '\n') {
            plain += made[i];
        }
    }
    return plain;
}

} // namespace

TEST(PlainText, KeepsTheRunsBetweenChangesInOrder)
{
    // Every order of the pieces that change and the runs that stay, three at a time.
    const std::vector<std::string> pieces { "ab", "\r", "\x01", "\x7F", "\xC2\x82_", "\xC2\x85",
        "\xC2\xA9", "\xE6\xB0\xB4", "\t\n", "\xC2", "_" };
    for (const std::string& a : pieces) {
        for (const std::string& b : pieces) {
            for (const std::string& c : pieces) {
                const std::string made = a + b + c;
                std::string plain = made;
                makePlainText(plain);
                ASSERT_EQ(plain, plainByRules(made)) << ::testing::PrintToString(made);
            }
        }
    }
    // Each piece anywhere in the blocks of bytes looked at together, and again further on.
    for (const std::string& piece : pieces) {
        for (size_t at = 0; at < 40; ++at) {
            const std::string made
                = std::string(at, 'x') + piece + std::string(at % 17, 'y') + piece + "z";
            std::string plain = made;
            makePlainText(plain);
            ASSERT_EQ(plain, plainByRules(made)) << ::testing::PrintToString(made);
        }
    }
}
