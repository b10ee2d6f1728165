#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "EBookTestSupport.h"
#include "formats/epwing/EpwingHeadwordList.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// A hand-made index page: header, then entries appended as bytes.
class PageBuilder {
public:
    PageBuilder(uint8_t flags, uint8_t entryLength)
    {
        mBytes.append(char(flags));
        mBytes.append(char(entryLength));
        mBytes.append(2, '\0');
    }

    PageBuilder& raw(const QByteArray& bytes)
    {
        mBytes += bytes;
        ++mCount;
        return *this;
    }
    // A fixed-length leaf entry with its key of entryLength bytes.
    PageBuilder& fixed(const QByteArray& key, HeadwordPosition at)
    {
        return raw(key + position(at) + position({ 1, 0 }));
    }
    PageBuilder& variable(const QByteArray& key, HeadwordPosition at)
    {
        return raw(char(key.size()) + key + position(at) + position({ 1, 0 }));
    }
    PageBuilder& group(uint8_t type, const QByteArray& key, HeadwordPosition at = {})
    {
        QByteArray entry = QByteArray(1, char(type)) + char(key.size()) + key;
        entry += type == 0x80 ? QByteArray(2, '\0') : position(at) + position({ 1, 0 });
        return raw(entry);
    }
    PageBuilder& child(const QByteArray& key, int32_t page)
    {
        QByteArray number(4, '\0');
        qToBigEndian<int32_t>(page, number.data());
        return raw(key + number);
    }

    QByteArray bytes() const
    {
        QByteArray page = mBytes.leftJustified(kIndexPageSize, '\0', true);
        qToBigEndian<uint16_t>(uint16_t(mCount), page.data() + 2);
        return page;
    }

private:
    static QByteArray position(HeadwordPosition at)
    {
        QByteArray bytes(6, '\0');
        qToBigEndian<int32_t>(at.page, bytes.data());
        qToBigEndian<uint16_t>(uint16_t(at.offset), bytes.data() + 4);
        return bytes;
    }

    QByteArray mBytes;
    int mCount = 0;
};

std::vector<HeadwordPosition> walk(const QList<QByteArray>& pages, std::vector<int32_t> starts)
{
    BufferPageReader reader(pages.join());
    return collectHeadwordPositions(reader, starts, u"test.ldx"_s);
}

constexpr uint8_t kLeaf = 0x80;
constexpr uint8_t kLast = 0x20;
constexpr uint8_t kGroup = 0x10;

} // namespace

TEST(EpwingHeadwordList, ThreeIndexesOverTheSameEntriesListEachPositionOnceInIndexOrder)
{
    // Page 1: a non-leaf page over the alphabet leaves 2 and 3; page 4: the kana index, a
    // variable-length leaf; page 5: the as-is index, a group leaf.
    const QList<QByteArray> pages = {
        PageBuilder(0x00, 2).child("ab", 2).child("cd", 3).bytes(),
        PageBuilder(kLeaf, 2).fixed("ab", { 10, 4 }).fixed("ac", { 10, 8 }).bytes(),
        PageBuilder(kLeaf | kLast, 2).fixed("cd", { 11, 0 }).bytes(),
        PageBuilder(kLeaf | kLast, 0).variable("か", { 11, 0 }).variable("き", { 12, 2 }).bytes(),
        PageBuilder(kLeaf | kLast | kGroup, 0)
            .group(0x00, "x", { 10, 8 })
            .group(0x00, "y", { 13, 0 })
            .bytes(),
    };
    const std::vector<HeadwordPosition> expected
        = { { 10, 4 }, { 10, 8 }, { 11, 0 }, { 12, 2 }, { 13, 0 } };
    EXPECT_EQ(walk(pages, { 1, 4, 5 }), expected);
    // Indexes the subbook lacks (start page 0) are passed over.
    EXPECT_EQ(walk(pages, { 0, 4, 0 }), (std::vector<HeadwordPosition> { { 11, 0 }, { 12, 2 } }));
}

TEST(EpwingHeadwordList, GroupMembersCountOnlyInsideAGroup)
{
    const QList<QByteArray> pages = {
        PageBuilder(kLeaf | kGroup, 0)
            .group(0xC0, "a", { 20, 0 }) // before any group start
            .group(0xC0, "b", { 20, 2 })
            .group(0x80, "g")
            .group(0xC0, "c", { 20, 4 })
            .bytes(),
        // The group goes on across the page boundary, until a single entry ends it.
        PageBuilder(kLeaf | kLast | kGroup, 0)
            .group(0xC0, "d", { 20, 6 })
            .group(0x00, "e", { 20, 8 })
            .group(0xC0, "f", { 20, 10 })
            .bytes(),
    };
    const std::vector<HeadwordPosition> expected = { { 20, 4 }, { 20, 6 }, { 20, 8 } };
    EXPECT_EQ(walk(pages, { 1 }), expected);
}

TEST(EpwingHeadwordList, ABrokenIndexEndsKeepingWhatItFoundAndTheNextIndexIsWalked)
{
    const QByteArray good = PageBuilder(kLeaf | kLast, 0).variable("z", { 30, 0 }).bytes();
    // A page claiming more entries than it holds: the eighth entry of 262 bytes reaches past
    // its end.
    PageBuilder longKeys(kLeaf | kLast, 250);
    for (int entry = 0; entry < 7; ++entry)
        longKeys.fixed(QByteArray(250, 'k'), { 31, 0 });
    QByteArray overfull = longKeys.bytes();
    qToBigEndian<uint16_t>(8, overfull.data() + 2);
    QByteArray unknownGroup
        = PageBuilder(kLeaf | kLast | kGroup, 0).group(0x00, "a", { 32, 0 }).bytes();
    unknownGroup[4 + 15] = char(0x40); // a second entry of an unknown type
    qToBigEndian<uint16_t>(2, unknownGroup.data() + 2);
    // Not the last leaf, and the next page lies past the text: the index just ends.
    const QByteArray openEnd = PageBuilder(kLeaf, 0).variable("q", { 33, 0 }).bytes();
    const QByteArray notLeaf = PageBuilder(0x00, 2).bytes();

    const struct {
        QList<QByteArray> pages;
        std::vector<HeadwordPosition> expected;
    } cases[] = {
        { { overfull, good }, { { 31, 0 }, { 30, 0 } } },
        { { unknownGroup, good }, { { 32, 0 }, { 30, 0 } } },
        { { openEnd, good }, { { 33, 0 }, { 30, 0 } } }, // page 2 follows, is a leaf, is last
        { { notLeaf, good }, { { 30, 0 } } }, // a non-leaf page without entries has no leaf
    };
    for (const auto& [pages, expected] : cases) {
        const std::vector<HeadwordPosition> found = walk(pages, { 1, 2 });
        EXPECT_EQ(found, expected) << found.size();
    }
    // A start page past the text and a child page pointing at itself find nothing.
    const QByteArray loop = PageBuilder(0x00, 1).child("a", 1).bytes();
    EXPECT_TRUE(walk({ loop }, { 1, 7 }).empty());
}

TEST(EpwingHeadwordList, RecordsAreLittleEndianAndAPartRecordIsIgnored)
{
    const TempDir folder;
    const std::vector<HeadwordPosition> positions = { { 0x01020304, 0x0506 }, { 7, 0xFFFF } };
    QByteArray bytes = headwordListBytes(positions);
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("040302010605"));
    bytes.append('\1'); // 13 bytes: 2 records
    writeFile(folder.file("a.ldx"), bytes.toStdString());
    EXPECT_EQ(readHeadwordList(QString::fromStdString(folder.file("a.ldx").string())), positions);
    EXPECT_TRUE(readHeadwordList(u"/nonexistent/a.ldx"_s).empty());
}

TEST_F(SampleBookTest, TheListOfABookAndTheLimitOfBuildsInARun)
{
    const TempDir folder;
    const ScopedGlobal builds(gEpwingHeadwordListBuilds, 0);
    const QString path = QString::fromStdString(folder.file("sample.ldx").string());
    const int64_t written = writeEpwingHeadwordList(book, path);
    EXPECT_GT(written, 0);
    EXPECT_EQ(QFileInfo(path).size(), written * kHeadwordRecordSize);
    const std::vector<HeadwordPosition> records = readHeadwordList(path);
    ASSERT_FALSE(records.empty());
    // The first record is the text of an entry.
    EXPECT_FALSE(plainTextAtPosition(book, records[0].page, records[0].offset).isEmpty());

    // Ten more builds are allowed, the twelfth is refused and leaves no file.
    for (int build = 2; build <= kMaxHeadwordListBuilds; ++build)
        EXPECT_EQ(writeEpwingHeadwordList(book, path), written) << build;
    const QString refused = QString::fromStdString(folder.file("refused.ldx").string());
    EXPECT_EQ(writeEpwingHeadwordList(book, refused), 0);
    EXPECT_FALSE(QFile::exists(refused));
}

TEST_F(SampleBookTest, TheListLiesBesideTheSubbookOrUnderTheDataFolder)
{
    EXPECT_EQ(epwingHeadwordListPath(book), epwingBookPath("testbook") + u"/sample.ldx"_s);
    const TemporaryDataFolder data;
    const QString elsewhere
        = dataFolderHeadwordListPath(epwingBookPath("testbook"), u"sample.ldx"_s);
    EXPECT_TRUE(
        elsewhere.startsWith(QString::fromStdString(data.path().string()) + u"/epwing/testbook-"_s))
        << elsewhere.toStdString();
    EXPECT_TRUE(elsewhere.endsWith(u"-sample.ldx"_s));
    // Another folder of the same name gets another list.
    std::filesystem::create_directories(data.path() / "testbook");
    EXPECT_NE(dataFolderHeadwordListPath(
                  QString::fromStdString(data.path().string()) + u"/testbook"_s, u"sample.ldx"_s),
        elsewhere);
}
