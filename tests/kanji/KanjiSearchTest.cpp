// The kanji dictionary's searches: kanji by themselves, by reading or meaning, by code, and the
// summaries of a kanji.

#include "KanjiEntryFixture.h"

#include "engine/index/DictIndex.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjiTables.h"
#include "util/text/PascalStrings.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;
using namespace Qt::StringLiterals;

std::vector<unsigned char> pascal(const std::string& bytes)
{
    std::vector<unsigned char> key(kPascalBufferSize, 0);
    key[0] = static_cast<unsigned char>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), key.begin() + 1);
    return key;
}

class KanjiSearch : public testing::Test {
protected:
    SearchSettings anyMatch() const
    {
        SearchSettings settings;
        settings.mode = SearchMode::AnyMatch;
        return settings;
    }

    KanjiEntryFixture mFixture;
};

TEST_F(KanjiSearch, KanjiAreFoundByThemselvesWithTheKanjiHighlighted)
{
    CStyleTextHandler output(8192, 100);
    int16_t fit = 0;
    int64_t total = 0;
    const auto key = pascal(sjis("亜"));
    EXPECT_EQ(mFixture.dict().Search(key.data(), output, nullptr, &fit, &total, anyMatch()), 1);
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(total, 1);
    const auto pieces = styledPieces(output);
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].first, "亜 ");
    EXPECT_EQ(pieces[1].first.substr(0, 5), "(亜)");

    int16_t matched = 0;
    const SearchResult resultsFound
        = mFixture.dict().FindEntries(QStringLiteral("娃阿"), nullptr, &matched);
    const CResults* results = resultsFound.rows.get();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(matched, 4);
    Result row;
    ASSERT_TRUE(results->GetRow(0, row));
    EXPECT_EQ(row.items, 2);
    EXPECT_EQ(results->RowCount(), 1);

    EXPECT_EQ(mFixture.dict().FindEntries(QStringLiteral("a"), nullptr, &matched).rows, nullptr);
}

// The row of kanji found by themselves fits the whole key (255) and so outranks every fit a
// later dictionary brings, while a row that fits less is dropped.
TEST_F(KanjiSearch, TheRowOfAKanjiOnlyQueryKeepsItsWholeKeyFitThroughTheMerge)
{
    int16_t matched = 0;
    const SearchResult kanjiFound
        = mFixture.dict().FindEntries(QStringLiteral("娃阿"), nullptr, &matched);
    const CResults* kanji = kanjiFound.rows.get();
    ASSERT_NE(kanji, nullptr);
    Result row;
    ASSERT_TRUE(kanji->GetRow(0, row));
    EXPECT_EQ(row.fitLen, 255);

    CResults merged;
    Result shortFit {};
    shortFit.dictID = 7;
    shortFit.fitLen = 1;
    shortFit.root = true;
    shortFit.items = 1;
    merged.AddRow(shortFit);
    merged.SetLevel(1);
    EXPECT_EQ(merged.Merge(kanji), 0);

    CResults better;
    Result longFit = shortFit;
    longFit.dictID = 8;
    longFit.fitLen = 2;
    better.AddRow(longFit);
    better.SetLevel(2);
    EXPECT_EQ(merged.Merge(&better), 2);
    std::vector<int32_t> dicts;
    for (int32_t i = 0; merged.GetRow(i, row); ++i)
        dicts.push_back(row.dictID);
    EXPECT_EQ(dicts, std::vector<int32_t>({ mFixture.dict().GetStamp(), 8 }));
}

TEST_F(KanjiSearch, ALongerMatchFoundLaterDiscardsTheShorterHits)
{
    CStyleTextHandler output(8192, 100);
    output.AddText("before\r", -1, output.GetStyle(1));
    int16_t fit = 0;
    int64_t total = 0;
    bool whole = false;
    const auto key = pascal("round");
    EXPECT_EQ(
        mFixture.dict().Search(key.data(), output, nullptr, &fit, &total, anyMatch(), &whole), 1);
    EXPECT_EQ(fit, 5);
    EXPECT_EQ(total, 1);
    EXPECT_TRUE(whole);
    const std::string text = utf8FromSjis(std::string(output.GetText(), output.GetLength()));
    EXPECT_EQ(text, "before\r丸 (丸)  ガン,  まる  round\r");

    // "roun" alone keeps the first entry that holds it.
    CStyleTextHandler shorter(8192, 100);
    const auto roun = pascal("Roun");
    fit = 0;
    EXPECT_EQ(mFixture.dict().Search(roun.data(), shorter, nullptr, &fit, &total, anyMatch()), 2);
    EXPECT_EQ(fit, 4);

    // A key whose first letters start no word finds nothing.
    const auto none = pascal("zebra");
    EXPECT_EQ(mFixture.dict().Search(none.data(), shorter, nullptr, &fit, &total, anyMatch()), 0);
}

TEST_F(KanjiSearch, AKatakanaKeyIsAlsoTriedAsHiragana)
{
    auto key = pascal(sjis("マル"));
    EXPECT_EQ(mFixture.dict().FindByReading(key.data()), std::vector<int32_t>({ 5 }));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.data()) + 1, key[0]), sjis("まる"));

    int16_t matched = 0;
    EXPECT_NE(mFixture.dict().FindEntries(QStringLiteral("マル"), nullptr, &matched).rows, nullptr);
    EXPECT_EQ(matched, 4);
}

TEST_F(KanjiSearch, CodesFindKanjiByNumberAndTheLongestPrefixShortensTheKey)
{
    TKanjiDict& dict = mFixture.dict();
    struct Case {
        int16_t mode;
        std::string key;
        std::vector<int32_t> hits;
    };
    for (const Case& c : {
             Case { -9, "889f", { 0 } },
             Case { -7, "7", { 0 } },
             Case { -8, "3", { 5 } },
             Case { -10, "3", { 0 } },
             Case { -7, "99", {} },
             Case { -6, "a", {} }, // one byte: no search
             Case { -6, sjis("丸まる"), { 5 } },
             Case { -6, sjis("亜 30"), { 0 } },
         }) {
        const auto key = pascal(c.key);
        EXPECT_EQ(dict.FindByCode(c.mode, key.data()).found, c.hits) << c.mode << " " << c.key;
    }
    const auto one = pascal("a");
    TDict::TextSearchStep search = dict.FindByCode(-6, one.data());
    EXPECT_EQ(dict.FindLongestPrefix(search), 0);
}

// The dictionary's words are its kanji, one at a time, and the words of its meanings whole,
// whatever mode the searches are in: a run of kanji, a reading (a kanji's, not an entry's) and
// a part of a meaning are none.
TEST_F(KanjiSearch, AWordIsOneOfItsKanjiOrAWholeMeaning)
{
    const struct {
        QString word;
        bool isWord;
    } cases[] = {
        { u"亜"_s, true },
        { u"丸"_s, true },
        { u"雨"_s, false }, // not in the dictionary
        { u"亜唖"_s, false },
        { u"丸丸"_s, false },
        { u"まる"_s, false }, // 丸's readings
        { u"マル"_s, false },
        { u"ガン"_s, false },
        { u"ﾏﾙ"_s, false },
        { u"つぐ"_s, false },
        { u"round"_s, true },
        { u"Round"_s, true },
        { u"ROUND"_s, true },
        { u"rank next"_s, true },
        { u"rank"_s, true },
        { u"beautiful"_s, true },
        { u"rouna"_s, true },
        { u"roun"_s, false }, // the start of round and of rouna
        { u"rounds"_s, false },
        { u"beauty"_s, false },
        { u"next rank"_s, false },
        { u"round table"_s, false },
        { u"Asia round"_s, false }, // two meanings of two kanji
        { QString(), false },
    };
    for (const SearchMode mode :
        { SearchMode::AnyMatch, SearchMode::BeginsWith, SearchMode::WholeWord }) {
        SearchSettings settings;
        settings.mode = mode;
        for (const auto& c : cases)
            EXPECT_EQ(mFixture.dict().HasWord(c.word, settings), c.isWord)
                << static_cast<int>(mode) << " " << c.word.toStdString();
    }
}

TEST_F(KanjiSearch, ShortInfoAndIndexLines)
{
    const EntryPrefsGuard prefs;
    TKanjiDict& dict = mFixture.dict();
    std::string info;
    EXPECT_EQ(dict.ShortInfo(2, info), 0x88A1);
    EXPECT_EQ(utf8FromSjis(info), "Strokes 9  Rad 38 (娃) Rate   1.");
    EXPECT_EQ(dict.ShortInfo(0, info), 0x889F);
    EXPECT_EQ(utf8FromSjis(info), "Strokes 7  Rad 7 (亜) Rate 1  Gakken 3 Halpern 0 Nelson 43.");
    // No radical at all: two blanks for its character and no members.
    dict.ShortInfo(6, info);
    EXPECT_EQ(utf8FromSjis(info), "Strokes 0  Rad 0 (  ) Rate   0.");

    gShowKNum = gShowGakken = gShowNelson = gShowRate = gShowGrade = 1;
    gShowRadical = gShowHalpern = gShowHaig = gShowHeisig = gShowOneil = gShowUnicode = 0;
    EXPECT_EQ(utf8FromSjis(dict.IndexLine(0)),
        "亜 (亜)  ア,  つ.ぐ,  N: や,  つぎ,  つぐ  Asia,  rank next\r#1. Strokes 7. Gakken 3. "
        "Nelson 43. Rate 1509. Grade 8. \r");
    gShowKNum = 0;
    gShowRadical = gShowUnicode = 1;
    EXPECT_NE(dict.IndexLine(4).find("Strokes 9. Bushu 30 (8). Unicode 54c0. Grade 8. \r"),
        std::string::npos);
    EXPECT_EQ(dict.IndexLine(-1), "");
}

// Kanji whose readings kana queries match only in part: かたら holds かた of かたまり.
std::string partlyMatchedKanjidic()
{
    const std::string lines[] = {
        "# KANJIDIC test file/",
        "塊 3274 U584a B32 G8 S13 カイ ケ かたまり つちくれ {clod} {lump}",
        "頑 345E U9811 B181 G8 S13 ガン かたく.な {stubborn}",
        "肩 3824 U80a9 B130 G8 S8 ケン かた {shoulder}",
        "蘇 4144 U8607 B140 S19 ソ ス よみがえ.る {be resuscitated}",
        "願 346A U9858 B181 G4 S19 ガン ねが.う -ねがい {petition}",
        "姐 502F U59d0 B38 S8 ソ シャ ねえさん あね {elder sister}",
        "緯 302E U7def B120 G8 S16 イ よこいと ぬき {horizontal}",
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + '\r';
    return text;
}

// Compared a byte at a time, かたら (82A9 82BD 82E7) and かたまり (82A9 82BD 82DC 82E8) agree in
// five bytes, the lead byte of ま among them: a match of whole characters only keeps the runs
// cut between characters, the fit counting what matched, whatever encoding the file came in.
TEST(KanjiReadingMatch, RunsAreCutBetweenCharactersWhateverPartOfTheQueryMatches)
{
    struct Case {
        const char* query;
        std::vector<std::string> kanji;
        std::vector<std::string> marked;
        std::pair<std::string, std::string> readingShown; // a kanji, a reading its entry shows
        int16_t fitCharacters;
        std::vector<int32_t> byReading; // the kanji list's search
    };
    const Case cases[] = {
        { "かたら", { "塊", "頑", "肩" }, { "かた", "かた", "かた" }, { "塊", "かたまり" }, 2,
            { 0, 1, 2 } },
        { "かた", { "塊", "頑", "肩" }, { "かた", "かた", "かた" }, { "頑", "かたく.な" }, 2,
            { 0, 1, 2 } },
        { "かたまり", { "塊" }, { "かたまり" }, { "塊", "かたまり" }, 4, { 0 } },
        { "よみら", { "蘇" }, { "よみ" }, { "蘇", "よみがえ.る" }, 2, { 3 } },
        // One kana matched: the kanji list takes only whole readings.
        { "ねね", { "願", "姐" }, { "ね", "ね" }, { "姐", "ねえさん" }, 1, {} },
        { "ぬぬ", { "緯" }, { "ぬ" }, { "緯", "ぬき" }, 1, {} },
        { "clods", { "塊" }, { "clod" }, { "塊", "clod" }, 4, { 0 } },
    };
    SearchSettings settings;
    settings.mode = SearchMode::AnyMatch;
    for (const bool utf8 : { false, true }) {
        const std::string kanjidic = partlyMatchedKanjidic();
        KanjiEntryFixture fixture(utf8 ? kanjidic : sjis(kanjidic));
        TKanjiDict& dict = fixture.dict();
        ASSERT_EQ(dict.kanjiCount(), 7) << "UTF-8 " << utf8;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.query) + (utf8 ? " in UTF-8" : " in Shift-JIS"));
            CStyleTextHandler output(8192, 100);
            int16_t fit = 2; // the word page's least fit
            int64_t total = 0;
            const auto key = pascal(sjis(c.query));
            EXPECT_EQ(dict.Search(key.data(), output, nullptr, &fit, &total, settings),
                static_cast<int32_t>(c.kanji.size()));
            const ShownEntries shown = shownEntries(output);
            EXPECT_EQ(shown.runs, shown.whole);
            EXPECT_EQ(shown.kanji(), c.kanji);
            EXPECT_EQ(shown.marked, c.marked);
            const auto& [kanji, reading] = c.readingShown;
            EXPECT_NE(shown.lineOf(kanji).find(reading), std::string::npos) << shown.runs;

            int16_t matched = 0;
            const SearchResult found
                = dict.FindEntries(QString::fromUtf8(c.query), nullptr, &matched, settings);
            Result row {};
            ASSERT_TRUE(found.rows && found.rows->GetRow(0, row));
            EXPECT_EQ(row.fitLen, c.fitCharacters);

            auto readingKey = pascal(sjis(c.query));
            EXPECT_EQ(dict.FindByReading(readingKey.data()), c.byReading);
        }
    }
}

} // namespace
