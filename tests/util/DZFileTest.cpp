/*
 * Tests DZFile, which reads byte ranges of the uncompressed content out of either a dictzip file
 * or a plain one, chosen by the constructor's flag. Fixtures are built with makeDictzip, written
 * to a temporary folder, opened and read through dread or positionalRead, and the result is
 * compared with the same substring of the original text. Further tests damage, cut or replace the
 * file at different moments, since a bad header must fail in Open but a bad chunk only in the
 * reads that touch it. The last two cover the inflated copy, a separate file that an open DZFile
 * can write and that a later one can attach to read from instead of the chunks.
 */
#include "util/files/DZFile.h"

#include "DictzipFixture.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"

using yomira::test::readFile;

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

// The ranges in the first test put the chunk borders at multiples of this, so it has to agree with
// the chunk length makeDictzip uses by default.
constexpr int kChunk = 58315;

// Turns a failed read into "<error>", so that it can't be mistaken for the empty string that a
// read at the end of the content gives. A short read shrinks the result to the bytes delivered.
std::string readRange(DZFile& file, int64_t offset, int64_t count)
{
    std::string out(count, '\0');
    const int64_t got = file.dread(offset, out.data(), count);
    out.resize(got < 0 ? 0 : got);
    return got < 0 ? "<error>" : out;
}

// The content zipped in chunks of 1000 bytes, so that a few kilobytes span several.
std::string zippedInSmallChunks(const std::string& content)
{
    DictzipOptions options;
    options.chunkLength = 1000;
    return makeDictzip(content, options);
}

} // namespace

TEST(DZFile, ReadsRangesAcrossChunkBordersOfAThreeChunkFile)
{
    TempDir dir;
    // Two full chunks and a third of 1000 bytes.
    const std::string content = sampleText(2 * kChunk + 1000);
    writeFile(dir.file("t.dz"), makeDictzip(content));
    DZFile file(true);
    ASSERT_GE(file.Open(dir.file("t.dz").c_str(), O_RDONLY), 0);
    EXPECT_EQ(file.Size(), static_cast<int64_t>(content.size()));

    struct Range {
        int64_t offset, count;
    };
    // The first range ends at 2 * kChunk + 10, so one read joins the tail of the first chunk, the
    // whole second and the head of the third.
    const Range ranges[] = {
        { kChunk - 10, kChunk + 20 }, // spans both borders
        { 0, 5 },
        { kChunk, 1 }, // first byte of a chunk
        { 2 * kChunk - 1, 2 },
        { static_cast<int64_t>(content.size()) - 1, 1 }, // the last byte
        { static_cast<int64_t>(content.size()) - 3, 100 }, // cut at the end
        { 10, 0 },
    };
    // substr cuts its count at the end of the string just as dread must: the range starting 3
    // bytes before the end expects 3 bytes, not 100.
    for (const Range& r : ranges)
        EXPECT_EQ(readRange(file, r.offset, r.count), content.substr(r.offset, r.count))
            << "offset " << r.offset;
    // At or beyond the end a read gives 0 bytes, which is not an error; a negative offset is one.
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
    // Copied from withNames, so this header carries name, comment and checksum together, and the
    // reader has to step over them in that order to find the data.
    DictzipOptions withCrc = withNames;
    withCrc.headerCrc = true;
    DictzipOptions withSubfield;
    withSubfield.chunkLength = 1000;
    // Subfield "XY" with the little-endian length 2 and the data "zz". The explicit 6 is needed
    // because the literal holds a NUL, where the string would otherwise end.
    withSubfield.extraAfter = std::string("XY\x02\x00zz", 6);

    for (const DictzipOptions& options : { withNames, withCrc, withSubfield }) {
        writeFile(dir.file("t.dz"), makeDictzip(content, options));
        DZFile file(true);
        ASSERT_GE(file.Open(dir.file("t.dz").c_str(), O_RDONLY), 0);
        EXPECT_EQ(readRange(file, 0, 3000), content);
        // Bytes 999 and 1000 lie in the first and second chunk, so a wrong start of the data or a
        // wrong chunk size would show here.
        EXPECT_EQ(readRange(file, 999, 2), content.substr(999, 2));
    }
}

TEST(DZFile, RefusesHeadersThatAreNotSoundDictzip)
{
    const std::string content = sampleText(5000);
    DictzipOptions small;
    small.chunkLength = 1000;
    const std::string good = makeDictzip(content, small);
    // 5 for this content: 5000 bytes in chunks of 1000.
    const unsigned chunkCount = getLittleEndian16(good, kDictzipChunkCountAt);

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Applies one change to a fresh copy of the good file, so a refusal can only come from that
    // change.
    auto damaged = [&](const char* name, auto change) {
        std::string bytes = good;
        change(bytes);
        cases.push_back({ name, bytes });
    };
    // The header still has an extra field, but without the "RA" subfield there is no chunk table
    // to seek with.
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
    // The sound length is 4 bytes of subfield header, 6 of fixed fields and 2 for each chunk, 20
    // here. 18 leaves the last table entry outside the extra field.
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
    // The limit is the chunk length plus a ninth plus 12: 1000 + 111 + 12 = 1123. This entry says
    // 1124.
    damaged("chunk larger than the buffer",
        [](std::string& b) { putLittleEndian16(b, kDictzipChunkSizesAt, 1000 + 1000 / 9 + 13); });
    // 1123 stays within the buffer limit tested above, so what is wrong here is the sum of the
    // table, which reaches beyond the end of the file.
    damaged("chunks past the end of the file", [](std::string& b) {
        putLittleEndian16(b, kDictzipChunkSizesAt, 1000 + 1000 / 9 + 12);
        b.resize(b.size() - 8);
    });
    // Sets the name flag and ends the file inside the name, so a search for the closing NUL runs
    // out of bytes.
    damaged("file name without its NUL", [&](std::string& b) {
        b[kDictzipFlagsAt] |= 0x08;
        b.resize(kDictzipChunkSizesAt + 2 * chunkCount);
        b += "name";
    });
    // ISIZE is the last four bytes, lowest first, so this sets its third byte: 5000 becomes 70536,
    // while five chunks of 1000 can hold only 5000.
    damaged("content size beyond the chunk table", [](std::string& b) {
        b[b.size() - 2] = 1; // ISIZE + 65536
    });
    // The fields before the chunk table take 22 bytes, so the cut falls in the middle of the chunk
    // count.
    damaged("truncated header", [](std::string& b) { b.resize(21); });
    damaged("empty file", [](std::string& b) { b.clear(); });

    TempDir dir;
    for (const Case& c : cases) {
        writeFile(dir.file("t.dz"), c.bytes);
        DZFile file(true);
        EXPECT_EQ(file.Open(dir.file("t.dz").c_str(), O_RDONLY), -1) << c.name;
        char byte;
        // A refused Open must leave the object closed, so that a later read fails instead of using
        // a half-read header.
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
    // Three chunks give three 2-byte table entries, and with no name or comment in the header the
    // data follows at once.
    const size_t dataStart = kDictzipChunkSizesAt + 2 * 3;
    const unsigned firstSize = getLittleEndian16(bytes, kDictzipChunkSizesAt);
    // The three low bits of 0xFF announce a deflate block of the reserved type, so inflate fails
    // at the very start of the chunk. The table stays intact, and that is why Open still succeeds.
    for (size_t i = dataStart + firstSize; i < dataStart + firstSize + 20; ++i)
        bytes[i] = '\xFF'; // the second chunk's first bytes
    writeFile(dir.file("t.dz"), bytes);

    MessageCapture messages;
    DZFile file(true);
    ASSERT_GE(file.Open(dir.file("t.dz").c_str(), O_RDONLY), 0);
    EXPECT_EQ(readRange(file, 1500, 10), "<error>");
    // Read straight after the failure: the third chunk must inflate from a fresh state, whatever
    // the failed one left behind.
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
    // There is no size before Open; -1 keeps this apart from an empty file.
    EXPECT_EQ(file.Size(), -1);
    ASSERT_GE(file.Open(dir.file("plain.dict").c_str(), O_RDONLY), 0);
    EXPECT_EQ(file.Size(), 10);
    EXPECT_EQ(readRange(file, 3, 4), "3456");
    EXPECT_EQ(readRange(file, 8, 10), "89");
    EXPECT_EQ(readRange(file, 10, 1), "");
    EXPECT_EQ(file.Close(), 0);
    // Closing twice is allowed and gives 0 again, but reads after it fail.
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
    // The target is the path without its last extension, so "words.dict.dz" is written to
    // "words.dict" beside it. The result is the number of bytes written.
    EXPECT_EQ(file.Unzip(dir.file("words.dict.dz").c_str()), static_cast<int64_t>(content.size()));
    EXPECT_EQ(readFile(dir.file("words.dict")), content);

    // Unlike Open and dread, Unzip answers 0 rather than -1 when it can't work.
    EXPECT_EQ(file.Unzip(nullptr), 0);
    EXPECT_EQ(file.Unzip(dir.file("missing.dz").c_str()), 0);
    // The only dot is in the folder's name. Taking that for the extension would send the output to
    // a file called "folder".
    std::filesystem::create_directory(dir.file("folder.d"));
    writeFile(dir.file("folder.d/noextension"), "x");
    EXPECT_EQ(file.Unzip(dir.file("folder.d/noextension").c_str()), 0);
}

TEST(DZFile, CachedChunksServeEveryOrderOfReads)
{
    // 40 chunks, more than the cache holds: every order must come back with the right bytes,
    // whether a chunk is found in the cache, evicted or inflated again.
    TempDir dir;
    // 39 full chunks and a last one of 500 bytes.
    const std::string content = sampleText(39'500);
    DictzipOptions options;
    options.chunkLength = 1000;
    writeFile(dir.file("t.dz"), makeDictzip(content, options));
    DZFile file(true);
    ASSERT_GE(file.Open(dir.file("t.dz").c_str(), O_RDONLY), 0);

    std::vector<int64_t> forward, backward, pingPong, random;
    for (int64_t at = 0; at < 39'500; at += 700)
        forward.push_back(at);
    backward.assign(forward.rbegin(), forward.rend());
    // Returns to the first and last chunk around each step through the middle ones, so two chunks
    // stay in steady use while the others push through the cache.
    for (int64_t chunk = 1; chunk < 39; ++chunk)
        pingPong.insert(pingPong.end(), { 5, chunk * 1000 + 3, 39'000 });
    // The fixed seed repeats the same offsets in each run, so a failure can be reproduced.
    std::mt19937 numbers(71);
    for (int i = 0; i < 600; ++i)
        random.push_back(numbers() % 39'500);
    const std::pair<const char*, const std::vector<int64_t>*> orders[]
        = { { "forward", &forward }, { "backward", &backward }, { "ping-pong", &pingPong },
              { "random", &random } };
    for (const auto& [name, offsets] : orders) {
        for (const int64_t offset : *offsets) {
            // Offset 1400, for example, asks for 1401 bytes and ends in the third chunk. Near the
            // end of the content both dread and substr cut the count.
            const int64_t count = 1 + offset % 1500; // also across borders
            ASSERT_EQ(readRange(file, offset, count), content.substr(offset, count))
                << name << " at " << offset;
        }
    }
}

TEST(DZFile, ThreadsReadingOneOpenFileGetTheirOwnBytes)
{
    TempDir dir;
    const std::string content = sampleText(60'000);
    DictzipOptions options;
    options.chunkLength = 1000;
    writeFile(dir.file("t.dz"), makeDictzip(content, options));
    writeFile(dir.file("t.dict"), content);
    // The same content is read zipped and plain, since both kinds must allow several readers on
    // one open file.
    for (const char* name : { "t.dz", "t.dict" }) {
        DZFile file(isDictzipPath(name));
        ASSERT_GE(file.Open(dir.file(name).c_str(), O_RDONLY), 0);
        // The threads only count mismatches here; the check itself is made once they have been
        // joined.
        std::atomic<int> wrong = 0;
        std::vector<std::thread> readers;
        for (int reader = 0; reader < 4; ++reader) {
            readers.emplace_back([&, reader] {
                // Generator and buffer belong to the thread, so the DZFile is the only changing
                // object the readers share besides the atomic counter.
                std::mt19937 numbers(reader);
                std::string bytes(2000, '\0');
                for (int i = 0; i < 2000; ++i) {
                    // The furthest read ends at 57,999 + 2000 = 59,999, inside the 60,000 bytes,
                    // so anything less than the full count is an error.
                    const int64_t offset = numbers() % 58'000;
                    const int64_t count = 1 + numbers() % 2000;
                    if (file.positionalRead(offset, bytes.data(), count) != count
                        || bytes.compare(0, count, content, offset, count) != 0)
                        ++wrong;
                }
            });
        }
        for (std::thread& reader : readers)
            reader.join();
        EXPECT_EQ(wrong, 0) << name;
    }
}

TEST(DZFile, AFileCutOrReplacedWhileOpenIsNoticedAndNamed)
{
    TempDir dir;
    const std::string content = sampleText(10'000);
    const std::string zipped = zippedInSmallChunks(content);
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : { Case { "t.dict", content }, Case { "t.dict.dz", zipped } }) {
        const std::string path = dir.file(c.name);
        writeFile(path, c.bytes);
        MessageCapture messages;
        DZFile file(isDictzipPath(c.name));
        ASSERT_GE(file.Open(path.c_str(), O_RDONLY), 0);
        // Read before the cut to show that the file was sound when opened.
        EXPECT_EQ(readRange(file, 100, 10), content.substr(100, 10)) << c.name;
        EXPECT_FALSE(file.changedSinceOpen()) << c.name;

        // Half of the stored bytes go while the file stays open. The size known from Open still
        // covers offset 9000, so the missing bytes must give an error and not the 0 of a normal
        // end.
        std::filesystem::resize_file(path, c.bytes.size() / 2);
        EXPECT_TRUE(file.changedSinceOpen()) << c.name;
        // The cut part fails, each time, and is named once; the part still there reads.
        EXPECT_EQ(readRange(file, 9000, 10), "<error>") << c.name;
        EXPECT_EQ(readRange(file, 9500, 10), "<error>") << c.name;
        EXPECT_EQ(readRange(file, 100, 10), content.substr(100, 10)) << c.name;
        ASSERT_EQ(messages.lines().size(), 1) << c.name;
        EXPECT_TRUE(messages.lines().front().contains(QStringLiteral("cut short")));
        EXPECT_TRUE(messages.lines().front().contains(QString::fromStdString(path)));

        // Replaced whole: the open file keeps the old bytes, and the change is seen.
        writeFile(path, c.bytes);
        // Opened again on the same object without a Close between. The new Open takes the file as
        // it now stands as its reference, so the earlier change is forgotten.
        ASSERT_GE(file.Open(path.c_str(), O_RDONLY), 0);
        EXPECT_FALSE(file.changedSinceOpen()) << c.name;
        // The new file has the same bytes and length, so comparing sizes alone would miss the
        // exchange. The rename only moves the name; the open descriptor still refers to the old
        // file.
        writeFile(path + ".new", c.bytes);
        std::filesystem::rename(path + ".new", path);
        EXPECT_TRUE(file.changedSinceOpen()) << c.name;
        EXPECT_EQ(readRange(file, 9000, 10), content.substr(9000, 10)) << c.name;
    }
}

TEST(DZFile, InflatedCopyReadsAsTheChunksDoAndIsUsedOnlyForTheFileItWasMadeFrom)
{
    TempDir dir;
    const std::string content = sampleText(39'500);
    const std::string zipped = zippedInSmallChunks(content);
    const std::string path = dir.file("t.dict.dz");
    const std::string copyPath = dir.file("t.idx-text");
    writeFile(path, zipped);
    {
        DZFile file(true);
        ASSERT_GE(file.Open(path.c_str(), O_RDONLY), 0);
        ASSERT_TRUE(file.writeInflatedCopy(copyPath));
        // Writing a copy doesn't switch the writer over to it; that takes attachInflatedCopy.
        EXPECT_FALSE(file.readsInflatedCopy());
    }
    const std::string copy = readFile(copyPath);
    // Opens the dictzip file anew for each call, so the copy is judged against the file's present
    // state and no earlier attachment counts.
    const auto attached = [&] {
        DZFile file(true);
        return file.Open(path.c_str(), O_RDONLY) >= 0 && file.attachInflatedCopy(copyPath);
    };
    DZFile file(true);
    ASSERT_GE(file.Open(path.c_str(), O_RDONLY), 0);
    ASSERT_TRUE(file.attachInflatedCopy(copyPath));
    EXPECT_TRUE(file.readsInflatedCopy());
    std::mt19937 numbers(71);
    for (int i = 0; i < 300; ++i) {
        // Up to 99 bytes past the end on purpose. The expected offset is held to 39,500 because
        // substr throws beyond the string's size, while dread just gives nothing.
        const int64_t offset = numbers() % 39'600;
        const int64_t count = numbers() % 2500;
        ASSERT_EQ(
            readRange(file, offset, count), content.substr(std::min<size_t>(offset, 39'500), count))
            << offset;
    }
    EXPECT_EQ(readRange(file, -1, 1), "<error>");
    // A copy cut while attached: what it no longer holds comes from the chunks.
    std::filesystem::resize_file(copyPath, 20'000);
    EXPECT_EQ(readRange(file, 19'000, 3000), content.substr(19'000, 3000));
    EXPECT_EQ(readRange(file, 30'000, 100), content.substr(30'000, 100));
    // A second copy is never made from a copy.
    EXPECT_FALSE(file.writeInflatedCopy(dir.file("other.idx-text")));

    // Copies that do not belong to the file as it stands are passed over.
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        { "copy cut", [&] { std::filesystem::resize_file(copyPath, copy.size() - 1); } },
        { "copy longer", [&] { writeFile(copyPath, copy + "x"); } },
        { "copy empty", [&] { writeFile(copyPath, ""); } },
        { "copy missing", [&] { std::filesystem::remove(copyPath); } },
        { "magic changed", [&] { writeFile(copyPath, "X" + copy.substr(1)); } },
        { "dictzip rewritten",
            [&] {
                // The bytes stay the same and only the time moves, by two seconds, which is enough
                // to make the copy count as stale.
                std::filesystem::last_write_time(
                    path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
            } },
    };
    for (const Case& c : cases) {
        // Starts each case from a fresh pair of files, as the case before may have spoiled either
        // one.
        writeFile(path, zipped);
        {
            DZFile writer(true);
            ASSERT_GE(writer.Open(path.c_str(), O_RDONLY), 0);
            ASSERT_TRUE(writer.writeInflatedCopy(copyPath));
        }
        // Must hold before the change, or the refusal after it would prove nothing.
        ASSERT_TRUE(attached()) << c.name;
        c.change();
        EXPECT_FALSE(attached()) << c.name;
    }
    // A plain file has nothing to inflate.
    writeFile(dir.file("t.dict"), content);
    DZFile plain(false);
    ASSERT_GE(plain.Open(dir.file("t.dict").c_str(), O_RDONLY), 0);
    EXPECT_FALSE(plain.writeInflatedCopy(dir.file("plain.idx-text")));
    EXPECT_FALSE(plain.attachInflatedCopy(copyPath));
    EXPECT_FALSE(std::filesystem::exists(dir.file("plain.idx-text")));
}

TEST(DZFile, NoInflatedCopyOfADamagedOrCutFileAndTheOldCopyStays)
{
    TempDir dir;
    const std::string content = sampleText(3000);
    const std::string zipped = zippedInSmallChunks(content);
    std::string damaged = zipped;
    // As in the damaged chunk test above: three table entries, then the data, with the second
    // chunk spoiled at its start.
    const size_t dataStart = kDictzipChunkSizesAt + 2 * 3;
    const unsigned firstSize = getLittleEndian16(damaged, kDictzipChunkSizesAt);
    for (size_t i = dataStart + firstSize; i < dataStart + firstSize + 20; ++i)
        damaged[i] = '\xFF'; // the second chunk's first bytes
    const std::string path = dir.file("t.dict.dz");
    const std::string copyPath = dir.file("t.idx-text");
    writeFile(copyPath, "an older copy");

    MessageCapture messages;
    writeFile(path, damaged);
    DZFile file(true);
    ASSERT_GE(file.Open(path.c_str(), O_RDONLY), 0);
    // The first chunk inflates well before the second fails, so a partial result exists by then
    // and must not reach copyPath.
    EXPECT_FALSE(file.writeInflatedCopy(copyPath));
    writeFile(path, zipped);
    ASSERT_GE(file.Open(path.c_str(), O_RDONLY), 0);
    // Cut after Open, whose header checks have therefore passed. The loss shows only when the last
    // chunks are read.
    std::filesystem::resize_file(path, zipped.size() - 200);
    EXPECT_FALSE(file.writeInflatedCopy(copyPath));

    // The old copy survives both failures whole. The two folder entries counted below are the
    // dictzip file and this copy.
    EXPECT_EQ(readFile(copyPath), "an older copy");
    // No temporary is left behind either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                  std::filesystem::directory_iterator()),
        2);
}
