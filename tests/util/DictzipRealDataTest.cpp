/*
 * Compares what CZFile reads from real dictzip dictionaries with the same bytes inflated by zlib
 * in one pass. The fixture inflates its dictionary once for the whole suite and keeps path and
 * content in static members, which its tests only read. They check random ranges, line reads and a
 * full decompression against that content. A separate test covers a small file that is read in one
 * request.
 */
#include "util/files/CZFile.h"

#include "DictzipFixture.h"
#include "support/TestSupport.h"

using yomira::test::readFile;

#include <random>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace yomira::test;

namespace {

// Only aims ranges at chunk borders. With another chunk length in the file the comparisons would
// still hold, but they would no longer test reads across a border.
constexpr int64_t kChunkLength = 58315;

// The whole content, inflated by zlib in gzip mode: the reference for every read.
std::string inflateGzip(const std::string& compressed)
{
    bool ended = false;
    std::string out = inflateBytes(compressed, 16 + MAX_WBITS, &ended);
    EXPECT_TRUE(ended);
    return out;
}

class DictzipRealData : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A missing file leaves sPath empty, which SetUp turns into a skip of each test.
        if (const auto path = realDataFile("freedict-jpn-eng.dict.dz")) {
            sPath = *path;
            sContent = inflateGzip(readFile(sPath));
        }
    }

    void SetUp() override
    {
        if (sPath.empty())
            GTEST_SKIP() << "real data file \"freedict-jpn-eng.dict.dz\" is missing: run "
                            "scripts/setup.sh to install it";
    }

    static inline std::filesystem::path sPath;
    static inline std::string sContent;
};

} // namespace

TEST_F(DictzipRealData, RangesEqualTheWholeFileInflatedByZlib)
{
    const int64_t size = static_cast<int64_t>(sContent.size());
    struct Range {
        int64_t offset, count;
    };
    std::vector<Range> ranges { { 0, 100 }, { size - 1, 1 }, { size - 500, 500 } };
    // Each range runs from 150 bytes before a border to 150 after it, for border 1 from 58165 to
    // 58465. Border 763 needs a content of at least 44494495 bytes.
    for (int64_t border : { 1, 2, 100, 400, 763 })
        ranges.push_back({ border * kChunkLength - 150, 300 });
    ranges.push_back({ kChunkLength - 10, kChunkLength + 20 }); // across two borders
    // The fixed seed gives the same ranges in each run, so a failure can be repeated.
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 300; ++i) {
        const int64_t offset = static_cast<int64_t>(random() % size);
        // The length is 1 to 5000, clipped so that the range ends inside the content: at offset
        // size - 1 it is 1.
        ranges.push_back({ offset, std::min<int64_t>(1 + random() % 5000, size - offset) });
    }

    for (const int64_t bufferSize : { 0, 32768 }) {
        CZFile file(sPath.c_str());
        ASSERT_GE(file.OpenRead(bufferSize), 0);
        ASSERT_EQ(file.Size(), size);
        for (const Range& r : ranges) {
            std::string out(r.count, '\0');
            int64_t count = r.count;
            ASSERT_EQ(file.GetChars(out.data(), count, r.offset), 0) << r.offset;
            ASSERT_EQ(count, r.count) << r.offset;
            // Compared inside ASSERT_TRUE so that a failure does not print both strings.
            ASSERT_TRUE(out == sContent.substr(r.offset, r.count))
                << "range at " << r.offset << " with buffer " << bufferSize;
        }
        EXPECT_EQ(file.GetCharAt(size - 1), static_cast<unsigned char>(sContent.back()));
        // The read of the last byte leaves the position at the end, so the next one finds nothing.
        EXPECT_EQ(file.GetChar(), -1);
        char byte;
        int64_t one = 1;
        EXPECT_EQ(file.GetChars(&byte, one, size), -1);
        EXPECT_EQ(file.Seek(size), -1);
    }
}

TEST_F(DictzipRealData, LineReadsCoverTheWholeContent)
{
    CZFile file(sPath.c_str());
    ASSERT_GE(file.OpenRead(65536), 0);
    std::vector<char> line(1 << 16);
    std::string joined;
    int64_t length;
    // An empty line has length 0, so only a negative result may end the loop.
    while ((length = file.ReadLine(line.data(), static_cast<int64_t>(line.size()))) >= 0) {
        joined.append(line.data(), length);
        joined += '\n';
    }
    // The loop puts a line end after the last line too, so the expected text needs one there even
    // if the content lacks it.
    std::string expected = sContent;
    if (!expected.empty() && expected.back() != '\n')
        expected += '\n';
    EXPECT_EQ(joined.size(), expected.size());
    EXPECT_TRUE(joined == expected);
}

TEST_F(DictzipRealData, DecompressWritesAByteIdenticalFile)
{
    TempDir dir;
    // Decompress writes beside its source, so it works on a copy and the data folder stays
    // unchanged.
    const auto copy = dir.file("freedict-jpn-eng.dict.dz");
    std::filesystem::copy_file(sPath, copy);
    CZFile file(copy.c_str());
    EXPECT_EQ(file.Decompress(), static_cast<int64_t>(sContent.size()));
    const std::string written = readFile(dir.file("freedict-jpn-eng.dict"));
    EXPECT_EQ(written.size(), sContent.size());
    EXPECT_TRUE(written == sContent);
}

// A small dictionary whose content is more than twice its size on disk, read in one request.
TEST(DictzipRealDataSmall, OneReadOfTheWholeContent)
{
    YOMIRA_REQUIRE_REAL_DATA(path, "freedict-eng-rus.dict.dz");
    const std::string content = inflateGzip(readFile(path));
    for (const int64_t bufferSize : { 0, 32768 }) {
        CZFile file(path.c_str());
        ASSERT_GE(file.OpenRead(bufferSize), 0);
        // Keeps the premise of the test: with a file that compresses less, the read would no
        // longer cover this case.
        ASSERT_GT(static_cast<int64_t>(content.size()), 2 * file.knownLength());
        std::string out(content.size(), '\0');
        int64_t count = static_cast<int64_t>(content.size());
        ASSERT_EQ(file.GetChars(out.data(), count, 0), 0);
        EXPECT_EQ(count, static_cast<int64_t>(content.size()));
        EXPECT_TRUE(out == content) << "with buffer " << bufferSize;
    }
}
