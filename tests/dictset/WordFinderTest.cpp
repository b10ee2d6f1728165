// Finding the longest headword of a key in a reverse-translation file.

#include "dictset/WordFinder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using namespace yomira::test;

namespace {

// A reverse file of the UTF-8 lines, sorted by their Shift-JIS bytes as the builder sorts them.
std::string reverseFile(std::vector<std::string> lines)
{
    // Converting has to come before sorting, as the two encodings order kanji differently: 一 comes
    // before 亜 in UTF-8, but after it in Shift-JIS (0x88EA against 0x889F). A look-up that narrows
    // byte ranges needs the second order.
    for (std::string& line : lines)
        line = sjis(line);
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + '\r';
    return text;
}

// The fit counts Shift-JIS bytes of the key, although the line is given back in UTF-8: 日本語 is a
// fit of 6, not 9.
struct Found {
    std::string line; // UTF-8
    int fit = 0;
};

Found find(WordFinder& finder, const std::string& utf8Key)
{
    char out[WordFinder::kLineCapacity];
    // Starts at a value no look-up gives, so a fit of 0 in a test shows that FindLine wrote it on
    // a miss too.
    int16_t fit = -1;
    const int64_t copied = finder.FindLine(sjis(utf8Key).c_str(), &fit, out, sizeof out);
    EXPECT_EQ(copied, static_cast<int64_t>(std::strlen(out)));
    return { utf8FromSjis(out), fit };
}

TEST(WordFinderHelpers, CopyWholeCharsKeyPrefixesAndFullStops)
{
    const std::string kanji = sjis("日本語");
    struct CopyCase {
        int64_t size;
        const char* copied; // UTF-8
    };
    // The size is that of the whole buffer, terminator included. Size 7 holds the 6 bytes of 日本語;
    // size 6 leaves 5, which would split 語, so 日本 is copied; size 2 leaves one byte, too few for
    // 日, and gives an empty string.
    for (const CopyCase& c : { CopyCase { 7, "日本語" }, CopyCase { 6, "日本" },
             CopyCase { 5, "日本" }, CopyCase { 2, "" }, CopyCase { 1, "" } }) {
        char out[8];
        EXPECT_EQ(copyWholeChars(out, kanji.c_str(), c.size), std::strlen(sjis(c.copied).c_str()))
            << c.size;
        EXPECT_EQ(utf8FromSjis(out), c.copied) << c.size;
    }

    // The length is in bytes, and the two stops are the bytes of the key and of the line at which
    // the comparison ended. A TAB in the line is reported as 0, just as its end is, so 0 on the
    // line's side means that the whole headword matched.
    struct PrefixCase {
        const char* key;
        const char* line;
        int64_t length;
        char keyStop;
        char lineStop;
    };
    // These strings are named because the cases below keep pointers into them; a temporary would
    // be gone before the loop reads it.
    const std::string tab = sjis("日本\tにほん");
    const std::string longer = sjis("日本語");
    const std::string key = sjis("日本語学");
    const std::string other = sjis("日米");
    const PrefixCase prefixes[] = {
        { key.c_str(), tab.c_str(), 4, key[4], 0 }, // the line stops at its TAB: a separator
        { key.c_str(), longer.c_str(), 6, key[6], 0 },
        { other.c_str(), key.c_str(), 2, other[2], key[2] }, // a character counts only whole
        { "abc", "abd", 2, 'c', 'd' },
        { "", "abc", 0, 0, 'a' },
    };
    for (const PrefixCase& c : prefixes) {
        // No case expects 'x', so a stop that is left unwritten fails the comparison.
        char keyStop = 'x';
        char lineStop = 'x';
        EXPECT_EQ(keyLinePrefixLength(c.key, c.line, &keyStop, &lineStop), c.length)
            << utf8FromSjis(c.key) << " / " << utf8FromSjis(c.line);
        EXPECT_EQ(keyStop, c.keyStop);
        EXPECT_EQ(lineStop, c.lineStop);
    }

    // The stop must be the last character and must not follow another one. The finder's choice
    // between lines of one headword, tested below, turns on such an ending.
    for (const char* yes : { "Japan.", "." })
        EXPECT_TRUE(endsWithSingleStop(yes)) << yes;
    for (const char* no : { "etc..", "Japan", "", "Ja.pan" })
        EXPECT_FALSE(endsWithSingleStop(no)) << no;
}

class WordFinderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The order given here does not matter, since reverseFile sorts by bytes: ほん still comes
        // before もと, and うえ before かみ. The first three lines alone make 18 + 34 + 53 = 105 bytes,
        // so the file passes the 100-byte minimum.
        writeFile(mDir.file("words.r"),
            reverseFile({
                "日本\tにほん\tJapan",
                "日本語\tにほんご\tJapanese language",
                "日本語学校\tにほんごがっこう\tJapanese language school",
                "日\tひ\tsun",
                "を\tを\tobject particle",
                "本\tほん\tbook",
                "本\tもと\torigin.", // a later line of the same headword ending in one stop
                "本当\tほんとう\ttruth",
                "上\tうえ\tabove",
                "上\tかみ\tupper",
            }));
        mFinder.SetPath(mDir.file("words.r").string());
    }

    // Declared before the finder and so destroyed after it: the directory outlives the object that
    // reads from it.
    TempDir mDir;
    WordFinder mFinder;
};

TEST_F(WordFinderTest, TheLongestHeadwordThatBeginsTheKeyWins)
{
    struct Case {
        const char* key;
        const char* line;
        int fit; // bytes
    };
    // A headword counts only when all of it begins the key: for 日本語学 the line of 日本語学校 is no
    // answer, although it starts with the whole key. Among lines of the same headword the fit is
    // equal, and the gloss decides.
    const Case cases[] = {
        { "日本語学", "日本語\tにほんご\tJapanese language", 6 }, // over 日本 and 日
        { "日本語", "日本語\tにほんご\tJapanese language", 6 },
        { "日本人", "日本\tにほん\tJapan", 4 },
        { "日曜", "日\tひ\tsun", 2 },
        { "を", "を\tを\tobject particle", 2 }, // a one-kana key
        { "本を", "本\tもと\torigin.", 2 }, // the later one ends in a single stop
        { "上に", "上\tうえ\tabove", 2 }, // else the first is kept
        { "猫", "", 0 },
        { "abc", "", 0 },
    };
    for (const Case& c : cases) {
        const Found found = find(mFinder, c.key);
        EXPECT_EQ(found.line, c.line) << c.key;
        EXPECT_EQ(found.fit, c.fit) << c.key;
    }
    // An empty key finds nothing.
    char out[16];
    // The -1 must be overwritten with 0, so a caller can tell a miss by the fit alone.
    int16_t fit = -1;
    EXPECT_EQ(mFinder.FindLine("", &fit, out, sizeof out), 0);
    EXPECT_EQ(fit, 0);
}

TEST_F(WordFinderTest, TheCopyFitsTheCallersBufferInWholeCharacters)
{
    // Room for 5 bytes and the terminator: 日本 takes 4 and 語 would need 6, so the copy ends after
    // 日本. The fit stays 6, for it measures the match and not what was copied.
    char out[6];
    int16_t fit = 0;
    EXPECT_EQ(mFinder.FindLine(sjis("日本語学").c_str(), &fit, out, sizeof out), 4);
    EXPECT_EQ(utf8FromSjis(out), "日本");
    EXPECT_EQ(fit, 6);
}

TEST_F(WordFinderTest, ClosingFreesTheFileAndTheNextLookUpLoadsItAgain)
{
    EXPECT_EQ(find(mFinder, "日本語").fit, 6);
    // Close gives up the contents but keeps the path. The loading is left to the next FindLine,
    // which is why IsLoaded is false just after it and no test of this fixture calls Prepare.
    mFinder.Close();
    EXPECT_FALSE(mFinder.IsLoaded());
    EXPECT_EQ(find(mFinder, "日本語").fit, 6);
    EXPECT_TRUE(mFinder.IsLoaded());
}

TEST(WordFinder, AFileShorterThan100BytesIsUnusableForGood)
{
    const TempDir dir;
    writeFile(dir.file("short.r"), reverseFile({ "日本\tにほん\tJapan" }));
    // The one line is 18 bytes long. The refusal shows in three ways: Prepare returns false, the
    // catalog count is -1 and not 0, and a look-up finds nothing although the word is in the file.
    WordFinder finder(dir.file("short.r").string());
    EXPECT_FALSE(finder.Prepare());
    EXPECT_EQ(finder.CatalogCount(), -1);
    EXPECT_EQ(find(finder, "日本").fit, 0);
    // Even once the file has grown: unusable for the rest of the run.
    writeFile(dir.file("short.r"), std::string(200, 'a') + "\r");
    EXPECT_FALSE(finder.Prepare());

    // A file that does not exist and a finder without a path are refused by the same return value,
    // not by an exception.
    WordFinder missing(dir.file("missing.r").string());
    EXPECT_FALSE(missing.Prepare());
    WordFinder pathless;
    EXPECT_FALSE(pathless.Prepare());
}

// Every two-kanji word of a large file is found after the catalog has narrowed the ranges; the
// catalog stays within its 2000 entries.
TEST(WordFinder, TheCatalogNarrowsLookUpsWithoutLosingWords)
{
    std::vector<std::string> lines;
    std::vector<std::string> words;
    // Kanji of the first Shift-JIS level: 0x889F up.
    const std::string level1
        = "亜唖娃阿哀愛挨姶逢葵茜穐悪握渥旭葦芦鯵梓圧斡扱宛姐虻飴絢綾鮎或粟袷安庵按暗案闇鞍杏"
          "以伊位依偉囲夷委威尉惟意慰易椅為畏異移維緯胃萎衣謂違遺医井亥域育郁磯一壱溢逸稲茨芋鰯允印"
          "咽"
          "員因姻引飲淫胤蔭院陰隠韻吋右宇烏羽迂雨卯鵜窺丑碓臼渦嘘唄欝蔚鰻姥厩浦瓜閏噂云運雲荏餌叡営"
          "嬰影"
          "映曳栄永泳洩瑛盈穎頴英衛詠鋭液疫益駅悦謁越閲榎厭円園堰奄宴延怨掩援沿演炎焔煙燕猿縁艶苑薗"
          "遠";
    // As UTF-16 each of these kanji is one unit, so the loops can take them by index; in the UTF-8
    // string each is three bytes.
    const QString kanji = QString::fromStdString(level1);
    for (QChar first : kanji) {
        for (int i = 0; i < 60; ++i) {
            const QString word = QString(first) + kanji[i];
            words.push_back(word.toStdString());
            lines.push_back(word.toStdString() + "\tよみ\tgloss " + std::to_string(i));
        }
    }
    const TempDir dir;
    writeFile(dir.file("big.r"), reverseFile(lines));
    WordFinder finder(dir.file("big.r").string());
    ASSERT_TRUE(finder.Prepare());
    // Preparing leaves a single entry; the look-ups themselves add the others, as the count after
    // the loops shows.
    EXPECT_EQ(finder.CatalogCount(), 1);
    // The first pass fills the catalog while it searches, the second searches with the entries
    // already there, so an entry that cuts off a word shows up at the latest then.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < words.size(); i += 7) {
            // No headword holds が, so the match must end after the two kanji: 4 bytes in
            // Shift-JIS, though 6 in the UTF-8 line compared below.
            const Found found = find(finder, words[i] + "が");
            ASSERT_EQ(found.fit, 4) << words[i] << " in pass " << pass;
            EXPECT_EQ(found.line.substr(0, words[i].size()), words[i]);
        }
    }
    EXPECT_GT(finder.CatalogCount(), 100);
    EXPECT_LE(finder.CatalogCount(), WordFinder::kCatalogCapacity);
}

TEST(WordFinder, CatalogEntriesKeepTheirOrderStepAndCapacity)
{
    const TempDir dir;
    // The contents matter little, as the entries below are added by hand; the file only has to
    // pass the minimum size and begin with "aa".
    writeFile(dir.file("words.r"), std::string(3000, 'a') + "\r");
    WordFinder finder(dir.file("words.r").string());
    ASSERT_TRUE(finder.Prepare());
    const int64_t step = finder.CatalogStep();
    EXPECT_EQ(step, 1024); // files under 2000 KB: the smallest step
    finder.AddCatalogEntry("ab", step - 1); // too close
    finder.AddCatalogEntry("aa", step); // the prefix of the entry before
    EXPECT_EQ(finder.CatalogCount(), 1);
    int64_t offset = 0;
    // Each entry lies exactly one step after the last and has a higher prefix, so neither refusal
    // above applies: i = 199 gives 0x81 0xC7, i = 200 gives 0x82 0x00. With 3000 of them only the
    // capacity can stop the count. The prefix is two bare bytes with no terminator, and the
    // offsets run far past the end of the file, so no look-up may follow.
    for (int i = 0; i < 3000; ++i) {
        offset += step;
        const char prefix[2] = { static_cast<char>(0x81 + i / 200), static_cast<char>(i % 200) };
        finder.AddCatalogEntry(prefix, offset);
    }
    EXPECT_EQ(finder.CatalogCount(), WordFinder::kCatalogCapacity);
}

} // namespace
