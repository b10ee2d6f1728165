// The study lists' four JLPT levels: the saved place, the order, walking with learned entries
// hidden, and the rows the player reads.

#include <set>

#include "JLPTListSupport.h"
#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;

namespace {

using JLPTListLevels = JLPTListFixture;

// JLPT 4 of the test vocabulary: 90 words, word 0 is 食べる.
constexpr int kLevel4 = 4;
constexpr int64_t kLevel4Words = 90;

TEST_F(JLPTListLevels, TheSavedListNumberAndLineComeBackWithinTheLevels)
{
    struct Case {
        int64_t savedList;
        int64_t savedLine;
        int list;
        int64_t position;
    };
    const Case cases[] = {
        { 7, 3, 4, 3 }, // a file list's number restores list 4
        { 0, 0, 4, 0 },
        { -1, 5, 4, 5 },
        { 2, 12, 2, 12 },
        { 4, -5, 4, 0 }, // a negative line is the first
        { 3, 9999, 3, 0 }, // a line past the list is the first once selected
    };
    for (const Case& c : cases) {
        defaultsSetIntegerForKey(static_cast<int32_t>(c.savedList), u"jlpt:mLevel"_s);
        defaultsSetIntegerForKey(static_cast<int32_t>(c.savedLine), u"jlpt:mWordNum"_s);
        auto list = restored(makeList());
        EXPECT_EQ(list->CurrentListNumber(), c.list) << c.savedList;
        EXPECT_EQ(list->CurrentPosition(), c.position) << c.savedList << " " << c.savedLine;
        list->SetPosition(0); // nothing saved at the end counts here
    }
}

TEST_F(JLPTListLevels, ListFourStepsThroughEveryWordOfJLPT4AndWrapsAround)
{
    auto list = makeList();
    list->SelectList(kLevel4);
    ASSERT_EQ(list->LineCount(), kLevel4Words);
    EXPECT_EQ(shownWord(*list), u"食べる"_s);
    std::set<QString> words;
    int shown = 0;
    for (int64_t step = 0; step < kLevel4Words; ++step) {
        EXPECT_EQ(list->CurrentPosition(&shown), step);
        EXPECT_EQ(shown, kLevel4);
        words.insert(shownWord(*list));
        list->Advance();
    }
    EXPECT_EQ(static_cast<int64_t>(words.size()), kLevel4Words);
    EXPECT_EQ(list->CurrentPosition(), 0) << "past the last word comes the first";
    list->Move(-1);
    EXPECT_EQ(list->Position(), kLevel4Words - 1) << "before the first comes the last";
}

TEST_F(JLPTListLevels, AShuffledOrderIsTheSameEveryTimeAndTheSavedLineFindsItsEntry)
{
    defaultsSetBoolForKey(1, u"jlpt:mRandom"_s);
    auto list = makeList();
    list->SelectList(kLevel4);
    const std::vector<int64_t> order = list->Order();
    ASSERT_EQ(static_cast<int64_t>(order.size()), kLevel4Words);
    std::vector<int64_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int64_t line = 0; line < kLevel4Words; ++line)
        ASSERT_EQ(sorted[static_cast<size_t>(line)], line) << "every line once";
    EXPECT_NE(order, sorted) << "shuffled";
    list->SelectList(3);
    list->SelectList(kLevel4);
    EXPECT_EQ(list->Order(), order) << "seed 1 again";

    // The state keeps the line, not the position: a new list shows the same entry.
    list->SetPosition(17);
    const QString word = shownWord(*list);
    const int64_t line = order[17];
    list->SaveState();
    EXPECT_EQ(defaultsIntegerForKey(u"jlpt:mWordNum"_s), line);
    auto next = restored(makeList());
    EXPECT_EQ(next->Position(), 17);
    EXPECT_EQ(shownWord(*next), word);

    // Plain order: position and line agree.
    defaultsSetBoolForKey(0, u"jlpt:mRandom"_s);
    next->BuildOrder();
    next->SetPosition(5);
    const QString plain = shownWord(*next);
    next->SaveState();
    auto third = restored(makeList());
    EXPECT_EQ(shownWord(*third), plain);
}

TEST_F(JLPTListLevels, ARowOfTheTableShowsTheEntryAtThatPositionAlsoWhenShuffled)
{
    defaultsSetBoolForKey(1, u"jlpt:mRandom"_s);
    auto list = makeList();
    list->SelectList(kLevel4);
    QByteArray word;
    QByteArray rest;
    for (const int64_t row : { int64_t { 0 }, int64_t { 17 }, kLevel4Words - 1 }) {
        list->SetPosition(row);
        const QString shown = shownWord(*list);
        ASSERT_EQ(list->GetWord(row, word, rest), JLPT::kEncoding);
        EXPECT_EQ(createCFStringFromBytes(word.constData(), word.size(), JLPT::kEncoding), shown);
    }
    // Past the end is the first row, below the start the last.
    list->GetWord(kLevel4Words, word, rest);
    QByteArray first;
    list->GetWord(0, first, rest);
    EXPECT_EQ(word, first);
    list->GetWord(-1, word, rest);
    list->GetWord(kLevel4Words - 1, first, rest);
    EXPECT_EQ(word, first);
}

TEST_F(JLPTListLevels, LearnedMarksAreKeptPerLevelAndHiddenEntriesAreSkipped)
{
    auto list = makeList();
    list->SelectList(kLevel4);
    for (const int64_t position : { 1, 2, 4 }) {
        list->SetPosition(position);
        list->MarkCurrentLearned(true);
    }
    list->SetPosition(0);
    EXPECT_EQ(list->SetHideLearned(true), 0);
    std::vector<int64_t> walked;
    for (int step = 0; step < 4; ++step)
        walked.push_back(list->Move(1));
    EXPECT_EQ(walked, (std::vector<int64_t> { 3, 5, 6, 7 }));
    EXPECT_EQ(list->Move(-4), 3) << "backwards past 4";
    int64_t total = 0;
    EXPECT_EQ(list->CountUnlearned(5, &total), 2);
    EXPECT_EQ(total, kLevel4Words - 3);

    // Another list keeps its own marks; coming back reads these again.
    list->SelectList(3);
    EXPECT_FALSE(list->LearnedMark(1));
    list->SelectList(kLevel4);
    EXPECT_TRUE(list->LearnedMark(1));
    EXPECT_EQ(defaultsObjectForKey(u"jlpt:learned:4"_s).toByteArray().size(), kLevel4Words);

    // Stored marks longer than the list: only the list's lines are read.
    defaultsSetObjectForKey(QByteArray(200, '\1'), u"jlpt:learned:3"_s);
    list->SelectList(3);
    list->SelectList(kLevel4); // saves list 3's marks at its own length
    EXPECT_EQ(defaultsObjectForKey(u"jlpt:learned:3"_s).toByteArray(), QByteArray(80, '\1'));

    list->ClearMarks();
    EXPECT_FALSE(list->LearnedMark(1));
}

TEST_F(JLPTListLevels, WithoutTheDataFileTheLevelsShowNothingAndNothingBreaks)
{
    std::filesystem::remove(vocabulary() / "jlpt_dtc");
    auto list = makeList();
    list->SelectList(kLevel4);
    // The vocabulary takes its level counts from the data file's trailer: none here.
    EXPECT_EQ(list->LineCount(), 0);
    QByteArray word;
    QByteArray text;
    EXPECT_EQ(list->FormatEntry(word, text), 0);
    EXPECT_TRUE(word.isEmpty());
    EXPECT_EQ(list->GetWord(0, word, text), -1);
    EXPECT_EQ(list->CurrentAudioFile(), std::nullopt);
    EXPECT_EQ(list->Move(1), 0);
    EXPECT_EQ(list->MarkCurrentLearned(true), 0);
}

} // namespace
