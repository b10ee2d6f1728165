/*
 * Checks the dictzip writer on small made-up inputs, byte by byte where the format fixes the
 * value. Inputs get a known modification time before compression, so the header can be predicted
 * and two outputs can be compared whole. The tests go from the header and trailer to chunks
 * inflated one at a time, then to a writer reused over many files, and last to failures, which
 * must leave the folder as it was.
 */
#include "formats/dictzip/DictzipWriter.h"

#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "DictzipFixture.h"
#include "support/TestSupport.h"
#include "util/files/DZFile.h"

#include <fcntl.h>
#include <utime.h>

namespace {

using namespace yomira::test;

constexpr size_t kChunk = kDictzipChunkLength;
constexpr uint32_t kTime = 1'234'567'890;

// Joins two 16-bit halves, the low one first: the bytes 78 56 34 12 give 0x12345678. The high half
// is widened before the shift so that its top bit stays in an unsigned value.
uint32_t littleEndian32(const std::string& bytes, size_t at)
{
    return getLittleEndian16(bytes, at) | (uint32_t { getLittleEndian16(bytes, at + 2) } << 16);
}

// The input written to folder/name with a known time, compressed; the dictzip bytes.
std::string compressed(const TempDir& dir, const std::string& name, const std::string& content)
{
    const std::string path = dir.file(name).string();
    writeFile(path, content);
    // The time is set after writing, which would change it again, and before compressing, which
    // copies it into the header.
    const utimbuf times { kTime, kTime };
    ::utime(path.c_str(), &times);
    EXPECT_EQ(dictzipFile(path.c_str()), 0);
    return readFile(path + ".dz");
}

// Finds where the compressed data starts, just past the NUL that ends the stored name. The search
// begins behind the size table because a chunk size may itself contain a zero byte. For "in.dict"
// with one chunk the name starts at 24 and its NUL is at 31, so the length is 32.
size_t headerLength(const std::string& dz)
{
    const unsigned count = getLittleEndian16(dz, kDictzipChunkCountAt);
    return dz.find('\0', kDictzipChunkSizesAt + 2 * count) + 1;
}

TEST(DictzipWriter, HeaderFieldsAndChunkCounts)
{
    TempDir dir;
    const std::string dz = compressed(dir, "in.dict", "hello");
    // The gzip magic bytes, method 8 for deflate, and the flags 0x0C, which announce an extra
    // field and a file name.
    const unsigned char fixed[] = { 0x1F, 0x8B, 0x08, 0x0C };
    for (size_t i = 0; i < sizeof fixed; ++i)
        EXPECT_EQ(static_cast<unsigned char>(dz[i]), fixed[i]) << i;
    EXPECT_EQ(littleEndian32(dz, 4), kTime);
    // In gzip, 2 here marks the strongest compression, and the 3 in the next byte names Unix as
    // the system.
    EXPECT_EQ(dz[8], 2);
    EXPECT_EQ(dz[9], 3);
    // The extra field holds a four-byte subfield header and eight bytes of data: version, chunk
    // length and chunk count at two bytes each, then one two-byte size for the only chunk.
    EXPECT_EQ(getLittleEndian16(dz, kDictzipExtraLengthAt), 12u);
    EXPECT_EQ(dz.substr(12, 2), "RA");
    EXPECT_EQ(getLittleEndian16(dz, 14), 8u);
    EXPECT_EQ(getLittleEndian16(dz, kDictzipVersionAt), 1u);
    EXPECT_EQ(getLittleEndian16(dz, kDictzipChunkLengthAt), 58315u);
    EXPECT_EQ(getLittleEndian16(dz, kDictzipChunkCountAt), 1u);
    // The stored name is the input's last component.
    EXPECT_EQ(dz.substr(24, 8), std::string("in.dict", 8));

    // Sizes on both sides of a chunk boundary. 58315 bytes still fit one chunk and one byte more
    // opens a second, which makes the extra field 2 * 2 + 10 = 14 bytes long. Empty input has no
    // chunk and an empty size table.
    const struct {
        size_t size;
        unsigned chunks;
    } cases[] = { { 0, 0 }, { 1, 1 }, { kChunk, 1 }, { kChunk + 1, 2 }, { 3 * kChunk, 3 } };
    for (const auto& c : cases) {
        const std::string content = sampleText(c.size);
        const std::string bytes = compressed(dir, "n.dict", content);
        EXPECT_EQ(getLittleEndian16(bytes, kDictzipChunkCountAt), c.chunks) << c.size;
        EXPECT_EQ(getLittleEndian16(bytes, kDictzipExtraLengthAt), 2 * c.chunks + 10) << c.size;
        // A gzip file ends with the CRC-32 of the uncompressed data and then its length, four
        // bytes each.
        EXPECT_EQ(littleEndian32(bytes, bytes.size() - 8),
            crc32(0, reinterpret_cast<const Bytef*>(content.data()),
                static_cast<uInt>(content.size())));
        EXPECT_EQ(littleEndian32(bytes, bytes.size() - 4), c.size);
        bool ended = false;
        // Matching content alone would not show that the stream is properly closed, so the end is
        // checked as well.
        EXPECT_EQ(inflateBytes(bytes, 16 + MAX_WBITS, &ended), content) << c.size;
        EXPECT_TRUE(ended) << c.size;
    }
    // The empty input: the final block alone between the header and CRC 0, size 0.
    const std::string empty = compressed(dir, "e.dict", "");
    // An empty final deflate block with fixed codes has three header bits and a seven-bit end
    // code, which fill two bytes. The other eight are the trailer.
    EXPECT_EQ(empty.size(), headerLength(empty) + 2 + 8);
    EXPECT_EQ(littleEndian32(empty, empty.size() - 8), 0u);
}

TEST(DictzipWriter, EveryChunkInflatesAlone)
{
    TempDir dir;
    // Four full chunks and a last one of 1234 bytes, so the short chunk at the end is covered too.
    const std::string content = sampleText(4 * kChunk + 1234);
    const std::string dz = compressed(dir, "c.dict", content);
    // The table lists compressed sizes, not positions; each chunk's start is the header length
    // plus the sizes before it.
    size_t at = headerLength(dz);
    const unsigned count = getLittleEndian16(dz, kDictzipChunkCountAt);
    ASSERT_EQ(count, 5u);
    for (unsigned k = 0; k < count; ++k) {
        const unsigned size = getLittleEndian16(dz, kDictzipChunkSizesAt + 2 * k);
        // Negative window bits mean raw deflate without a wrapper. Each chunk is inflated from
        // nothing, so one that referred back to data of the chunk before it would fail here.
        const std::string chunk = inflateBytes(dz.substr(at, size), -MAX_WBITS);
        EXPECT_EQ(chunk, content.substr(k * kChunk, kChunk)) << k;
        at += size;
    }

    // DZFile reads any range of it as the input holds it.
    DZFile file(true);
    ASSERT_GE(file.Open(dir.file("c.dict.dz").c_str(), O_RDONLY), 0);
    EXPECT_EQ(file.Size(), static_cast<int64_t>(content.size()));
    std::mt19937 random(43);
    for (int i = 0; i < 50; ++i) {
        const size_t offset = random() % content.size();
        // Lengths run from 0 to 116629, so empty reads and reads across three chunks can both
        // occur.
        const size_t length = random() % (2 * kChunk);
        std::string range(length, '\0');
        const int64_t got = file.dread(static_cast<int64_t>(offset), range.data(), length);
        EXPECT_EQ(range.substr(0, static_cast<size_t>(got)), content.substr(offset, length));
    }
}

// One writer kept over files of every shape, failures among them, writes each file's bytes
// as a writer made for it alone does: nothing of one file's compression leaks into the next.
TEST(DictzipWriter, AWriterKeptFromFileToFileWritesWhatAFreshOneWrites)
{
    TempDir dir;
    std::mt19937 random(7);
    // Random bytes hardly compress, unlike the sample text, and 999 bytes beyond a chunk make a
    // second chunk of them.
    std::string noise(kChunk + 999, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    const std::string input = dir.file("in.dict").string();
    const std::string kept = dir.file("kept.dz").string();
    const std::string fresh = dir.file("fresh.dz").string();
    const utimbuf times { kTime, kTime };
    DictzipWriter writer;
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        { "two chunks of text", sampleText(kChunk + 5000) },
        { "one byte", "x" },
        { "noise", noise },
        { "empty", "" },
        { "the text again", sampleText(kChunk + 5000) },
        { "a short text after noise", sampleText(300) },
    };
    for (const auto& c : cases) {
        writeFile(input, c.content);
        ::utime(input.c_str(), &times);
        ASSERT_EQ(writer.write(input.c_str(), kept.c_str(), false), 0) << c.name;
        ASSERT_EQ(dict_data_zip(input.c_str(), fresh.c_str(), false), 0) << c.name;
        // Whole files can be compared although the outputs are named differently, because the
        // header carries the name and time of the shared input.
        EXPECT_TRUE(readFile(kept) == readFile(fresh)) << c.name;
        // A failure in the middle: the next file still starts afresh.
        EXPECT_EQ(writer.write(dir.path().c_str(), kept.c_str(), false), -1) << c.name;
    }
}

TEST(DictzipWriter, FailuresLeaveNothingBehind)
{
    TempDir dir;
    writeFile(dir.file("in.dict"), "text");
    // A target folder that does not exist, an input that does not exist, an input that cannot
    // be read (a folder), and one of more chunks than the header can list (a sparse file).
    const std::string huge = dir.file("huge.dict").string();
    writeFile(huge, "");
    // One byte more than the largest number of full chunks, so the input needs one chunk too many.
    std::filesystem::resize_file(huge, uint64_t { kDictzipMaxChunks } * kChunk + 1);
    std::filesystem::create_directories(dir.file("folder.dict"));
    // An output from before stands at the target of the folder case; a failed run must not remove
    // or replace it.
    writeFile(dir.file("folder.dict.dz"), "earlier");
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        { dir.file("in.dict").string(), dir.file("missing/in.dict.dz").string() },
        { dir.file("absent.dict").string(), dir.file("absent.dict.dz").string() },
        { dir.file("folder.dict").string(), dir.file("folder.dict.dz").string() },
        { huge, huge + ".dz" },
    };
    // Listed after all the setup, so a partial or temporary file left in this folder by a failed
    // call shows up as a difference.
    const auto before = folderEntryNames(dir.path());
    for (const auto& c : cases)
        EXPECT_EQ(dict_data_zip(c.input.c_str(), c.output.c_str()), -1) << c.input;
    EXPECT_EQ(folderEntryNames(dir.path()), before);
    // Equal names would not reveal an overwritten file, so the content is compared too.
    EXPECT_EQ(readFile(dir.file("folder.dict.dz")), "earlier");
}

} // namespace
