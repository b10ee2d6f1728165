// A text longer than a word is searched from its start: its leading words, fewer each time no
// dictionary matches them all, down to the first word.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictset/FakeDict.h"
#include "dictset/HeadwordMerge.h"
#include "dictset/SearchedText.h"

using namespace Qt::StringLiterals;

namespace {

const QString kSentence
    = u"昨日は友達と一緒に新しいレストランで美味しい日本料理を食べに行きましたが、とても混んでいました。"_s;

// The results of a headword search in which one dictionary found a row, matching all of the
// text or not.
RequestResults resultsOfOneRow(const CZDict& dict, bool wholeMatch)
{
    HeadwordMerge merge(SearchMode::BeginsWith);
    DictOutcome outcome;
    outcome.result = oneRowResult(u"x"_s, 2);
    outcome.result.wholeMatch = wholeMatch;
    merge.add(dict, std::move(outcome));
    return merge.take();
}

} // namespace

TEST(SearchedText, ATextLongerThanAWordGivesWayToItsLeadingWordsUnlessMatchedWhole)
{
    const auto dict = makeFakeDict("/dicts/edict", "edict");
    const struct {
        QString searched;
        bool wholeMatch;
        std::optional<QString> next;
    } cases[] = {
        { u"食べる"_s, false, std::nullopt },
        { u"cat"_s, false, std::nullopt },
        { u"ice cream"_s, true, std::nullopt },
        { u"ice cream"_s, false, u"ice"_s },
        { kSentence, true, std::nullopt },
        // Its words: 昨日は 友達と 一緒に新しいレストランで 美味しい 日本料理を食べに行きましたが
        // とても混んでいました.
        { kSentence, false,
            u"昨日は友達と一緒に新しいレストランで美味しい日本料理を食べに行きましたが"_s },
        { u"昨日は友達と"_s, false, u"昨日は"_s },
        { u"file:///home/newcomer/notes.txt"_s, false, u"file:///home/newcomer/notes"_s },
        // Ten words at most, however many the text has.
        { u"a1 b2 c3 d4 e5 f6 g7 h8 i9 j10 k11 l12"_s, false, u"a1 b2 c3 d4 e5 f6 g7 h8 i9 j10"_s },
        { u"a1 b2 c3 d4 e5 f6 g7 h8 i9 j10 k11"_s, false, u"a1 b2 c3 d4 e5 f6 g7 h8 i9 j10"_s },
    };
    for (const auto& [searched, wholeMatch, next] : cases) {
        SCOPED_TRACE(searched.toStdString() + (wholeMatch ? " matched whole" : ""));
        EXPECT_EQ(shorterSearchedText(searched, resultsOfOneRow(*dict, wholeMatch)), next);
    }
    EXPECT_EQ(shorterSearchedText(u"ice cream"_s, RequestResults {}), u"ice"_s) << "found nowhere";
}

// The searches a caller that searches at once makes: none more for a word, each shorter run
// for a longer text until one is matched whole or only the first word is left.
TEST(SearchedText, TheSearchedTextIsTheLongestLeadingRunMatchedWholeElseTheFirstWord)
{
    const auto dict = makeFakeDict("/dicts/edict", "edict");
    std::vector<QString> asked;
    const auto matchingWhole = [&](const QString& matched) {
        return [&, matched](const QString& candidate) {
            asked.push_back(candidate);
            return resultsOfOneRow(*dict, candidate == matched);
        };
    };
    EXPECT_EQ(searchedTextOf(u"食べる"_s, matchingWhole(u""_s)), u"食べる"_s);
    EXPECT_TRUE(asked.empty());

    EXPECT_EQ(searchedTextOf(u"ice cream van"_s, matchingWhole(u"ice cream"_s)), u"ice cream"_s);
    EXPECT_EQ(asked, (std::vector<QString> { u"ice cream van"_s, u"ice cream"_s }));

    asked.clear();
    EXPECT_EQ(searchedTextOf(kSentence, matchingWhole(u""_s)), u"昨日は"_s);
    ASSERT_EQ(asked.size(), 6u) << "six words down to one";
    EXPECT_EQ(asked.front(), kSentence);
    EXPECT_EQ(asked.back(), u"昨日は"_s);
    EXPECT_FALSE(isLongerThanAWord(u"昨日は"_s));
    EXPECT_TRUE(isLongerThanAWord(u"昨日は友達と"_s));
}
