/*
 * Checks the lookup from Windows code page numbers to encodings against a table of pairs, and that
 * the encodings found this way also have a converter. Zero, negative and unheld numbers must come
 * back as Undetermined.
 */
#include "japanese/EncodingTable.h"

#include <gtest/gtest.h>

TEST(EncodingTable, WindowsCodePagesNameTheirEncodings)
{
    const struct {
        int codePage;
        CFStringEncoding encoding;
    } cases[] = {
        { 1250, 0x501 },
        { 1251, Encoding::WindowsCyrillic },
        { 1252, Encoding::WindowsLatin1 },
        { 1253, 0x503 },
        { 1258, 0x508 },
        { 932, Encoding::DOSJapanese },
        { 28591, Encoding::ISOLatin1 },
        { 28595, Encoding::ISOLatinCyrillic },
        { 28605, 0x20F },
        { 10000, Encoding::MacRoman },
        { 20866, Encoding::KOI8R },
        { 65001, Encoding::UTF8 },
        // Not held: part 12 of ISO 8859 was never published, 437 has no converter here.
        { 28602, Encoding::Undetermined },
        { 437, Encoding::Undetermined },
        { 0, Encoding::Undetermined },
        { -1252, Encoding::Undetermined },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(encodingOfWindowsCodePage(c.codePage), c.encoding);
        // Undetermined rows stop at the lookup: they name no encoding whose availability could be
        // asked for.
        if (c.encoding != Encoding::Undetermined) {
            EXPECT_TRUE(isEncodingAvailable(c.encoding));
        }
    }
}
