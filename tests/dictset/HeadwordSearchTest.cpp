/*
 * Exercises CDictOwner::FindHeadwords with scripted dictionaries: a test fills an owner with
 * RankedDicts of chosen fits, searches, and checks both the merged rows and the rows kept per
 * dictionary. A RankedDict ignores the query and answers with one row whose headword is its own
 * name, so the merged headwords show which dictionaries survived and in what order. The last test
 * needs no owner: it compares the key queryKey makes with the converter's, byte for byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dictset/DictOwner.h"
#include "dictset/FakeDict.h"
#include "dictset/HeadwordMerge.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/dict/Results.h"
#include "japanese/EncodingConversion.h"
#include "support/EngineTestSupport.h"
#include "gui/core/GuiTestSupport.h"

using yomira::test::ScopedGlobal;

namespace {

// The settings are the first base, so they are constructed before the owner and destroyed after
// it.
class HeadwordOwner : private PrivateSettings, public CDictOwner {
public:
    // The name serves as display name, entry text and, behind "/dicts/", as path. The returned
    // reference is good only as long as the owner keeps the dictionary.
    RankedDict& add(const std::string& name, int16_t fit, bool raisesWholeMatch = false)
    {
        auto dict = std::make_unique<RankedDict>(
            FakeDict::Description { "/dicts/" + name, name }, fit, name, raisesWholeMatch);
        // Taken before the move, which leaves dict null.
        RankedDict& added = *dict;
        AddDict(std::move(dict));
        return added;
    }
};

// The headwords of the merged rows, joined by blanks.
std::string headwords(const CResults& results)
{
    std::string names;
    for (int32_t row = 0; row < results.RowCount(); ++row) {
        Result result;
        results.GetRow(row, result);
        if (!names.empty())
            names += ' ';
        // No length is passed, so the row's headword has to end with a zero unit.
        names += QString::fromUtf16(result.uHeadword).toStdString();
    }
    return names;
}

// The rows the results keep for the dictionary.
int32_t ownRows(const RequestResults& results, const CZDict& dict)
{
    // A dictionary without rows may have no entry at all; null counts as 0 rows.
    const CResults* rows = results.rowsOf(&dict);
    return rows ? rows->RowCount() : 0;
}

} // namespace

// The fits come as 3, 3, 5, 2 in list order, so both cases occur: hits already merged at level 3
// are thrown out when 5 arrives, and the 2 after it never gets in.
TEST(HeadwordSearch, OnlyTheHitsOfTheLongestFitStayAndTheOthersAreDropped)
{
    HeadwordOwner owner;
    RankedDict& first = owner.add("first", 3);
    RankedDict& second = owner.add("second", 3);
    RankedDict& best = owner.add("best", 5);
    RankedDict& shorter = owner.add("shorter", 2);
    const RequestResults results = owner.FindHeadwords(QStringLiteral("とうきょう"), nullptr);
    ASSERT_TRUE(results.merged);
    EXPECT_EQ(headwords(*results.merged), "best");
    EXPECT_EQ(results.merged->GetLevel(), 5);
    EXPECT_EQ(ownRows(results, first), 0);
    EXPECT_EQ(ownRows(results, second), 0);
    EXPECT_EQ(ownRows(results, best), 1);
    EXPECT_EQ(ownRows(results, shorter), 0); // not merged: below the level
    // Dictionaries left without rows are not listed either: one of the four remains.
    ASSERT_EQ(results.dicts.size(), 1u);
    EXPECT_EQ(results.dicts.front().dict, &best);
}

TEST(HeadwordSearch, EqualFitsAreGatheredInListOrder)
{
    HeadwordOwner owner;
    owner.add("edict", 5);
    owner.add("enamdict", 5);
    owner.add("freedict", 5);
    const RequestResults results = owner.FindHeadwords(QStringLiteral("とうきょう"), nullptr);
    ASSERT_TRUE(results.merged);
    EXPECT_EQ(headwords(*results.merged), "edict enamdict freedict");
    ASSERT_EQ(results.dicts.size(), 3u);
    EXPECT_STREQ(results.dicts[2].dict->GetName(), "freedict");
}

TEST(HeadwordSearch, WholeWordsDropTheHitsOfADictionaryWithoutAWholeMatchAfterOneWithIt)
{
    // The mode holds for this test only. Both fits are 5, so the fit cannot decide; the
    // whole-match flag is the only difference between the two dictionaries.
    const ScopedGlobal mode(gShowCompound, int16_t(4));
    HeadwordOwner owner;
    owner.add("whole", 5, true);
    RankedDict& part = owner.add("part", 5);
    const RequestResults results = owner.FindHeadwords(QStringLiteral("とうきょう"), nullptr);
    ASSERT_TRUE(results.merged);
    EXPECT_EQ(headwords(*results.merged), "whole");
    EXPECT_EQ(ownRows(results, part), 0);
}

TEST(HeadwordSearch, NoActiveDictionaryGivesNothing)
{
    HeadwordOwner owner;
    RankedDict& edict = owner.add("edict", 5);
    // This first search shows that the dictionary does answer the query, so the empty result below
    // can only come from switching it off.
    const RequestResults found = owner.FindHeadwords(QStringLiteral("とうきょう"), nullptr);
    ASSERT_TRUE(found.merged);
    ASSERT_EQ(ownRows(found, edict), 1);
    owner.SetActive(0, false);
    const RequestResults none = owner.FindHeadwords(QStringLiteral("とうきょう"), nullptr);
    EXPECT_FALSE(none.merged);
    EXPECT_EQ(ownRows(none, edict), 0);
    EXPECT_EQ(ownRows(found, edict), 1) << "the earlier results are the caller's and stay";
}

// The key a dictionary is searched with is the converter's in every encoding, also where a UTF-8
// key is made without it: at the longest key, cut inside a character, around surrogates.
TEST(HeadwordSearch, AQuerysKeyIsTheConvertersInEachEncoding)
{
    // Three bytes in UTF-8: 85 of them take 255 bytes, the most a length byte can count, and 86
    // take 258. The runs of 255 and 256 letters test the same limit with single bytes.
    const QString waterKanji = QString::fromUtf8("水");
    const QString queries[] = { QString(), QStringLiteral(""), QStringLiteral("a"),
        QStringLiteral("neko"), QString::fromUtf8("日本"), QString::fromUtf8("食べる"),
        QString::fromUtf8("\xF0\xA0\x80\x8B"), // a kanji beyond the BMP, a surrogate pair
        QString(QChar(0xD800)), QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b"),
        QString(QChar(0xFEFF)) + QStringLiteral("x"), waterKanji.repeated(85),
        waterKanji.repeated(86), QString(255, QLatin1Char('a')), QString(256, QLatin1Char('a')),
        QStringLiteral("a") + QChar(0) + QStringLiteral("b") };
    FakeDict dict(FakeDict::Description { "/dicts/any", "any" });
    for (const CFStringEncoding encoding :
        { Encoding::UTF8, Encoding::ShiftJISX0213, Encoding::EUCJP }) {
        dict.SetEncoding(encoding);
        for (const QString& query : queries) {
            // std::hex stays in force for the size too, so a query of 256 units is reported as
            // 100.
            SCOPED_TRACE(testing::Message() << std::hex << encoding << " " << query.size() << " "
                                            << query.toStdString());
            // Both buffers start zeroed because the comparison covers all 256 bytes, including
            // those after the key's end.
            unsigned char key[256] = {};
            unsigned char converted[256] = {};
            EXPECT_EQ(queryKey(query, dict, key),
                fromUnicodeToPString(query, converted, encoding, nullptr));
            EXPECT_EQ(std::memcmp(key, converted, sizeof key), 0);
        }
    }
}
