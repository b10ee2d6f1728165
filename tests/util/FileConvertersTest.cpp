/*
 * Tests CZFile conversions and searches, together with the free functions that read the head of a
 * file, on small files in temporary folders. Inputs are built byte by byte, so that the expected
 * output can be worked out from them: index records by indexRecord, dictzip files by the shared
 * fixture. findBestPrefix fills its outputs with marker values before the call, which lets a test
 * tell an untouched output from a written one.
 */
#include "util/files/FileConverters.h"
#include "util/files/CZFile.h"

#include "DictzipFixture.h"
#include "support/TestSupport.h"

using yomira::test::readFile;

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

// One record of a StarDict word index: the word, its NUL, offset and size big-endian.
std::string indexRecord(const std::string& word, int32_t offset, int32_t size)
{
    // Adding the character '\0' appends a real NUL byte, whereas a "\0" literal would append
    // nothing.
    std::string record = word + '\0';
    // The unsigned cast keeps the bit pattern of negative values: -5 is written as FF FF FF FB.
    for (const uint32_t value : { static_cast<uint32_t>(offset), static_cast<uint32_t>(size) })
        for (int shift = 24; shift >= 0; shift -= 8)
            record += static_cast<char>((value >> shift) & 0xFF);
    return record;
}

// The return value of one search with its three outputs.
struct PrefixResult {
    int64_t copied;
    int16_t matched;
    int64_t line;
    std::string copy;
};

PrefixResult findBestPrefix(const std::filesystem::path& path, const char* key, int64_t start = 0)
{
    CZFile file(path.c_str());
    PrefixResult result { 0, -1, -1, "" };
    // Stays "untouched" when the search copies no line.
    char copy[64] = "untouched";
    result.copied
        = file.FindBestPrefixLine(key, 0, start, &result.matched, &result.line, copy, sizeof copy);
    result.copy = copy;
    return result;
}

} // namespace

TEST(IdxDictToText, StarDictRecordsBecomeTextRecords)
{
    TempDir dir;
    const std::string data = "a fruit\nredyellow";
    writeFile(dir.file("fruit.dict"), data);
    // "a fruit\nred" is 11 bytes, so "yellow" starts at 11, and offset 2 with size 5 gives
    // "fruit". The records with size 0 and with a negative offset leave no output, and the word of
    // 300 letters is cut to 255. Each text record ends with '\r', while a '\n' inside an article
    // stays.
    writeFile(dir.file("fruit.idx"),
        indexRecord("apple", 0, 11) + indexRecord("empty", 3, 0) + indexRecord("negative", -5, 3)
            + indexRecord("banana", 11, 6) + indexRecord(std::string(300, 'w'), 2, 5)
            + indexRecord("cherry", 0, 1));
    CZFile file(dir.file("fruit.dict").c_str());
    EXPECT_EQ(file.IdxDictToText(), 0);
    EXPECT_EQ(readFile(dir.file("fruit")),
        "<apple> a fruit\nred\r<banana> yellow\r<" + std::string(255, 'w')
            + "> fruit\r<cherry> a\r");
}

TEST(IdxDictToText, LongArticlesAreCutTo255999Bytes)
{
    TempDir dir;
    // The repeating alphabet makes an article that starts one byte off differ from the expected
    // text.
    std::string data;
    for (int i = 0; data.size() < 300000; ++i)
        data += static_cast<char>('a' + i % 26);
    writeFile(dir.file("big.dict"), data);
    // The two sizes lie on either side of the limit: 300000 is cut to 255999 bytes, while 256000
    // is still written whole.
    writeFile(
        dir.file("big.idx"), indexRecord("long", 0, 300000) + indexRecord("whole", 1, 256000));
    CZFile file(dir.file("big.dict").c_str());
    ASSERT_EQ(file.IdxDictToText(), 0);
    const std::string expected
        = "<long> " + data.substr(0, 255999) + "\r<whole> " + data.substr(1, 256000) + "\r";
    const std::string text = readFile(dir.file("big"));
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected);
}

TEST(IdxDictToText, FailsWithoutADictPathOrAnIndex)
{
    TempDir dir;
    writeFile(dir.file("a.txt"), "x");
    writeFile(dir.file("b.dict"), "x");
    // The first file exists but has no .dict suffix; the second has the suffix but no index beside
    // it.
    EXPECT_EQ(CZFile(dir.file("a.txt").c_str()).IdxDictToText(), -1);
    EXPECT_EQ(CZFile(dir.file("b.dict").c_str()).IdxDictToText(), -1);
}

TEST(Decompress, WritesTheContentBesideAnUpperCaseDzPath)
{
    TempDir dir;
    // At the default chunk length of 58315 this content takes three chunks, the last one of 33370
    // bytes.
    const std::string content = sampleText(150000);
    writeFile(dir.file("words.dict.DZ"), makeDictzip(content));
    CZFile file(dir.file("words.dict.DZ").c_str());
    EXPECT_EQ(file.Decompress(), static_cast<int64_t>(content.size()));
    EXPECT_EQ(readFile(dir.file("words.dict")), content);

    // Without a .dz suffix there is no name to write to, so the call fails.
    writeFile(dir.file("plain.dict"), "x");
    EXPECT_EQ(CZFile(dir.file("plain.dict").c_str()).Decompress(), -1);
}

TEST(Decompress, ADamagedChunkIsAFailureNotAShortCopy)
{
    TempDir dir;
    DictzipOptions options;
    options.chunkLength = 1000;
    std::string bytes = makeDictzip(sampleText(5000), options);
    // 5000 bytes in chunks of 1000 give five table entries of two bytes. The data therefore starts
    // at 22 + 10 = 32, and the size of the first chunk leads to the second. This holds only while
    // the options add no name, comment, header CRC or further subfields.
    const size_t secondChunk
        = kDictzipChunkSizesAt + 2 * 5 + getLittleEndian16(bytes, kDictzipChunkSizesAt);
    // The low three bits of 0xFF announce a reserved deflate block type, so inflating must fail.
    // Eight bytes replace eight, which keeps the chunk table true.
    bytes.replace(secondChunk, 8, 8, '\xFF');
    writeFile(dir.file("damaged.dz"), bytes);
    EXPECT_EQ(CZFile(dir.file("damaged.dz").c_str()).Decompress(), -1);
}

TEST(FindBestPrefixLine, LongestEvenPrefixFollowedByASeparatorWins)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string lines;
        const char* key;
        int16_t matched;
        int64_t line;
        std::string copy;
    };
    const Case cases[] = {
        { "first of equals wins unless a later one ends with '.'",
            "abc\nabcd x\nabcd y\nabcd z.\nabce\nabcd w.\n", "abcd", 4, 3, "abcd z." },
        { "first of equals", "abcd x\nabcd y\n", "abcd", 4, 0, "abcd x" },
        { "continuing with a letter scores 0", "abcde\nabcd\n", "abcd", 4, 1, "abcd" },
        { "nothing shared", "abcdef\nxyz\n", "abcd", 0, 0, "untouched" },
        { "odd match rounded down", "ab:c\n", "abcd", 2, 0, "ab:c" },
        { "CR LF makes two lines", "xy\r\nabcd\r\n", "abcd", 4, 2, "abcd" },
        { "last line without a line end", "a\nabcd", "abcd", 4, 1, "abcd" },
        { "ideographic spaces in the copy", "abcd \xE3\x80\x80\xE3\x80\x80z\n", "abcd", 4, 0,
            "abcd       z" },
    };
    for (const Case& c : cases) {
        writeFile(dir.file("lines.txt"), c.lines);
        const PrefixResult result = findBestPrefix(dir.file("lines.txt"), c.key);
        EXPECT_EQ(result.matched, c.matched) << c.name;
        EXPECT_EQ(result.line, c.line) << c.name;
        EXPECT_EQ(result.copy, c.copy) << c.name;
        EXPECT_EQ(result.copied, c.copy == "untouched" ? 0 : static_cast<int64_t>(c.copy.size()))
            << c.name;
    }
}

TEST(FindBestPrefixLine, StartsAtTheOffsetAndCutsTheCopy)
{
    TempDir dir;
    writeFile(dir.file("lines.txt"), "abcd first\nzz\nabcd second\n");
    EXPECT_EQ(findBestPrefix(dir.file("lines.txt"), "abcd", 11).copy, "abcd second");
    EXPECT_EQ(findBestPrefix(dir.file("lines.txt"), "abcd", 11).line, 1);

    CZFile file(dir.file("lines.txt").c_str());
    // Room for four characters and the NUL. The returned count is that of the cut copy, and both
    // number outputs may be null.
    char copy[5];
    EXPECT_EQ(file.FindBestPrefixLine("abcd", 0, 0, nullptr, nullptr, copy, sizeof copy), 4);
    EXPECT_STREQ(copy, "abcd");
}

TEST(FindBestPrefixLine, LinesLongerThanABlockEndTheScanInsteadOfLoopingForever)
{
    TempDir dir;
    writeFile(dir.file("long.txt"), std::string(70000, 'x') + "\nabcd\n");
    const PrefixResult after = findBestPrefix(dir.file("long.txt"), "abcd");
    EXPECT_EQ(after.matched, 4);
    EXPECT_EQ(after.line, 1);

    // The rest of a block-long line is not a line of its own.
    writeFile(dir.file("long.txt"), std::string(64000, 'x') + "abcd\nabce\n");
    // The "abcd" after 64000 other bytes still belongs to the first line, and "abce" goes on with
    // a letter after the shared "abc", so neither scores.
    EXPECT_EQ(findBestPrefix(dir.file("long.txt"), "abcd").matched, 0);
}

TEST(FileHeadReaders, HeadAndTextUpToTheLastLineEnd)
{
    TempDir dir;
    writeFile(dir.file("ten"), "0123456789");
    // Filled with 'x' so that the NUL after the ten bytes read must come from the call.
    std::vector<char> head(32000, 'x');
    EXPECT_EQ(readFileHead(dir.file("ten").c_str(), head.data(), 32000), 10);
    EXPECT_EQ(std::string(head.data(), 11), std::string("0123456789\0", 11));
    EXPECT_EQ(readFileHead(dir.file("missing").c_str(), head.data(), 10), -1);

    writeFile(dir.file("lines"), "ab\ncd");
    char text[64];
    // Text after the last line end is dropped: "cd" goes and "ab\n" remains. With a size of 3
    // below, two bytes and the NUL fit, and the block holds no line end to cut at.
    EXPECT_EQ(readFileText(dir.file("lines").c_str(), text, sizeof text), 3);
    EXPECT_STREQ(text, "ab\n");
    // Text without a line end, a block of it or a whole one-line file, is kept whole.
    EXPECT_EQ(readFileText(dir.file("lines").c_str(), text, 3), 2);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(readFileText(dir.file("ten").c_str(), text, sizeof text), 10);
    EXPECT_STREQ(text, "0123456789");
    EXPECT_EQ(readFileText(dir.file("missing").c_str(), text, sizeof text), -1);
}

TEST(ShowProgress, PrintsEachNewPercentageOnce)
{
    TempDir dir;
    // With 200 bytes each byte is half a percent: position 84 gives 42, and reading the last byte
    // gives 100.
    writeFile(dir.file("f"), std::string(200, 'x'));
    CZFile file(dir.file("f").c_str());
    ASSERT_GE(file.OpenRead(0), 0);
    ASSERT_EQ(file.Seek(99), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(file.ShowProgressPercent(), 50);
    // The second call returns the same value but adds nothing to the captured output, which holds
    // "50% read" once.
    EXPECT_EQ(file.ShowProgressPercent(), 50);
    file.Seek(84);
    EXPECT_EQ(file.ShowProgressDots(), 42);
    file.Seek(199);
    file.GetChar();
    EXPECT_EQ(file.ShowProgressDots(), 100);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "50% read\n.10\n");
}
