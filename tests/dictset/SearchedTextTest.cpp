// A text longer than a word is searched from its start: the longest leading part that is a
// word of some dictionary, or whose dictionary form is, else the first word.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dictset/SearchedText.h"
#include "japanese/ReadingCompare.h"

using namespace Qt::StringLiterals;

namespace {

const QString kSentence
    = u"昨日は友達と一緒に新しいレストランで美味しい日本料理を食べに行きましたが、とても混んでいました。"_s;

} // namespace

// The texts tried in turn, longest first: a Japanese text, a text with a delimiter, or of
// several words, is read from its start, marked or not; a single Latin word is searched as it
// is. Japanese runs on across its segments up to the first delimiter; words run on across blanks
// and ASCII marks, never across Japanese punctuation.
TEST(SearchedText, ATextReadFromItsStartTriesItsLeadingPartsLongestFirst)
{
    const struct {
        QString text;
        std::vector<QString> tried;
    } cases[] = {
        // Typed without a mark, as with one.
        { u"食べる"_s, { u"食べる"_s, u"食べ"_s, u"食"_s, u"食べる"_s } },
        { u"食べる。"_s, { u"食べる"_s, u"食べ"_s, u"食"_s, u"食べる"_s } },
        { u"見た"_s, { u"見た"_s, u"見"_s, u"見た"_s } },
        { u"本を読む"_s, { u"本を読む"_s, u"本を読"_s, u"本を"_s, u"本"_s, u"本を読む"_s } },
        { u" ねこ "_s, { u"ねこ"_s, u"ね"_s, u"ねこ"_s } },
        { u"猫"_s, { u"猫"_s } },
        { u"cat"_s, { u"cat"_s } },
        { u"「猫」"_s, { u"猫"_s } },
        { u"ice cream"_s, { u"ice cream"_s, u"ice"_s } },
        // One segment, ended by its full stop: every leading part, particles and all.
        { u"猫が好きです。"_s,
            { u"猫が好きです"_s, u"猫が好きで"_s, u"猫が好き"_s, u"猫が好"_s, u"猫が"_s, u"猫"_s,
                u"猫が好きです"_s } },
        // Past the first segment too, but not across 、.
        { u"日本語を勉強して、"_s,
            { u"日本語を勉強して"_s, u"日本語を勉強し"_s, u"日本語を勉強"_s, u"日本語を勉"_s,
                u"日本語を"_s, u"日本語"_s, u"日本"_s, u"日"_s, u"日本語を"_s } },
        { u"猫が、好きです"_s, { u"猫が"_s, u"猫"_s, u"猫が"_s } },
        { u"猫が。"_s, { u"猫が"_s, u"猫"_s, u"猫が"_s } },
        { u"猫、犬"_s, { u"猫"_s } },
        { u"はい、そうです。"_s, { u"はい"_s, u"は"_s, u"はい"_s } },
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
        EXPECT_EQ(isReadFromStart(text, SearchMode::BeginsWith),
            tried != std::vector { trimDelimiters(text) });
    }
    // A long run of Japanese is tried whole, then from kLongestSearchedPart characters down.
    const QString kana = QString(40, u'あ') + u"。"_s;
    const std::vector<QString> tried = searchedTexts(kana);
    ASSERT_EQ(tried.size(), 2u + kLongestSearchedPart);
    EXPECT_EQ(tried.front(), kana.chopped(1));
    EXPECT_EQ(tried[1].size(), kLongestSearchedPart);
    EXPECT_EQ(tried.back(), kana.chopped(1));
}

// The modes that look for entries holding the text search a text typed without a mark as it
// is; a marked one is read from its start in every mode, and a Latin word in none.
TEST(SearchedText, TheModesOfEntriesHoldingTheTextSearchAnUnmarkedTextAsItIs)
{
    const SearchMode reading[] = { SearchMode::AnyMatch, SearchMode::BeginsWith,
        SearchMode::WholeText, SearchMode::WholeWord };
    const SearchMode holding[]
        = { SearchMode::Contains, SearchMode::EndsWith, SearchMode::WholeString };
    const struct {
        QString text;
        bool readInReadingModes;
        bool readInHoldingModes;
    } cases[] = {
        { u"雨が降る"_s, true, false },
        { u"日本語を勉強する"_s, true, false },
        { u" 見た "_s, true, false },
        { u"雨が降る。"_s, true, true },
        { u"雨が降る 子供"_s, true, true },
        { u"ice cream"_s, true, true },
        { u"cat"_s, false, false },
        { u"「猫」"_s, false, false },
        { u"猫"_s, false, false },
    };
    for (const auto& [text, readInReadingModes, readInHoldingModes] : cases) {
        SCOPED_TRACE(text.toStdString());
        for (const SearchMode mode : reading)
            EXPECT_EQ(isReadFromStart(text, mode), readInReadingModes) << static_cast<int>(mode);
        for (const SearchMode mode : holding)
            EXPECT_EQ(isReadFromStart(text, mode), readInHoldingModes) << static_cast<int>(mode);
        // The field shows what was typed, its blanks at the ends cut.
        EXPECT_EQ(shownQueryOf(text), readInReadingModes ? text.trimmed() : trimDelimiters(text));
    }
}

// What a caller gets: the first text tried that is a word, or the first dictionary form of it
// that is; else the first word. A Latin word is asked nothing.
TEST(SearchedText, TheSearchedTextIsTheLongestLeadingWordOrItsDictionaryFormElseTheFirstWord)
{
    std::vector<QString> asked;
    const auto wordsAre = [&](std::set<QString> words) {
        return [&asked, words](const QString& candidate) {
            asked.push_back(candidate);
            return words.contains(candidate);
        };
    };
    const struct {
        QString text;
        std::set<QString> words;
        QString searched;
    } cases[] = {
        // Only the longer 子供騒げば雨が降る holds 雨が降: it is no word.
        { u"雨が降っています。"_s, { u"雨"_s, u"子供騒げば雨が降る"_s }, u"雨"_s },
        { u"猫が好きです。"_s, { u"猫"_s, u"好き"_s }, u"猫"_s },
        { u"食べました。"_s, { u"食べる"_s, u"食"_s }, u"食べる"_s },
        { u"花が咲いた。"_s, { u"花"_s, u"花が咲く"_s }, u"花が咲く"_s },
        // The text itself before its dictionary form.
        { u"行った。"_s, { u"行った"_s, u"行く"_s }, u"行った"_s },
        { u"ice cream van"_s, { u"ice cream"_s, u"ice"_s }, u"ice cream"_s },
        { kSentence, {}, u"昨日は"_s },
        // Typed without a mark: the text itself when it is a word, else as with the mark.
        { u"読み"_s, { u"読み"_s, u"読む"_s }, u"読み"_s },
        { u"見た"_s, { u"見る"_s, u"見た目"_s, u"見"_s }, u"見る"_s },
        { u"本を読む"_s, { u"本"_s, u"本を編む"_s }, u"本"_s },
        { u"日本ご"_s, { u"日本"_s, u"日"_s }, u"日本"_s },
    };
    for (const auto& [text, words, searched] : cases) {
        SCOPED_TRACE(text.toStdString());
        asked.clear();
        EXPECT_EQ(searchedTextOf(text, wordsAre(words)), searched);
        // Longest first: nothing asked after the answer, nothing longer left out before it.
        if (!words.empty()) {
            EXPECT_EQ(asked.back(), searched);
        }
    }
    asked.clear();
    EXPECT_EQ(searchedTextOf(u"cat"_s, wordsAre({})), u"cat"_s);
    EXPECT_TRUE(asked.empty());

    // Nothing is a word: every leading part and each one's dictionary forms are asked, the
    // first word is not asked again.
    asked.clear();
    EXPECT_EQ(searchedTextOf(u"食べました。"_s, wordsAre({})), u"食べました"_s);
    EXPECT_EQ(std::ranges::count(asked, u"食べました"_s), 1);
    EXPECT_EQ(std::ranges::count(asked, u"食べる"_s), 1);
}
