// strokes.plist: what is written reads back, empty data never replaces a file, unreadable
// colour items and broken files are errors, and the data folder's copy wins.

#include "kanji/StrokesFile.h"

#include "util/files/DataFolder.h"

#include "support/EngineTestSupport.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Two colours and two characters, the smallest data the save accepts in both halves. The lengths 9
// and 5 are given because the second outline holds a zero byte, where a length measured from the C
// string would stop after one byte.
StrokeOutlineData sample()
{
    StrokeOutlineData data;
    data.colorList = { 0xE00000, 0x00A000 };
    data.strokeDict.insert(
        QStringLiteral("木"), QByteArray("\x03\x01\x03\x02\x02\x02\x02\x01\xFA", 9));
    data.strokeDict.insert(QStringLiteral("一"), QByteArray("\x01\x00\x01\x01\xFA", 5));
    return data;
}

TEST(StrokesFileTest, WrittenDataReadsBack)
{
    const TemporaryDataFolder folder;
    ASSERT_TRUE(saveStrokesFile(strokesFileToWrite(), sample()));
    const auto text = readStrokesFile(strokesFileToWrite());
    // Reading gives an empty result on failure, so this has to stop the test before the result is
    // dereferenced.
    ASSERT_TRUE(text);
    EXPECT_EQ(text->colorList, sample().colorList);
    EXPECT_EQ(text->strokeDict, sample().strokeDict);
    // Colours are written as six lower-case hex digits with leading zeros: 0x00A000 becomes
    // #00a000.
    EXPECT_TRUE(strokesPlistText(sample()).contains("<string>#00a000</string>"));
}

TEST(StrokesFileTest, EmptyDataIsNotSaved)
{
    const TemporaryDataFolder folder;
    // A good file has to be there first; the last check reads it again to show that the refused
    // saves left it alone.
    ASSERT_TRUE(saveStrokesFile(strokesFileToWrite(), sample()));
    MessageCapture log;
    StrokeOutlineData noColors = sample();
    noColors.colorList.clear();
    StrokeOutlineData noStrokes = sample();
    noStrokes.strokeDict.clear();
    // One missing half is enough for a refusal: strokes without colours, colours without strokes,
    // and neither.
    for (const StrokeOutlineData& empty : { noColors, noStrokes, StrokeOutlineData {} }) {
        QString error;
        EXPECT_FALSE(saveStrokesFile(strokesFileToWrite(), empty, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readStrokesFile(strokesFileToWrite())->strokeDict, sample().strokeDict);
}

TEST(StrokesFileTest, UnreadableFilesAreErrors)
{
    // In order: no text at all, a file cut off after its data, an array where the root dictionary
    // belongs, a colour stored as data, a colour string without a hex value, and an outline stored
    // as a string instead of data.
    const std::vector<QByteArray> files {
        "",
        "<plist version=\"1.0\"><dict><key>StrokeDict</key><dict><key>a</key><data>AQ==",
        "<plist version=\"1.0\"><array/></plist>",
        // Colours archived by another program are not readable here.
        "<plist "
        "version=\"1.0\"><dict><key>colorListKey</key><array><data>BAt0eXBlZHN0cmVhbYED6IQB</data>"
        "</array></dict></plist>",
        "<plist "
        "version=\"1.0\"><dict><key>colorListKey</key><array><string>red</string></array></dict></"
        "plist>",
        "<plist "
        "version=\"1.0\"><dict><key>StrokeDict</key><dict><key>a</key><string>x</string></dict></"
        "dict></plist>",
    };
    for (const QByteArray& xml : files) {
        QString error;
        EXPECT_FALSE(parseStrokesPlist(xml, &error)) << xml.constData();
        EXPECT_FALSE(error.isEmpty()) << xml.constData();
    }
    // A key the parser does not know is skipped together with its value, so this file is readable
    // and gives empty data, not an error.
    const auto other
        = parseStrokesPlist("<plist version=\"1.0\"><dict><key>other</key><array><string>x</string>"
                            "</array></dict></plist>");
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->strokeDict.isEmpty());
}

TEST(StrokesFileTest, TheDataFolderCopyWinsOverTheResource)
{
    const TemporaryDataFolder data;
    const TempDir resources;
    const ScopedGlobal resourceFolder(gResourceFolder, resources.path().string() + "/");
    // With no copy in either folder the path is empty. The copies are then added in rising
    // priority, so each check sees one more candidate than the last.
    EXPECT_EQ(strokesFileToRead(), "");
    writeFile(resources.file("strokes.plist"), "x");
    EXPECT_EQ(strokesFileToRead(), resources.file("strokes.plist").string());
    data.write("strokes.plist", "x");
    EXPECT_EQ(strokesFileToRead(), strokesFileToWrite());
}

} // namespace
