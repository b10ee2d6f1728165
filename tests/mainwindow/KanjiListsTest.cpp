// The named kanji lists and the reading table behind them, without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kanji/KanjiTables.h"
#include "mainwindow/KanjiLists.h"
#include "mainwindow/KanjiReadingInfo.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"

using namespace yomira::test;

namespace {

// Puts back the reading table and the grades and levels the tests write.
class KanjiListsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The tables are globals shared by the whole test process, so their contents are saved
        // before a test overwrites them and put back in TearDown, even when an ASSERT ends the
        // test early.
        mReadings = gKanjiReadingInfo;
        mGrades = kGrade;
        mLevels = kJlptLevel;
    }
    void TearDown() override
    {
        gKanjiReadingInfo = mReadings;
        kGrade = mGrades;
        kJlptLevel = mLevels;
    }

private:
    std::array<KanjiReadingInfo, kKanjiReadingInfoCount> mReadings {};
    KanjiTable<int16_t> mGrades {};
    KanjiTable<int8_t> mLevels {};
};

// Packs one table byte: ON count in bits 0 to 2, KUN count in bits 3 to 6, Jouyou in bit 7.
// Nothing is masked, so on must stay within 0 to 7 and kun within 0 to 15, or they spill into the
// next field. For example (2, 1, true) gives 2 | 8 | 0x80 = 0x8A.
uint8_t readingBits(int on, int kun, bool jouyou = false)
{
    return static_cast<uint8_t>(on | (kun << 3) | (jouyou ? 0x80 : 0));
}

TEST_F(KanjiListsTest, EachTitleNamesItsListByAPartOfIt)
{
    // Every kanji has two readings of each kind, no grade and no level, but these four.
    gKanjiReadingInfo.fill(KanjiReadingInfo { readingBits(2, 2) });
    // With nearly every grade and level at 0, a title that lacks its number, such as "GRADE-
    // Kanji", would list almost the whole table if the number were taken as 0.
    kGrade.fill(0);
    kJlptLevel.fill(0);
    gKanjiReadingInfo[0] = { readingBits(2, 1, true) };
    gKanjiReadingInfo[1] = { readingBits(0, 1) };
    gKanjiReadingInfo[2] = { readingBits(1, 0) };
    gKanjiReadingInfo[3] = { readingBits(1, 1) };
    kGrade[0] = 1;
    // Graded but without the Jouyou bit, so the JOUYOU list, expected to hold kanji 0 alone, must
    // come from the bit and not from the grade.
    kGrade[1] = 8;
    kGrade[3] = 2;
    kJlptLevel[0] = 3;
    kJlptLevel[3] = 3;

    const struct {
        const char* title;
        std::vector<int32_t> kanji;
        // 0 where the title gives no menu tag; rows with a tag expect an empty list.
        int menuTag;
    } cases[] = {
        { "KUN-only Kanji", { 1 }, 0 },
        { "ON-only Kanji", { 2 }, 0 },
        { "One Reading Kanji", { 1, 2 }, 0 },
        { "1-ON & 1-KUN Kanji", { 3 }, 0 },
        { "JOUYOU Kanji", { 0 }, 0 },
        { "GRADE-2 Kanji", { 3 }, 0 },
        { "grade-1 kanji", { 0 }, 0 },
        { "GRADE- Kanji", {}, 0 },
        { "JLPT-3 Kanji", { 0, 3 }, 0 },
        // kanjidic knows the old four levels only.
        { "JLPT-5 Kanji", {}, 0 },
        { "JLPT- Kanji", {}, 0 },
        { "Most Used Kanji", {}, 1403 },
        { "General Use Non-Kyouiku Kanjii", {}, 1418 },
        { "Kanji Used in Name", {}, 1419 },
        { "Select Kanji List...", {}, 0 },
    };
    for (const auto& c : cases) {
        const KanjiListChoice choice = kanjiListForTitle(QString::fromUtf8(c.title));
        EXPECT_EQ(choice.kanji, c.kanji) << c.title;
        EXPECT_EQ(choice.menuTag, c.menuTag) << c.title;
    }
    const KanjiListChoice all = kanjiListForTitle(QStringLiteral("All Kanji"));
    // Stops the test on a wrong size, so back() below never runs on an empty list.
    ASSERT_EQ(all.kanji.size(), static_cast<size_t>(kKanjiReadingInfoCount));
    EXPECT_TRUE(std::is_sorted(all.kanji.begin(), all.kanji.end()));
    EXPECT_EQ(all.kanji.back(), kKanjiReadingInfoCount - 1);
}

TEST_F(KanjiListsTest, OnlyAWholeTableIsLoadedAndALoadedOneStays)
{
    const TempDir folder;
    // 0x12 is 2 | (2 << 3), two readings of each kind; the 0x09 put first is one of each, which
    // tells the two ends of the table apart.
    std::string whole(kKanjiReadingInfoCount, '\x12');
    whole[0] = '\x09';
    // One byte too few here and one too many in "long", the closest sizes that must be refused.
    writeFile(folder.file("short"), whole.substr(1));
    writeFile(folder.file("long"), whole + '\x01');
    writeFile(folder.file("whole"), whole);
    const auto path = [&folder](const char* name) {
        return QString::fromStdString(folder.file(name).string());
    };

    // A table that is already loaded would make the failing loads below return true.
    clearKanjiReadingInfo();
    for (const char* name : { "missing", "short", "long" }) {
        // A new capture for each file, so the count below covers that load alone.
        const MessageCapture log;
        EXPECT_FALSE(loadKanjiReadingInfo(path(name))) << name;
        EXPECT_FALSE(kanjiReadingInfoLoaded()) << name;
        ASSERT_EQ(log.lines().size(), 1) << name;
        EXPECT_TRUE(log.lines().front().contains(path(name))) << name;
    }
    EXPECT_TRUE(loadKanjiReadingInfo(path("whole")));
    EXPECT_EQ(gKanjiReadingInfo[0].onCount(), 1);
    EXPECT_EQ(gKanjiReadingInfo[6354].kunCount(), 2);
    // Loaded once, kept for the rest of the run.
    EXPECT_TRUE(loadKanjiReadingInfo(path("missing")));
    clearKanjiReadingInfo();
    EXPECT_FALSE(kanjiReadingInfoLoaded());
}

} // namespace
