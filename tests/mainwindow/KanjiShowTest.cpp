// The kanji page over the Debian kanjidic and the generated resources: the kanji shown, the
// menu of the kanji shown last, the named lists and the Kanji menu's commands.

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QStringDecoder>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "gui/core/WindowGrab.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiTables.h"
#include "kanji/gui/DragMatrix.h"
#include "kanji/gui/KvgView.h"
#include "mainwindow/KanjiReadingInfo.h"
#include "mainwindow/YomiraDocument.h"
#include "support/LoadedDictionarySet.h"
#include "support/QStringPrinters.h"
#include "support/WordSearchWait.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/Defaults.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

// Checks the kanji page of a whole main window against an installed kanjidic and the generated
// kanji resources. The suite set-up either records why it cannot run, after which the tests skip,
// or loads one dictionary set and counts the kanjidic lines once for the tests to share. A test
// then opens its own window, drives the page through its methods, widgets or menu tags, and reads
// the outcome back from the matrix, the pop-ups, the entry view and the status field. The expected
// list sizes come from a separate reading of the kanjidic file, so they do not depend on the
// program's own tables.
constexpr char kDebianKanjidic[] = "/usr/share/edict/kanjidic";

// Counts over Debian's kanjidic as a script would: its kanji lines decoded from EUC-JP.
struct KanjidicCounts {
    int kunOnly = 0; // no katakana reading before the name readings and meanings
    int grade1 = 0; // " G1 "
    int jlpt3 = 0; // " J3 "
};

// Splits the file at newline bytes before decoding, which works because the bytes of a multi-byte
// EUC-JP character all have the high bit set, so none of them can be a newline. A file that cannot
// be opened gives three zeros; the suite set-up checks for it first.
KanjidicCounts countKanjidic()
{
    KanjidicCounts counts;
    std::ifstream file(kDebianKanjidic, std::ios::binary);
    QStringDecoder euc("EUC-JP");
    std::string bytes;
    while (std::getline(file, bytes)) {
        const QString line = euc.decode(QByteArrayView(bytes));
        // A line without katakana adds to kunOnly, so a comment line let through would count as a
        // kanji.
        if (line.startsWith(u'#'))
            continue;
        bool katakana = false;
        // The first word is the kanji itself and is dropped. The codes between it and the readings
        // are tested too, but they begin with ASCII characters and so never pass for katakana.
        for (const QString& word : line.split(u' ', Qt::SkipEmptyParts).mid(1)) {
            // Katakana after this point says nothing about the on readings. In "食 ... ショク く.う T1
            // ぐい {eat}" the word ショク sets the flag and the loop ends at T1.
            if (word.startsWith(u'{') || word.startsWith(u'T'))
                break;
            // A leading hyphen would hide the first kana from the range test below. A word of a
            // single hyphen becomes empty, which is why the emptiness is checked before
            // reading[0].
            const QString reading = word.startsWith(u'-') ? word.mid(1) : word;
            // Hiragana lies below U+30A1, so a kun reading leaves the flag as it is. Only the
            // first character decides.
            katakana = katakana || (!reading.isEmpty() && reading[0] >= u'\u30A1'
                                       && reading[0] <= u'\u30FF');
        }
        // A kanji with no reading at all is counted here too, since nothing set the flag.
        counts.kunOnly += katakana ? 0 : 1;
        // The spaces on both sides keep G10 from counting as G1.
        counts.grade1 += line.contains(u" G1 "_s) ? 1 : 0;
        counts.jlpt3 += line.contains(u" J3 "_s) ? 1 : 0;
    }
    return counts;
}

// The dictionaries and the counts are static and live for the whole suite, while mSettings is made
// anew for each test. The tests need that fresh start: some expect an empty menu of last kanji
// although others fill it.
class KanjiShowRealData : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The empty path is tested before the joined ones, because with an empty prefix
        // "Dicts/kanjidic" would be looked up in the working directory. The names are appended
        // without a separator, so the path has to end with a slash.
        if (!fs::is_regular_file(kDebianKanjidic) || resourcesPath().isEmpty()
            || !fs::is_regular_file(resourcesPath().toStdString() + "Dicts/kanjidic")
            || !fs::is_regular_file(resourcesPath().toStdString() + "kanji-reading-info")) {
            sSkipReason = "kanjidic or the generated kanji resources are missing: run "
                          "scripts/setup.sh, then build";
            // Nothing is loaded on this way out: sSet stays null and sCounts all zero, and SetUp
            // must skip before a test uses them.
            return;
        }
        sSet = std::make_unique<LoadedDictionarySet>([](const fs::path&) { });
        sCounts = countKanjidic();
    }
    static void TearDownTestSuite()
    {
        // Releasing the set here rather than leaving it to static destruction keeps it from
        // outliving statics of other source files, whose order of destruction is not fixed. After
        // a skipped suite the pointer is null and the reset does nothing.
        sSet.reset();
        removeKanjiHooks();
    }
    void SetUp() override
    {
        // Has to come before the assertion below, which would otherwise report a failure where the
        // resources are merely not installed.
        if (!sSkipReason.empty())
            GTEST_SKIP() << sSkipReason;
        ASSERT_NE(gKanjiDict, nullptr);
        // Drops a reading table that an earlier test loaded, so that the outcome does not depend
        // on the order of the tests.
        clearKanjiReadingInfo();
    }

    // A main window as the program opens it, on the screen.
    static std::unique_ptr<YomiraDocument> openWindow()
    {
        auto main = std::make_unique<YomiraDocument>();
        main->makeWindowControllers();
        main->window()->resize(1100, 800);
        main->window()->show();
        return main;
    }

    static QString kanjiText(int kanji) { return DragMatrix::makeString(kanji); }
    static int kanjiOf(const QString& character) { return KanjiPage::kanjiOfTitle(character); }
    // Copies the numbers out of the span, so that a list taken before an action can still be
    // compared with the matrix after it.
    static std::vector<int32_t> matrixOf(const YomiraDocument& main)
    {
        const std::span<int32_t> items = main.kanjiPage().kanjiMatrix()->list();
        return { items.begin(), items.end() };
    }

    PrivateSettings mSettings;
    // Empty means that the suite can run.
    static inline std::string sSkipReason;
    static inline std::unique_ptr<LoadedDictionarySet> sSet;
    static inline KanjidicCounts sCounts;
};

// Follows one kanji through two windows: a search lists and shows it in the first, and the second
// opens with it selected and in the menu of last kanji.
TEST_F(KanjiShowRealData, AFirstLaunchListsGradeOneAndShowsATypedKanjiAgainNextTime)
{
    auto main = openWindow();
    EXPECT_EQ(main->page(), YomiraDocument::kKanjiPage);
    EXPECT_EQ(main->kanjiPage().kanjiMatrix()->count(), sCounts.grade1);
    EXPECT_EQ(main->kanjiPage().selectedKanjiNumber(), 0);
    EXPECT_TRUE(main->kanjiPage().lastKanjiTitles().isEmpty());

    // Typed into the kanji search field: one kanji found, listed and shown.
    const int32_t food = kanjiOf(u"食"_s);
    ASSERT_GE(food, 0);
    main->kanjiPage().kanjiSearchField()->setText(u"食"_s);
    // The test does not count on setText to start a search, so the field's request is sent by hand
    // with the same text.
    emit main->kanjiPage().kanjiSearchField()->searchRequested(u"食"_s);
    // The result arrives later; without the wait the matrix could still hold the grade 1 list.
    ASSERT_TRUE(kanjiSearchSettled(main->kanjiPage()));
    EXPECT_EQ(matrixOf(*main), std::vector<int32_t> { food });
    EXPECT_EQ(main->kanjiPage().selectedKanjiNumber(), food);
    const QString entry = main->kanjiPage().radicalInfoView()->toPlainText();
    EXPECT_TRUE(entry.contains(u"ショク"_s)) << entry.toStdString();
    EXPECT_TRUE(entry.contains(u"9"_s)) << entry.toStdString();
    EXPECT_FALSE(main->kanjiPage().kanjiInfoView()->toPlainText().isEmpty());
    EXPECT_EQ(main->kanjiPage().lastKanjiTitles(), QStringList { u"食"_s });
    grabWhenAsked(*main->window(), u"kanji-page-after-showing-food"_s);
    main->close();
    // The first window is gone before the second is made, so what the second shows cannot come
    // from a window still alive.
    main.reset();

    const auto again = openWindow();
    EXPECT_EQ(again->kanjiPage().lastKanjiTitles(), QStringList { u"食"_s });
    EXPECT_EQ(again->kanjiPage().selectedKanjiNumber(), food);
    EXPECT_TRUE(again->kanjiPage().radicalInfoView()->toPlainText().contains(u"ショク"_s));
    again->close();
}

TEST_F(KanjiShowRealData, TheLastKanjiMenuKeepsTheNewest21EachOnce)
{
    const auto main = openWindow();
    const auto titles = [](std::initializer_list<int> kanji) {
        QStringList list;
        for (const int k : kanji)
            list << kanjiText(k);
        return list;
    };
    main->kanjiPage().showKanji(10);
    main->kanjiPage().showKanji(11);
    main->kanjiPage().showKanji(10);
    // Showing 10 again moves it to the end instead of adding it twice: 10, 11, 10 leaves 11, 10.
    EXPECT_EQ(main->kanjiPage().lastKanjiTitles(), titles({ 11, 10 }));
    EXPECT_EQ(main->kanjiPage().lastKanjiMenu()->currentText(), QString());
    // These 25 kanji follow the two already in the menu, which makes 27. The oldest six, 11, 10
    // and 100 to 103, fall out and the 21 from 104 to 124 stay.
    for (int k = 100; k < 125; ++k)
        main->kanjiPage().showKanji(k);
    QStringList newest;
    for (int k = 104; k < 125; ++k)
        newest << kanjiText(k);
    EXPECT_EQ(main->kanjiPage().lastKanjiTitles(), newest);

    // A number outside the kanji only becomes the selected number.
    const QString entry = main->kanjiPage().radicalInfoView()->toPlainText();
    // Kanji numbers run from 0 to 6354, so -1 and 6355 are the nearest values outside on either
    // side.
    for (const int outside : { -1, 6355, 100000 }) {
        main->kanjiPage().showKanji(outside);
        EXPECT_EQ(main->kanjiPage().selectedKanjiNumber(), outside);
        EXPECT_EQ(main->kanjiPage().lastKanjiMenu()->currentText(), QString());
        EXPECT_EQ(main->kanjiPage().lastKanjiTitles(), newest);
        EXPECT_EQ(main->kanjiPage().radicalInfoView()->toPlainText(), entry);
    }
    // Choosing an item shows its kanji, which moves to the end; a title that is no kanji is
    // left alone.
    main->kanjiPage().doLastKanji(0);
    EXPECT_EQ(main->kanjiPage().selectedKanjiNumber(), 104);
    EXPECT_EQ(main->kanjiPage().lastKanjiTitles().last(), kanjiText(104));
    main->kanjiPage().lastKanjiMenu()->addItem(u"ab"_s);
    main->kanjiPage().doLastKanji(main->kanjiPage().lastKanjiMenu()->count() - 1);
    EXPECT_EQ(main->kanjiPage().selectedKanjiNumber(), 104);
    main->close();
}

TEST_F(KanjiShowRealData, AKanjiOfSeveralComponentsShowsTheirPictureInItsEntry)
{
    const auto main = openWindow();
    main->kanjiPage().showKanji(kanjiOf(u"語"_s));
    EXPECT_TRUE(main->kanjiPage().radicalInfoView()->toPlainText().contains(u" components:  "_s));
    // getKanjiInfo hands over a document that the caller owns, built for the given rectangle,
    // while the check above reads the page's own view.
    const std::unique_ptr<QTextDocument> info
        = main->kanjiPage().getKanjiInfo(kanjiOf(u"語"_s), QRectF(0, 0, 300, 200));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->toPlainText().contains(u"components:  "_s));
    // 6355 is one past the last kanji. The answer is then null rather than an empty document, so
    // callers have to test it.
    EXPECT_EQ(main->kanjiPage().getKanjiInfo(6355, QRectF(0, 0, 300, 200)), nullptr);
    main->close();
}

TEST_F(KanjiShowRealData, TheNamedListsFillTheMatrixAndNameThemselves)
{
    const auto main = openWindow();
    QComboBox& popUp = *main->kanjiPage().kanjiListPopUp();
    // The comparison is strict, so is_sorted accepts kanji of equal stroke count in any order
    // among themselves. The numbers index kStrokes directly and must be valid kanji.
    const auto byStrokes = [](int32_t a, int32_t b) {
        return kStrokes[static_cast<size_t>(a)] < kStrokes[static_cast<size_t>(b)];
    };
    const auto choose = [&main, &popUp](const QString& title) {
        const int item = popUp.findData(title);
        // findData gives -1 for a title that is not there, and index 0 is no named list either.
        // The assertion leaves only this lambda; the test itself goes on after a failure.
        ASSERT_GT(item, 0) << title.toStdString();
        main->kanjiPage().showKanjiList(item);
    };

    choose(u"KUN-only Kanji"_s);
    const std::vector<int32_t> kunOnly = matrixOf(*main);
    EXPECT_EQ(static_cast<int>(kunOnly.size()), sCounts.kunOnly);
    EXPECT_TRUE(std::is_sorted(kunOnly.begin(), kunOnly.end(), byStrokes));
    EXPECT_EQ(popUp.currentData().toString(), u"KUN-only Kanji"_s);
    EXPECT_EQ(main->kanjiPage().kanjiListInfo()->text(),
        u"%1 kanji sorted by Strokes"_s.arg(sCounts.kunOnly));
    grabWhenAsked(*main->window(), u"kanji-page-after-kun-only-kanji"_s);

    choose(u"JLPT-3 Kanji"_s);
    EXPECT_EQ(main->kanjiPage().kanjiMatrix()->count(), sCounts.jlpt3);
    // kanjidic knows four levels: the fifth is empty, and the matrix and pop-up stay.
    const std::vector<int32_t> jlpt3 = matrixOf(*main);
    choose(u"JLPT-5 Kanji"_s);
    EXPECT_EQ(matrixOf(*main), jlpt3);
    EXPECT_EQ(popUp.currentData().toString(), u"JLPT-3 Kanji"_s);
    EXPECT_TRUE(main->browserPane().statusField()->text().contains(u"JLPT-5"_s));

    // A search's list names no list.
    main->doKanjiSearch(u"食"_s);
    ASSERT_TRUE(kanjiSearchSettled(main->kanjiPage()));
    EXPECT_EQ(popUp.currentText(), u"Select Kanji List..."_s);
    // Menu commands by tag: 1417 and 1420 only sort the matrix again.
    choose(u"GRADE-2 Kanji"_s);
    // Taken before the commands run, as the reference for what must stay in the matrix.
    const std::vector<int32_t> grade2 = matrixOf(*main);
    for (const int tag : { 1417, 1420 }) {
        main->displayMenuActions(tag);
        std::vector<int32_t> now = matrixOf(*main);
        // Compares the members and not their order. With both ends of both ranges given, lists of
        // different length also count as different.
        EXPECT_TRUE(std::is_permutation(now.begin(), now.end(), grade2.begin(), grade2.end()));
    }
    main->close();
}

// A named list follows the order chosen beside it, and the line under the matrix says which
// order that is; choosing another order sorts the list again and says so.
TEST_F(KanjiShowRealData, ANamedListFollowsTheChosenOrderWhichTheLineNames)
{
    const auto main = openWindow();
    QComboBox& popUp = *main->kanjiPage().kanjiListPopUp();
    // The order pop-up is reached by its object name, so renaming it in the window breaks this
    // test.
    auto* order = main->window()->findChild<QComboBox*>(u"fKanjiListOrder"_s);
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->currentText(), u"Strokes"_s);
    main->kanjiPage().showKanjiList(popUp.findData(u"JLPT-4 Kanji"_s));
    const std::vector<int32_t> listed = matrixOf(*main);
    // A list of one or no kanji is sorted under every order, and the checks below would pass
    // without showing anything.
    ASSERT_GT(listed.size(), 1u);
    const auto strokes = [](int32_t kanji) { return kStrokes[static_cast<size_t>(kanji)]; };
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(),
        [&](int32_t a, int32_t b) { return strokes(a) < strokes(b); }));
    // Held by reference, so each later line.text() reads what the label shows at that moment, also
    // after the order has changed.
    const QLabel& line = *main->kanjiPage().kanjiListInfo();
    EXPECT_EQ(line.text(), u"%1 kanji sorted by Strokes"_s.arg(listed.size()));
    grabWhenAsked(*main->window(), u"kanji-page-jlpt4-by-strokes"_s);

    const int byNumber = order->findText(u"Number"_s);
    order->setCurrentIndex(byNumber);
    // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand.
    emit order->activated(byNumber);
    const std::vector<int32_t> numbered = matrixOf(*main);
    EXPECT_TRUE(std::is_sorted(numbered.begin(), numbered.end()));
    EXPECT_TRUE(std::is_permutation(numbered.begin(), numbered.end(), listed.begin()));
    EXPECT_EQ(line.text(), u"%1 kanji sorted by Number"_s.arg(listed.size()));
    EXPECT_EQ(popUp.currentData().toString(), u"JLPT-4 Kanji"_s) << "the list keeps its name";
    main->close();
}

// The stroke-order view shows nothing until a kanji is chosen; then its buttons animate that
// kanji's strokes one after another.
TEST_F(KanjiShowRealData, TheStrokeViewDrawsNothingFirstThenAnimatesTheShownKanji)
{
    const auto main = openWindow();
    main->setPage(YomiraDocument::kKanjiPage);
    auto* view = main->window()->findChild<KvgView*>(u"fKvgView"_s);
    ASSERT_NE(view, nullptr);
    // The buttons' visibility and the grabbed pixels are only meaningful once the window is on the
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    // Dark pixels above the button row, inside the frame.
    const auto ink = [view] {
        const QImage image = view->grab().toImage();
        int dark = 0;
        for (int y = 2; y < image.height() - 26; ++y) {
            // Each comparison adds 1 or 0, so the sum is the number of pixels with a gray value
            // under 160 out of 255; lighter drawing is left out.
            for (int x = 2; x < image.width() - 2; ++x)
                dark += qGray(image.pixel(x, y)) < 160;
        }
        return dark;
    };
    // Must come before the first showKanji, since it checks the state with no kanji chosen.
    EXPECT_EQ(ink(), 0) << "no kanji before one is chosen";

    QStringList tips;
    QToolButton* animate = nullptr;
    // Only the view's own buttons are taken, not those nested deeper. The tips are compared as a
    // list, so the order of the buttons counts too.
    for (QToolButton* button : view->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(button->isVisible()) << button->toolTip().toStdString();
        tips << button->toolTip();
        if (button->toolTip() == u"animate stroke drawing"_s)
            animate = button;
    }
    EXPECT_EQ(tips, (QStringList { u"colorize the strokes"_s, u"show stroke indices"_s,
                        u"animate stroke drawing"_s, u"previous kanji"_s, u"next kanji"_s }));
    ASSERT_NE(animate, nullptr);

    const int water = kanjiOf(u"水"_s);
    main->kanjiPage().showKanji(water);
    EXPECT_EQ(view->kanjiNum(), water);
    // The drawing with every stroke in place is the upper bound for the frames of the animation.
    const int whole = ink();
    EXPECT_GT(whole, 0);
    QTest::mouseClick(animate, Qt::LeftButton);
    EXPECT_EQ(view->playedStroke(), 1);
    const int first = ink();
    EXPECT_GT(first, 0);
    // Less ink than the whole drawing shows that the other strokes are not yet drawn dark. 水 has
    // four strokes, so the same bound still holds at the second one.
    EXPECT_LT(first, whole);
    // qWaitFor runs the event loop between its polls, which lets the animation go on; it gives up
    // after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->playedStroke() == 2; }, 5000));
    const int second = ink();
    EXPECT_GT(second, first);
    EXPECT_LT(second, whole);
    grabWhenAsked(*main->window(), u"kanji-page-animating-water"_s);
    main->close();
}

TEST_F(KanjiShowRealData, TheLastKanjiCommandListsTheMenusKanji)
{
    const auto main = openWindow();
    for (const char16_t* kanji : { u"食", u"語", u"一" })
        main->kanjiPage().showKanji(kanjiOf(QString::fromUtf16(kanji)));
    // Leaves the kanji page first, so that being on it afterwards is the work of the command.
    main->setPage(YomiraDocument::kWordPage);
    main->displayMenuActions(1401);
    EXPECT_EQ(main->page(), YomiraDocument::kKanjiPage);
    std::vector<int32_t> listed = matrixOf(*main);
    // Both lists are sorted before they are compared, so the order in which the command lists the
    // kanji is left open.
    std::sort(listed.begin(), listed.end());
    std::vector<int32_t> expected { kanjiOf(u"食"_s), kanjiOf(u"語"_s), kanjiOf(u"一"_s) };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    // The kana and verb tables show on the word page.
    main->displayMenuActions(1405);
    EXPECT_EQ(main->page(), YomiraDocument::kWordPage);
    EXPECT_TRUE(main->wordTextView()->toPlainText().startsWith(u"HIRAGANA"_s));
    main->displayMenuActions(1431);
    EXPECT_EQ(main->page(), YomiraDocument::kKanjiPage);
    main->close();
}

// The handwriting pad's candidates keep the pad's order; a single one is shown at once.
TEST_F(KanjiShowRealData, CandidatesShowUnsortedAndASingleOneIsShown)
{
    const auto main = openWindow();
    // These have 14, 1 and 9 strokes, so sorting by strokes in either direction would change the
    // list and be noticed.
    const std::vector<int32_t> candidates { kanjiOf(u"語"_s), kanjiOf(u"一"_s), kanjiOf(u"食"_s) };
    main->initKanjiListNoSorting(candidates);
    EXPECT_EQ(matrixOf(*main), candidates);
    EXPECT_EQ(main->kanjiPage().kanjiListInfo()->text(), u"3 kanji in list order"_s);
    // Listing several candidates shows none of them, so none enters the menu of last kanji.
    EXPECT_TRUE(main->kanjiPage().lastKanjiTitles().isEmpty());
    const int32_t single = kanjiOf(u"語"_s);
    main->initKanjiListNoSorting(std::span(&single, 1));
    EXPECT_EQ(main->kanjiPage().selectedKanjiNumber(), single);
    EXPECT_EQ(main->kanjiPage().lastKanjiTitles(), QStringList { u"語"_s });
    // An empty list empties the matrix and its line.
    main->initKanjiListNoSorting({});
    EXPECT_EQ(main->kanjiPage().kanjiMatrix()->count(), 0);
    EXPECT_EQ(main->kanjiPage().kanjiListInfo()->text(), QString());
    main->close();
}

TEST_F(KanjiShowRealData, WithoutTheReadingTableNoListIsMade)
{
    const auto main = openWindow();
    const std::vector<int32_t> before = matrixOf(*main);
    {
        const TempDir empty;
        // Points the resources at an empty folder for this block only. Locals are destroyed in
        // reverse order, so the guard ends before the folder it refers to.
        const ResourcesFolderGuard resources(empty.path());
        main->kanjiPage().showKanjiList(main->kanjiPage().kanjiListPopUp()->findData(u"All Kanji"_s));
    }
    EXPECT_EQ(matrixOf(*main), before);
    EXPECT_TRUE(main->browserPane().statusField()->text().contains(u"kanji-reading-info"_s));
    // Index 0 names no list, so the pop-up does not claim a list that was never made.
    EXPECT_EQ(main->kanjiPage().kanjiListPopUp()->currentIndex(), 0);
    main->close();
}

TEST_F(KanjiShowRealData, TheReadingTableCapsTheCountsOfAKanjiWithManyReadings)
{
    // SetUp cleared the table, so it has to be loaded here before gKanjiReadingInfo is read.
    ASSERT_TRUE(loadKanjiReadingInfo());
    const KanjiReadingInfo life = gKanjiReadingInfo[static_cast<size_t>(kanjiOf(u"生"_s))];
    // 生 has more than 15 kun readings in kanjidic, so 15 is the cap and not the true number; the
    // two on readings, セイ and ショウ, are counted as they are.
    EXPECT_EQ(life.kunCount(), 15);
    EXPECT_EQ(life.onCount(), 2);
    EXPECT_TRUE(life.isJouyou());
}

TEST_F(KanjiShowRealData, GoingBackAndSpeakingNeedSomethingToActOn)
{
    const auto main = openWindow();
    main->setPage(YomiraDocument::kWordPage);
    main->wordSearchPage().searchField()->setRecentSearches({ u"taberu"_s });
    main->wordSearchPage().searchField()->setCheckedSearch(u"taberu"_s);
    // The only recent search is the one already in the field, so there is nothing to go back to,
    // and both the field and the list stay as they are.
    main->wordSearchPage().goBack();
    EXPECT_EQ(main->wordSearchPage().searchField()->checkedSearch(), u"taberu"_s);
    EXPECT_EQ(main->wordSearchPage().searchField()->recentSearches(), QStringList { u"taberu"_s });

    EXPECT_FALSE(main->wordSearchPage().speakerSound().IsLoaded());
    // Empty text must not load a sound; the check before it makes sure that none was loaded
    // already.
    main->wordSearchPage().sayText(QString());
    EXPECT_FALSE(main->wordSearchPage().speakerSound().IsLoaded());
    main->close();
}

} // namespace
