// KanjiVG data lines: path tokens, the view transform, the line index and its data sets,
// line counts and the index page of a folder of drawings.

#include "kanji/KvgData.h"
#include "kanji/KvgIndexPage.h"
#include "kanji/KvgPath.h"
#include "util/containers/UComparator.h"
#include "util/files/DataFolder.h"

#include "support/EngineTestSupport.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// A null rewritten means that the path's text after the call is not checked for that case.
struct TokenCase {
    const char* path;
    std::vector<std::string> tokens;
    const char* rewritten; // the path after tokenizing
};

TEST(KvgPath, TokensFollowTheSeparatorsAndCommandLetters)
{
    // The first command letter is given as "M" even when the path has "m", though the path itself
    // keeps the small letter. A minus sign both ends a number and starts the next, so "M1-2"
    // yields "1" and "-2". A blank between two numbers separates them like a comma and is replaced
    // by one in the path.
    const std::vector<TokenCase> cases {
        { "m10,10l5,0", { "M", "10", "10", "l", "5", "0" }, "m10,10l5,0" },
        { "M10,20 30,40", { "M", "10", "20", "30", "40" }, "M10,20,30,40" },
        { "M10,20C1,2,3,4,5", { "M", "10", "20", "C", "1", "2", "3", "4", "5" }, nullptr },
        { "M0,0c1,1,2,2,3,3 4,4,5,5,6,6",
            { "M", "0", "0", "c", "1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6" },
            "M0,0c1,1,2,2,3,3,4,4,5,5,6,6" },
        { "M1-2", { "M", "1", "-2" }, nullptr },
        { ":M52.75,10.5c0.11,0.98-0.19,2.67",
            { "M", "52.75", "10.5", "c", "0.11", "0.98", "-0.19", "2.67" }, nullptr },
        // Text before the first separator is dropped, a sign there too.
        { "12-3,4", { "3", "4" }, nullptr },
        // A later 'm' stays small; other letters stay inside numbers.
        { "M1,2m3,4", { "M", "1", "2", "m", "3", "4" }, nullptr },
        { "M1,2H5", { "M", "1", "2H5" }, nullptr },
        // Blanks before a number are dropped, except in the last token.
        { "M 1, 2", { "M", "1", " 2" }, nullptr },
    };
    for (const TokenCase& c : cases) {
        // Tokenizing writes into the text it is given, so it works on a copy and the table's
        // literal stays intact.
        std::string path = c.path;
        EXPECT_EQ(tokenizeKvgPath(path.data()), c.tokens) << c.path;
        if (c.rewritten != nullptr) {
            EXPECT_EQ(path, c.rewritten);
        }
    }
}

TEST(KvgPath, TheTransformFitsTheLargestCentredSquare)
{
    // 200 x 100: scale 100/109, the square from x 50 to 150, KanjiVG's top at y 100.
    const KvgTransform wide = kvgTransform(QRectF(0, 0, 200, 100));
    EXPECT_DOUBLE_EQ(wide.a, 100.0 / 109);
    EXPECT_DOUBLE_EQ(wide.d, -100.0 / 109);
    EXPECT_DOUBLE_EQ(wide.map(0, 0).x(), 50);
    EXPECT_DOUBLE_EQ(wide.map(0, 0).y(), 100);
    EXPECT_NEAR(wide.map(109, 109).x(), 150, 1e-9);
    EXPECT_NEAR(wide.map(109, 109).y(), 0, 1e-9);
    // A tall rectangle offset from the origin: the square's side is truncated to whole units.
    const KvgTransform tall = kvgTransform(QRectF(10, 20, 50.5, 80));
    EXPECT_DOUBLE_EQ(tall.a, 50.5 / 109);
    EXPECT_DOUBLE_EQ(tall.tx, 10 + (50.5 - 50) / 2);
    EXPECT_DOUBLE_EQ(tall.ty, 20 + (80 + 50) / 2.0);
}

TEST(UComparator, OrdersByTheFirstSixteenBitUnit)
{
    const UComparator comparator;
    // The second fields run against the order of the codes, so they would give the wrong answer if
    // they were compared. 0x98DF has its top bit set, and a signed comparison would put it before
    // 0x4E00. The differing sizes passed below must not matter either.
    const KvgCatalogEntry small { 0x4E00, 99 };
    const KvgCatalogEntry big { 0x98DF, 1 };
    EXPECT_LT(comparator.Compare(&small, &big, sizeof small, 2), 0);
    EXPECT_GT(comparator.Compare(&big, &small, 2, sizeof small), 0);
    const KvgCatalogEntry sameCode { 0x4E00, 5 };
    EXPECT_EQ(comparator.Compare(&small, &sameCode, sizeof small, sizeof small), 0);
    EXPECT_NE(dynamic_cast<UComparator*>(comparator.Clone().get()), nullptr);
}

class KvgDataFiles : public testing::Test {
protected:
    // Gives the head of a data line in lowercase hex without leading zeros, so 0x4E00 with "M"
    // becomes "4e00:M".
    std::string line(uint16_t code, const char* body)
    {
        char head[16];
        std::snprintf(head, sizeof head, "%x:", code);
        return head + std::string(body);
    }

    // Members are destroyed in reverse order, so each guard goes before the folder it points to.
    // gDataFolder gets a trailing slash because file names are appended to it directly.
    TempDir mResources;
    ResourcesFolderGuard mResourcesGuard { mResources.path() };
    TempDir mData;
    ScopedGlobal<std::string> mDataFolder { gDataFolder, mData.path().string() + "/" };
    char mBuffer[kKvgLineBufferSize] {};
};

TEST_F(KvgDataFiles, LookupsFindTheLineOfACodeFromTheIndex)
{
    // Mixes LF and CR line ends and upper and lower case codes, all of which must be indexed. The
    // second line has no colon and the third has no hex code; both are logged and passed over
    // without ending the index.
    writeFile(mResources.file("kvg_data"),
        "98df:M1,1l2,2X1,1\n"
        "no colon here\n"
        "zz:M1,1\n"
        "4E00:M11,54c1,1,2,2,3,3X5,50\r"
        "1098df:M7,7\n");
    KVGDataBase data;
    MessageCapture log;
    ASSERT_TRUE(data.FindLine(0x4E00, mBuffer));
    EXPECT_STREQ(mBuffer, "4E00:M11,54c1,1,2,2,3,3X5,50");
    // Both messages name item 1: the line without a colon took no place in the index, so the
    // number had not moved on when the next bad line was read.
    EXPECT_TRUE(log.lines().contains(QStringLiteral("kvgDataForCode: no (:) at item 1  ")));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("kvgDataForCode: no (XX) at item 1  ")));
    // Only the low 16 bits of a code count: two lines of 98df, a lookup gives one of them,
    // and the same one twice.
    ASSERT_TRUE(data.FindLine(0x98DF, mBuffer));
    const std::string first = mBuffer;
    ASSERT_TRUE(data.FindLine(0x98DF, mBuffer));
    EXPECT_EQ(first, mBuffer);
    EXPECT_TRUE(first == "98df:M1,1l2,2X1,1" || first == "1098df:M7,7") << first;
    EXPECT_FALSE(data.FindLine(0x3042, mBuffer));
    // The process-wide lookup reads the same file.
    ASSERT_TRUE(findKvgLine(0x4E00, mBuffer));
    EXPECT_STREQ(mBuffer, "4E00:M11,54c1,1,2,2,3,3X5,50");
}

TEST_F(KvgDataFiles, LinesAcrossTheReadBufferAreFoundWhole)
{
    // 300 lines of 1,000 to 9,000 bytes: many cross the 32,000-byte read buffer, some are
    // longer than a line buffer.
    std::string text;
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i) {
        // Bodies run from 1000 to 8999 bytes; for i = 9 it is 1000 + 8793 % 8000 = 1793. The
        // filling digit changes from line to line, so a read at a neighbour's offset would show.
        std::string body(
            static_cast<size_t>(1000 + (i * 977) % 8000), static_cast<char>('0' + i % 10));
        lines.push_back(line(static_cast<uint16_t>(0x4E00 + i), "M") + body);
        text += lines.back() + (i % 2 ? "\r" : "\n");
    }
    writeFile(mResources.file("kvg_data"), text);
    KVGDataBase data;
    // Going backwards means that a lookup cannot rely on the file position left by the one before.
    // A line too long for the buffer is cut to leave room for the terminator.
    for (int i = 299; i >= 0; --i) {
        ASSERT_TRUE(data.FindLine(static_cast<uint16_t>(0x4E00 + i), mBuffer)) << i;
        EXPECT_EQ(mBuffer, lines[static_cast<size_t>(i)].substr(0, kKvgLineBufferSize - 1)) << i;
    }
}

TEST_F(KvgDataFiles, CrLfLineEndsIndexEveryLineAndAnEmptyLineEndsTheIndex)
{
    // The LF of a CR LF pair must not be taken for an empty line, or the index would stop after
    // 4e00. The real empty line comes after 4e02 and hides 4e03.
    writeFile(
        mResources.file("kvg_data"), "4e00:M1,1\r\n4e01:M2,2\r\n4e02:M3,3\r\n\r\n4e03:M4,4\r\n");
    KVGDataBase data;
    for (const uint16_t code : { 0x4E00, 0x4E01, 0x4E02 }) {
        ASSERT_TRUE(data.FindLine(code, mBuffer)) << std::hex << code;
        // The numbers follow from the code: 0x4E01 expects "4e01:M" and then "2,2".
        EXPECT_EQ(mBuffer,
            line(code, "M") + std::to_string(code - 0x4E00 + 1) + ','
                + std::to_string(code - 0x4E00 + 1));
    }
    EXPECT_FALSE(data.FindLine(0x4E03, mBuffer)); // after the empty line
}

TEST_F(KvgDataFiles, DataSetsFallBackToTheBundledData)
{
    writeFile(mResources.file("kvg_data"), "4e00:M1,1\n");
    KVGDataBase data;
    // 15 selects kvg_data-2015 in the data folder. That file does not exist yet, so the bundled
    // one answers.
    data.SetDatabase(15);
    ASSERT_TRUE(data.FindLine(0x4E00, mBuffer));
    EXPECT_STREQ(mBuffer, "4e00:M1,1");

    // Once the 2015 file is there, the next lookup indexes and reads it: the bundled
    // file's offsets are not read from it.
    writeFile(mData.file("kvg_data-2015"), "longer first line\n4e00:M2015,1\n");
    ASSERT_TRUE(data.FindLine(0x4E00, mBuffer));
    EXPECT_STREQ(mBuffer, "4e00:M2015,1");
    // A file changed in place is indexed again.
    writeFile(mData.file("kvg_data-2015"), "4e00:M2015,2\n");
    ASSERT_TRUE(data.FindLine(0x4E00, mBuffer));
    EXPECT_STREQ(mBuffer, "4e00:M2015,2");
    data.SetDatabase(13); // no 2013 file
    ASSERT_TRUE(data.FindLine(0x4E00, mBuffer));
    EXPECT_STREQ(mBuffer, "4e00:M1,1");

    // With the bundled file gone there is nothing left to fall back to, and the lookup must fail
    // instead of answering from an earlier index.
    std::filesystem::remove(mResources.file("kvg_data"));
    data.SetDatabase(0);
    EXPECT_FALSE(data.FindLine(0x4E00, mBuffer));
}

TEST_F(KvgDataFiles, FilePathsOfACode)
{
    const QString data = QString::fromStdString(mData.path().string());
    // File names use five lowercase hex digits, filled with zeros on the left. The two kinds of
    // drawing are in separate folders.
    EXPECT_EQ(kvgFilePath(0x4E00), data + "/kvg/04e00.kvg");
    EXPECT_EQ(kvgSvgFilePath(0x4E00), data + "/kvg-2015-all/04e00.svg");
    EXPECT_EQ(kvgSvgFilePath(0x98DF), data + "/kvg-2015-all/098df.svg");
}

TEST(KvgLines, CountsOfPathsAndNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        KvgLineCounts counts;
    };
    // Paths are counted between the colon and the X, separated by slashes, and numbers after the
    // X, separated by semicolons. A line without a colon has no paths, but its numbers still
    // count, and an X with nothing after it gives none.
    const std::vector<Case> cases {
        { "4e00:M1,1/M2,2/M3,3X1,1;2,2;3,3", "4e00:M1,1X1,1", { 3, 3, 1, 1 } },
        { "4e00:M1,1", "no colon X1,2;3,4", { 1, 0, 0, 2 } },
        { "4e00:M1,1X", "", { 1, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        std::string a = c.a;
        std::string b = c.b;
        const KvgLineCounts counts = compareKvgLines(a.data(), b.data());
        EXPECT_EQ(counts.pathsA, c.counts.pathsA) << c.a;
        EXPECT_EQ(counts.numbersA, c.counts.numbersA) << c.a;
        EXPECT_EQ(counts.pathsB, c.counts.pathsB) << c.b;
        EXPECT_EQ(counts.numbersB, c.counts.numbersB) << c.b;
    }
    std::string a = "4e00:M1,1";
    // Without a second line nothing is counted, not even the path in the first.
    const KvgLineCounts none = compareKvgLines(a.data(), nullptr);
    EXPECT_EQ(none.pathsA + none.numbersA + none.pathsB + none.numbersB, 0);
}

TEST_F(KvgDataFiles, TheIndexPageListsTheFolderTwoHundredAPage)
{
    // A missing folder gives an empty result and is not created by asking.
    EXPECT_EQ(makeKvgIndexPage(0), QString()) << "no folder, no page";
    EXPECT_FALSE(std::filesystem::exists(mData.file("kvgkanji")));

    const std::filesystem::path folder = mData.file("kvgkanji");
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 450; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%05x.svg", 0x4E00 + i);
        writeFile(folder / name, "<svg/>");
    }
    // Only the .svg files count: 450 drawings and the odd name make 451, shown as pages of 200,
    // 200 and 51. The text file must not appear.
    writeFile(folder / "notes.txt", "not a drawing");
    writeFile(folder / "odd <&>.svg", "<svg/>");

    const auto cells = [](const QString& page) { return page.count(QStringLiteral("<td>")); };
    const QString page0 = makeKvgIndexPage(0);
    EXPECT_EQ(cells(page0), 200);
    EXPECT_TRUE(
        page0.contains(QStringLiteral("<img src=\"04e00.svg\"><br>0001 (&#x4e00)  0x4e00")));
    // 200 cells in 20 rows make 10 drawings a row.
    EXPECT_EQ(page0.count(QStringLiteral("<tr>")), 20);
    EXPECT_TRUE(page0.startsWith(QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\"")));
    EXPECT_TRUE(page0.contains(QStringLiteral("<title>Kanji List</title>")));
    // The page is also saved into the listed folder. The counts of the later pages show that
    // KVG.html is not listed as a drawing.
    EXPECT_EQ(QString::fromStdString(readFile(folder / "KVG.html")), page0);

    const QString page1 = makeKvgIndexPage(1);
    EXPECT_EQ(cells(page1), 200);
    // Numbering goes on across pages: item 201 is 0x4E00 + 200 = 0x4EC8, and item 450 below is
    // 0x4E00 + 449 = 0x4FC1.
    EXPECT_TRUE(page1.contains(QStringLiteral("0201 (&#x4ec8)")));
    const QString page2 = makeKvgIndexPage(2);
    EXPECT_EQ(cells(page2), 51);
    EXPECT_TRUE(page2.contains(QStringLiteral("0450 (&#x4fc1)")));
    // The odd name is escaped in the text and percent-encoded in the link.
    EXPECT_TRUE(page2.contains(QStringLiteral("0451 (&#xodd &lt;&amp;&gt;)")));
    EXPECT_TRUE(page2.contains(QStringLiteral("src=\"odd%20%3C%26%3E.svg\"")));
    EXPECT_FALSE(page2.contains(QStringLiteral("<&>")));
    // Valid pages are 0 to 2; a number outside them, negative ones included, gives the first page.
    for (const int outside : { 3, -1, 7 })
        EXPECT_EQ(makeKvgIndexPage(outside), page0) << outside;
}

} // namespace
