// The word-list page of the main window the program opens at launch, over the JLPT data files
// the build made of the Debian packages, in a fresh data folder: stepping, finding, the counter
// formats, recordings spoken by espeak-ng, the list menu as files come, and the study list's
// single place in the dictionary set however many windows open.

#include <filesystem>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "StudyListOutOfSet.h"
#include "dictset/BorrowedDict.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentController.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/MediaTestSupport.h"
#include "gui/core/SpokenWordFixture.h"
#include "gui/core/WindowGrab.h"
#include "mainwindow/JLPTPage.h"
#include "mainwindow/PagesToolbar.h"
#include "mainwindow/YomiraDocument.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "study/jlpt/CJLPTList.h"
#include "study/jlpt/JLPTListService.h"
#include "study/jlpt/JLPTResources.h"
#include "support/EngineTestSupport.h"
#include "support/FreshStudyData.h"
#include "support/MainWindowTypesInstalled.h"
#include "support/QStringPrinters.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/Defaults.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

// Drives the word-list page through its own widgets in real main windows, and compares what they
// show with sharedJLPTList(), the list the page works on. The fixture replaces the process-wide
// state (study data, data folder, settings, user dictionary folder, study list service) before a
// window opens, so files a test needs at the start are written first. Each test then opens a
// window, and all but the last go on to the word-list page, most of them picking a list with
// chooseList(). Menu items count from 0 and their titles from 1, so item 3 is JLPT 4.
constexpr int kListFourItem = 3;
constexpr int kListTwoItem = 1;
// The line count of JLPT 4 in the built data. The expected counter texts below spell out 718
// themselves, so a change in the data has to be made in both places.
constexpr int kListFourLines = 718;

std::string shippedFolder()
{
    return resourcesPath().toStdString();
}

// Main windows opened as at launch, over a fresh data folder, settings and user dictionary.
class JLPTPageRealData : public testing::Test {
protected:
    // The body runs after the members are built, so this default is written while the
    // PrivateSettings member is already in place, and before a window is opened.
    JLPTPageRealData()
    {
        // The toolbar of pages, with its search field, as the program's defaults have it.
        defaultsSetObjectForKey(1, u"common:useTabView "_s);
    }
    void SetUp() override
    {
        // The check sits in SetUp() because GTEST_SKIP() returns from the function it stands in,
        // which a constructor can't do. A skip here also keeps the test body from running.
        if (!fs::exists(shippedFolder() + kJLPTDataFileName))
            GTEST_SKIP() << "the build made no " << kJLPTDataFileName;
    }

    // Opens one more window at each call. It waits until the window is exposed because the tests
    // send keys to its windowHandle() and ask its widgets whether they are visible, and both need
    // a window that is really on screen.
    YomiraDocument& openMainWindow()
    {
        auto* main = dynamic_cast<YomiraDocument*>(controller.openNewYomira());
        EXPECT_NE(main, nullptr);
        main->window()->resize(1000, 700);
        main->window()->show();
        main->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main->window()));
        return *main;
    }
    // The window on the word-list page: its page.
    JLPTPage& wordListPage(YomiraDocument& main)
    {
        main.setPage(YomiraDocument::kWordListPage);
        return *main.wordListPage().jlptPage();
    }
    // The list as the user picks it from the menu.
    static void chooseList(JLPTPage& page, int item)
    {
        page.jlptMenu()->setCurrentIndex(item);
        // QComboBox sends activated() for a choice made by the user only, not for
        // setCurrentIndex(), so the signal is sent by hand after the index is set.
        emit page.jlptMenu()->activated(item);
    }
    static QString counter(const JLPTPage& page) { return page.jlptCounter()->text(); }
    // Counts the items with this title instead of looking for the first, so a list that joined the
    // menu twice gives 2 and fails the comparison with 1.
    static int menuItems(const JLPTPage& page, const QString& title)
    {
        int found = 0;
        for (int item = 0; item < page.jlptMenu()->count(); ++item)
            found += page.jlptMenu()->itemText(item) == title ? 1 : 0;
        return found;
    }

    // Members are built from here downwards and destroyed in the reverse order, so the study data
    // is set up first and outlasts the folders, settings and installed types declared after it.
    const FreshStudyData study { takeStudyListOutOfTheProcessSet };
    const TemporaryDataFolder data;
    const PrivateSettings settings;
    const TempDir userDict;
    // Has to follow userDict, whose path it reads. The path comes without a final slash, so one is
    // added.
    const ScopedGlobal<std::string> userDictFolder { gUserDictFolder,
        userDict.path().string() + "/" };
    DocumentController& controller = DocumentController::shared();
    // The dictionary centre reaches the study list through it, as in the program.
    const StudyListService::Installed studyList { std::make_shared<const JLPTListService>() };
    const MainWindowTypesInstalled types;
};

} // namespace

// The slider holds positions from 0 and the counter shows them from 1: the first word is 0 on the
// slider and "1 of 718" on the counter, and the slider's maximum is 717.
TEST_F(JLPTPageRealData, ListFourStartsAtItsFirstWordAndTheArrowsStepWhereverTheFocusIs)
{
    YomiraDocument& main = openMainWindow();
    JLPTPage& page = wordListPage(main);
    chooseList(page, kListFourItem);
    EXPECT_EQ(counter(page), u"1 of 718"_s);
    EXPECT_EQ(page.jlptSlider()->value(), 0);
    EXPECT_EQ(page.jlptSlider()->maximum(), kListFourLines - 1);
    EXPECT_FALSE(page.jlptWord()->text().isEmpty());

    ASSERT_NE(main.pagesToolbar(), nullptr);
    // Three kinds of focus: a line edit, which would use the arrow for its text cursor, the
    // details text and a button. Stepping has to win over what the focused widget does with the
    // key.
    QWidget* focused[]
        = { main.pagesToolbar()->searchField(), page.jlptText(), page.jlptRandomButton() };
    int shown = 1;
    for (QWidget* widget : focused) {
        widget->setFocus();
        // The key goes to the window, not to the widget, so it takes the route of a real key press
        // to whatever has the focus.
        QTest::keyClick(main.window()->windowHandle(), Qt::Key_Right);
        ++shown;
        EXPECT_EQ(counter(page), u"%1 of 718"_s.arg(shown)) << widget->metaObject()->className();
    }
    // Three steps to the right brought the counter from 1 to 4, so one step back gives "3 of 718".
    QTest::keyClick(main.window()->windowHandle(), Qt::Key_Left);
    EXPECT_EQ(counter(page), u"%1 of 718"_s.arg(shown - 1));
}

TEST_F(JLPTPageRealData, AWordTypedInTheToolbarFieldSelectsItsListAndAnUnknownOneNothing)
{
    YomiraDocument& main = openMainWindow();
    JLPTPage& page = wordListPage(main);
    ASSERT_NE(main.pagesToolbar(), nullptr);
    QLineEdit* field = main.pagesToolbar()->searchField();

    // A word of list 2 that the data finds there first, not in an easier list.
    chooseList(page, kListTwoItem);
    JLPT& jlpt = sharedJLPTList();
    QString word;
    int position = 10;
    // Tries positions 10 to 199 until FindWord() gives back the same position in the same list. A
    // word that also stands in another list, or earlier in this one, may be found there instead,
    // and the search below would then end at a different place. The loop ends without moving the
    // slider again, so the page still shows the chosen word.
    for (; position < 200 && word.isEmpty(); ++position) {
        page.jlptSlider()->setValue(position);
        // Starts at -1, which is no list, so a level that was never filled in can't pass for list
        // 2.
        int level = -1;
        const QString shown = page.jlptWord()->text();
        if (jlpt.FindWord(shown, &level) == position && level == kListTwoItem)
            word = shown;
    }
    ASSERT_FALSE(word.isEmpty());
    // Read while the page is still on the chosen word. The search has to bring back exactly this
    // text.
    const QString expected = counter(page);

    // Leaves list 2 first, so that the menu index checked below can only come from the search.
    chooseList(page, kListFourItem);
    field->setText(word);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(page.jlptMenu()->currentIndex(), kListTwoItem);
    EXPECT_EQ(page.jlptWord()->text(), word);
    EXPECT_EQ(counter(page), expected);

    // A word the lists don't have: list, word and counter all have to stay as the search before
    // left them.
    field->setText(u"ゑゐゑ"_s);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(page.jlptMenu()->currentIndex(), kListTwoItem);
    EXPECT_EQ(page.jlptWord()->text(), word);
    EXPECT_EQ(counter(page), expected);
}

TEST_F(JLPTPageRealData, RandomOrderAndHiddenLearnedWordsChangeTheCounter)
{
    YomiraDocument& main = openMainWindow();
    JLPTPage& page = wordListPage(main);
    chooseList(page, kListFourItem);

    // The first two words learned (each click goes on to the next word): with hide-learned the
    // count leaves them out.
    page.learnedButton()->click();
    page.learnedButton()->click();
    // Two clicks lead from word 1 to word 3, and one step back lands on word 2, which is itself
    // marked as learned.
    page.jlptPrev();
    EXPECT_EQ(counter(page), u"2 of 718"_s);
    page.jlptHideLearnenButton()->click();
    ASSERT_TRUE(page.jlptHideLearnenButton()->isChecked());
    // 718 words less the 2 marked ones leave 716. The word on show was one of those hidden, so the
    // page now stands on the first unlearned word, counted as 1.
    EXPECT_EQ(counter(page), u"1 of 716"_s);
    // Hiding is switched off again because the pattern below expects the full count of 718.
    page.jlptHideLearnenButton()->click();
    page.clearLearnedButton()->click();

    page.jlptRandomButton()->click();
    ASSERT_TRUE(page.jlptRandomButton()->isChecked());
    page.jlptSlider()->setValue(0);
    // In random order the counter gives the position and then the word's own number in brackets,
    // both from 1: position 0 showing word 41 reads "1 [42] of 718".
    const QRegularExpression format(u"^(\\d+) \\[(\\d+)\\] of 718$"_s);
    int shuffled = 0;
    // A word whose shuffled place equals its own number has no brackets and doesn't match. Of the
    // five words looked at, one such case is allowed.
    for (int step = 0; step < 5; ++step) {
        const QRegularExpressionMatch match = format.match(counter(page));
        if (match.hasMatch()) {
            EXPECT_EQ(match.captured(1).toLongLong(), sharedJLPTList().Position() + 1);
            EXPECT_EQ(match.captured(2).toLongLong(), sharedJLPTList().CurrentWord() + 1);
            ++shuffled;
        }
        page.jlptNext();
    }
    EXPECT_GE(shuffled, 4) << "a shuffled word stays in its place now and then, not often";
}

TEST_F(JLPTPageRealData, TestModeHidesTheDetailsUntilTheHint)
{
    // Written before the window opens, so the list is in the menu from the start and findText()
    // below needs no waiting for the folder to be noticed.
    data.write("list/empty.txt", "");
    YomiraDocument& main = openMainWindow();
    JLPTPage& page = wordListPage(main);
    chooseList(page, kListFourItem);
    // A click toggles the box, so it is clicked only while unchecked.
    if (!page.jlptTestBox()->isChecked())
        page.jlptTestBox()->click();
    page.jlptNext();
    EXPECT_TRUE(page.jlptText()->toPlainText().trimmed().isEmpty());
    EXPECT_TRUE(page.jlptHintButton()->isVisible());
    grabWhenAsked(*main.window(), u"jlpt-page-test-mode"_s);
    page.jlptHintButton()->click();
    EXPECT_FALSE(page.jlptText()->toPlainText().trimmed().isEmpty());
    grabWhenAsked(*main.window(), u"jlpt-page-test-mode-hint"_s);

    // A list without lines shows the model's counter and nothing else.
    const int empty = page.jlptMenu()->findText(u"empty"_s);
    // findText() gives -1 for a title that isn't there, and chooseList() must not be called with
    // that.
    ASSERT_GE(empty, 0);
    chooseList(page, empty);
    EXPECT_TRUE(page.jlptWord()->text().isEmpty());
    EXPECT_FALSE(counter(page).isEmpty());
    EXPECT_TRUE(main.browserPane().statusField()->text().contains(u"has no words"_s))
        << main.browserPane().statusField()->text().toStdString();
    // Stepping through a list of no lines has no result to compare; the test only needs to get
    // past it.
    page.jlptNext();
    grabWhenAsked(*main.window(), u"jlpt-page-empty-list"_s);
}

TEST_F(JLPTPageRealData, ASpokenRecordingShowsThePlayButtonAndLoads)
{
    const std::optional<QByteArray> wav = spokenWordWav(u"hello"_s);
    if (!wav)
        GTEST_SKIP() << "espeak-ng is not installed";
    // A separate JLPT over the shipped data, used to learn the number in the recording's file
    // name. The shared list isn't needed for that, and the file has to exist before the page loads
    // the word.
    const JLPT shipped(shippedFolder());
    const int32_t recording = shipped.RecordingNumber(shipped.LevelStart(kListFourItem));
    // The name follows the pattern "JE (number).mp3" in the folder of the level. The content is
    // WAV data all the same.
    data.write("jlpt/JLPT 4/JE (" + std::to_string(recording) + ").mp3", wav->toStdString());

    YomiraDocument& main = openMainWindow();
    JLPTPage& page = wordListPage(main);
    chooseList(page, kListFourItem);
    EXPECT_TRUE(page.fJLPTAudioButton()->isVisible());
    ASSERT_NE(main.wordListPage().player().Player(), nullptr);
    // QMediaPlayer loads in the background, so the status is compared only once it has settled.
    EXPECT_EQ(settledStatus(*main.wordListPage().player().Player()), QMediaPlayer::LoadedMedia);
    // Recordings are there: no note.
    EXPECT_FALSE(main.wordListPage().audioNote()->isVisible());

    // The next word has none.
    page.jlptNext();
    EXPECT_FALSE(page.fJLPTAudioButton()->isVisible());
}

TEST_F(JLPTPageRealData, WithoutRecordingsTheNoteShowsOnTheWordListPageOnly)
{
    YomiraDocument& main = openMainWindow();
    JLPTPage& page = wordListPage(main);
    chooseList(page, kListFourItem);
    EXPECT_FALSE(page.fJLPTAudioButton()->isVisible());
    ASSERT_NE(main.wordListPage().audioNote(), nullptr);
    EXPECT_TRUE(main.wordListPage().audioNote()->isVisible());
    EXPECT_TRUE(main.wordListPage().audioNote()->text().contains(
        QString::fromStdString(dataFolderPath("jlpt/")) + u"JLPT n/"_s));
    EXPECT_TRUE(main.wordListPage().audioNote()->text().contains(u"jlptaudio"_s));
    // The note is read whole, beside the page's status messages.
    QTest::qWait(50);
    // A label at least as large as its size hint has room for its whole text; a smaller one would
    // cut it off.
    EXPECT_GE(main.wordListPage().audioNote()->width(),
        main.wordListPage().audioNote()->sizeHint().width());
    EXPECT_GE(main.wordListPage().audioNote()->height(),
        main.wordListPage().audioNote()->sizeHint().height());
    grabWhenAsked(*main.window(), u"jlpt-page-audio-note"_s);

    // Going to another page and back hides and shows the note without a new list being chosen.
    main.setPage(YomiraDocument::kWordPage);
    EXPECT_FALSE(main.wordListPage().audioNote()->isVisible());
    main.setPage(YomiraDocument::kWordListPage);
    EXPECT_TRUE(main.wordListPage().audioNote()->isVisible());

    // As when a recordings archive is chosen for installing.
    main.wordListPage().showAudioNote(false);
    EXPECT_FALSE(main.wordListPage().audioNote()->isVisible());
}

TEST_F(JLPTPageRealData, WithoutADataFileListFourIsEmptyAndTheFurtherListsStayInTheMenu)
{
    data.write("list/kitchen words.txt", "鍋\tpot\n");
    const TempDir noResources;
    // Points the resources at an empty folder before the window opens. The guard below removes the
    // variable on every way out, also after a failed assertion, and runs before the temporary
    // folder is deleted.
    qputenv("YOMIRA_RESOURCES", QByteArray::fromStdString(noResources.path().string()));
    const auto restore = qScopeGuard([] { qunsetenv("YOMIRA_RESOURCES"); });
    YomiraDocument& main = openMainWindow();
    JLPTPage& page = wordListPage(main);
    chooseList(page, kListFourItem);
    EXPECT_EQ(sharedJLPTList().LineCount(), 0);
    EXPECT_TRUE(page.jlptWord()->text().isEmpty());
    EXPECT_FALSE(counter(page).isEmpty());
    EXPECT_EQ(main.browserPane().statusField()->text(), u"No JLPT data file"_s);
    EXPECT_EQ(menuItems(page, u"kitchen words"_s), 1);
    page.jlptNext();
    // An index of -1 means the list isn't in the dictionary set. With data, as in the test of two
    // windows, it is found at 0 or above.
    EXPECT_EQ(indexOfLent(DictCenter::sharedInstance().owner(), sharedJLPTList()), -1)
        << "nothing to search without data";
}

TEST_F(JLPTPageRealData, FilesAddedToTheListFolderAndTheWordListJoinTheMenuOnce)
{
    YomiraDocument& main = openMainWindow();
    JLPTPage& page = wordListPage(main);
    const int before = page.jlptMenu()->count();
    ASSERT_GE(before, JLPTPage::kLevelItems);

    data.write("list/kitchen words.txt", "鍋\tpot\n");
    // The change in the folder is noticed with a delay, so the menu is polled for up to 10
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(menuItems(page, u"kitchen words"_s), 1, 10000);
    QTest::qWait(300); // a second notice of the same change adds nothing
    EXPECT_EQ(menuItems(page, u"kitchen words"_s), 1);
    EXPECT_EQ(page.jlptMenu()->count(), before + 1);
    // The new list must not push the levels from their places, since items are picked by number.
    for (int item = 0; item < JLPTPage::kLevelItems; ++item)
        EXPECT_EQ(page.jlptMenu()->itemText(item), u"JLPT %1"_s.arg(item + 1));

    // Lines sent to the word list from the text page: the list joins the menu once, and while
    // it is on show the page shows its new lines.
    main.setPage(YomiraDocument::kTextPage);
    // Each line is a word, a tab and its text. The first call brings the list into being and the
    // second adds to it, yet the menu gets one item.
    ASSERT_TRUE(main.stringToWordList(u"猫\tcat"_s));
    ASSERT_TRUE(main.stringToWordList(u"犬\tdog"_s));
    EXPECT_EQ(menuItems(page, u"wordList"_s), 1);
    chooseList(page, page.jlptMenu()->findText(u"wordList"_s));
    EXPECT_EQ(counter(page), u"1 of 2"_s);
    ASSERT_TRUE(main.stringToWordList(u"鳥\tbird"_s));
    EXPECT_EQ(menuItems(page, u"wordList"_s), 1);
    // The third line shows in the count at once, without the list being chosen again, and the page
    // stands at its first word.
    EXPECT_EQ(counter(page), u"1 of 3"_s);
}

TEST_F(JLPTPageRealData, TwoWindowsListTheJLPTDictionaryOnceAndTheSetNeverDeletesIt)
{
    YomiraDocument& first = openMainWindow();
    YomiraDocument& second = openMainWindow();
    DictCenter& set = DictCenter::sharedInstance();
    int listed = 0;
    for (int index = 0; index < set.owner().Count(); ++index)
        listed += std::string(set.owner().DictName(index)) == "JLPT" ? 1 : 0;
    EXPECT_EQ(listed, 1);
    // Looks for the shared list object itself, where the loop above went by the name.
    ASSERT_GE(indexOfLent(set.owner(), sharedJLPTList()), 0);
    for (YomiraDocument* main : { &first, &second }) {
        QAbstractItemModel* rows = main->dictionariesPage().dictListView()->model();
        // The -1 asks for all matching rows instead of the first one, so a doubled row would give
        // a size of 2.
        EXPECT_EQ(rows->match(rows->index(0, DictListData::kName), Qt::DisplayRole, u"JLPT"_s, -1,
                          Qt::MatchExactly)
                      .size(),
            1);
    }

    // Both closed and the set emptied as at quitting: the list lives on, whole.
    controller.closeAllDocuments();
    // Objects given to deleteLater() go when an event loop runs, and none runs here. Sending the
    // pending deletions by hand gets rid of the windows before the set is emptied.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The entries move up after each deletion, so index 0 is deleted until none is left. The
    // shared list is only lent to the set and has to survive this.
    while (set.owner().Count() > 0)
        set.owner().DeleteDict(0);
    CJLPTList& list = sharedJLPTList();
    // SelectList() counts from 1, unlike the menu, so item 3 becomes list 4. Reading an entry then
    // shows that the list still has its data.
    list.SelectList(kListFourItem + 1);
    QByteArray word;
    QByteArray text;
    EXPECT_EQ(list.FormatEntry(word, text), JLPT::kEncoding);
    EXPECT_FALSE(word.isEmpty());
}
