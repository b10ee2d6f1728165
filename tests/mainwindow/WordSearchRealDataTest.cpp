// The main job as a user sees it, on the Debian dictionaries laid out as the set-up's default
// data: the three freedict dictionaries converted into Dicts/stardict, kanjidic from the
// build's resources, and slices of edict (its first line and every line beginning 食べ or
// たべ) and enamdict (its first 5,000 lines). 食べる is looked up through the word page's outline
// and article.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "browser/BrowserProfile.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "formats/stardict/DictdToStarDict.h"
#include "engine/prefs/EngineGlobals.h"
#include "japanese/KanjiKana.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/gui/ViewTestSupport.h"
#include "mainwindow/ArticleFormat.h"
#include "mainwindow/GatedDict.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "mainwindow/dictionaries/DictTableMenu.h"
#include "widgets/TableFonts.h"
#include "support/DataSlice.h"
#include "support/LoadedDictionarySet.h"
#include "support/EngineTestSupport.h"
#include "support/GuiStallWatch.h"
#include "support/QStringPrinters.h"
#include "support/WordSearchWait.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/Defaults.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/DefaultsColorsFonts.h"
#include "gui/core/StyleAttributes.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const kFreedicts[] = { "freedict-jpn-eng", "freedict-jpn-rus", "freedict-eng-rus" };

class WordSearchRealData : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const auto edict = realDataFile("edict");
        const auto enamdict = realDataFile("enamdict");
        if (!edict || !enamdict || resourcesPath().isEmpty()
            || !fs::is_regular_file(resourcesPath().toStdString() + "Dicts/kanjidic")) {
            sSkipReason
                = "edict, enamdict or the kanji resources are missing: run scripts/setup.sh";
            return;
        }
        for (const char* name : kFreedicts) {
            if (!realDataFile(std::string(name) + ".index")
                || !realDataFile(std::string(name) + ".dict.dz")) {
                sSkipReason = std::string(name) + " is missing: run scripts/setup.sh";
                return;
            }
        }
        sSet = std::make_unique<LoadedDictionarySet>([&](const fs::path& dicts) {
            fs::create_directories(dicts / "stardict");
            // EUC-JP: 食べ is BF A9 A4 D9, たべ A4 BF A4 D9.
            writeSlice(
                *edict, dicts / "edict", { "\xBF\xA9\xA4\xD9", "\xA4\xBF\xA4\xD9" }, SIZE_MAX);
            writeSlice(*enamdict, dicts / "enamdict", {}, 5000);
            for (const char* name : kFreedicts) {
                const DictdConversion conversion
                    = convertDictdToStarDict(realDataFile(std::string(name) + ".index")->c_str(),
                        realDataFile(std::string(name) + ".dict.dz")->c_str(),
                        (dicts / "stardict").c_str());
                ASSERT_TRUE(conversion.ok) << conversion.error;
            }
        });
        sCenter = &sSet->center();
        reloadKanjiKanaDictionary(); // the readings of the header
    }
    static void TearDownTestSuite()
    {
        sSet.reset();
        removeKanjiHooks();
    }
    void SetUp() override
    {
        if (!sSkipReason.empty())
            GTEST_SKIP() << sSkipReason;
    }

    // The validation of the menu's "Get Info" item on the word page, and the file it names.
    static std::pair<std::optional<bool>, QString> getInfo(YomiraDocument& main)
    {
        QAction item;
        item.setObjectName(u"getInfo"_s);
        const std::optional<bool> enabled = main.validateUserInterfaceItem(&item);
        return { enabled, item.property("representedObject").toString() };
    }

    // The outline's first row whose title begins with the text (any case); invalid when none.
    static QModelIndex rowTitled(const ResultOutlineModel& model, const QString& titleStart)
    {
        for (int at = 0; at < model.rowCount(); ++at) {
            const QModelIndex row = model.index(at, 0);
            if (row.data(ResultOutlineModel::TitleRole)
                    .toString()
                    .startsWith(titleStart, Qt::CaseInsensitive))
                return row;
        }
        return {};
    }

    // A gated dictionary added to the set with a file of its own, so that a scan of the set's
    // folder keeps it; removed when this goes. Declared before the window, so that the window
    // and its searches go first.
    class GatedDictInSet {
    public:
        explicit GatedDictInSet(const std::string& name)
            : mName(name)
        {
            writeFile(mPlace.file(name), "held back\n");
        }
        ~GatedDictInSet()
        {
            if (mAdded && sCenter->indexOfDict(mAdded) >= 0)
                sCenter->deleteDict(mAdded);
        }
        GatedDictInSet(const GatedDictInSet&) = delete;
        GatedDictInSet& operator=(const GatedDictInSet&) = delete;

        // Active whatever an earlier window saved for its name.
        GatedDict& add()
        {
            auto held = std::make_unique<GatedDict>(mName, false, mPlace.file(mName).string());
            GatedDict& dict = *held;
            mAdded = held.get();
            sCenter->owner().AddDict(std::move(held));
            dict.SetActive(true);
            return dict;
        }

    private:
        const TempDir mPlace;
        const std::string mName;
        const CZDict* mAdded = nullptr;
    };

    static inline std::string sSkipReason;
    static inline std::unique_ptr<LoadedDictionarySet> sSet;
    // The program's own set, which the main window searches.
    static inline DictCenter* sCenter = nullptr;
};

TEST_F(WordSearchRealData, TaberuFillsTheOutlineAndShowsEdictThenFreedict)
{
    // No dictionary shown before: another test of the set may have left the one it showed last.
    const ScopedDefault noneShownYet(u"IndexOfLastResultiveDict"_s, QVariant());
    YomiraDocument main;
    main.makeWindowControllers();
    main.window()->resize(1000, 600);
    main.window()->show();
    WordSearch& search = *main.wordSearchPage().wordSearch();
    QTreeView* outline = main.wordSearchPage().headwordView();
    const ExtTextView* article = main.wordTextView();

    // Typed as an input method commits it, then Return.
    QInputMethodEvent typed;
    typed.setCommitString(u"食べる"_s);
    QCoreApplication::sendEvent(main.wordSearchPage().searchField(), &typed);
    QTest::keyClick(main.wordSearchPage().searchField(), Qt::Key_Return);
    ASSERT_TRUE(searchSettled(search));

    EXPECT_EQ(main.page(), YomiraDocument::kWordPage);
    const QString infoText = main.browserPane().infoField()->text();
    EXPECT_TRUE(QRegularExpression(u"^\\d+ words, \\d+\\.\\d+ s $"_s).match(infoText).hasMatch())
        << infoText.toStdString();
    EXPECT_EQ(search.model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
        u"Results for <食べる>"_s);

    // Rows with counts first, then the others without.
    const ResultOutlineModel& model = search.model();
    QStringList counted, others;
    bool countsEnded = false;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const QString title = index.data(ResultOutlineModel::TitleRole).toString();
        if (index.data(ResultOutlineModel::CountRole).isValid()) {
            EXPECT_FALSE(countsEnded) << title.toStdString();
            counted.append(title);
        } else {
            countsEnded = true;
            others.append(title);
        }
    }
    // The position among the counted rows of the dictionary whose name begins so.
    const auto countedRow = [&](const QString& name) {
        for (qsizetype row = 0; row < counted.size(); ++row) {
            if (counted.at(row).startsWith(name, Qt::CaseInsensitive))
                return static_cast<int>(row);
        }
        return -1;
    };
    // StarDict dictionaries go by their booknames.
    for (const QString& name :
        { u"edict"_s, u"Japanese-English FreeDict"_s, u"Japanese-Russian FreeDict"_s })
        EXPECT_GE(countedRow(name), 0)
            << name.toStdString() << " in " << counted.join(u", "_s).toStdString();
    EXPECT_EQ(others.filter(u"enamdict"_s, Qt::CaseInsensitive).size(), 1)
        << others.join(u", "_s).toStdString();

    // edict's row is selected at first: its title line, 食べる and its senses.
    const int edictRow = static_cast<int>(
        counted.indexOf(counted.filter(u"edict"_s, Qt::CaseInsensitive).value(0)));
    ASSERT_EQ(outline->selectionModel()->selectedIndexes().value(0).row(), edictRow);
    QString text = article->toPlainText();
    EXPECT_TRUE(text.contains(u"EDICT ("_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"食べる"_s));
    for (const QString& sense : { u"①"_s, u"②"_s }) {
        QTextCursor cursor(article->document());
        const qsizetype at = text.indexOf(sense);
        ASSERT_GE(at, 0) << sense.toStdString();
        cursor.setPosition(static_cast<int>(at) + 1);
        EXPECT_EQ(cursor.charFormat().foreground().color(), ArticleFormat::kSenseColor);
    }
    EXPECT_EQ(getInfo(main).first, false) << "not a StarDict";
    keepGrab(main.window()->grab().toImage(), u"word-search-edict.png"_s);

    // The freedict-jpn-eng row: its title line and "to eat", 食べる in the selection colour.
    const int freedictRow = static_cast<int>(
        counted.indexOf(counted.filter(u"Japanese-English FreeDict"_s, Qt::CaseInsensitive).value(0)));
    outline->selectionModel()->select(
        model.index(freedictRow, 0), QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(articleSettled(search));
    text = article->toPlainText();
    EXPECT_TRUE(text.contains(u"JAPANESE-ENGLISH FREEDICT"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"to eat"_s)) << text.toStdString();
    const qsizetype title = text.indexOf(u"JAPANESE-ENGLISH FREEDICT"_s);
    const qsizetype hit = text.indexOf(u"食べる"_s, title);
    ASSERT_GE(hit, 0);
    QTextCursor cursor(article->document());
    cursor.setPosition(static_cast<int>(hit) + 1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), colorFromRGBColor(gSelectionColor));
    const auto [enabled, ifo] = getInfo(main);
    EXPECT_EQ(enabled, true);
    EXPECT_TRUE(ifo.endsWith(u"freedict-jpn-eng.ifo"_s)) << ifo.toStdString();
    keepGrab(main.window()->grab().toImage(), u"word-search-freedict.png"_s);

    // A double-clicked word for the drawer: every dictionary's entries there.
    main.searchWordInDrawer(u"食べる"_s);
    ASSERT_TRUE(waitUntil([&] { return main.browserPane().drawer()->isVisible(); }));
    const QString drawn = main.browserPane().drawerText()->toPlainText();
    EXPECT_TRUE(drawn.contains(u"to eat"_s)) << drawn.toStdString();
    keepGrab(main.window()->grab().toImage(), u"word-search-drawer.png"_s);
    main.close();
}

// The drawer's look-ups run off the window's thread: a contains look-up across the set leaves
// the window's turns free while the progress bar runs, and of three quick look-ups only the
// newest fills the drawer. An article rendered meanwhile keeps its own text size.
TEST_F(WordSearchRealData, DrawerLookUpsLeaveTheWindowFreeAndOnlyTheNewestIsShown)
{
    const ScopedGlobal contains(gShowCompound, static_cast<int16_t>(SearchMode::Contains));
    defaultsSetIntegerForKey(9, u"search:drawerTextSize"_s);
    YomiraDocument main;
    main.makeWindowControllers();
    main.window()->resize(1000, 600);
    main.window()->show();
    QProgressBar* busy = main.browserPane().progressView();
    ASSERT_NE(busy, nullptr);
    const auto lookUpDone = [&] { return main.browserPane().drawer()->isVisible() && !busy->isVisible(); };

    // The article of a word search with no look-up running, for the comparison below.
    main.searchWord(u"たべる"_s);
    ASSERT_TRUE(searchSettled(*main.wordSearchPage().wordSearch()));
    const QString article = main.wordTextView()->toHtml();

    main.searchWordInDrawer(u"食べる"_s);
    ASSERT_TRUE(QTest::qWaitFor(lookUpDone, 30000));
    const QString alone = main.browserPane().drawerText()->toPlainText();
    EXPECT_TRUE(alone.contains(u"to eat"_s)) << alone.toStdString();
    main.browserPane().drawer()->hide();
    main.browserPane().drawerText()->clear();

    for (const QString& word : { u"たべ"_s, u"水"_s, u"食べる"_s })
        main.searchWordInDrawer(word);
    EXPECT_TRUE(busy->isVisible()) << "the bar shows while the look-up runs";
    // Measured from here: submitting (a verb's conjugation table is written at once) is the
    // click's own turn.
    const GuiStallWatch watch;
    int stallsWhileBusy = 0;
    int busyTurns = 0;
    // Every turn: the look-up of a word just searched may be over within a few milliseconds.
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (busy->isVisible()) {
            stallsWhileBusy = watch.stalls();
            ++busyTurns;
        }
    });
    probe.start();
    ASSERT_TRUE(QTest::qWaitFor(lookUpDone, 30000));
    probe.stop();
    EXPECT_GT(busyTurns, 0);
    // Filling the drawer is the window's own work; searching is not.
    EXPECT_EQ(stallsWhileBusy, 0) << "longest wait " << watch.longestWaitMs() << " ms";
    EXPECT_EQ(main.browserPane().drawerText()->toPlainText(), alone);
    keepGrab(main.window()->grab().toImage(), u"word-search-drawer-contains.png"_s);

    // A look-up into the drawer while the article is rendered leaves the article as it was.
    main.browserPane().drawer()->hide();
    main.searchWordInDrawer(u"水"_s);
    main.searchWord(u"たべる"_s);
    ASSERT_TRUE(QTest::qWaitFor(lookUpDone, 30000));
    ASSERT_TRUE(searchSettled(*main.wordSearchPage().wordSearch()));
    EXPECT_EQ(main.wordTextView()->toHtml(), article);
    main.close();
}

// Get Info and the text export both serve the StarDict dictionary of the selected row, even
// when it is the first: the export's item names it by the short name the set finds it by.
TEST_F(WordSearchRealData, GetInfoAndTheTextExportServeTheFirstRowToo)
{
    CZDict* freedict = sCenter->getDictByShortName("Japanese-English FreeDict Dictionary ver. 0.1");
    ASSERT_NE(freedict, nullptr);
    const int was = sCenter->indexOfDict(freedict);
    const CZDict* before = was > 0 ? sCenter->getDict(was - 1) : nullptr;
    ASSERT_TRUE(sCenter->moveDict(was, 0));
    YomiraDocument main;
    main.makeWindowControllers();
    main.searchWord(u"食べる"_s);
    ASSERT_TRUE(searchSettled(*main.wordSearchPage().wordSearch()));
    EXPECT_EQ(main.selectedDict(), freedict) << "the first row";
    const auto [enabled, ifo] = getInfo(main);
    EXPECT_EQ(enabled, true);
    EXPECT_TRUE(ifo.endsWith(u"freedict-jpn-eng.ifo"_s)) << ifo.toStdString();
    QAction textExport;
    textExport.setObjectName(u"convertStarDict"_s);
    EXPECT_EQ(main.validateUserInterfaceItem(&textExport), true);
    const QString shortName = textExport.property("representedObject").toString();
    EXPECT_EQ(shortName, QString::fromUtf8(freedict->GetName()));
    EXPECT_EQ(sCenter->getDictByShortName(shortName.toUtf8().constData()), freedict);
    main.setPage(YomiraDocument::kTextPage);
    EXPECT_EQ(main.validateUserInterfaceItem(&textExport), false);
    main.close();
    sCenter->owner().MoveDictAfter(freedict, before);
}

// A text font chosen in the preferences reaches the article at once: the shown entry is drawn
// again in the new face and size, an edict entry (styled runs) as well as a StarDict one (HTML,
// whose text named no font of its own and kept the view's).
TEST_F(WordSearchRealData, ANewTextFontRedrawsTheArticleAtOnce)
{
    for (const char* shown : { "edict", "Japanese-English FreeDict" }) {
        SCOPED_TRACE(shown);
        const ScopedGlobal size(gTextSize, gTextSize);
        YomiraDocument main;
        main.makeWindowControllers();
        WordSearch& search = *main.wordSearchPage().wordSearch();
        ASSERT_GT(searchedEntries(search, search.searchHeadword(u"食べる"_s)), 0);
        const QModelIndex row = rowTitled(search.model(), QString::fromUtf8(shown));
        ASSERT_TRUE(row.isValid());
        main.wordSearchPage().headwordView()->selectionModel()->select(
            row, QItemSelectionModel::ClearAndSelect);
        ASSERT_TRUE(articleSettled(search));
        const ExtTextView* article = main.wordTextView();
        // The font the text is drawn in: its own, else the view's.
        const auto fontAt = [&](const QString& text) {
            const qsizetype at = article->toPlainText().indexOf(text);
            QTextCursor cursor(article->document());
            cursor.setPosition(static_cast<int>(std::max<qsizetype>(at, 0)) + 1);
            return std::pair(
                at, cursor.charFormat().font().resolve(article->document()->defaultFont()));
        };
        const auto [before, oldFont] = fontAt(u"to eat"_s);
        ASSERT_GE(before, 0) << article->toPlainText().toStdString();

        QFont chosen = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        ASSERT_NE(chosen.family(), oldFont.family());
        chosen.setPointSizeF(oldFont.pointSizeF() + 7);
        gTextSize = static_cast<int16_t>(chosen.pointSizeF());
        defaultsSetFontForKey(chosen, u"word:textFont"_s);
        main.changeTextFont();
        ASSERT_TRUE(articleSettled(search));

        const auto [after, newFont] = fontAt(u"to eat"_s);
        ASSERT_GE(after, 0);
        EXPECT_EQ(newFont.family(), chosen.family());
        EXPECT_EQ(newFont.pointSizeF(), chosen.pointSizeF());
        keepGrab(main.window()->grab().toImage(),
            u"word-search-new-text-font-%1.png"_s.arg(QString::fromUtf8(shown).section(u' ', 0, 0)));
        main.close();
        for (const QString& key : { u"word:textFont"_s, u"text_font_0"_s })
            defaultsSetObjectForKey(QVariant(), key);
    }
}

// The window's busy bar (the status bar's spinning one).
QProgressBar* busyBar(YomiraDocument& main)
{
    for (QProgressBar* bar : main.window()->findChildren<QProgressBar*>()) {
        if (bar->minimum() == 0 && bar->maximum() == 0)
            return bar;
    }
    return nullptr;
}

// Contains searches while a 60 Hz timer runs on the window's thread: no turn waits for a
// search, nor for the articles they draw. A slow dictionary last in the list keeps each request running for a while, as a
// large dictionary would. The outline fills in list order as the dictionaries finish, the busy
// bar drawn meanwhile; the slow dictionary held back shows the half-done outline.
TEST_F(WordSearchRealData, ContainsSearchesLeaveTheWindowFreeAndFillTheOutlineAsTheyGo)
{
    const ScopedGlobal mode(gShowCompound, static_cast<int16_t>(SearchMode::Contains));
    GatedDictInSet inSet("slow-dict");
    YomiraDocument main;
    main.makeWindowControllers();
    GatedDict& slow = inSet.add();
    main.window()->resize(1000, 600);
    main.window()->show();
    main.setPage(YomiraDocument::kWordPage);
    WordSearch& search = *main.wordSearchPage().wordSearch();
    QProgressBar* busy = busyBar(main);
    ASSERT_NE(busy, nullptr);
    // The first searches meet first-use costs of the window (fonts, the speaker's two ways, the
    // glyphs of every character the articles show), which a slower machine pays over 16 ms.
    const auto words = { u"食"_s, u"食べ"_s, u"べる"_s, u"water"_s, u"ing"_s };
    for (const QString& word : words)
        EXPECT_GT(searchedEntries(search, search.searchHeadword(word)), 0) << word.toStdString();
    settle(300ms);

    {
        slow.delayMs = 300;
        const GuiStallWatch watch;
        for (const QString& word : words)
            EXPECT_GT(searchedEntries(search, search.searchHeadword(word)), 0)
                << word.toStdString();
        EXPECT_EQ(watch.stalls(), 0) << "longest wait " << watch.longestWaitMs() << " ms";
        EXPECT_GT(watch.answered(), 0);
        // The search service's own pool runs them.
        EXPECT_TRUE(slow.searches.allOffTheGuiThread())
            << slow.searches.callsOnGuiThread() << " of " << slow.searches.calls()
            << " searches on the GUI thread";
    }

    slow.delayMs = 0;
    // The others' best fit for the query, from a whole search in which the slow one cannot win:
    // the half-done outline below holds only the dictionaries merged so far, which on a loaded
    // machine may not be all the others yet, and rows below the final best fit are dropped.
    slow.fit = 0;
    EXPECT_GT(searchedEntries(search, search.searchHeadword(u"食べ"_s)), 0);
    Result best {};
    ASSERT_TRUE(search.model().results().merged->GetRow(0, best));
    // The gate stays shut until the others' rows are drawn, which a sanitizer on a loaded machine
    // can take past the usual time limit: the dictionary would then be given up without rows.
    search.setDictTimeLimit(std::chrono::hours(1));
    slow.open = false;
    const uint64_t request = search.searchHeadword(u"食べ"_s);
    ASSERT_TRUE(waitUntil([&] { return search.model().results().rowCount() > 0; }));
    settle(100ms);
    EXPECT_TRUE(search.isSearching());
    EXPECT_TRUE(busy->isVisible()) << "the busy bar draws while the request runs";
    EXPECT_TRUE(main.browserPane().infoField()->text().isEmpty()) << "the count waits for every result";
    EXPECT_FALSE(search.model().results().hasRowsOf(&slow));
    keepGrab(main.window()->grab().toImage(), u"word-search-contains-half-done.png"_s);

    // Its rows join the others' at their fit rather than replacing them with a better one.
    Result first {};
    ASSERT_TRUE(search.model().results().merged->GetRow(0, first));
    slow.fit = best.fitLen;
    slow.open = true;
    EXPECT_GT(searchedEntries(search, request), 0);
    EXPECT_FALSE(busy->isVisible());
    EXPECT_EQ(search.model().results().failureOf(&slow), nullptr);
    EXPECT_TRUE(search.model().results().hasRowsOf(&slow));
    EXPECT_GT(search.model().results().dicts.size(), 1u) << "the others' rows stand";
    EXPECT_FALSE(main.browserPane().infoField()->text().isEmpty());
    keepGrab(main.window()->grab().toImage(), u"word-search-contains-done.png"_s);
    main.close();
}

// A dictionary with no answer within its time limit is given up: the search ends with the
// others' rows, its row in the outline names why, and its search is told to stop.
TEST_F(WordSearchRealData, ADictionaryPastItsTimeLimitIsNamedAndToldToStop)
{
    GatedDictInSet inSet("shut-dict");
    YomiraDocument main;
    main.makeWindowControllers();
    GatedDict& shut = inSet.add();
    main.window()->show();
    main.setPage(YomiraDocument::kWordPage);
    WordSearch& search = *main.wordSearchPage().wordSearch();
    // Long enough for the real dictionaries under a sanitizer on a loaded machine.
    search.setDictTimeLimit(std::chrono::seconds(1));
    shut.open = false;

    EXPECT_GT(searchedEntries(search, search.searchHeadword(u"食べる"_s)), 0);
    const RequestResults& results = search.model().results();
    ASSERT_NE(results.failureOf(&shut), nullptr);
    EXPECT_EQ(*results.failureOf(&shut), u"no answer within %1 s"_s.arg(QLocale().toString(1.0)));
    EXPECT_FALSE(results.hasRowsOf(&shut));
    EXPECT_GT(results.dicts.size(), 1u) << "the others' rows stand";
    const QModelIndex row = rowTitled(search.model(), u"shut-dict"_s);
    ASSERT_TRUE(row.isValid());
    EXPECT_TRUE(row.data(ResultOutlineModel::TitleRole).toString().contains(u"no answer within"_s));
    EXPECT_TRUE(waitUntil([&] { return shut.cancelled.load() == 1; })) << "told to stop";
    main.close();
}

// Long articles (edict's entries containing 食べ, kanjidic's entry of 生, a StarDict article)
// reach the view while a 60 Hz timer runs on the window's thread: no turn is late, from the
// row's selection to the last line of the article, and the article is the one asked for last.
TEST_F(WordSearchRealData, LongArticlesAppearAndLeaveTheWindowFree)
{
    const ScopedGlobal mode(gShowCompound, static_cast<int16_t>(SearchMode::Contains));
    YomiraDocument main;
    main.makeWindowControllers();
    main.window()->resize(1000, 600);
    main.window()->show();
    main.setPage(YomiraDocument::kWordPage);
    WordSearch& search = *main.wordSearchPage().wordSearch();
    QTreeView* outline = main.wordSearchPage().headwordView();
    const ExtTextView* article = main.wordTextView();
    // First-use costs of the window (its Latin and Japanese fonts, the speaker) are not the
    // article's.
    EXPECT_GT(searchedEntries(search, search.searchHeadword(u"お茶"_s)), 0);
    settle(300ms);

    const struct {
        QString word;
        QString dict;
        QString shows;
        QString grab;
    } cases[] = {
        { u"食べ"_s, u"edict"_s, u"食べ放題"_s, u"word-search-long-edict.png"_s },
        { u"生"_s, u"kanjidic"_s, u"life"_s, u"word-search-long-kanjidic.png"_s },
        { u"食べる"_s, u"Japanese-English FreeDict"_s, u"to eat"_s,
            u"word-search-long-freedict.png"_s },
    };
    // Each article is shown twice: the first time draws every glyph for the first time, a cost
    // of the fonts (over 16 ms on a slower machine) that the article's own turns do not have.
    for (const bool measured : { false, true }) {
        for (const auto& entry : cases) {
            SCOPED_TRACE(entry.word.toStdString());
            ASSERT_GT(searchedEntries(search, search.searchHeadword(entry.word)), 0);
            // The search's own waits are the contains test's: here the article's, from the click.
            const GuiStallWatch watch;
            const ResultOutlineModel& model = search.model();
            const QModelIndex row = rowTitled(model, entry.dict);
            ASSERT_TRUE(row.isValid()) << entry.dict.toStdString();
            // Another row first, at once followed by the one wanted: only the last one shows.
            outline->selectionModel()->select(
                model.index(row.row() == 0 ? 1 : 0, 0), QItemSelectionModel::ClearAndSelect);
            outline->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
            EXPECT_TRUE(search.isDrawingArticle());
            ASSERT_TRUE(articleSettled(search));
            const QString text = article->toPlainText();
            EXPECT_TRUE(text.contains(entry.shows)) << text.left(300).toStdString();
            if (!measured)
                continue;
            EXPECT_EQ(watch.stalls(), 0) << "longest wait " << watch.longestWaitMs() << " ms";
            keepGrab(main.window()->grab().toImage(), entry.grab);
        }
    }
    main.close();
}

TEST_F(WordSearchRealData, TaberuWithAClassDigitShowsTheConjugationTableWithoutASearch)
{
    YomiraDocument main;
    main.makeWindowControllers();
    main.wordSearchPage().searchField()->setText(u"たべる2"_s);
    QTest::keyClick(main.wordSearchPage().searchField(), Qt::Key_Return);
    const QString table = main.wordTextView()->toPlainText();
    EXPECT_TRUE(table.contains(u"たべ"_s)) << table.toStdString();
    EXPECT_EQ(main.page(), YomiraDocument::kWordPage);
    EXPECT_TRUE(main.browserPane().infoField()->text().isEmpty()) << "no search ran";
    main.close();
}

// The window as the screen shows it, with the menu open on it, for looking at.
void keepScreenGrab(const QWidget& window, const QString& name)
{
    QCoreApplication::processEvents();
    const QRect frame = window.frameGeometry();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        keepGrab(screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage(),
            name);
}

// The rows of the dictionaries page by the names they show.
QStringList dictPageNames(const DictListData& rows)
{
    QStringList names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names << rows.index(row, DictListData::kName).data().toString();
    return names;
}

// The "wordcount" of a StarDict information file.
std::optional<int> ifoWordCount(const std::string& ifo)
{
    std::ifstream in(ifo);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("wordcount=", 0) == 0)
            return std::stoi(line.substr(10));
    }
    return std::nullopt;
}

// Page 6 lists every dictionary with its marker, size and count; a StarDict dictionary's count
// is the "wordcount" of its ".ifo".
TEST_F(WordSearchRealData, TheDictionariesPageListsEveryDictionaryWithItsMarkerAndCount)
{
    YomiraDocument main;
    main.makeWindowControllers();
    main.window()->resize(1100, 640);
    main.window()->show();
    main.setPage(YomiraDocument::kDictionariesPage);
    DictListData& rows = *main.dictionariesPage().dictListData();
    ASSERT_EQ(rows.rowCount(), sCenter->countDicts());
    const QString dictsFolder = QString::fromStdString(sSet->dicts().string());
    EXPECT_EQ(main.pageWidget(YomiraDocument::kDictionariesPage)->findChild<QLabel*>(u"placeholder"_s),
        nullptr);
    int starDicts = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        CZDict* dict = rows.dictAtRow(row);
        ASSERT_NE(dict, nullptr);
        // Only the set-up's files: earlier tests of the program may leave others in the set.
        if (!dict->GetPath() || !QString::fromUtf8(dict->GetPath()).startsWith(dictsFolder))
            continue;
        const QString marker = rows.index(row, DictListData::kType).data().toString();
        const QString words = rows.index(row, DictListData::kWord).data().toString();
        EXPECT_TRUE(QStringList({ u"◎"_s, u"★"_s, u"●"_s, u"-"_s, u"✽"_s }).contains(marker))
            << dict->GetPath() << " " << marker.toStdString();
        EXPECT_FALSE(rows.index(row, DictListData::kSize).data().toString().isEmpty());
        if (marker != u"★"_s)
            continue;
        ++starDicts;
        const std::optional<int> count = ifoWordCount(dict->InformationFilePath());
        ASSERT_TRUE(count) << dict->InformationFilePath();
        EXPECT_EQ(QString(words).remove(u','), QString::number(*count)) << dict->GetPath();
    }
    EXPECT_EQ(starDicts, 3);

    // The menu of the edict row, open on the page.
    const int edictRow = static_cast<int>(dictPageNames(rows).indexOf(u"edict"_s));
    ASSERT_GE(edictRow, 0);
    QTableView& table = *main.dictionariesPage().dictListView();
    table.selectRow(edictRow);
    std::unique_ptr<QMenu> menu
        = main.dictionariesPage().dictTableMenu()->menuForRow(edictRow, TableFonts::contextMenuWithSeparator(table));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->findChild<QAction*>(u"deleteDictAction"_s), nullptr) << "edict is protected";
    EXPECT_NE(menu->findChild<QAction*>(u"getInfo"_s), nullptr) << "statistics of an EDICT file";
    const QRect cell = table.visualRect(rows.index(edictRow, DictListData::kName));
    menu->popup(table.viewport()->mapToGlobal(cell.center()));
    QTest::qWait(50);
    keepScreenGrab(*main.window(), u"dictionaries-page-table-menu.png"_s);
    menu->hide();
    main.close();
}

TEST_F(WordSearchRealData, SortingTheDictionariesByNameSurvivesARelaunch)
{
    const auto restore = qScopeGuard(
        [] { defaultsSetObjectForKey(QVariant(), DictListData::kSavedDescriptorsKey); });
    QStringList sorted;
    {
        YomiraDocument main;
        main.makeWindowControllers();
        main.window()->show();
        main.setPage(YomiraDocument::kDictionariesPage);
        QHeaderView& header = *main.dictionariesPage().dictListView()->horizontalHeader();
        const int x = header.sectionViewportPosition(DictListData::kName) + 5;
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(x, header.height() / 2));
        sorted = dictPageNames(*main.dictionariesPage().dictListData());
        QStringList expected = sorted;
        std::sort(expected.begin(), expected.end(),
            [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
        EXPECT_EQ(sorted, expected);
        // Dragging is refused while sorted by name.
        EXPECT_EQ(main.dictionariesPage().dictListData()->supportedDragActions(), Qt::IgnoreAction);
        main.close();
    }
    YomiraDocument relaunched;
    relaunched.makeWindowControllers();
    EXPECT_EQ(dictPageNames(*relaunched.dictionariesPage().dictListData()), sorted);
    EXPECT_EQ(relaunched.dictionariesPage().dictListView()->horizontalHeader()->sortIndicatorSection(),
        DictListData::kName);
    relaunched.close();
}

// Disabling edict through its outline row leaves it out of the next 食べる search.
TEST_F(WordSearchRealData, DisablingEdictThroughItsRowRemovesItsResults)
{
    YomiraDocument main;
    main.makeWindowControllers();
    main.window()->resize(1000, 600);
    main.window()->show();
    // The counted rows whose titles begin with "edict" ("FreeDict" holds it too).
    const auto countedEdicts = [&main] {
        QStringList titles;
        const ResultOutlineModel& model = main.wordSearchPage().wordSearch()->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            const QString title = index.data(ResultOutlineModel::TitleRole).toString();
            if (index.data(ResultOutlineModel::CountRole).isValid()
                && title.startsWith(u"edict"_s, Qt::CaseInsensitive))
                titles << title;
        }
        return titles;
    };
    main.wordSearchPage().searchField()->setText(u"食べる"_s);
    main.searchWord(u"食べる"_s);
    ASSERT_TRUE(searchSettled(*main.wordSearchPage().wordSearch()));
    ASSERT_FALSE(countedEdicts().isEmpty());
    const QModelIndex edictRow = rowTitled(main.wordSearchPage().wordSearch()->model(), u"edict"_s);
    ASSERT_TRUE(edictRow.isValid());
    std::unique_ptr<QMenu> menu = main.wordSearchPage().headwordRowMenu(edictRow);
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->findChild<QAction*>(u"doSearchInDict"_s), nullptr);
    QAction* disable = menu->findChild<QAction*>(u"doDisableDict"_s);
    ASSERT_NE(disable, nullptr);
    const QRect rect = main.wordSearchPage().headwordView()->visualRect(edictRow);
    menu->popup(main.wordSearchPage().headwordView()->viewport()->mapToGlobal(rect.center()));
    QTest::qWait(50);
    keepScreenGrab(*main.window(), u"word-page-outline-row-menu.png"_s);
    menu->hide();

    CZDict* edict = sCenter->getDictByShortName("edict");
    ASSERT_NE(edict, nullptr);
    const auto reEnable = qScopeGuard([edict] { edict->SetActive(true); });
    disable->trigger();
    EXPECT_FALSE(edict->IsActive());
    main.searchWord(u"食べる"_s);
    ASSERT_TRUE(searchSettled(*main.wordSearchPage().wordSearch()));
    EXPECT_TRUE(countedEdicts().isEmpty()) << countedEdicts().join(u", "_s).toStdString();
    main.close();
}

} // namespace
