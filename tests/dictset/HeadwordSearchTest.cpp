#include <gtest/gtest.h>

#include <string>

#include "dictset/DictOwner.h"
#include "dictset/FakeDict.h"
#include "engine/EngineGlobals.h"
#include "engine/Results.h"
#include "support/EngineTestSupport.h"
#include "util/gui/GuiTestSupport.h"

using yomira::test::ScopedGlobal;

namespace {

class HeadwordOwner : private PrivateSettings, public CDictOwner {
public:
    RankedDict& add(const std::string& name, int16_t fit, bool raisesWholeMatch = false)
    {
        auto dict = std::make_unique<RankedDict>(
            FakeDict::Description { "/dicts/" + name, name }, fit, name, raisesWholeMatch);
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
        names += QString::fromUtf16(result.uHeadword).toStdString();
    }
    return names;
}

int32_t ownRows(const CZDict& dict)
{
    return dict.GetResults()->RowCount();
}

} // namespace

TEST(HeadwordSearch, OnlyTheHitsOfTheLongestFitStayAndTheOthersListsAreCleared)
{
    HeadwordOwner owner;
    RankedDict& first = owner.add("first", 3);
    RankedDict& second = owner.add("second", 3);
    RankedDict& best = owner.add("best", 5);
    RankedDict& shorter = owner.add("shorter", 2);
    const std::unique_ptr<CResults> merged
        = owner.FindHeadwords(QStringLiteral("とうきょう"), nullptr);
    ASSERT_TRUE(merged);
    EXPECT_EQ(headwords(*merged), "best");
    EXPECT_EQ(merged->GetLevel(), 5);
    EXPECT_EQ(ownRows(first), 0);
    EXPECT_EQ(ownRows(second), 0);
    EXPECT_EQ(ownRows(best), 1);
    EXPECT_EQ(ownRows(shorter), 0); // not merged: below the level
}

TEST(HeadwordSearch, EqualFitsAreGatheredInListOrder)
{
    HeadwordOwner owner;
    owner.add("edict", 5);
    owner.add("enamdict", 5);
    owner.add("freedict", 5);
    const std::unique_ptr<CResults> merged
        = owner.FindHeadwords(QStringLiteral("とうきょう"), nullptr);
    ASSERT_TRUE(merged);
    EXPECT_EQ(headwords(*merged), "edict enamdict freedict");
}

TEST(HeadwordSearch, WholeWordsDropTheHitsOfADictionaryWithoutAWholeMatchAfterOneWithIt)
{
    const ScopedGlobal mode(gShowCompound, int16_t(4));
    HeadwordOwner owner;
    owner.add("whole", 5, true);
    RankedDict& part = owner.add("part", 5);
    const std::unique_ptr<CResults> merged
        = owner.FindHeadwords(QStringLiteral("とうきょう"), nullptr);
    ASSERT_TRUE(merged);
    EXPECT_EQ(headwords(*merged), "whole");
    EXPECT_EQ(ownRows(part), 0);
}

TEST(HeadwordSearch, NoActiveDictionaryGivesNothingAndClearsTheOwnLists)
{
    HeadwordOwner owner;
    RankedDict& edict = owner.add("edict", 5);
    ASSERT_TRUE(owner.FindHeadwords(QStringLiteral("とうきょう"), nullptr));
    ASSERT_EQ(ownRows(edict), 1);
    owner.SetActive(0, false);
    EXPECT_FALSE(owner.FindHeadwords(QStringLiteral("とうきょう"), nullptr));
    EXPECT_EQ(ownRows(edict), 0);
}
