#include "formats/edict/EngDict.h"

#include "engine/dict/Results.h"
#include "engine/names/DictKinds.h"
#include "japanese/EdictEntries.h"
#include "japanese/EdictFormat.h"

#include "support/EngineTestSupport.h"

#include <cstring>
#include <string>

#include <QString>

#include <gtest/gtest.h>

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

QString headwordOf(const Result& row)
{
    return QString::fromUtf16(row.uHeadword);
}

// The small EDICT as an indexed EDICT-family dictionary.
class EngDictTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(mPath, smallEdictText());
        mDict = std::make_unique<TEngDict>(mPath.c_str());
        mDict->SetKind(DictKind::Edict);
        RecordingProgress progress;
        ASSERT_NE(mDict->MakeIndex(&progress), 0);
    }

    // The single row of a headword search, or fails.
    Result rowFor(const QString& query)
    {
        Result row {};
        const SearchResult found = mDict->FindEntries(query, nullptr, nullptr);
        const CResults* rows = found.rows.get();
        EXPECT_NE(rows, nullptr) << query.toStdString();
        if (rows) {
            EXPECT_EQ(rows->RowCount(), 1);
            rows->GetRow(0, row);
        }
        return row;
    }

    int32_t phrase(const std::string& query, int16_t* fit, bool split)
    {
        unsigned char pascal[256] = {};
        pascal[0] = static_cast<unsigned char>(query.size());
        query.copy(reinterpret_cast<char*>(pascal + 1), 255);
        SearchSettings settings = currentSearchSettings();
        settings.splitPhrase = split;
        CStyleTextHandler output(0x20000, 10000);
        return mDict->SearchPhrase(pascal, output, nullptr, fit, settings);
    }

    TempDir mDir;
    std::string mPath = mDir.file("edict").string();
    std::unique_ptr<TEngDict> mDict;
};

} // namespace

TEST_F(EngDictTest, MakeIndexTakesTheEntryCountFromTheIndex)
{
    EXPECT_TRUE(mDict->IsIndexed());
    EXPECT_EQ(mDict->GetEntryCount(), mDict->GetHeader().fields[DictHeader::kLinesIndexed]);
    EXPECT_GE(mDict->GetEntryCount(), 10);
}

TEST_F(EngDictTest, HeadwordSearchGivesOneRowWithTheBestKey)
{
    const Result row = rowFor(u"日本語"_s);
    EXPECT_EQ(headwordOf(row), u"日本語"_s);
    EXPECT_EQ(row.items, 1);
    EXPECT_EQ(row.fitLen, 3);
    EXPECT_TRUE(row.root);
    const SearchResult whole = mDict->FindEntries(u"日本語"_s, nullptr, nullptr);
    ASSERT_TRUE(whole.hasRows());
    EXPECT_EQ(whole.rows->GetLevel(), 3);
    EXPECT_EQ(whole.fit, 3);
    EXPECT_TRUE(whole.wholeMatch);

    // A trailing full stop does not count.
    const Result dog = rowFor(u"犬."_s);
    EXPECT_EQ(headwordOf(dog), u"犬"_s);
    EXPECT_EQ(dog.fitLen, 1);

    // Part of the query matched: no whole match. Nothing found: no rows.
    const SearchResult part = mDict->FindEntries(u"日本人"_s, nullptr, nullptr);
    ASSERT_TRUE(part.hasRows());
    EXPECT_FALSE(part.wholeMatch);
    EXPECT_EQ(mDict->FindEntries(u"zzzz"_s, nullptr, nullptr).rows, nullptr);
    EXPECT_EQ(mDict->LookupHeadword(u"日本"_s, nullptr, nullptr).rows->RowCount(), 1);
}

TEST_F(EngDictTest, KatakanaStaysOnlyForAKatakanaQuery)
{
    EXPECT_EQ(headwordOf(rowFor(u"テレビ"_s)), u"テレビ"_s);
    EXPECT_EQ(headwordOf(rowFor(u"てれび"_s)), u"てれび"_s);
}

TEST_F(EngDictTest, FitCountsAtMostSixtyFourCharacters)
{
    const Result row = rowFor(QString(70, u'犬'));
    EXPECT_LE(row.fitLen, 64);
}

TEST_F(EngDictTest, EntryLinesCarryTheirMarkAndCommonFlag)
{
    const struct {
        const char* line;
        int16_t partOfSpeech;
        bool common;
    } cases[] = {
        { "犬 [いぬ] /(n) dog/(P)/", posCode('n', ' '), true },
        { "子犬 [こいぬ] /(n,vs) puppy/", posCode('n', ' '), false },
        { "食べる [たべる] /(v1,vt) (1) to eat/(P)/", posCode('v', '1'), true },
        { "ホットドッグ /hot dog/", 0, false },
    };
    for (const auto& c : cases) {
        const std::string line = sjis(c.line);
        char out[1024];
        int16_t partOfSpeech = -1;
        bool common = !c.common;
        const int64_t n = mDict->EntryTextAt(line.data(), static_cast<int64_t>(line.size()), out,
            sizeof out, &partOfSpeech, &common, ResultFormat {});
        EXPECT_GT(n, 0) << c.line;
        EXPECT_EQ(out[n], '\0');
        EXPECT_EQ(partOfSpeech, c.partOfSpeech) << c.line;
        EXPECT_EQ(common, c.common) << c.line;
    }
}

TEST_F(EngDictTest, ReadsPreparedLinesAtAnAddressAndInTurn)
{
    const std::string text = smallEdictText();
    const auto offset = static_cast<int64_t>(text.find(sjis("犬 [いぬ]")));
    char out[CDictIndex::kLineBufferSize];
    const int64_t n = mDict->ReadTextAt(offset, out, sizeof out);
    ASSERT_GT(n, 0);
    EXPECT_NE(
        utf8FromSjis(std::string(out, static_cast<size_t>(n))).find("dog"), std::string::npos);
    EXPECT_EQ(mDict->Tell(), -1); // the read leaves the dictionary's own file closed
    EXPECT_LT(mDict->ReadEntryAt(static_cast<int64_t>(text.size()) + 100, out, sizeof out), 1);

    ASSERT_GE(mDict->OpenRead(0), 0);
    int lines = 0;
    while (mDict->ReadNextEntry(out, sizeof out) >= 0)
        ++lines;
    EXPECT_EQ(lines, static_cast<int>(smallEdictLines().size()));
}

// A read at an address shares nothing with the dictionary's own reading in turn, which goes on
// where it was: the viewer reads entries on a worker while its page reads others.
TEST_F(EngDictTest, AReadAtAnAddressLeavesTheReadingInTurnWhereItWas)
{
    const std::string text = smallEdictText();
    char out[CDictIndex::kLineBufferSize];
    ASSERT_GE(mDict->OpenRead(0), 0);
    ASSERT_GE(mDict->ReadNextEntry(out, sizeof out), 0);
    const auto offset = static_cast<int64_t>(text.find(sjis("テレビ")));
    const int64_t length = mDict->ReadTextAt(offset, out, sizeof out);
    ASSERT_GT(length, 0);
    EXPECT_NE(utf8FromSjis(out).find("television"), std::string::npos);
    // Its romaji as the results show them, with no marker byte left to show as a box.
    EXPECT_NE(utf8FromSjis(out).find("[ TEREBI]"), std::string::npos) << utf8FromSjis(out);
    EXPECT_EQ(std::memchr(out, kRomajiMarker, static_cast<size_t>(length)), nullptr);
    ASSERT_GE(mDict->ReadNextEntry(out, sizeof out), 0);
    EXPECT_NE(utf8FromSjis(out).find("dog"), std::string::npos) << utf8FromSjis(out);
}

TEST_F(EngDictTest, SearchToStringKeepsTheLongestMatches)
{
    int16_t fit = 2;
    int16_t count = 0;
    const std::string text = mDict->SearchToString(sjis("日本語").c_str(), &fit, &count, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(fit, 6);
    EXPECT_NE(utf8FromSjis(text).find("Japanese"), std::string::npos);

    count = 5;
    EXPECT_TRUE(mDict->SearchToString(sjis("x").c_str(), &fit, &count, nullptr).empty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(mDict->SearchToString(nullptr, &fit, &count, nullptr).empty());
}

TEST_F(EngDictTest, PhraseLookupGoesOnWordByWordOnlyWhenAsked)
{
    const std::string query = sjis("犬日本語");
    int16_t single = 0;
    int16_t once = 0;
    unsigned char pascal[256] = {};
    cToPascalString(query.c_str(), pascal);
    CStyleTextHandler output(0x20000, 10000);
    mDict->SearchWord(pascal, output, nullptr, &single);
    EXPECT_GT(phrase(query, &once, false), 0);
    EXPECT_EQ(once, single);

    int16_t split = 0;
    EXPECT_GT(phrase(query, &split, true), 0);
    EXPECT_EQ(split, static_cast<int16_t>(query.size()));

    // Steps that match nothing still consume a character each, so the lookup ends.
    int16_t none = 0;
    EXPECT_EQ(phrase(sjis("鬱鬱鬱鬱"), &none, true), 0);
    EXPECT_GE(none, 6);
    none = 0;
    EXPECT_EQ(phrase("qqqqqq", &none, true), 0);
    EXPECT_GE(none, 4);
}

TEST_F(EngDictTest, PhraseLookupWithAReporterSharesItsRange)
{
    RecordingProgress progress;
    progress.SetCallback(0, 1000);
    unsigned char pascal[256] = {};
    cToPascalString(sjis("犬日本語").c_str(), pascal);
    SearchSettings settings = currentSearchSettings();
    settings.splitPhrase = true;
    CStyleTextHandler output(0x20000, 10000);
    int16_t fit = 0;
    EXPECT_GT(mDict->SearchPhrase(pascal, output, &progress, &fit, settings), 0);
    const ProgressCallback range = progress.GetCallback();
    EXPECT_GT(range.callback, 0);
    EXPECT_LE(range.data, 1000);
}

// A word is an entry's headword or reading, any of an EDICT2 line's forms, kana folded as the
// key index folds them; not a piece of a longer entry, which the index files under the same
// keys (子供騒げば雨が降る under 雨が and 降る). English words are the glosses' own, each whole.
TEST(EngDictWords, AWordIsAnEntrysHeadwordOrReadingNotAPieceOfALongerOne)
{
    TempDir dir;
    const std::string path = dir.file("edict").string();
    std::string text;
    for (const char* line : { "　？？？ /EDICT, words/", "雨 [あめ] /(n) rain/(P)/",
             "子供騒げば雨が降る [こどもさわげばあめがふる] /(exp) (proverb) kids make rain/",
             "天;雨天(P) [あま;うてん] /(n) heavens/", "象 [ゾウ] /(n) elephant/",
             "ホットドッグ /(n) hot dog/", "食べる [たべる] /(v1) to eat/" })
        text += sjis(line) + "\n";
    writeFile(path, text);
    TEngDict dict(path.c_str());
    dict.SetKind(DictKind::Edict);
    ASSERT_NE(dict.MakeIndex(nullptr), 0);

    const struct {
        const char* word;
        bool isWord;
    } cases[] = {
        { "雨", true },
        { "あめ", true },
        { "アメ", true }, // a reading in katakana
        { "子供騒げば雨が降る", true },
        { "雨が降", false }, // only inside the proverb
        { "雨が", false },
        { "降る", false },
        { "子供", false },
        { "天", true }, // the first of two forms
        { "雨天", true }, // the second, its (P) aside
        { "うてん", true },
        { "象", true },
        { "ゾウ", true }, // its trail byte is ']'
        { "ぞう", true },
        { "ホットドッグ", true },
        { "ほっとどっぐ", true },
        { "食べ", false },
        { "食べる", true },
        { "雨새", false }, // 새 has no Shift-JIS code
        { "", false },
        { "rain", true },
        { "rai", false },
        { "hot dog", true },
        { "elephants", false },
    };
    for (const auto& [word, isWord] : cases)
        EXPECT_EQ(dict.HasWord(QString::fromUtf8(word)), isWord) << word;
}
