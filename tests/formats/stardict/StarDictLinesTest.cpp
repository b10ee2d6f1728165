#include "formats/stardict/StarDict.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StarDictTestSupport.h"

namespace {

using yomira::test::TempDir;
using yomira::test::writeBrokenStarDict;
using yomira::test::writeStarDict;

std::string entryLine(StarDict& dict, int32_t entry, int64_t size = 4096)
{
    std::vector<char> text(static_cast<size_t>(size), 'x');
    const int64_t length = dict.ReadEntryLine(entry, text.data(), size);
    EXPECT_EQ(length, static_cast<int64_t>(std::strlen(text.data())));
    return text.data();
}

std::string entryLines(StarDict& dict, int32_t first, int32_t count, bool join, int64_t size)
{
    std::vector<char> text(static_cast<size_t>(size), 'x');
    const int64_t length = dict.ReadEntryLines(first, count, text.data(), size, join);
    EXPECT_EQ(length, static_cast<int64_t>(std::strlen(text.data())));
    return text.data();
}

// Ten points over records 0, 100, ..., 800 at offsets 0, 1000, ..., 8000, and a final point at
// the index end (record 899, offset 9000); or, full, 200 points and no final point.
StarCatalog evenCatalog(bool full)
{
    StarCatalog catalog;
    catalog.items = full ? kStarCatalogItems : 10;
    for (int i = 0; i < catalog.items; ++i) {
        catalog.catItems[i].entry = static_cast<uint32_t>(i * 100);
        catalog.catItems[i].offset = static_cast<uint32_t>(i * 1000);
    }
    if (!full)
        catalog.catItems[9] = { {}, 899, 9000 };
    return catalog;
}

TEST(StarDictCatalogSpan, HoldsTheRecordsAskedFor)
{
    const StarCatalog ten = evenCatalog(false);
    const StarCatalog full = evenCatalog(true);
    StarCatalog restarted = evenCatalog(false);
    restarted.restarted = 1;
    restarted.catItems[1] = { {}, 0, 0 }; // a restart at the first record
    const struct {
        const StarCatalog* catalog;
        uint32_t first;
        uint32_t count;
        int64_t start;
        int64_t end;
        uint32_t firstEntry;
    } cases[] = {
        { &ten, 0, 1, 0, 1000, 0 },
        { &ten, 250, 10, 2000, 3000, 200 },
        { &ten, 299, 1, 2000, 3000, 200 },
        { &ten, 299, 2, 2000, 4000, 200 },
        { &ten, 300, 1, 3000, 4000, 300 },
        // The last records lie after the last point at a record, up to the index end.
        { &ten, 899, 1, 8000, 9000, 800 },
        { &ten, 5000, 1, 8000, 9000, 800 },
        { &ten, 0, 900, 0, 9000, 0 },
        // A full catalog has no point at the index end: past its last point, to the end.
        { &full, 19950, 5, 199000, 250000, 19900 },
        { &full, 19899, 2, 198000, 250000, 19800 },
        { &restarted, 0, 1, 0, 2000, 0 },
        { &restarted, 150, 1, 0, 2000, 0 },
    };
    for (const auto& c : cases) {
        const int64_t indexSize = c.catalog == &full ? 250000 : 9000;
        const IdxSpan span = starCatalogSpan(*c.catalog, c.first, c.count, indexSize);
        EXPECT_EQ(span.start, c.start) << c.first << "+" << c.count;
        EXPECT_EQ(span.end, c.end) << c.first << "+" << c.count;
        EXPECT_EQ(span.firstEntry, c.firstEntry) << c.first << "+" << c.count;
    }
    const IdxSpan none = starCatalogSpan(StarCatalog(), 7, 1, 500);
    EXPECT_EQ(none.start, 0);
    EXPECT_EQ(none.end, 500);
    EXPECT_EQ(none.firstEntry, 0u);
}

TEST(StarDictEntryLines, OneRecordIsOnePlainLine)
{
    TempDir dir;
    const auto path = writeStarDict(dir.path(), "lines",
        { { "cat", "<k>cat</k>\n<b>feline</b>,\tsmall &amp; furry<br>pet" },
            { "dog", "hound &lt;b&gt;x" }, { "食べる", "食べる [たべる]\nto eat" } });
    StarDict dict(path.c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    EXPECT_EQ(entryLine(dict, 0), "cat: cat feline, small & furry pet");
    EXPECT_EQ(entryLine(dict, 2), "食べる: 食べる [たべる] to eat");

    // Entities that decode into markup are dropped by the second reduction only.
    EXPECT_EQ(entryLine(dict, 1), "dog: hound <b>x");
    char plain[64];
    EXPECT_EQ(dict.ReadEntryLinePlain(1, plain, sizeof plain), 12);
    EXPECT_STREQ(plain, "dog: hound x");

    // A small buffer cuts the line between characters: "食べる: 食" is 14 bytes, "食べる: 食べ"
    // would be 17.
    EXPECT_EQ(entryLine(dict, 2, 16), "食べる: 食");

    // Records that are not there.
    for (const int32_t missing : { -1, 3, 1000 }) {
        char text[32] = "unchanged";
        EXPECT_EQ(dict.FormatEntry(missing, text, sizeof text), -1) << missing;
        EXPECT_STREQ(text, "");
        EXPECT_EQ(dict.ReadEntryLine(missing, text, sizeof text), 0);
        EXPECT_EQ(dict.ReadEntryLinePlain(missing, text, sizeof text), 0);
    }
    EXPECT_EQ(dict.ReadEntryLine(0, nullptr, 10), 0);
}

TEST(StarDictEntryLines, ARunOfRecordsAcrossCatalogPoints)
{
    // 30,000 records fill the catalog: runs anywhere, the last records after its last point
    // included, come back whole and in order.
    yomira::test::FullCatalogStarDict full;
    ASSERT_EQ(full.dict.Catalog().items, kStarCatalogItems);
    StarDict& dict = full.dict;
    const auto& entries = full.entries;
    for (const int32_t first : { 0, 140, 14990, 29990 }) {
        std::string expected;
        for (int i = first; i < first + 10; ++i)
            expected += entries[i].first + ": text of " + entries[i].first + "\r";
        EXPECT_EQ(entryLines(dict, first, 10, false, 1 << 16), expected) << first;
        EXPECT_EQ(entryLine(dict, first + 9),
            entries[first + 9].first + ": text of " + entries[first + 9].first);
    }
    // A run past the last record stops there; one that does not fit stops at a whole line.
    EXPECT_EQ(entryLines(dict, 29999, 5, false, 4096), "w29999: text of w29999\r");
    EXPECT_EQ(
        entryLines(dict, 0, 3, false, 47), "w00000: text of w00000\rw00001: text of w00001\r");
    EXPECT_EQ(entryLines(dict, 0, 3, false, 46), "w00000: text of w00000\r");
    EXPECT_EQ(entryLines(dict, 30000, 1, false, 4096), "");
    EXPECT_EQ(entryLines(dict, -1, 1, false, 4096), "");
}

TEST(StarDictEntryLines, LongTextsRepeatedHeadwordsAndMarkup)
{
    TempDir dir;
    std::string longText;
    while (longText.size() < 1020)
        longText += "word ";
    const auto path = writeStarDict(dir.path(), "texts",
        { { "a", "a\ttab\r\nbreak <b>bold</b>" }, { "b", longText + "cutting here" },
            { "cat", "catalog" }, { "x", std::string(2000, 'c') } });
    StarDict dict(path.c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    EXPECT_EQ(entryLines(dict, 0, 1, false, 4096), "a: tab  break <b>bold</b>\r");
    EXPECT_EQ(entryLines(dict, 0, 1, true, 4096), "a: tab break bold\r");
    // Cut at the last blank at or before byte 1024, or at byte 1024 without one.
    EXPECT_EQ(entryLines(dict, 1, 1, false, 4096), "b: " + longText.substr(0, 1019) + "\r");
    EXPECT_EQ(entryLines(dict, 3, 1, false, 4096), "x: " + std::string(1024, 'c') + "\r");
    // Only a whole word repeating the headword is dropped.
    EXPECT_EQ(entryLines(dict, 2, 1, false, 4096), "cat: catalog\r");
}

TEST(StarDictEntryLines, RecordsThatCannotBeReadKeepTheirLine)
{
    TempDir dir;
    writeBrokenStarDict(dir.path());
    StarDict dict(dir.file("bad.dict").c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    EXPECT_EQ(entryLine(dict, 0), "alpha: first text");
    EXPECT_EQ(entryLine(dict, 1), "");
    EXPECT_EQ(entryLine(dict, 2), "");
    EXPECT_EQ(entryLine(dict, 3), "gamma: last text");
    EXPECT_EQ(entryLine(dict, 4), "");
    EXPECT_EQ(entryLines(dict, 0, 10, false, 4096),
        "alpha: first text\rbeta: \rdelta: \rgamma: last text\r");
}

} // namespace
