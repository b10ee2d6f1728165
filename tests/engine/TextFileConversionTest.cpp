/*
 * Checks the conversion of a whole text file from one encoding to another: the bytes written, the
 * result codes, and what is left in the folder afterwards. Each case works in a fresh temporary
 * folder, and listing its names shows whether a partial or helper file stayed behind. The tests
 * together hold one rule: the destination gets the complete result, or it is left as it was.
 */
#include "engine/dict/TextFileConversion.h"

#include "japanese/TextConverter.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

TEST(TextFileConversion, ConvertsTheWholeTextWithItsLineEnds)
{
    // Covers an empty line, a CR LF pair and a last line with no end, in two scripts; the result
    // must match byte for byte, so line ends are not unified.
    const std::string text = "猫 cat\n\nкошка\r\nend";
    // With Encoding::Unicode a byte-order mark decides the order and is not copied to the output.
    // The first two rows hold the same units, so the host is taken to be little-endian.
    const struct {
        const char* what;
        std::string bytes;
        CFStringEncoding encoding;
    } cases[] = {
        { "host order, no mark", utf16Bytes(text, false), Encoding::Unicode },
        { "little-endian mark", "\xFF\xFE" + utf16Bytes(text, false), Encoding::Unicode },
        { "big-endian mark", "\xFE\xFF" + utf16Bytes(text, true), Encoding::Unicode },
        { "UTF-16BE", utf16Bytes(text, true), Encoding::UTF16BE },
    };
    for (const auto& c : cases) {
        TempDir folder;
        writeFile(folder.file("a.dsl"), c.bytes);
        EXPECT_EQ(convertTextFile(folder.file("a.dsl").c_str(), c.encoding,
                      folder.file("a.dsl8").c_str(), Encoding::UTF8),
            0)
            << c.what;
        EXPECT_EQ(readFile(folder.file("a.dsl8")), text) << c.what;
    }
}

TEST(TextFileConversion, EqualEncodingsCreateNothing)
{
    TempDir folder;
    writeFile(folder.file("a.txt"), "text");
    // The encodings are compared before any output is made: the folder still holds just the
    // source.
    EXPECT_EQ(convertTextFile(folder.file("a.txt").c_str(), Encoding::UTF8,
                  folder.file("b.txt").c_str(), Encoding::UTF8),
        TextFileConversion::kSameEncoding);
    EXPECT_EQ(folderEntryNames(folder.path()), std::vector<std::string> { "a.txt" });
}

TEST(TextFileConversion, WithoutADestinationItWritesBesideTheSource)
{
    TempDir folder;
    writeFile(folder.file("a.txt"), "猫\n");
    EXPECT_EQ(convertTextFile(
                  folder.file("a.txt").c_str(), Encoding::UTF8, nullptr, Encoding::ShiftJISX0213),
        0);
    // Without a destination the name is that of the source with ".t" added, and the source itself
    // is kept.
    EXPECT_EQ(readFile(folder.file("a.txt.t")), sjis("猫\n"));
    EXPECT_EQ(folderEntryNames(folder.path()), (std::vector<std::string> { "a.txt", "a.txt.t" }));
}

TEST(TextFileConversion, ACharacterAcrossAChunkBorderConvertsWhole)
{
    // 1,024,000 bytes hold 1,023,999 of "a" and the first byte of "é".
    const std::string text = std::string(1023999, 'a') + "é" + std::string(10, 'b') + "猫";
    TempDir folder;
    writeFile(folder.file("big.txt"), text);
    // The first chunk ends in the middle of "é". Its first byte has to be carried into the next
    // chunk; converted alone, it would be an invalid sequence and the conversion would fail.
    ASSERT_EQ(convertTextFile(folder.file("big.txt").c_str(), Encoding::UTF8,
                  folder.file("big.u16").c_str(), Encoding::Unicode),
        0);
    EXPECT_EQ(readFile(folder.file("big.u16")), utf16Bytes(text, false));
}

TEST(TextFileConversion, FailuresLeaveNoOutput)
{
    const struct {
        const char* what;
        std::string bytes;
        CFStringEncoding encoding;
    } cases[] = {
        // The last unit is cut off: nothing more can be consumed.
        { "odd UTF-16", utf16Bytes("abc", false) + "d", Encoding::Unicode },
        { "bad UTF-8", "ab\xFF\xFE cd", Encoding::UTF8 },
        { "UTF-8 cut in a character", "ab\xE7\x8C", Encoding::UTF8 },
    };
    for (const auto& c : cases) {
        TempDir folder;
        writeFile(folder.file("in"), c.bytes);
        // The earlier output must survive a failure, so the result may not replace it until the
        // whole text has been converted.
        writeFile(folder.file("out"), "old");
        EXPECT_NE(convertTextFile(folder.file("in").c_str(), c.encoding, folder.file("out").c_str(),
                      Encoding::EUCJP),
            0)
            << c.what;
        EXPECT_EQ(readFile(folder.file("out")), "old") << c.what;
        EXPECT_EQ(folderEntryNames(folder.path()), (std::vector<std::string> { "in", "out" }))
            << c.what;
    }
    TempDir folder;
    EXPECT_EQ(convertTextFile(nullptr, Encoding::UTF8, nullptr, Encoding::EUCJP),
        TextFileConversion::kNoSource);
    EXPECT_EQ(
        convertTextFile(folder.file("missing").c_str(), Encoding::UTF8, nullptr, Encoding::EUCJP),
        TextFileConversion::kCannotOpenSource);
    // The source is missing here too, yet the code is the one for the encoding: encodings are
    // checked before the source is opened.
    EXPECT_EQ(convertTextFile(folder.file("missing").c_str(), Encoding::UTF8, nullptr, 0xB01),
        kTextUnsupportedEncodingErr);
    EXPECT_TRUE(folderEntryNames(folder.path()).empty());
}

TEST(TextFileConversion, ConvertsInPlace)
{
    TempDir folder;
    writeFile(folder.file("a.txt"), "кошка\n");
    // Source and destination are one path, so the text has to be read in full before it is
    // replaced. Opening the destination for writing first would empty the source.
    EXPECT_EQ(convertTextFile(folder.file("a.txt").c_str(), Encoding::UTF8,
                  folder.file("a.txt").c_str(), Encoding::Unicode),
        0);
    EXPECT_EQ(readFile(folder.file("a.txt")), utf16Bytes("кошка\n", false));
    EXPECT_EQ(folderEntryNames(folder.path()), std::vector<std::string> { "a.txt" });
}
