#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include "StudyListOutOfSet.h"
#include "dictset/FakeUiBridge.h"
#include "documents/MyTextView.h"
#include "gui/core/WordSound.h"
#include "mainwindow/JLPTPage.h"
#include "study/jlpt/JLPTListSupport.h"
#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;

namespace {

// The page over a study list of the small generated vocabulary (JLPT 4 is words 0 .. 89, word
// 0 食べる たべる, word 1 高1い た1い) in a temporary data folder; the status line kept.
class JLPTPageTest : public JLPTListFixture {
protected:
    // Windows of earlier tests lent the shared list to the process's set.
    JLPTPageTest()
        : JLPTListFixture(takeStudyListOutOfTheProcessSet)
    {
    }

    // A page over the list as the data folder is now, set up as the window does.
    JLPTPage& openPage()
    {
        closePage();
        mList = makeList();
        mPage = std::make_unique<JLPTPage>(*mList, mSound, mStatusLine);
        mPage->initJLPT();
        return *mPage;
    }
    // The page and its list gone; the list saves its place and marks as it goes.
    void closePage()
    {
        mPage.reset();
        mList.reset();
    }
    // A line joined the word list: the dictionary centre has the list take it in, then the
    // page shows it.
    void wordListAppended(JLPTPage& page)
    {
        mList->AddOrSelectList();
        page.showWordList();
    }
    // Item titles of the list menu.
    QStringList menuTitles() const
    {
        QStringList titles;
        for (int item = 0; item < mPage->jlptMenu()->count(); ++item)
            titles << mPage->jlptMenu()->itemText(item);
        return titles;
    }
    // The details as shown, without the empty paragraphs around them.
    QString details() const { return mPage->jlptText()->toPlainText().trimmed(); }
    QString counter() const { return mPage->jlptCounter()->text(); }
    QString word() const { return mPage->jlptWord()->text(); }

    std::unique_ptr<CJLPTList> mList;
    CSound mSound;
    // The window's status line, kept; no search field.
    struct StatusLine final : JLPTPage::Host {
        void setStatus(const QString& status) override { text = status; }
        QWidget* searchField() const override { return nullptr; }
        QString text;
    } mStatusLine;
    const QString& mStatus = mStatusLine.text;
    std::unique_ptr<JLPTPage> mPage;
};

constexpr int kLevel4Item = 3;

} // namespace

// The states of the list the page shows: each case starts on JLPT 4's first word and acts.
TEST_F(JLPTPageTest, JLPTPageShowsTheCounterWordAndDetailsOfEachListState)
{
    const struct {
        const char* name;
        std::function<void(JLPTPage&)> act;
        QString counter;
        QString word;
        QString details; // the start of the details; empty: none shown
    } cases[] = {
        { "list order", [](JLPTPage&) {}, u"1 of 90"_s, u"食べる"_s, u"たべる"_s },
        { "next", [](JLPTPage& page) { page.jlptNext(); }, u"2 of 90"_s, u"高1い"_s, u"た1い"_s },
        { "previous wraps to the last", [](JLPTPage& page) { page.jlptPrev(); }, u"90 of 90"_s,
            u"高89い"_s, u"た89い"_s },
        { "test mode hides the details of the next word",
            [](JLPTPage& page) {
                page.jlptTest(true);
                page.jlptNext();
            },
            u"2 of 90"_s, u"高1い"_s, QString() },
        { "the hint shows them",
            [](JLPTPage& page) {
                page.jlptTest(true);
                page.jlptNext();
                page.jlptHint();
            },
            u"2 of 90"_s, u"高1い"_s, u"た1い"_s },
        { "hide learned counts the unlearned words only",
            [](JLPTPage& page) {
                page.jlptHideLearnenButton()->setChecked(true);
                page.jlptHideLearned(true);
                page.jlptSetLearned();
                page.jlptSetLearned();
            },
            u"1 of 88"_s, u"テ2ト"_s, u"テ2ト"_s },
        { "reading first: the written form leads the details",
            [](JLPTPage& page) { page.jlptSetKana(1); }, u"1 of 90"_s, u"たべる"_s,
            u"食べる\na"_s },
        { "the slider places the position", [](JLPTPage& page) { page.jlptSlider()->setValue(7); },
            u"8 of 90"_s, u"本7"_s, u"ほ7"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closePage();
        {
            QSettings settings = userSettings();
            settings.clear();
        }
        JLPTPage& page = openPage();
        page.jlptLoad(kLevel4Item);
        c.act(page);
        EXPECT_EQ(counter(), c.counter);
        EXPECT_EQ(word(), c.word);
        if (c.details.isEmpty())
            EXPECT_EQ(mPage->jlptText()->toPlainText(), QString());
        else
            EXPECT_TRUE(details().startsWith(c.details)) << details().toStdString();
        EXPECT_EQ(page.jlptSlider()->value(), mList->Position());
        EXPECT_EQ(page.jlptHintButton()->isVisibleTo(&page), defaultsBoolForKey(u"jlpt:mTest"_s));
    }
}

// "Learned" does what its tooltip says: it marks the word and goes on; the counter and the mark
// follow every change of the marks at once.
TEST_F(JLPTPageTest, LearnedMarksTheWordAndGoesOnAndClearingShowsAtOnce)
{
    JLPTPage& page = openPage();
    page.jlptLoad(kLevel4Item);
    ASSERT_EQ(counter(), u"1 of 90"_s);
    EXPECT_FALSE(page.learnedMark()->isVisibleTo(&page));
    page.learnedButton()->click();
    EXPECT_EQ(counter(), u"2 of 90"_s);
    EXPECT_EQ(word(), u"高1い"_s);
    EXPECT_FALSE(page.learnedMark()->isVisibleTo(&page));
    page.jlptPrev();
    EXPECT_EQ(word(), u"食べる"_s);
    EXPECT_TRUE(page.learnedMark()->isVisibleTo(&page)) << "the learned word shows its mark";

    page.jlptHideLearnenButton()->click();
    EXPECT_EQ(counter(), u"1 of 89"_s);
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    bridge->answers = { kAlertFirstButton };
    page.clearLearnedButton()->click();
    EXPECT_EQ(counter(), u"2 of 90"_s) << "the counter follows at once";
    EXPECT_FALSE(page.learnedMark()->isVisibleTo(&page));
}

// Clear learned takes every mark of the list, so it asks first, naming the list and how many of
// its words are marked: Cancel (the default and Escape) keeps them all, Clear Marks takes them
// all. A list without marks asks nothing.
TEST_F(JLPTPageTest, ClearLearnedAsksFirstAndCancelKeepsTheMarks)
{
    writeList("animals.txt", "猫\tcat\n犬\tdog\n鳥\tbird\n");
    const struct {
        const char* list; // the menu's title of it
        int marked;
        const char* listNamed;
        const char* countSaid;
    } cases[] = {
        { "JLPT 4", 2, "\"JLPT 4\"", "Marked learned: 2 of its 90 words." },
        { "JLPT 4", 90, "\"JLPT 4\"", "Marked learned: 90 of its 90 words." },
        { "animals", 1, "\"animals\"", "Marked learned: 1 of its 3 words." },
        { "JLPT 4", 0, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " with " + std::to_string(c.marked) + " marked");
        JLPTPage& page = openPage();
        const auto item = static_cast<int>(menuTitles().indexOf(QString::fromUtf8(c.list)));
        ASSERT_GE(item, 0);
        page.jlptLoad(item);
        for (int i = 0; i < c.marked; ++i)
            page.learnedButton()->click();
        const QString shown = word();
        const auto unlearned = [&] {
            int64_t count = 0;
            mList->CountUnlearned(0, &count);
            return count;
        };
        const int64_t before = unlearned();
        ASSERT_EQ(before, mList->LineCount() - c.marked);

        const auto bridge = std::make_shared<FakeUiBridge>();
        const UiBridge::Installed installed(bridge);
        bridge->answers = { kAlertSecondButton, kAlertFirstButton };
        page.clearLearnedButton()->click();
        if (!c.listNamed) {
            EXPECT_TRUE(bridge->alerts.empty()) << "nothing to lose, nothing asked";
            EXPECT_EQ(unlearned(), before);
            continue;
        }
        ASSERT_EQ(bridge->alerts.size(), 1U);
        const AlertRequest& question = bridge->alerts.front();
        EXPECT_EQ(question.message,
            u"Do you want to clear the learned marks of the list %1?"_s.arg(
                QString::fromUtf8(c.listNamed)));
        EXPECT_TRUE(question.informativeText.startsWith(QString::fromUtf8(c.countSaid)))
            << question.informativeText.toStdString();
        EXPECT_EQ(question.buttons, QStringList({ u"Clear Marks"_s, u"Cancel"_s }));
        EXPECT_EQ(question.escapeButton, 1) << "Escape is Cancel";
        EXPECT_EQ(question.defaultButton, 1) << "Return is Cancel";
        EXPECT_EQ(unlearned(), before) << "Cancel keeps every mark";
        EXPECT_EQ(word(), shown);

        page.clearLearnedButton()->click();
        EXPECT_EQ(bridge->alerts.size(), 2U);
        EXPECT_EQ(unlearned(), mList->LineCount()) << "Clear Marks takes them all";
        EXPECT_EQ(word(), shown) << "the word shown stays";
        EXPECT_FALSE(page.learnedMark()->isVisibleTo(&page));
    }
}

TEST_F(JLPTPageTest, JLPTPageRandomOrderShowsTheWordNumberInBrackets)
{
    JLPTPage& page = openPage();
    page.jlptLoad(kLevel4Item);
    page.jlptRandom(true);
    EXPECT_TRUE(defaultsBoolForKey(u"jlpt:mRandom"_s));
    page.jlptNext();
    const int64_t line = mList->CurrentWord();
    ASSERT_NE(line, mList->Position()) << "the shuffled order moves the second word";
    EXPECT_EQ(counter(), u"2 [%1] of 90"_s.arg(line + 1));

    // The next page of the window starts in random order too.
    JLPTPage& next = openPage();
    EXPECT_TRUE(next.jlptRandomButton()->isChecked());
    next.jlptNext();
    EXPECT_TRUE(QRegularExpression(u"^\\d+ \\[\\d+\\] of 90$"_s).match(counter()).hasMatch())
        << counter().toStdString();
}

TEST_F(JLPTPageTest, JLPTPageDetailsAreCentredParagraphsOfEachPart)
{
    const std::unique_ptr<QTextDocument> shown = JLPTPage::detailsDocument(u"ねこ\tcat; puss"_s);
    EXPECT_EQ(shown->toPlainText(), u"\nねこ\ncat; puss\n"_s);
    for (QTextBlock block = shown->begin(); block != shown->end(); block = block.next()) {
        EXPECT_EQ(block.blockFormat().alignment(), Qt::AlignCenter);
        EXPECT_EQ(block.charFormat().font().pointSize(), JLPTPage::kDetailsPointSize);
    }
    EXPECT_EQ(JLPTPage::detailsDocument(QString())->toPlainText(), u"\n"_s);
}

TEST_F(JLPTPageTest, JLPTPageFindsAWordInItsLevelAndLeavesUnknownWordsAlone)
{
    JLPTPage& page = openPage();
    page.jlptLoad(kLevel4Item);
    page.jlptNext();

    // Word 95 is the sixth of JLPT 3 (list 3).
    page.jlptFind(u"本95"_s);
    EXPECT_EQ(mList->CurrentListNumber(), 3);
    EXPECT_EQ(page.jlptMenu()->currentIndex(), 2);
    EXPECT_EQ(counter(), u"6 of 80"_s);
    EXPECT_EQ(word(), u"本95"_s);

    // In shuffled order the word is found at its place in that order.
    page.jlptRandom(true);
    page.jlptFind(u"本7"_s);
    EXPECT_EQ(word(), u"本7"_s);
    EXPECT_EQ(mList->CurrentWord(), 7);
    EXPECT_TRUE(counter().endsWith(u" [8] of 90"_s)) << counter().toStdString();

    const QString before = counter();
    page.jlptFind(u"zzz"_s);
    EXPECT_EQ(mList->CurrentListNumber(), 4);
    EXPECT_EQ(counter(), before);
    EXPECT_EQ(word(), u"本7"_s);
}

// Lists that give no lines: the counter with the model's values, no word, no details, and the
// status line says why.
TEST_F(JLPTPageTest, JLPTPageListWithoutLinesShowsWhyOnTheStatusLine)
{
    writeList("empty.txt", "");
    JLPTPage& page = openPage();
    const int item = static_cast<int>(menuTitles().indexOf(u"empty"_s));
    ASSERT_GE(item, JLPTPage::kLevelItems);
    page.jlptLoad(item);
    EXPECT_EQ(counter(), u"1 of 0"_s);
    EXPECT_EQ(word(), QString());
    EXPECT_EQ(details(), QString());
    EXPECT_EQ(mStatus, u"empty has no words"_s);
    page.jlptNext();
    page.jlptSetLearned();
    EXPECT_EQ(counter(), u"1 of 0"_s);
    EXPECT_FALSE(page.fJLPTAudioButton()->isVisibleTo(&page));

    // Without the vocabulary's data file the levels are empty, and the further lists stay.
    std::filesystem::remove(vocabulary() / "jlpt_dtc");
    JLPTPage& bare = openPage();
    bare.jlptLoad(kLevel4Item);
    EXPECT_EQ(counter(), u"1 of 0"_s);
    EXPECT_EQ(word(), QString());
    EXPECT_EQ(mStatus, u"No JLPT data file"_s);
    EXPECT_TRUE(menuTitles().contains(u"empty"_s));
}

TEST_F(JLPTPageTest, JLPTPageMenuFollowsTheListFolderWithEachListOnce)
{
    writeList("first.txt", "猫\tcat\r");
    JLPTPage& page = openPage();
    const QStringList levels { u"JLPT 1"_s, u"JLPT 2"_s, u"JLPT 3"_s, u"JLPT 4"_s };
    EXPECT_EQ(menuTitles().mid(0, JLPTPage::kLevelItems), levels);
    EXPECT_EQ(menuTitles().count(u"first"_s), 1);
    EXPECT_FALSE(page.jlptMenu()->itemData(0, Qt::ToolTipRole).toString().isEmpty());

    writeList("second.list.txt", "犬\tdog\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return menuTitles().contains(u"second.list"_s); }, 10000));
    writeList("third.txt", "鳥\tbird\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return menuTitles().contains(u"third"_s); }, 10000));
    const QStringList titles = menuTitles();
    EXPECT_EQ(titles.size(), JLPTPage::kLevelItems + mList->ListCount() - CJLPTList::kLevelLists);
    EXPECT_EQ(titles.mid(0, JLPTPage::kLevelItems), levels);
    for (const QString& title : titles)
        EXPECT_EQ(titles.count(title), 1) << title.toStdString();

    // An item of the menu is its list.
    page.jlptLoad(static_cast<int>(titles.indexOf(u"third"_s)));
    EXPECT_EQ(word(), u"鳥"_s);
}

TEST_F(JLPTPageTest, JLPTPageWordListJoinsTheMenuOnceAndShows)
{
    JLPTPage& page = openPage();
    page.jlptLoad(kLevel4Item);
    EXPECT_FALSE(menuTitles().contains(u"wordList"_s));
    writeList("wordList.txt", "猫\tcat");
    wordListAppended(page);
    wordListAppended(page);
    EXPECT_EQ(menuTitles().count(u"wordList"_s), 1);
    EXPECT_EQ(counter(), u"1 of 90"_s) << "the list shown stays";

    page.jlptLoad(static_cast<int>(menuTitles().indexOf(u"wordList"_s)));
    EXPECT_EQ(word(), u"猫"_s);
    writeList("wordList.txt", "猫\tcat\r犬\tdog");
    wordListAppended(page);
    EXPECT_EQ(counter(), u"1 of 2"_s);
}

// The play button shows with a recording only, and the sound never stays with another word.
TEST_F(JLPTPageTest, JLPTPagePlayButtonFollowsTheWordsRecording)
{
    mData.write("jlpt/JLPT 4/JLPT 4JE (1000).mp3", "not really a recording");
    JLPTPage& page = openPage();
    page.jlptLoad(kLevel4Item);
    EXPECT_TRUE(page.fJLPTAudioButton()->isVisibleTo(&page));
    EXPECT_TRUE(mSound.IsLoaded());

    page.jlptNext();
    EXPECT_FALSE(page.fJLPTAudioButton()->isVisibleTo(&page));
    EXPECT_FALSE(mSound.IsLoaded());
    page.jlptPlay(); // nothing to play
}

TEST_F(JLPTPageTest, JLPTPageKeepsItsChoicesInTheSettings)
{
    JLPTPage& page = openPage();
    page.jlptLoad(kLevel4Item);
    page.jlptTest(true);
    page.jlptSetKana(1);
    page.jlptHideLearnenButton()->setChecked(true);
    page.jlptHideLearned(true);
    closePage();
    JLPTPage& next = openPage();
    EXPECT_TRUE(next.jlptTestBox()->isChecked());
    EXPECT_TRUE(next.jlptHintButton()->isVisibleTo(&next));
    EXPECT_EQ(next.jlptKanaPopup()->currentIndex(), 1);
    EXPECT_TRUE(next.jlptHideLearnenButton()->isChecked());
    EXPECT_EQ(next.jlptMenu()->currentIndex(), kLevel4Item);
    EXPECT_EQ(word(), u"たべる"_s);
    EXPECT_EQ(mPage->jlptText()->toPlainText(), QString()) << "test mode";
}

// With the list table full the word list has no list, so the menu offers none.
TEST_F(JLPTPageTest, JLPTPageWordListStaysOutOfAFullTable)
{
    for (int n = 0; n < CJLPTList::kMaxLists; ++n)
        writeList("list" + std::to_string(n) + ".txt", "猫\tcat\r");
    JLPTPage& page = openPage();
    ASSERT_EQ(mList->ListCount(), CJLPTList::kMaxLists);
    writeList("wordList.txt", "犬\tdog");
    wordListAppended(page);
    EXPECT_FALSE(menuTitles().contains(u"wordList"_s));
    EXPECT_EQ(page.jlptMenu()->count(), CJLPTList::kMaxLists);
}
