// The kanji page's HTML card, reading lists and the kanwa readings file, over a small kanjidic
// and over the Debian one.

#include "KanjiTestSupport.h"

#include "kanji/KanjiDict.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiTables.h"
#include "kanji/KanjidicFormat.h"
#include "support/EngineTestSupport.h"

#include <algorithm>

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

constexpr std::string_view kTableTag
    = "<table width=\"100%\"border=\"1\" cellspacing=\"3\" cellpadding=\"8\">";
// Even a card that is cut short ends with these tags, so their length is the least a card can
// have.
constexpr std::string_view kCardEnd = "</td></tr></table>";

// 0 亜 grade 8, 7 strokes, radical 7   1 娃 grade 0, markup in its meaning
// 2 阿 no meanings                      3 愛 no fields at all
std::string cardKanjidic()
{
    // The # line is a header and takes no kanji number. In the first entry the readings after T1
    // are a separate set: the card shows them, but ReadingList leaves them out.
    const std::string lines[] = {
        "# KANJIDIC test file/",
        "亜 3021 U4e9c B1 C7 G8 S7 K3 ア つ.ぐ T1 や つぎ {Asia} {rank next}",
        "娃 3023 U5a03 B38 S9 ア イ {<b>beautiful</b> & \"fair\"}",
        "阿 3024 U963f B170 C170 S8 ア オ",
        "愛 3026",
    };
    std::string text;
    // The dictionary is read as Shift-JIS with a carriage return after each entry, so the UTF-8
    // literals are converted here.
    for (const std::string& line : lines)
        text += sjis(line) + '\r';
    return text;
}

class KanjiCard : public testing::Test {
protected:
    // Both files must exist before the dictionary is loaded, and the members are already built by
    // then, so the resources folder is in place.
    KanjiCard()
    {
        writeKanjiInfo(mResources.path(), plainKanjiInfo(10));
        writeFile(mDir.file("kanjidic"), cardKanjidic());
        mDict = loadKanjiDictionary(mDir.file("kanjidic"));
    }
    // The dictionary goes first, then the global pointer is cleared so that nothing reaches the
    // freed object through it, then the hooks are removed. The temporary folders are members and
    // outlive all of this.
    ~KanjiCard() override
    {
        mDict.reset();
        gKanjiDict = nullptr;
        removeKanjiHooks();
    }

    TempDir mDir;
    TempDir mResources;
    // Must stay below mResources: members are built in declaration order, and this one uses its
    // path.
    ResourcesFolderGuard mResourcesGuard { mResources.path() };
    std::unique_ptr<TKanjiDict> mDict;
};

TEST_F(KanjiCard, TheCardHoldsItsPartsInOrder)
{
    std::string card;
    // The result is the kanji's Shift-JIS code as a signed 16-bit number: 0x889F becomes -30561,
    // which cannot be confused with the -1 of a failure.
    ASSERT_EQ(mDict->HtmlCard(0, card, true), static_cast<int16_t>(0x889F));
    // The radical's text comes from the resources (or the radical's kanji without them).
    const std::string head = std::string(kTableTag) + "<tr><td><font size=\"7\" color=\"#aa0000\" >"
        + sjis("亜") + "</font></td><td> <b>radical: </b>";
    // In つ.ぐ the part after the dot is put between <> and </>. A comma joins や and つぎ, but none
    // stands between ア and つ.
    const std::string tail = "  <b>strokes:</b> 7 <b>grade: </b> 8 <br>"
        + sjis("アつ<>ぐ</>や, つぎ") + "<b>meaning: </b> Asia,  rank next<br>"
        + std::string(kCardEnd);
    EXPECT_TRUE(card.starts_with(head)) << card;
    EXPECT_TRUE(card.ends_with(tail)) << card;
    // What lies between head and tail is the radical's text, which depends on the resources; 16
    // bytes are allowed for it.
    EXPECT_LE(card.size(), head.size() + tail.size() + 16);
    EXPECT_EQ(mDict->HtmlCardString(0), card);

    // Without the heading the cell with the large kanji is left out. The string still holds the
    // first card, so this also shows that its old text is replaced.
    mDict->HtmlCard(0, card, false);
    EXPECT_TRUE(card.starts_with(std::string(kTableTag) + "<tr><td> <b>radical: </b>"));
}

TEST_F(KanjiCard, GradeMeaningAndMarkupInTheData)
{
    std::string card;
    mDict->HtmlCard(1, card, false);
    // 娃 has no G field, so the line ends right after the strokes, with no grade label.
    EXPECT_NE(card.find("  <b>strokes:</b> 9<br>"), std::string::npos) << card;
    EXPECT_EQ(card.find("grade"), std::string::npos);
    EXPECT_NE(card.find(sjis("ア, イ")), std::string::npos);
    // Characters with a meaning in HTML are escaped, so markup in the dictionary shows as plain
    // text.
    EXPECT_NE(card.find("<b>meaning: </b> &lt;b&gt;beautiful&lt;/b&gt; &amp; &quot;fair&quot;<br>"),
        std::string::npos)
        << card;

    // 阿 has no meanings: the label is dropped too, and the readings come right before the closing
    // tags.
    mDict->HtmlCard(2, card, false);
    EXPECT_EQ(card.find("meaning"), std::string::npos);
    EXPECT_TRUE(card.ends_with(sjis("ア, オ") + std::string(kCardEnd))) << card;
}

TEST_F(KanjiCard, ACardLongerThanItsCapacityIsCutBeforeItsClosingTags)
{
    std::string whole;
    mDict->HtmlCard(0, whole, true);
    // From a capacity with room for the whole card down to one smaller than the closing tags; 200
    // and 199 try the cut at two neighbouring bytes.
    for (const size_t capacity :
        { whole.size() + 1, size_t { 200 }, size_t { 199 }, size_t { 10 } }) {
        std::string card;
        mDict->HtmlCard(0, card, true, capacity);
        // The closing tags are written whole even when they do not fit: for capacity 10 the limit
        // is max(9, 18) = 18 bytes.
        EXPECT_LE(card.size(), std::max(capacity - 1, kCardEnd.size())) << capacity;
        EXPECT_TRUE(card.ends_with(kCardEnd)) << capacity;
        const std::string body = card.substr(0, card.size() - kCardEnd.size());
        EXPECT_TRUE(whole.starts_with(body)) << capacity;
        // The whole body counts as complete characters, so the cut never leaves half of a two-byte
        // one.
        EXPECT_EQ(sjisPrefixLength(body, body.size()), body.size()) << capacity;
    }
}

TEST_F(KanjiCard, ReadingListsAndOutOfRangeNumbers)
{
    // Here つ.ぐ keeps its dot, unlike on the card.
    EXPECT_EQ(
        mDict->ReadingList(0), (QStringList { QStringLiteral("ア"), QStringLiteral("つ.ぐ") }));
    EXPECT_EQ(mDict->ReadingList(1), (QStringList { QStringLiteral("ア"), QStringLiteral("イ") }));
    // The numbers just outside the four kanji, 0 to 3. The old text shows that a failed call
    // empties the card.
    for (const int32_t kanji : { -1, 4 }) {
        std::string card = "old";
        EXPECT_EQ(mDict->HtmlCard(kanji, card, true), -1);
        EXPECT_TRUE(card.empty());
        EXPECT_TRUE(mDict->HtmlCardString(kanji).empty());
        EXPECT_FALSE(mDict->ReadingList(kanji));
    }
}

TEST_F(KanjiCard, TheKanwaFileIsWrittenOnceAndReadBack)
{
    const TemporaryDataFolder data;
    // No file exists yet, so the lists are built from the dictionary and written. A kanji without
    // readings keeps an empty list, so that a position in the result remains the kanji's number.
    const auto readings = mDict->CreateKanaDict();
    ASSERT_TRUE(readings);
    EXPECT_EQ(*readings,
        (QList<QStringList> { { QStringLiteral("ア"), QStringLiteral("つ.ぐ") },
            { QStringLiteral("ア"), QStringLiteral("イ") },
            { QStringLiteral("ア"), QStringLiteral("オ") }, {} }));
    const std::string file = readFile(data.file("kanwaDict.txt"));
    EXPECT_TRUE(file.starts_with("亜: ア つ.ぐ\r娃: ア イ\r")) << file;
    EXPECT_TRUE(file.ends_with(":\r")); // 愛 has no readings
    EXPECT_EQ(std::count(file.begin(), file.end(), '\r'), 4);

    // With a file present its lines are the result: one list comes back although the dictionary
    // has four kanji.
    writeFile(data.file("kanwaDict.txt"), "亜: イ\r");
    const auto again = mDict->CreateKanaDict();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, (QList<QStringList> { { QStringLiteral("イ") } }));

    // FF never occurs in UTF-8, so the file cannot be read as text and the call gives no lists.
    writeFile(data.file("kanwaDict.txt"), "\xff\xfe");
    EXPECT_FALSE(mDict->CreateKanaDict());
}

TEST_F(StrokeOrderRealData, TheCardAndTheKanwaLinesOfTheDebianKanjidic)
{
    const std::string card = mDict->HtmlCardString(0);
    EXPECT_TRUE(card.starts_with(kTableTag));
    EXPECT_NE(card.find("<b>strokes:</b> 7"), std::string::npos);
    EXPECT_NE(card.find(sjis("ア")), std::string::npos);

    const TemporaryDataFolder data;
    const auto readings = mDict->CreateKanaDict();
    ASSERT_TRUE(readings);
    EXPECT_EQ(readings->size(), 6355);
    const std::string file = readFile(data.file("kanwaDict.txt"));
    EXPECT_TRUE(file.starts_with("亜: ア つ.ぐ\r"));
    EXPECT_EQ(std::count(file.begin(), file.end(), '\r'), 6355);
    // The unchanged time of last writing shows that the second call read the file and did not
    // write it again.
    const auto written = std::filesystem::last_write_time(data.file("kanwaDict.txt"));
    EXPECT_EQ(mDict->CreateKanaDict(), readings);
    EXPECT_EQ(std::filesystem::last_write_time(data.file("kanwaDict.txt")), written);
}

} // namespace
