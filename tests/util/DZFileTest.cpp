#include "util/files/DZFile.h"

#include "DictzipFixture.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"

using yomira::test::readFile;

#include <fcntl.h>
#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

constexpr int kChunk = 58315;

std::string readRange(DZFile& file, int64_t offset, int64_t count)
{
    std::string out(count, '\0');
    const int64_t got = file.dread(offset, out.data(), count);
    out.resize(got < 0 ? 0 : got);
    return got < 0 ? "<error>" : out;
}

} // namespace

TEST(DZFile, ReadsRangesAcrossChunkBordersOfAThreeChunkFile)
{
    TempDir dir;
    const std::string content = sampleText(2 * kChunk + 1000);
    writeFile(dir.file("t.dz"), makeDictzip(content));
    DZFile file(true);
    ASSERT_GE(file.Open(dir.file("t.dz").c_str(), O_RDONLY), 0);
    EXPECT_EQ(file.Size(), static_cast<int64_t>(content.size()));

    struct Range {
        int64_t offset, count;
    };
    const Range ranges[] = {
        { kChunk - 10, kChunk + 20 }, // spans both borders
        { 0, 5 },
        { kChunk, 1 }, // first byte of a chunk
        { 2 * kChunk - 1, 2 },
        { static_cast<int64_t>(content.size()) - 1, 1 }, // the last byte
        { static_cast<int64_t>(content.size()) - 3, 100 }, // cut at the end
        { 10, 0 },
    };
    for (const Range& r : ranges)
        EXPECT_EQ(readRange(file, r.offset, r.count), content.substr(r.offset, r.count))
            << "offset " << r.offset;
    char byte;
    EXPECT_EQ(file.dread(content.size(), &byte, 1), 0);
    EXPECT_EQ(file.dread(content.size() + 5000, &byte, 1), 0);
    EXPECT_EQ(file.dread(-1, &byte, 1), -1);
}

TEST(DZFile, OptionalHeaderPartsAndFurtherSubfieldsAreSkipped)
{
    TempDir dir;
    const std::string content = sampleText(3000);
    DictzipOptions withNames;
    withNames.chunkLength = 1000;
    withNames.fileName = "sample.dict";
    withNames.comment = "a comment before the data";
    DictzipOptions withCrc = withNames;
    withCrc.headerCrc = true;
    DictzipOptions withSubfield;
    withSubfield.chunkLength = 1000;
    withSubfield.extraAfter = std::string("XY\x02\x00zz", 6);

    for (const DictzipOptions& options : { withNames, withCrc, withSubfield }) {
        writeFile(dir.file("t.dz"), makeDictzip(content, options));
        DZFile file(true);
        ASSERT_GE(file.Open(dir.file("t.dz").c_str(), O_RDONLY), 0);
        EXPECT_EQ(readRange(file, 0, 3000), content);
        EXPECT_EQ(readRange(file, 999, 2), content.substr(999, 2));
    }
}

TEST(DZFile, RefusesHeadersThatAreNotSoundDictzip)
{
    const std::string content = sampleText(5000);
    DictzipOptions small;
    small.chunkLength = 1000;
    const std::string good = makeDictzip(content, small);
    const unsigned chunkCount = getLittleEndian16(good, kDictzipChunkCountAt);

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    auto damaged = [&](const char* name, auto change) {
        std::string bytes = good;
        change(bytes);
        cases.push_back({ name, bytes });
    };
    DictzipOptions noRandomAccess = small;
    noRandomAccess.randomAccessField = false;
    noRandomAccess.extraAfter = std::string("XY\x02\x00zz", 6);
    cases.push_back({ "plain gzip extra field", makeDictzip(content, noRandomAccess) });
    DictzipOptions version2 = small;
    version2.version = 2;
    cases.push_back({ "version 2", makeDictzip(content, version2) });
    damaged("magic", [](std::string& b) { b[1] = 'x'; });
    damaged("method", [](std::string& b) { b[2] = 7; });
    damaged("no FEXTRA", [](std::string& b) { b[kDictzipFlagsAt] = 0; });
    damaged(
        "chunk length 0", [](std::string& b) { putLittleEndian16(b, kDictzipChunkLengthAt, 0); });
    damaged("XLEN too short for the table", [&](std::string& b) {
        putLittleEndian16(b, kDictzipExtraLengthAt, 10 + 2 * chunkCount - 2);
    });
    // Chunks too small to hold any deflate data: every read would fail on them.
    for (const unsigned size : { 0U, 1U, 2U })
        damaged(size == 0 ? "chunk sizes 0" : size == 1 ? "chunk sizes 1" : "chunk sizes 2",
            [&](std::string& b) {
                for (unsigned i = 0; i < chunkCount; ++i)
                    putLittleEndian16(b, kDictzipChunkSizesAt + 2 * i, size);
            });
    damaged("chunk larger than the buffer",
        [](std::string& b) { putLittleEndian16(b, kDictzipChunkSizesAt, 1000 + 1000 / 9 + 13); });
    damaged("chunks past the end of the file", [](std::string& b) {
        putLittleEndian16(b, kDictzipChunkSizesAt, 1000 + 1000 / 9 + 12);
        b.resize(b.size() - 8);
    });
    damaged("file name without its NUL", [&](std::string& b) {
        b[kDictzipFlagsAt] |= 0x08;
        b.resize(kDictzipChunkSizesAt + 2 * chunkCount);
        b += "name";
    });
    damaged("content size beyond the chunk table", [](std::string& b) {
        b[b.size() - 2] = 1; // ISIZE + 65536
    });
    damaged("truncated header", [](std::string& b) { b.resize(21); });
    damaged("empty file", [](std::string& b) { b.clear(); });

    TempDir dir;
    for (const Case& c : cases) {
        writeFile(dir.file("t.dz"), c.bytes);
        DZFile file(true);
        EXPECT_EQ(file.Open(dir.file("t.dz").c_str(), O_RDONLY), -1) << c.name;
        char byte;
        EXPECT_EQ(file.dread(0, &byte, 1), -1) << c.name << ": left open";
    }
}

TEST(DZFile, DamagedChunkFailsAloneAndTheNextChunkStillReads)
{
    TempDir dir;
    const std::string content = sampleText(3000);
    DictzipOptions options;
    options.chunkLength = 1000;
    std::string bytes = makeDictzip(content, options);
    const size_t dataStart = kDictzipChunkSizesAt + 2 * 3;
    const unsigned firstSize = getLittleEndian16(bytes, kDictzipChunkSizesAt);
    for (size_t i = dataStart + firstSize; i < dataStart + firstSize + 20; ++i)
        bytes[i] = '\xFF'; // the second chunk's first bytes
    writeFile(dir.file("t.dz"), bytes);

    MessageCapture messages;
    DZFile file(true);
    ASSERT_GE(file.Open(dir.file("t.dz").c_str(), O_RDONLY), 0);
    EXPECT_EQ(readRange(file, 1500, 10), "<error>");
    EXPECT_EQ(readRange(file, 2500, 10), content.substr(2500, 10));
    EXPECT_EQ(readRange(file, 10, 10), content.substr(10, 10));
    // Reported once, with the file's name, however often the chunk is read.
    EXPECT_EQ(readRange(file, 1600, 10), "<error>");
    ASSERT_EQ(messages.lines().size(), 1) << messages.lines().join('\n').toStdString();
    EXPECT_TRUE(messages.lines().front().contains(QString::fromStdString(dir.file("t.dz"))));
}

TEST(DZFile, PlainFileReportsItsLengthAndReadsLikeRead)
{
    TempDir dir;
    writeFile(dir.file("plain.dict"), "0123456789");
    DZFile file(false);
    EXPECT_EQ(file.Size(), -1);
    ASSERT_GE(file.Open(dir.file("plain.dict").c_str(), O_RDONLY), 0);
    EXPECT_EQ(file.Size(), 10);
    EXPECT_EQ(readRange(file, 3, 4), "3456");
    EXPECT_EQ(readRange(file, 8, 10), "89");
    EXPECT_EQ(readRange(file, 10, 1), "");
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Close(), 0);
    char byte;
    EXPECT_EQ(file.dread(0, &byte, 1), -1);
}

TEST(DZFile, UnzipWritesTheContentWithoutTheLastExtension)
{
    TempDir dir;
    const std::string content = sampleText(100000);
    writeFile(dir.file("words.dict.dz"), makeDictzip(content));
    DZFile file(true);
    EXPECT_EQ(file.Unzip(dir.file("words.dict.dz").c_str()), static_cast<int64_t>(content.size()));
    EXPECT_EQ(readFile(dir.file("words.dict")), content);

    EXPECT_EQ(file.Unzip(nullptr), 0);
    EXPECT_EQ(file.Unzip(dir.file("missing.dz").c_str()), 0);
    std::filesystem::create_directory(dir.file("folder.d"));
    writeFile(dir.file("folder.d/noextension"), "x");
    EXPECT_EQ(file.Unzip(dir.file("folder.d/noextension").c_str()), 0);
}
