// The main window's set-up from the preferences, its preference controls and the state it
// leaves for the next window.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "engine/prefs/EngineGlobals.h"
#include "gui/core/DefaultsColorsFonts.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "kanji/ComponentMatcher.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "KanjiPageProbe.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;
using yomira::test::ScopedGlobal;

namespace {

// A main window whose kanji page has a recent-kanji pop-up of the test's.
class KanjiControlsWindow : public YomiraDocument, public KanjiPageProbe {
public:
    KanjiControlsWindow()
        : KanjiPageProbe(kanjiPage())
    {
    }
    QComboBox* addLastKanjiMenu()
    {
        fLastKanjiMenu = new QComboBox(pageWidget(kKanjiPage));
        return fLastKanjiMenu;
    }
};

class YomiraDocumentSetUpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }
    PrivateSettings mSettings;

    template <typename Window = YomiraDocument> static std::unique_ptr<Window> makeWindow()
    {
        auto document = std::make_unique<Window>();
        document->makeWindowControllers();
        return document;
    }
};

TEST_F(YomiraDocumentSetUpTest, SearchSettingsAreBroughtWithinWhatTheirControlsOffer)
{
    const struct {
        int romaji, speechPart, wordShown, showCompound;
        int romajiAfter, speechPartAfter, wordShownAfter, showCompoundAfter;
    } cases[] = {
        { 5, 0, 12, 7, 0, 1, 1, 1 }, // all out of range
        { -1, -3, 0, 0, 0, 1, 1, 1 }, // all below
        { 2, 3, 9, 6, 2, 3, 9, 6 }, // the last items
        { 0, 1, 1, 1, 0, 1, 1, 1 }, // the first
        { 1, 2, 4, 3, 1, 2, 4, 3 }, // within
        { 3, 1, 10, 2, 0, 1, 1, 2 }, // one past the last
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.romaji << " " << row.speechPart << " "
                                        << row.wordShown << " " << row.showCompound);
        const ScopedGlobal romaji(gRomaji, int16_t(row.romaji));
        const ScopedGlobal speechPart(gSpeechPart, int16_t(row.speechPart));
        const ScopedGlobal wordShown(gWordShown, int16_t(row.wordShown));
        const ScopedGlobal showCompound(gShowCompound, int16_t(row.showCompound));
        const auto main = makeWindow();
        EXPECT_EQ(gRomaji, row.romajiAfter);
        EXPECT_EQ(gSpeechPart, row.speechPartAfter);
        EXPECT_EQ(gWordShown, row.wordShownAfter);
        EXPECT_EQ(gShowCompound.load(), row.showCompoundAfter);
        EXPECT_EQ(main->wordSearchPage().wordShownPopUp()->currentIndex(), row.wordShownAfter - 1);
        EXPECT_EQ(main->wordSearchPage().showCompoundPopUp()->currentIndex(), row.showCompoundAfter - 1);
        main->close();
    }
}

// The word page's pop-ups set the search settings; a new word type searches the word again.
TEST_F(YomiraDocumentSetUpTest, TheWordPagesPopUpsSetTheSearchSettings)
{
    const ScopedGlobal wordShown(gWordShown, int16_t(1));
    const ScopedGlobal showCompound(gShowCompound, int16_t(2));
    const auto main = makeWindow();
    main->setPage(YomiraDocument::kWordPage);
    main->window()->show();
    QSignalSpy started(main->wordSearchPage().wordSearch(), &WordSearch::searchStarted);
    QComboBox* mode = main->wordSearchPage().showCompoundPopUp();
    QComboBox* types = main->wordSearchPage().wordShownPopUp();
    ASSERT_TRUE(mode->isVisible());
    ASSERT_TRUE(types->isVisible());
    mode->setCurrentIndex(3);
    emit mode->activated(3);
    EXPECT_EQ(gShowCompound.load(), 4);
    // In the settings at once, where the command-line search reads it.
    EXPECT_EQ(defaultsIntegerForKey(u"search:showCompound"_s), 4);
    EXPECT_EQ(started.count(), 0) << "a new mode waits for the next search";
    main->wordSearchPage().searchField()->setText(u"cat"_s);
    types->setCurrentIndex(2);
    emit types->activated(2);
    EXPECT_EQ(gWordShown, 3);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.first().first().toString(), u"cat"_s);
    grabWhenAsked(*main->window(), u"main-word-search-popups"_s);
    main->close();
}

// The kanji page's settings and the clipboard mode are stored with their defaults when absent,
// and the fuzzy component match follows its setting.
TEST_F(YomiraDocumentSetUpTest, AbsentControlSettingsAreStoredWithTheirDefaults)
{
    const ScopedGlobal fuzzy(gFuzzyMatch, int16_t(0));
    auto main = makeWindow();
    EXPECT_EQ(defaultsObjectForKey(u"search:monitorClipboard"_s).toInt(), 1);
    EXPECT_EQ(defaultsObjectForKey(u"kanji:scanMode"_s).toInt(), 0);
    EXPECT_EQ(defaultsObjectForKey(u"kanji:kanjiListOrder"_s).toInt(), 0);
    EXPECT_TRUE(defaultsObjectForKey(u"kanji:filterOn"_s).toBool());
    EXPECT_TRUE(defaultsObjectForKey(u"kanji:fuzzyMatch"_s).toBool());
    EXPECT_EQ(gFuzzyMatch, 1);
    main->close();

    defaultsSetBoolForKey(0, u"kanji:fuzzyMatch"_s);
    defaultsSetIntegerForKey(3, u"search:monitorClipboard"_s);
    main = makeWindow();
    EXPECT_EQ(gFuzzyMatch, 0);
    EXPECT_EQ(defaultsIntegerForKey(u"search:monitorClipboard"_s), 3);
    main->close();
}

// At set-up the word field takes a copied word while monitoring is on (an absent mode is 1),
// else it keeps its text.
TEST_F(YomiraDocumentSetUpTest, ACopiedWordFillsTheSearchFieldWhenMonitoringIsOn)
{
    QGuiApplication::clipboard()->setText(u" 食べる "_s);
    ASSERT_EQ(QGuiApplication::clipboard()->text(), u" 食べる "_s) << "no clipboard";
    const struct {
        int mode; // -1 absent
        const char* field;
    } cases[] = {
        { -1, "食べる" },
        { 0, "" },
        { 1, "食べる" },
        { 2, "食べる" },
        { 3, "食べる" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mode);
        defaultsSetObjectForKey(
            row.mode < 0 ? QVariant() : QVariant(row.mode), u"search:monitorClipboard"_s);
        const auto main = makeWindow();
        EXPECT_EQ(main->wordSearchPage().searchField()->text(), QString::fromUtf8(row.field));
        main->close();
    }
    // A text that is not one word is not taken.
    defaultsSetIntegerForKey(1, u"search:monitorClipboard"_s);
    QGuiApplication::clipboard()->setText(u"see http://example.com"_s);
    const auto main = makeWindow();
    EXPECT_EQ(main->wordSearchPage().searchField()->text(), QString());
    // Without a copied word the field takes its newest recent search.
    main->wordSearchPage().searchField()->setRecentSearches({ u"猫"_s, u"犬"_s });
    main->initCombos();
    EXPECT_EQ(main->wordSearchPage().searchField()->text(), u"猫"_s);
    main->close();
    QGuiApplication::clipboard()->clear();
}

// What a window leaves at close is what the next one starts from; stored values out of range
// are brought within it, and a first launch starts from kanji 0 and no dictionary.
TEST_F(YomiraDocumentSetUpTest, TheNextWindowStartsFromWhatTheLastOneStored)
{
    const ScopedGlobal bLine(gShowBLine, 0);
    const ScopedGlobal samples(gShowMJRDSamples, 0);
    {
        const auto first = makeWindow();
        EXPECT_EQ(first->page(), YomiraDocument::kKanjiPage);
        EXPECT_EQ(first->indexOfLastResultiveDict(), -1);
        first->close();
        EXPECT_EQ(defaultsIntegerForKey(u"kanji:lastKanjiNum"_s), 0);
        EXPECT_EQ(defaultsIntegerForKey(u"IndexOfLastResultiveDict"_s), -1);
        EXPECT_TRUE(defaultsObjectForKey(u"kanji:lastKanjiList"_s).toStringList().isEmpty());
    }
    const struct {
        int kanji, dict;
        int kanjiAfter, dictAfter;
    } cases[] = {
        { 40, 3, 40, 3 }, // kept
        { 6354, 0, 6354, 0 }, // the last kanji, the first dictionary
        { 99999, -9, 6354, -1 }, // brought within
        { -7, 400, -1, 400 }, // a dictionary past the list names none
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.kanji << " " << row.dict);
        defaultsSetIntegerForKey(row.kanji, u"kanji:lastKanjiNum"_s);
        defaultsSetIntegerForKey(row.dict, u"IndexOfLastResultiveDict"_s);
        const auto main = makeWindow();
        EXPECT_EQ(main->indexOfLastResultiveDict(), row.dictAfter);
        main->close();
        EXPECT_EQ(defaultsIntegerForKey(u"kanji:lastKanjiNum"_s), row.kanjiAfter);
        EXPECT_EQ(defaultsIntegerForKey(u"IndexOfLastResultiveDict"_s), row.dictAfter);
    }
    // The article's display switches, saved when toggled, are read at set-up.
    defaultsSetIntegerForKey(1, u"ShowBLine"_s);
    defaultsSetIntegerForKey(1, u"showMJRDSamples"_s);
    makeWindow()->close();
    EXPECT_EQ(gShowBLine, 1);
    EXPECT_EQ(gShowMJRDSamples, 1);
    defaultsSetIntegerForKey(0, u"ShowBLine"_s);
    defaultsSetIntegerForKey(0, u"showMJRDSamples"_s);
    makeWindow()->close();
    EXPECT_EQ(gShowBLine, 0);
    EXPECT_EQ(gShowMJRDSamples, 0);
}

// Where the user left the division between the outline and the article, the next window has it.
TEST_F(YomiraDocumentSetUpTest, TheWordPagesDivisionIsKeptForTheNextWindow)
{
    const auto splitOf = [](YomiraDocument& main) {
        main.setPage(YomiraDocument::kWordPage);
        main.window()->show();
        return main.pageWidget(YomiraDocument::kWordPage)
            ->findChild<QSplitter*>(u"HeadwordSplitView"_s);
    };
    const auto first = makeWindow();
    QSplitter* split = splitOf(*first);
    ASSERT_NE(split, nullptr);
    const QList<int> before = split->sizes();
    const QList<int> moved { before[0] + 120, before[1] - 120 };
    split->setSizes(moved);
    emit split->splitterMoved(moved[0], 1);
    first->close();

    const auto next = makeWindow();
    EXPECT_EQ(splitOf(*next)->sizes(), moved);
    next->close();
}

// The recent-kanji pop-up lists the stored titles that are neither empty nor begin with a
// blank; with a stored list the matrix shows the last kanji alone; close stores the titles.
TEST_F(YomiraDocumentSetUpTest, TheRecentKanjiPopUpListsTheStoredTitles)
{
    defaultsSetIntegerForKey(12, u"kanji:lastKanjiNum"_s);
    defaultsSetObjectForKey(
        QStringList { u"日 (4)"_s, u" 月"_s, QString() }, u"kanji:lastKanjiList"_s);
    const auto main = makeWindow<KanjiControlsWindow>();
    QComboBox* menu = main->addLastKanjiMenu();
    main->initCombos();
    ASSERT_EQ(menu->count(), 1);
    EXPECT_EQ(menu->itemText(0), u"日 (4)"_s);
    const std::span<int32_t> listed = main->kanjiPage().kanjiMatrix()->list();
    EXPECT_EQ(std::vector<int32_t>(listed.begin(), listed.end()), std::vector<int32_t> { 12 });
    menu->addItem(u"木 (4)"_s);
    main->close();
    EXPECT_EQ(defaultsObjectForKey(u"kanji:lastKanjiList"_s).toStringList(),
        (QStringList { u"日 (4)"_s, u"木 (4)"_s }));
    // The kanji went to the matrix: none is left to show on the kanji page.
    EXPECT_EQ(defaultsIntegerForKey(u"kanji:lastKanjiNum"_s), -1);
}

// The kanji background goes behind each matrix; without a stored colour nothing changes.
TEST_F(YomiraDocumentSetUpTest, TheKanjiBackgroundGoesBehindTheMatrices)
{
    const auto main = makeWindow<KanjiControlsWindow>();
    QWidget& matrixContainer = *main->kanjiPage().kanjiMatrix()->parentWidget();
    const QColor before = matrixContainer.palette().color(QPalette::Window);
    main->changeKanjiBack();
    EXPECT_EQ(matrixContainer.palette().color(QPalette::Window), before);
    const QColor back(0xDB, 0xDB, 0xE3);
    defaultsSetColorForKey(back, u"kanji:kanjiBackColor"_s);
    main->changeKanjiBack();
    EXPECT_EQ(matrixContainer.palette().color(QPalette::Window).rgb(), back.rgb());
    EXPECT_TRUE(matrixContainer.autoFillBackground());
    main->close();
}

// The pronunciation icons are copied into the data folder when it lacks them; a file already
// there stays as it is.
TEST_F(YomiraDocumentSetUpTest, MissingPronunciationIconsAreCopiedFromTheResources)
{
    const yomira::test::TemporaryDataFolder data;
    const yomira::test::TempDir resources;
    const ScopedGlobal resourceFolder(gResourceFolder, resources.path().string() + "/");
    std::filesystem::create_directories(resources.path() / "icons");
    yomira::test::writeFile(resources.path() / "icons" / "pron-us.png", "us");
    yomira::test::writeFile(resources.path() / "icons" / "pron.jpg", "resource");
    data.write("pron.jpg", "own");
    makeWindow()->close();
    EXPECT_EQ(yomira::test::readFile(data.path() / "pron-us.png"), "us");
    EXPECT_EQ(yomira::test::readFile(data.path() / "pron.jpg"), "own");
    EXPECT_FALSE(std::filesystem::exists(data.path() / "pron-uk.png"));
}

} // namespace
