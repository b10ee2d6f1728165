#include "formats/stardict/StarDict.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StarDictTestSupport.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"

namespace {

using yomira::test::expectOneRootRow;
using yomira::test::numberedEntries;
using yomira::test::readFile;
using yomira::test::searchText;
using yomira::test::StarDictFiles;
using yomira::test::TempDir;
using yomira::test::writeFile;
using yomira::test::writeStarDict;

StarDictFiles gzipWithoutSize()
{
    StarDictFiles files;
    files.gzipIndex = true;
    files.idxFileSizeLine = false;
    return files;
}

StarDictFiles gzipWithSize()
{
    StarDictFiles files;
    files.gzipIndex = true;
    return files;
}

StarDictFiles withIfoLines(std::string lines)
{
    StarDictFiles files;
    files.extraIfo = std::move(lines);
    return files;
}

TEST(StarDictNames, AffixesAreStrippedAndCapitalisedWordsSeparated)
{
    const struct {
        const char* path;
        const char* stripped;
    } cases[] = { { "/d/stardict-comn_sdict05_Foo-2.4.2.dict.dz", "Foo.dict.dz" },
        { "stardict-lingvo-EnRu.dict", "EnRu.dict" }, { "x/comn_sdict05_a.dict", "a.dict" },
        { "Bar-2.4.2.tar.bz2.dict", "Bar" }, { "plain.dict", "plain.dict" } };
    for (const auto& c : cases)
        EXPECT_EQ(stripStarDictNameAffixes(c.path), c.stripped) << c.path;
    EXPECT_EQ(separateCapitalisedWords("FooBar.dict", 64), "Foo_Bar.dict");
    EXPECT_EQ(separateCapitalisedWords("Great Britain-UK", 64), "Great Britain-U_K");
    EXPECT_EQ(separateCapitalisedWords("aBcDeF", 5), "a_Bc_");

    // Without a bookname the name comes from the data file's.
    TempDir dir;
    writeStarDict(dir.path(), "stardict-comn_sdict05_Foo-2.4.2", { { "a", "b" } });
    std::string ifo = readFile(dir.file("stardict-comn_sdict05_Foo-2.4.2.ifo"));
    ifo.erase(
        ifo.find("bookname="), ifo.find('\n', ifo.find("bookname=")) + 1 - ifo.find("bookname="));
    writeFile(dir.file("stardict-comn_sdict05_Foo-2.4.2.ifo"), ifo);
    StarDict dict(dir.file("stardict-comn_sdict05_Foo-2.4.2.dict").c_str());
    ASSERT_TRUE(dict.IsValid());
    EXPECT_STREQ(dict.GetName(), "Foo.dict");
    EXPECT_FALSE(dict.NameInFileName()); // the cleaned name is not in the file name
    EXPECT_EQ(
        starDictLanguagesFromName("stardict-en-ru"), std::make_pair(int16_t { 0 }, int16_t { 7 }));
}

// The name shown is the bookname as its maker wrote it, cut at a character to 64 bytes; the
// kind is StarDict for every caller that asks.
TEST(StarDictNames, TheBooknameIsTheNameAndTheKindIsStarDict)
{
    const std::string longName
        = "Japanese-English FreeDict Dictionary " + std::string(26, 'x') + "日本";
    const struct {
        const char* file;
        std::string bookName;
        std::string name;
    } cases[] = {
        { "freedict-jpn-eng", "Japanese-English FreeDict Dictionary ver. 0.1",
            "Japanese-English FreeDict Dictionary ver. 0.1" },
        { "FooBar", "FooBar", "FooBar" }, // no word split as for file names
        { "a/b", "ru/en words", "ru/en words" }, // not read as a path
        { "long", longName, longName.substr(0, 63) }, // 日 would end past byte 64
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeStarDict(dir.path(), "words", { { "a", "b" } });
        std::string ifo = readFile(dir.file("words.ifo"));
        ifo.replace(ifo.find("bookname=words"), 14, "bookname=" + c.bookName);
        writeFile(dir.file("words.ifo"), ifo);
        StarDict dict(dir.file("words.dict").c_str());
        ASSERT_TRUE(dict.IsValid()) << c.file;
        EXPECT_EQ(std::string(dict.GetName()), c.name) << c.file;
        EXPECT_EQ(dict.GetKind(), DictKind::StarDict) << c.file;
    }
}

// One language code in the name keeps its language through the later steps, which give only
// the partner; "Albion" is no code.
TEST(StarDictNames, OneCodeInTheNameKeepsItsLanguage)
{
    const struct {
        const char* base;
        int16_t source;
        int16_t target;
    } cases[] = { { "german-dict", 102, 1 }, { "Albion-words", 0, 1 } };
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = writeStarDict(
            dir.path(), c.base, { { "Hund", "犬" }, { "Katze", "猫" }, { "Maus", "鼠" } });
        StarDict dict(path.c_str());
        ASSERT_TRUE(dict.MakeIndex(nullptr)) << c.base;
        EXPECT_EQ(dict.GetSourceLanguage(), c.source) << c.base;
        EXPECT_EQ(dict.GetTargetLanguage(), c.target) << c.base;
    }
}

TEST(StarDictOpening, ChoosesFilesAndRefusesWhatItCannotRead)
{
    TempDir dir;
    // A folder: the first data file by name; hidden files and sub-folders are passed over.
    writeStarDict(dir.file("two"), "b-second", { { "b", "2" } });
    writeStarDict(dir.file("two"), "a-first", { { "a", "1" } });
    writeFile(dir.file("two/.hidden.dict"), "");
    std::filesystem::create_directories(dir.file("two/res.dict"));
    StarDict folder(dir.file("two").c_str());
    ASSERT_TRUE(folder.IsValid());
    EXPECT_EQ(folder.DataPath(), dir.file("two/a-first.dict").string());

    // A compressed index needs its uncompressed size from the .ifo.
    writeStarDict(dir.file("gz"), "nosize", { { "a", "1" } }, gzipWithoutSize());
    EXPECT_FALSE(StarDict(dir.file("gz/nosize.dict").c_str()).IsValid());
    writeStarDict(dir.file("gz"), "sized", { { "apple", "fruit" }, { "pear", "other fruit" } },
        gzipWithSize());
    StarDict gz(dir.file("gz/sized.dict").c_str());
    ASSERT_TRUE(gz.IsValid());
    EXPECT_EQ(gz.IdxPath(), dir.file("gz/sized.idx.gz").string());
    ASSERT_TRUE(gz.MakeIndex(nullptr));
    int32_t count = 0;
    EXPECT_NE(searchText(gz, "pear", SearchMode::WholeWord, &count).find("other fruit"),
        std::string::npos);
    EXPECT_EQ(count, 1);

    // 64-bit offsets, a missing index, a name that is no data file.
    writeStarDict(dir.file("wide"), "wide", { { "a", "1" } }, withIfoLines("idxoffsetbits=64\n"));
    EXPECT_FALSE(StarDict(dir.file("wide/wide.dict").c_str()).IsValid());
    writeFile(dir.file("lonely.dict"), "x");
    EXPECT_FALSE(StarDict(dir.file("lonely.dict").c_str()).IsValid());
    EXPECT_FALSE(StarDict(dir.file("wide/wide.ifo").c_str()).IsValid());
    EXPECT_FALSE(StarDict(dir.file("empty-folder").c_str()).IsValid());

    // A bookname line of 256 bytes or more gives way to the description.
    writeStarDict(
        dir.file("long"), "long", { { "a", "1" } }, withIfoLines("description=short words\n"));
    std::string ifo = readFile(dir.file("long/long.ifo"));
    ifo.replace(ifo.find("bookname=long"), 13, "bookname=" + std::string(250, 'x'));
    writeFile(dir.file("long/long.ifo"), ifo);
    EXPECT_STREQ(StarDict(dir.file("long/long.dict").c_str()).GetTitle(), "short words");
}

TEST(StarDictCatalog, IsStoredLittleEndianAndRebuiltWhenItNoLongerFits)
{
    TempDir dir;
    const auto path = writeStarDict(dir.path(), "cat", numberedEntries(500));
    StarDict dict(path.c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    const std::string ctl = readFile(dir.file("cat.ctl"));
    ASSERT_EQ(ctl.size(), 3204u);
    const int items = dict.Catalog().items;
    EXPECT_GE(items, 10);
    EXPECT_EQ(
        static_cast<unsigned char>(ctl[0]) | (static_cast<unsigned char>(ctl[1]) << 8), items);
    EXPECT_EQ(dict.Catalog().catItems[items - 1].offset, dict.IndexSize());

    // A catalog whose points lie past a (replaced, smaller) index is rebuilt.
    std::string damaged = ctl;
    damaged[4 + 16 * 3 + 15] = '\x7f';
    writeFile(dir.file("cat.ctl"), damaged);
    StarDict again(path.c_str());
    ASSERT_TRUE(again.MakeIndex(nullptr));
    EXPECT_EQ(readFile(dir.file("cat.ctl")), ctl);

    // A catalog older than its index is rebuilt too.
    writeStarDict(dir.path(), "cat", numberedEntries(300));
    std::filesystem::last_write_time(dir.file("cat.ctl"),
        std::filesystem::last_write_time(dir.file("cat.idx")) - std::chrono::hours(1));
    StarDict replaced(path.c_str());
    ASSERT_TRUE(replaced.MakeIndex(nullptr));
    const StarCatalog& catalog = replaced.Catalog();
    EXPECT_EQ(catalog.catItems[catalog.items - 1].offset, replaced.IndexSize());
    int32_t count = 0;
    EXPECT_NE(searchText(replaced, "w00299", SearchMode::WholeWord, &count).find("text of w00299"),
        std::string::npos);
}

TEST(StarDictCatalog, EveryHeadwordIsFoundOnceThroughTheRanges)
{
    // 30,000 entries fill all 200 points: the keys after the last point must still be found.
    yomira::test::FullCatalogStarDict full;
    ASSERT_EQ(full.dict.Catalog().items, kStarCatalogItems);
    StarDict& dict = full.dict;
    const auto& entries = full.entries;
    for (const int i : { 0, 1, 150, 14999, 29850, 29998, 29999 }) {
        int32_t count = 0;
        const std::string text = searchText(dict, entries[i].first, SearchMode::WholeWord, &count);
        EXPECT_EQ(count, 1) << entries[i].first;
        EXPECT_NE(text.find(entries[i].second), std::string::npos) << entries[i].first;
    }
    // A prefix shared by many points: overlapping ranges are merged, so no headword twice.
    int32_t count = 0;
    searchText(dict, "w", SearchMode::BeginsWith, &count, 30000);
    EXPECT_EQ(count, 30000);
}

TEST(StarDictCatalog, ALeadingBlockOfSymbolsIsAlwaysSearched)
{
    // Headwords of symbols sort apart from the letters after them: the catalog restarts at the
    // first letter and every search also scans the block before it.
    TempDir dir;
    auto entries = numberedEntries(3000);
    for (const char* symbol : { "!bang", "#hash", "(paren)" })
        entries.emplace_back(symbol, std::string("symbol ") + symbol);
    const auto path = writeStarDict(dir.path(), "symbols", entries);
    StarDict dict(path.c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    EXPECT_EQ(dict.Catalog().restarted, 1);
    EXPECT_GT(dict.Catalog().catItems[1].offset, 0u);
    for (const char* query : { "!bang", "#hash", "(paren)", "w00000", "w02999" }) {
        int32_t count = 0;
        searchText(dict, query, SearchMode::WholeWord, &count);
        EXPECT_EQ(count, 1) << query;
    }
}

TEST(StarDictCatalog, RangesAreMergedAndReachTheIndexEnd)
{
    StarCatalog catalog;
    catalog.items = kStarCatalogItems;
    for (int i = 0; i < kStarCatalogItems; ++i) {
        std::snprintf(catalog.catItems[i].key, 8, "k%03d", i);
        catalog.catItems[i].entry = static_cast<uint32_t>(i * 10);
        catalog.catItems[i].offset = static_cast<uint32_t>(i * 100);
    }
    std::snprintf(catalog.catItems[51].key, 8, "k050");
    std::snprintf(catalog.catItems[52].key, 8, "k050");
    // A key equal to a run of points: one range around the whole run.
    const auto same = findIdxRanges(catalog, "k050", 50000);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].start, 4900);
    EXPECT_EQ(same[0].end, 5300);
    // A prefix of many points: every headword beginning with it lies in the range.
    const auto prefix = findIdxRanges(catalog, "k1", 50000);
    ASSERT_EQ(prefix.size(), 1u);
    EXPECT_EQ(prefix[0].start, 9900);
    EXPECT_EQ(prefix[0].end, 50000);
    const auto last = findIdxRanges(catalog, "k199x", 50000);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].start, 19900);
    EXPECT_EQ(last[0].end, 50000);
    EXPECT_TRUE(findIdxRanges(catalog, "a", 50000).empty());
}

TEST(StarDictEntries, AreReadUpToOneMillionBytes)
{
    TempDir dir;
    const auto path = writeStarDict(dir.path(), "huge",
        { { "exact", std::string(1'000'000, 'a') }, { "over", std::string(1'000'001, 'b') } });
    StarDict dict(path.c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    CZFile data(path.c_str());
    ASSERT_GE(data.OpenRead(32768), 0);
    const auto exact = dict.readTextEntry(data, 0, 1'000'000);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size(), 1'000'000u);
    EXPECT_FALSE(dict.readTextEntry(data, 1'000'000, 1'000'001));
    // An entry reaching past the data is refused, not allocated.
    EXPECT_FALSE(dict.readTextEntry(data, 1'999'000, 5000));
}

TEST(StarDictSearch, ModesHeadwordsAndShortTranslations)
{
    TempDir dir;
    const auto path = writeStarDict(dir.path(), "en-ru",
        { { "cat", "<k>cat</k> Cat, kitten" }, { "catalog", "a list" }, { "dog", "hound" },
            { "hot dog", "food" }, { "食べる", "<k>食べる</k>\n[たべる] to eat" } });
    StarDict dict(path.c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    EXPECT_EQ(dict.GetSourceLanguage(), 0);
    EXPECT_EQ(dict.GetTargetLanguage(), 7);

    const struct {
        const char* query;
        SearchMode mode;
        int32_t count;
    } cases[] = { { "cat", SearchMode::WholeWord, 1 }, { "cat", SearchMode::BeginsWith, 2 },
        { "dog", SearchMode::Contains, 2 }, { "zebra", SearchMode::BeginsWith, 0 },
        { "cat", SearchMode::BeginsWith, 2 } };
    for (const auto& c : cases) {
        int32_t count = 0;
        searchText(dict, c.query, c.mode, &count);
        EXPECT_EQ(count, c.count) << c.query << " " << static_cast<int>(c.mode);
    }
    int32_t count = 0;
    const std::string cat = searchText(dict, "cat", SearchMode::WholeWord, &count);
    EXPECT_EQ(cat, " <font size=\"+1\"><b>cat</b> </font> kitten<br>");
    searchText(dict, "cat", SearchMode::BeginsWith, &count, 1);
    EXPECT_EQ(count, 1);

    expectOneRootRow(dict, QStringLiteral("食べる"), 1, 3);

    const auto line = dict.LookupWithReading(QStringLiteral("食べる"), QStringLiteral("タベル"));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->startsWith(QStringLiteral("食べる [タベル]: "))) << line->toStdString();
    EXPECT_FALSE(dict.LookupWithReading(QStringLiteral("食べる"), QString()));
    EXPECT_EQ(dict.ArticleForLink(QStringLiteral("dog")).value_or(QString()),
        QStringLiteral("hound<br>"));
    EXPECT_EQ(
        dict.GetArticleText(QStringLiteral("dog"), 1).value_or(QString()), QStringLiteral("hound"));
}

// A word is a headword whole, compared as the search compares headwords (letter case, the
// delimiters in the same places); a part of one, a text that goes on past one, or a word of a
// longer one is none. The headwords lie among 3,000 others, so the catalog narrows every look-up.
TEST(StarDictSearch, AWordIsAWholeHeadword)
{
    TempDir dir;
    const std::string longHeadword
        = "the quick brown fox jumps over the lazy dog, then rests a while.";
    const std::string longestHeadword = std::string(254, 'z') + "y";
    const std::string longKanji = [] {
        std::string text;
        for (int i = 0; i < 16; ++i)
            text += "一二三四";
        return text;
    }();
    auto entries = numberedEntries(3000);
    for (const std::string& headword :
        { std::string("ice cream"), std::string("cat"), std::string("catalog"),
            std::string("собака"), std::string("Москва"), std::string("食べる"),
            std::string("食べ物"), longHeadword, longestHeadword, longKanji })
        entries.emplace_back(headword, "text of " + headword);
    const auto path = writeStarDict(dir.path(), "words", entries);
    StarDict dict(path.c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    ASSERT_GT(dict.Catalog().items, 10);
    ASSERT_EQ(longHeadword.size(), 64u);
    ASSERT_EQ(longKanji.size(), 192u);

    const struct {
        std::string word;
        bool isWord;
    } cases[] = {
        { "cat", true },
        { "CAT", true },
        { "Ice Cream", true },
        { "ice-cream", true }, // a delimiter for a delimiter, as the search takes it
        { "icecream", false },
        { "ice", false }, // a word of a longer headword
        { "cream", false },
        { "ca", false }, // a headword's start
        { "catalo", false },
        { "cat and dog", false }, // a text that begins with a headword
        { "cats", false },
        { "СОБАКА", true },
        { "Собака", true },
        { "москва", true },
        { "собак", false },
        { "w01234", true },
        { "W02999", true },
        { "w0123", false },
        { "食べる", true },
        { "食べ物", true },
        { "食べ", false },
        { "食べるな", false },
        { "食", false },
        { "たべる", false },
        { longHeadword, true },
        { longestHeadword, true }, // 255 bytes: the whole key still
        // 256 bytes or more are cut to their first 64 characters, which are a headword.
        { longHeadword + std::string(192, 'x'), false },
        { longKanji, true },
        { longKanji + "五五五五五五五五五五五五五五五五五五五五五五", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dict.HasWord(QString::fromStdString(c.word)), c.isWord) << c.word;
}

} // namespace
