// A text longer than a word is searched from its start: its leading words, fewer each time no
// dictionary holds them whole, then the first word's leading parts, else the first word.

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

// The texts tried in turn: a text with a delimiter, or of several words, is read from its
// start; any other text is searched as it is.
TEST(SearchedText, ATextReadFromItsStartTriesItsLeadingPartsLongestFirst)
{
    const struct {
        QString text;
        std::vector<QString> tried;
    } cases[] = {
        { u"食べる"_s, { u"食べる"_s } },
        { u"食べました"_s, { u"食べました"_s } },
        { u"cat"_s, { u"cat"_s } },
        { u"「猫」"_s, { u"猫"_s } },
        { u"ice cream"_s, { u"ice cream"_s, u"ice"_s } },
        // One segment, ended by its full stop: its leading parts; 猫が is a word and its
        // particle.
        { u"猫が好きです。"_s,
            { u"猫が好きです"_s, u"猫が好きで"_s, u"猫が好き"_s, u"猫が好"_s, u"猫"_s,
                u"猫が好きです"_s } },
        { u"猫が、好きです"_s, { u"猫が、好きです"_s, u"猫"_s, u"猫が"_s } },
        { u"猫が。"_s, { u"猫"_s, u"猫が"_s } },
        { u"昨日は友達と"_s, { u"昨日は友達と"_s, u"昨日は"_s, u"昨日"_s, u"昨"_s, u"昨日は"_s } },
        { u"file:///home/newcomer/notes.txt"_s,
            { u"file:///home/newcomer/notes.txt"_s, u"file:///home/newcomer/notes"_s,
                u"file:///home/newcomer"_s, u"file:///home"_s, u"file"_s } },
        // Ten words at most, however many the text has.
        { u"a1 b2 c3 d4 e5 f6 g7 h8 i9 j10 k11 l12"_s,
            { u"a1 b2 c3 d4 e5 f6 g7 h8 i9 j10 k11 l12"_s, u"a1 b2 c3 d4 e5 f6 g7 h8 i9 j10"_s,
                u"a1 b2 c3 d4 e5 f6 g7 h8 i9"_s, u"a1 b2 c3 d4 e5 f6 g7 h8"_s,
                u"a1 b2 c3 d4 e5 f6 g7"_s, u"a1 b2 c3 d4 e5 f6"_s, u"a1 b2 c3 d4 e5"_s,
                u"a1 b2 c3 d4"_s, u"a1 b2 c3"_s, u"a1 b2"_s, u"a1"_s } },
        // A character outside the BMP is never cut in two.
        { u"猫𠮟る。"_s, { u"猫𠮟る"_s, u"猫𠮟"_s, u"猫"_s, u"猫𠮟る"_s } },
    };
    for (const auto& [text, tried] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(searchedTexts(text), tried);
    }
    // A long first word is tried from kLongestSearchedPart characters down.
    const QString kana = QString(40, u'あ') + u"。"_s;
    const std::vector<QString> tried = searchedTexts(kana);
    ASSERT_EQ(tried.size(), 2u + kLongestSearchedPart);
    EXPECT_EQ(tried[1].size(), kLongestSearchedPart);
    EXPECT_EQ(tried.back(), kana.chopped(1));
}

// The searches a caller that searches at once makes: none more for a word, each shorter part
// for a longer text until one is held whole, else the first word.
TEST(SearchedText, TheSearchedTextIsTheLongestLeadingPartHeldWholeElseTheFirstWord)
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
    EXPECT_EQ(searchedTextOf(u"猫が好きです。"_s, matchingWhole(u"猫"_s)), u"猫"_s);
    EXPECT_EQ(asked.back(), u"猫"_s);

    asked.clear();
    EXPECT_EQ(searchedTextOf(kSentence, matchingWhole(u""_s)), u"昨日は"_s);
    ASSERT_EQ(asked.size(), 8u) << "six words down to one, its two parts, not the last again";
    EXPECT_EQ(asked.front(), kSentence.chopped(1));
    EXPECT_EQ(asked.back(), u"昨"_s);
    EXPECT_FALSE(isHeldWhole(RequestResults {})) << "found nowhere";
}
