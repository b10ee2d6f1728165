/*
 * Exercises CZFile, which reads plain and dictzip files through one interface, with or without a
 * buffer, and writes plain ones. The parameterised tests put the same content in both kinds of
 * file through store and expect the same results. An object gets its path first and must then be
 * opened with OpenRead, OpenReadWrite or Create, or filled by LoadAll, before byte and line reads
 * work. Reads, seeks and the buffer share one position, so many cases mix calls to show that it
 * stays exact. At the end of the content ReadBlock returns 0 where Read returns -1.
 */
#include "util/files/CZFile.h"

#include "DictzipFixture.h"
#include "support/TestSupport.h"

using yomira::test::readFile;

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

// Every line of the file through ReadLine with a buffer of the given size.
std::vector<std::string> readLines(CZFile& file, int64_t size)
{
    std::vector<std::string> lines;
    std::vector<char> text(size);
    int64_t length;
    // An empty line has length 0 and must not end the loop; a negative result marks the end. The
    // buffer size counts the terminating zero.
    while ((length = file.ReadLine(text.data(), size)) >= 0)
        lines.emplace_back(text.data(), length);
    return lines;
}

using Lines = std::vector<std::string>;

// The same content stored plain and as dictzip, so each read is checked on both.
class CZFileKinds : public testing::TestWithParam<bool> {
protected:
    std::filesystem::path store(const std::string& content)
    {
        if (!GetParam()) {
            writeFile(mDir.file("data.dict"), content);
            return mDir.file("data.dict");
        }
        DictzipOptions options;
        // Chunks of 7 bytes make even short content cross chunk borders: the 24 bytes of the
        // stop-byte test fill three chunks and part of a fourth.
        options.chunkLength = 7;
        writeFile(mDir.file("data.dict.dz"), makeDictzip(content, options));
        return mDir.file("data.dict.dz");
    }

    TempDir mDir;
};

} // namespace

TEST_P(CZFileKinds, ByteReadsThroughASmallBufferEqualUnbufferedReads)
{
    const std::string content = sampleText(100);
    const auto path = store(content);
    for (int64_t bufferSize : { 0, 4 }) {
        CZFile file(path.c_str());
        ASSERT_GE(file.OpenRead(bufferSize), 0);
        std::string read;
        for (size_t i = 0; i < content.size(); ++i) {
            const int byte = file.GetChar();
            ASSERT_GE(byte, 0) << "at " << i << " with buffer " << bufferSize;
            read += static_cast<char>(byte);
        }
        EXPECT_EQ(read, content);
        EXPECT_EQ(file.GetChar(), -1);
        EXPECT_EQ(file.GetCharAt(content.size() - 1), static_cast<unsigned char>(content.back()));
        EXPECT_EQ(file.GetCharAt(content.size()), -1);
        // GetCharAt moves the shared position: after byte 37 the next GetChar returns byte 38.
        EXPECT_EQ(file.GetCharAt(37), static_cast<unsigned char>(content[37]));
        EXPECT_EQ(file.GetChar(), static_cast<unsigned char>(content[38]));
    }
}

TEST_P(CZFileKinds, ReadLineEndsAtEachLineBreakAndDropsWhatDoesNotFit)
{
    {
        CZFile file(store("ab\r\ncd").c_str());
        ASSERT_GE(file.OpenRead(4), 0);
        // CR and LF each end a line on their own, so a CR LF pair yields an extra empty line.
        EXPECT_EQ(readLines(file, 16), (Lines { "ab", "", "cd" }));
    }
    {
        CZFile file(store("abc\nd").c_str());
        ASSERT_GE(file.OpenRead(0), 0);
        // Two bytes hold one character and the terminator. The b and c are dropped, and the next
        // read starts at d.
        EXPECT_EQ(readLines(file, 2), (Lines { "a", "d" }));
    }
    {
        // The explicit length keeps the embedded zero byte, which ends a line just like CR and LF.
        CZFile file(store(std::string("x\0y\rz", 5)).c_str());
        ASSERT_GE(file.OpenRead(3), 0);
        EXPECT_EQ(readLines(file, 8), (Lines { "x", "y", "z" }));
        char line[8];
        EXPECT_EQ(file.ReadLineAt(line, sizeof line, 2), 1);
        EXPECT_STREQ(line, "y");
        EXPECT_EQ(file.lineStart(), 2);
    }
}

TEST_P(CZFileKinds, StopByteAndTerminatorReaders)
{
    CZFile file(store("key\tvalue|rest<END>after").c_str());
    ASSERT_GE(file.OpenRead(5), 0);
    char text[64];
    EXPECT_EQ(file.ReadUntil(text, sizeof text, '\t'), 3);
    EXPECT_STREQ(text, "key");
    EXPECT_EQ(file.ReadUntilEither(text, 4, '|', '<'), 3);
    EXPECT_STREQ(text, "val");
    // The byte after a full buffer was dropped: "u" is gone.
    EXPECT_EQ(file.ReadUntilEither(text, sizeof text, '|', '<'), 1);
    EXPECT_STREQ(text, "e");
    EXPECT_EQ(file.ReadToString(text, sizeof text, "<END>"), 4);
    EXPECT_STREQ(text, "rest");
    EXPECT_EQ(file.ReadLine(text, sizeof text), 5);
    EXPECT_STREQ(text, "after");
    EXPECT_EQ(file.ReadToString(text, sizeof text, "<END>"), -1);
    EXPECT_EQ(file.ReadToString(text, sizeof text, std::string(101, 'x').c_str()), -1);
}

TEST_P(CZFileKinds, TwoLinesAndWideLines)
{
    {
        CZFile file(store("one\ntwo\nthree").c_str());
        ASSERT_GE(file.OpenRead(0), 0);
        char text[32];
        // Two lines come back as one text with the break between them: 3 + 1 + 3 = 7. When only
        // one line is left it is returned alone, with length 5.
        EXPECT_EQ(file.ReadTwoLines(text, sizeof text), 7);
        EXPECT_EQ(std::string(text, 7), "one\ntwo");
        EXPECT_EQ(file.ReadTwoLines(text, sizeof text), 5);
        EXPECT_EQ(file.ReadTwoLines(text, sizeof text), -1);
    }
    {
        // "ab" little-endian, "cd" big-endian, then a long line read in pieces.
        const std::string utf16("a\0b\0\n\0\0c\0d\0\r"
                                "1\0"
                                "2\0"
                                "3\0"
                                "4\0",
            20);
        CZFile file(store(utf16).c_str());
        ASSERT_GE(file.OpenRead(4), 0);
        char text[8];
        EXPECT_EQ(file.ReadTextLine(text, sizeof text, true), 4);
        EXPECT_EQ(std::string(text, 4), std::string("a\0b\0", 4));
        EXPECT_EQ(file.ReadWideLine(text, sizeof text), 4);
        EXPECT_EQ(std::string(text, 4), std::string("\0c\0d", 4));
        // Size 5 leaves room for two 2-byte characters and one zero byte. Unlike in ReadLine, the
        // rest is kept, and the next call returns 3 and 4.
        EXPECT_EQ(file.ReadWideLine(text, 5), 4);
        EXPECT_EQ(std::string(text, 5),
            std::string("1\0"
                        "2\0\0",
                5));
        EXPECT_EQ(file.ReadWideLine(text, 5), 4);
        EXPECT_EQ(file.ReadWideLine(text, 5), -1);
    }
}

TEST_P(CZFileKinds, SeekAtTheContentSizeAndBlockReads)
{
    const std::string content = sampleText(50);
    CZFile file(store(content).c_str());
    ASSERT_GE(file.OpenRead(8), 0);
    EXPECT_EQ(file.Seek(49), 0);
    EXPECT_EQ(file.GetChar(), static_cast<unsigned char>(content[49]));
    EXPECT_EQ(file.GetChar(), -1);
    // Only the dictzip kind is held to this: its valid offsets end at the last byte, 49, and the
    // content size itself is refused.
    if (GetParam()) {
        EXPECT_EQ(file.Seek(50), -1);
    }

    char block[64];
    ASSERT_EQ(file.Seek(10), 0);
    EXPECT_EQ(file.ReadBlock(block, 5), 5);
    EXPECT_EQ(std::string(block, 5), content.substr(10, 5));
    EXPECT_EQ(file.position(), 15);
    EXPECT_EQ(file.Tell(), 15);
    // Of the 64 bytes asked for, 50 - 15 = 35 are left. At the end ReadBlock gives 0, while ReadAt
    // below gives -1.
    EXPECT_EQ(file.ReadBlock(block, 64), 35);
    EXPECT_EQ(file.ReadBlock(block, 64), 0);

    EXPECT_EQ(file.ReadAt(block, 4, 20), 4);
    EXPECT_EQ(std::string(block, 4), content.substr(20, 4));
    EXPECT_EQ(file.ReadAt(block, 10, 45), 5);
    EXPECT_EQ(file.ReadAt(block, 4, 50), -1);
}

// Read and ReadAt copy out of the buffer window by window: requests across several windows,
// larger than a window, cut at the end, and the byte reads after them carry on from there.
TEST_P(CZFileKinds, ReadsAcrossBufferWindowsCarryOnWhereTheyStopped)
{
    const std::string content = sampleText(120);
    const auto path = store(content);
    for (const int64_t bufferSize : { 0, 4, 16, 512 }) {
        SCOPED_TRACE("buffer " + std::to_string(bufferSize));
        CZFile file(path.c_str());
        ASSERT_GE(file.OpenRead(bufferSize), 0);
        std::string out(64, '\0');
        // With a window of 4 bytes this takes nine full windows and one byte of a tenth; with 512
        // it fits in one.
        ASSERT_EQ(file.Read(out.data(), 37), 37);
        EXPECT_EQ(out.substr(0, 37), content.substr(0, 37));
        EXPECT_EQ(file.GetChar(), static_cast<unsigned char>(content[37]));
        ASSERT_EQ(file.Read(out.data(), 20), 20);
        EXPECT_EQ(out.substr(0, 20), content.substr(38, 20));

        // ReadAt takes the count before the offset. It reads bytes 3 to 52 and leaves the position
        // at 53, giving up the place reached earlier.
        EXPECT_EQ(file.ReadAt(out.data(), 50, 3), 50);
        EXPECT_EQ(out.substr(0, 50), content.substr(3, 50));
        EXPECT_EQ(file.GetChar(), static_cast<unsigned char>(content[53]));
        EXPECT_EQ(file.ReadAt(out.data(), 64, 100), 20); // cut at the end
        EXPECT_EQ(out.substr(0, 20), content.substr(100));
        // Read at the end returns -1 rather than 0, so a loop must not wait for 0.
        EXPECT_EQ(file.Read(out.data(), 8), -1);
        EXPECT_EQ(file.ReadAt(out.data(), 1, 120), -1);
        EXPECT_EQ(file.ReadAt(out.data(), 2, 119), 1);
        EXPECT_EQ(out[0], content.back());
    }
}

// A read window never exceeds the content (kept at 4096 bytes at least), so that opening a
// small file with a large buffer costs little; what the window holds reads back the same.
TEST_P(CZFileKinds, AReadWindowIsNoWiderThanTheContent)
{
    struct Case {
        int64_t contentSize, asked, window;
    };
    // The window is the size asked for, limited to the larger of 4096 and the content size. With
    // 256000 asked, 100 bytes of content give 4096 and 10000 bytes give 10000. For dictzip the
    // unpacked size counts, not the size of the file.
    for (const Case& c : std::initializer_list<Case> { { 100, 256000, 4096 },
             { 10000, 256000, 10000 }, { 10000, 512, 512 }, { 30000, 20000, 20000 } }) {
        SCOPED_TRACE(std::to_string(c.contentSize) + " bytes, " + std::to_string(c.asked));
        const std::string content = sampleText(c.contentSize);
        const auto path = store(content);
        CZFile file(path.c_str());
        ASSERT_GE(file.OpenRead(c.asked), 0);
        EXPECT_EQ(file.bufferSize(), c.window);
        std::string out(content.size(), '\0');
        ASSERT_EQ(file.Read(out.data(), c.contentSize), c.contentSize);
        EXPECT_EQ(out, content);
        ASSERT_EQ(file.ReadAt(out.data(), 7, c.contentSize - 7), 7);
        EXPECT_EQ(out.substr(0, 7), content.substr(c.contentSize - 7));
    }
}

// A buffer reads ahead; Tell is where the next read starts, whatever the buffer holds.
TEST_P(CZFileKinds, TellIsWhereTheNextReadStarts)
{
    // The first break is at offset 10, "second" starts at 11, its CR and LF are at 17 and 18,
    // "third" starts at 19, and the size is 24.
    const std::string content = "first line\nsecond\r\nthird";
    const auto path = store(content);
    for (const int64_t bufferSize : { 0, 4, 512 }) {
        SCOPED_TRACE("buffer " + std::to_string(bufferSize));
        CZFile file(path.c_str());
        ASSERT_GE(file.OpenRead(bufferSize), 0);
        EXPECT_EQ(file.Tell(), 0);
        char line[32];
        ASSERT_EQ(file.ReadLine(line, sizeof line), 10);
        EXPECT_EQ(file.Tell(), 11);
        ASSERT_EQ(file.GetChar(), 's');
        EXPECT_EQ(file.Tell(), 12);
        char block[4];
        ASSERT_EQ(file.Read(block, 4), 4);
        EXPECT_EQ(file.Tell(), 16);
        ASSERT_EQ(file.Seek(19), 0);
        ASSERT_EQ(file.ReadLine(line, sizeof line), 5);
        EXPECT_EQ(std::string(line), "third");
        EXPECT_EQ(file.Tell(), static_cast<int64_t>(content.size()));
    }
}

TEST_P(CZFileKinds, GetCharsServesRequestsOfAnySizeAndGivesMinusOneAtTheEnd)
{
    const std::string content = sampleText(200);
    CZFile file(store(content).c_str());
    ASSERT_GE(file.OpenRead(16), 0);
    struct Case {
        int64_t offset, count, delivered;
    };
    // Inside the buffer, beyond it, larger than it, cut at the end; then inside again.
    for (const Case& c : std::initializer_list<Case> { { 0, 10, 10 }, { 5, 8, 8 }, { 12, 10, 10 },
             { 30, 100, 100 }, { 35, 4, 4 }, { 195, 10, 5 }, { 190, 16, 10 }, { 0, 0, 0 } }) {
        std::string out(c.count, '\0');
        // The count goes in as the number of bytes wanted and comes back as the number delivered,
        // while the return value is 0 on success. At offset 195 of 200, asking for 10 sets it to
        // 5.
        int64_t count = c.count;
        ASSERT_EQ(file.GetChars(out.data(), count, c.offset), 0) << c.offset;
        EXPECT_EQ(count, c.delivered);
        EXPECT_EQ(out.substr(0, count), content.substr(c.offset, c.delivered)) << c.offset;
        EXPECT_EQ(file.position(), c.offset + c.delivered);
    }
    char byte;
    int64_t one = 1;
    // A start at the content size gives -1, unlike a request that begins earlier and is merely cut
    // short.
    EXPECT_EQ(file.GetChars(&byte, one, 200), -1);
    int64_t negative = -1;
    EXPECT_EQ(file.GetChars(&byte, negative, 0), -1);
}

TEST(CZFile, GetCharsOfADictzipFileReachesContentFarLargerThanTheFile)
{
    TempDir dir;
    const std::string content = sampleText(200000);
    writeFile(dir.file("big.dict.dz"), makeDictzip(content));
    CZFile file(dir.file("big.dict.dz").c_str());
    // knownLength is the size of the packed file. This makes sure that offsets such as 150000 lie
    // far beyond it, so a limit taken from the file size would fail the reads below.
    ASSERT_LT(3 * file.knownLength(), static_cast<int64_t>(content.size()));
    for (const int64_t bufferSize : { 0, 4096 }) {
        ASSERT_GE(file.OpenRead(bufferSize), 0);
        struct Case {
            int64_t offset, count, delivered;
        };
        for (const Case& c : std::initializer_list<Case> { { 0, 200000, 200000 },
                 { 150000, 40000, 40000 }, { 199000, 5000, 1000 }, { 10, 1000, 1000 } }) {
            std::string out(c.count, '\0');
            int64_t count = c.count;
            ASSERT_EQ(file.GetChars(out.data(), count, c.offset), 0) << c.offset;
            EXPECT_EQ(count, c.delivered) << c.offset;
            EXPECT_EQ(out.substr(0, count), content.substr(c.offset, c.delivered)) << c.offset;
        }
        file.Close();
    }
}

TEST_P(CZFileKinds, LoadAllServesTheWholeContentFromMemory)
{
    const std::string content = sampleText(300);
    CZFile file(store(content).c_str());
    // LoadAll needs no OpenRead before it and returns the size of the content, not of the packed
    // file.
    EXPECT_EQ(file.LoadAll(), static_cast<int64_t>(content.size()));
    EXPECT_EQ(file.Tell(), -1); // the descriptor is closed
    std::string read;
    for (int byte; (byte = file.GetChar()) >= 0;)
        read += static_cast<char>(byte);
    EXPECT_EQ(read, content);
    char part[8];
    int64_t count = 8;
    ASSERT_EQ(file.GetChars(part, count, 100), 0);
    EXPECT_EQ(std::string(part, 8), content.substr(100, 8));
    // GetChars left the position at 108, so reading the first line needs a fresh start.
    file.Rewind();
    char line[128];
    EXPECT_GT(file.ReadLine(line, sizeof line), 0);
    EXPECT_EQ(std::string(line) + "\n", content.substr(0, content.find('\n') + 1));
    // Seeking moves within memory: a line read from any start, nothing past the end.
    const size_t second = content.find('\n') + 1;
    ASSERT_EQ(file.Seek(static_cast<int64_t>(second)), 0);
    EXPECT_EQ(file.ReadLine(line, sizeof line),
        static_cast<int64_t>(content.find('\n', second) - second));
    EXPECT_EQ(file.lineStart(), static_cast<int64_t>(second));
    EXPECT_EQ(file.Seek(static_cast<int64_t>(content.size()) + 1), -1);
    EXPECT_EQ(file.Seek(-1), -1);
    // Lines at any address, as a search reads the entries it found.
    EXPECT_EQ(file.ReadLineAt(line, sizeof line, static_cast<int64_t>(second)),
        static_cast<int64_t>(content.find('\n', second) - second));
    EXPECT_EQ(std::string(line), content.substr(second, content.find('\n', second) - second));
    EXPECT_EQ(file.ReadLineAt(line, sizeof line, static_cast<int64_t>(content.size())), -1);
    EXPECT_EQ(file.ReadLineAt(line, sizeof line, -1), -1);
    // A block read needs the file again.
    EXPECT_EQ(file.ReadBlock(part, 4), -1);
}

INSTANTIATE_TEST_SUITE_P(PlainAndDictzip, CZFileKinds, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "Dictzip" : "Plain"; });

TEST(CZFile, PathDecidesCompressionAndClosedFilesRefuseEverything)
{
    TempDir dir;
    // The suffix counts in upper case too: taken as a plain file, plain.GZ would open without a
    // header.
    writeFile(dir.file("plain.GZ"), "not gzip");
    CZFile file(dir.file("plain.GZ").c_str());
    EXPECT_EQ(file.knownLength(), 8);
    EXPECT_EQ(file.OpenRead(0), -1); // a ".gz" path needs the dictzip header
    EXPECT_STREQ(file.FileName(), "plain.GZ");

    char byte;
    int64_t count = 1;
    EXPECT_EQ(file.GetChar(), -1);
    EXPECT_EQ(file.GetCharAt(0), -1);
    EXPECT_EQ(file.GetChars(&byte, count, 0), -1);
    EXPECT_EQ(file.Read(&byte, 1), -1);
    EXPECT_EQ(file.ReadBlock(&byte, 1), -1);
    EXPECT_EQ(file.Seek(0), -1);
    EXPECT_EQ(file.PutChar('x'), -1);
    EXPECT_EQ(file.WriteString("x"), -1);
    EXPECT_EQ(file.Flush(), -1);
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.SetLength(0), -1);
    EXPECT_EQ(file.GetSize(), 8); // works on the path
}

TEST(CZFile, PutCharWritesEachFullBufferAtOnceAndFlushAndCloseTheRest)
{
    TempDir dir;
    const auto path = dir.file("out.txt");
    CZFile file(path.c_str());
    ASSERT_GE(file.Create(4), 0);
    for (char c : std::string("abc"))
        ASSERT_EQ(file.PutChar(c), 0);
    // readFile opens the file on its own, so it sees only what has left the buffer: nothing after
    // three bytes, then all four once the buffer is full.
    EXPECT_EQ(readFile(path), "");
    ASSERT_EQ(file.PutChar('d'), 0);
    EXPECT_EQ(readFile(path), "abcd");
    EXPECT_EQ(file.WriteString("efghij"), 6);
    EXPECT_EQ(readFile(path), "abcdefgh");
    // All ten bytes count although "ij" is still in the buffer; knownLength includes unflushed
    // data.
    EXPECT_EQ(file.knownLength(), 10);
    EXPECT_EQ(file.FlushAndClose(), 0);
    EXPECT_EQ(readFile(path), "abcdefghij");
}

TEST(CZFile, WriteHelpersAndIntegerRoundTrip)
{
    TempDir dir;
    const auto path = dir.file("ints.bin");
    CZFile out(path.c_str());
    ASSERT_GE(out.Create(0), 0);
    // Integers are written most significant byte first in the given width. The sizes add up to 4 +
    // 2 + 6 + 5 + 3 + 2 = 22, where the lines include their CR or LF.
    EXPECT_EQ(out.WriteInt(0x01020304, 4), 4);
    EXPECT_EQ(out.WriteInt(0xABCD, 2), 2);
    const int64_t values[] = { 7, 0x0A0B0C };
    EXPECT_EQ(out.WriteInts(values, 2, 3), 6);
    EXPECT_EQ(out.WriteLine("line"), 5);
    EXPECT_EQ(out.WriteLineLF("lf"), 3);
    EXPECT_EQ(out.Transfer(2, 2, const_cast<char*>("zz")), 2);
    EXPECT_EQ(out.FlushAndClose(), 0);
    EXPECT_EQ(readFile(path),
        std::string("\x01\x02\x03\x04\xAB\xCD\x00\x00\x07\x0A\x0B\x0C"
                    "line\rlf\nzz",
            22));

    CZFile in(path.c_str());
    ASSERT_GE(in.OpenRead(3), 0);
    EXPECT_EQ(in.ReadLong(), 0x01020304);
    uint32_t value = 0;
    EXPECT_EQ(in.ReadInt(value, 2), 2);
    EXPECT_EQ(value, 0xABCDu);
    int64_t read[2] = {};
    EXPECT_EQ(in.ReadInts(read, 2, 3), 6);
    EXPECT_EQ(read[0], 7);
    EXPECT_EQ(read[1], 0x0A0B0C);
    ASSERT_EQ(in.Seek(20), 0);
    // The value alone looks like a complete 00 00 7A 7A, so callers must check the returned count
    // to notice missing bytes.
    EXPECT_EQ(in.ReadInt(value, 4), 2); // two bytes left
    EXPECT_EQ(value, 0x7A7Au);
    EXPECT_EQ(in.ReadLong(), -1); // missing bytes count as 0xFF
}

TEST(CZFile, LineBlocksCarriageReturnsAndNextLineStart)
{
    TempDir dir;
    writeFile(dir.file("lines.txt"), std::string("one\ntwo\0three\rfour", 18));
    CZFile file(dir.file("lines.txt").c_str());
    char block[32];
    // Closed: opened for the read and closed again.
    EXPECT_EQ(file.ReadLinesBlock(block, 16), 13); // the CR after "three"
    EXPECT_EQ(file.Tell(), -1);

    ASSERT_GE(file.OpenRead(0), 0);
    EXPECT_EQ(file.ReadAtWithCR(block, 10, 0), 10);
    // The LF at 3 and the zero byte at 7 both arrive as CR.
    EXPECT_EQ(std::string(block, 10), "one\rtwo\rth");
    ASSERT_EQ(file.Seek(0), 0);
    // The result is the start of the second line, not the new position, so a caller has to Seek
    // there before reading it.
    EXPECT_EQ(file.NextLineStart(), 4);
    EXPECT_EQ(file.position(), 13); // back on the CR after "three"
}

// Mended faults.

TEST(CZFile, SeekDoesNotLeaveStaleBufferedBytes)
{
    TempDir dir;
    const std::string content = sampleText(64);
    writeFile(dir.file("f.txt"), content);
    CZFile file(dir.file("f.txt").c_str());
    ASSERT_GE(file.OpenRead(32), 0);
    file.GetChar(); // the buffer holds bytes 0..31
    ASSERT_EQ(file.Seek(10), 0);
    // Byte 12 also lies in the old window of 0 to 31. If the window were taken to start at 10
    // without a refill, index 2 would return byte 2.
    EXPECT_EQ(file.GetCharAt(12), static_cast<unsigned char>(content[12]));
    ASSERT_EQ(file.Seek(20), 0);
    char part[4];
    int64_t count = 4;
    ASSERT_EQ(file.GetChars(part, count, 20), 0);
    EXPECT_EQ(std::string(part, 4), content.substr(20, 4));
}

TEST(CZFile, FlushAfterBufferedReadsWritesNothing)
{
    TempDir dir;
    writeFile(dir.file("f.txt"), "0123456789");
    CZFile file(dir.file("f.txt").c_str());
    ASSERT_GE(file.OpenReadWrite(4), 0);
    for (int i = 0; i < 6; ++i)
        file.GetChar();
    // By now the buffer holds bytes 4 to 7, which were read and not changed. Writing them out at
    // offset 8 would turn the file into 012345674567.
    EXPECT_EQ(file.FlushAndClose(), 0);
    EXPECT_EQ(readFile(dir.file("f.txt")), "0123456789");
}

TEST(CZFile, RawWritesAfterBufferedWritesKeepTheOrder)
{
    TempDir dir;
    CZFile file(dir.file("f.txt").c_str());
    ASSERT_GE(file.Create(8), 0);
    file.WriteString("abc");
    // "abc" still waits in the buffer because its 8 bytes are not full. It must be written out
    // first, or XYZ would land ahead of it.
    file.WriteRaw("XYZ", 3);
    file.WriteString("de");
    EXPECT_EQ(file.FlushAndClose(), 0);
    EXPECT_EQ(readFile(dir.file("f.txt")), "abcXYZde");
}

// Reads and writes are positional: the offset a seek or a read leaves is where the next raw
// write goes, and a read at an offset does not move where writing continues otherwise.
TEST(CZFile, SeeksAndReadsPlaceTheNextRawWrite)
{
    TempDir dir;
    writeFile(dir.file("f.txt"), "0123456789");
    CZFile file(dir.file("f.txt").c_str());
    ASSERT_GE(file.OpenReadWrite(0), 0);
    ASSERT_EQ(file.Seek(3), 0);
    EXPECT_EQ(file.WriteRaw("XY", 2), 2);
    EXPECT_EQ(file.Tell(), 5);
    char two[2];
    // The read covers offsets 7 and 8 and leaves the position at 9, so Z replaces the last digit
    // and not the byte at 5.
    EXPECT_EQ(file.ReadAt(two, 2, 7), 2); // continues after what it read
    EXPECT_EQ(file.WriteRaw("Z", 1), 1);
    EXPECT_EQ(file.FlushAndClose(), 0);
    EXPECT_EQ(readFile(dir.file("f.txt")), "012XY5678Z");
}

TEST(CZFile, PutCharOutsideTheBufferFailsInsteadOfEndingTheProcess)
{
    TempDir dir;
    writeFile(dir.file("f.txt"), "0123456789");
    CZFile file(dir.file("f.txt").c_str());
    ASSERT_GE(file.OpenReadWrite(4), 0);
    for (int i = 0; i < 4; ++i)
        file.GetChar(); // position 4, one past the buffer's window
    EXPECT_EQ(file.PutChar('x'), -1);
}

TEST(CZFile, CreateEmptyMakeEmptyRenameAndRemove)
{
    TempDir dir;
    writeFile(dir.file("a.txt"), "content");
    CZFile file;
    EXPECT_TRUE(file.CreateEmpty(dir.file("a.txt").c_str()));
    EXPECT_EQ(readFile(dir.file("a.txt")), "");
    writeFile(dir.file("a.txt"), "again");
    // CreateEmpty stored the path in the object, so MakeEmpty needs no argument.
    EXPECT_EQ(file.MakeEmpty(), 0);
    EXPECT_EQ(std::filesystem::file_size(dir.file("a.txt")), 0u);
    EXPECT_EQ(file.Rename(dir.file("b.txt").c_str()), 0);
    // Rename moves the file but leaves the object's path alone, so work on b.txt needs a new
    // CZFile.
    EXPECT_STREQ(file.GetPath(), dir.file("a.txt").c_str());
    EXPECT_TRUE(std::filesystem::exists(dir.file("b.txt")));
    CZFile renamed(dir.file("b.txt").c_str());
    EXPECT_EQ(renamed.Remove(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.txt")));
    EXPECT_FALSE(file.CreateEmpty(dir.file("no/such/folder").c_str()));
}
