// The kanji page's controls over the Debian kanjidic and the generated component tables: the
// kanji search and "mnn" list files, the grapheme filter with its stroke segments, the stroke
// combo box, the matrices' clicks, scanning and the layout with its row-snapping split.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "documents/DocumentWindow.h"
#include "handwriting/gui/HandWriter.h"
#include "kanji/ComponentMatcher.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "kanji/KanjiTestSupport.h"
#include "kanji/RadTable.h"
#include "kanji/gui/DragMatrix.h"
#include "kanji/gui/KvgView.h"
#include "mainwindow/YomiraDocument.h"
#include "KanjiPageProbe.h"
#include "util/process/Defaults.h"
#include "widgets/SegmentedControl.h"
#include "widgets/SplitView.h"

#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "support/WordSearchWait.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;

namespace {

// The page's controls, which the window keeps to itself.
class KanjiPageWindow : public YomiraDocument, public KanjiPageProbe {
public:
    explicit KanjiPageWindow(TKanjiDict& kanjiDict)
        : YomiraDocument(Collaborators { .kanjiDict = &kanjiDict })
        , KanjiPageProbe(kanjiPage())
    {
    }

    std::vector<int32_t> kanjiItems() const { return items(*fKanjiList); }
    std::vector<int32_t> componentItems() const { return items(*fRadicalList); }
    static std::vector<int32_t> items(DragMatrix& matrix)
    {
        const std::span<int32_t> list = matrix.list();
        return { list.begin(), list.end() };
    }
    QString status() { return browserPane().statusField()->text(); }
};

int strokesOf(int32_t component)
{
    return patternList[static_cast<size_t>(component)].strokes;
}

// Component codes, as the component matrix holds them, of the components.
std::vector<int32_t> codesOf(const std::vector<int32_t>& components)
{
    std::vector<int32_t> codes;
    for (const int32_t component : components)
        codes.push_back(kComponentItemBase + component);
    return codes;
}

class KanjiSearchRealData : public KanjidicRealData {
protected:
    KanjiSearchRealData()
        : KanjidicRealData({ "kanji_info/patTab.res" })
    {
    }
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }
    void SetUp() override
    {
        KanjidicRealData::SetUp();
        if (IsSkipped())
            return;
        main = std::make_unique<KanjiPageWindow>(*mDict);
        main->makeWindowControllers();
        main->setPage(YomiraDocument::kKanjiPage);
    }
    void TearDown() override
    {
        if (main) {
            main->close();
            main.reset();
        }
        KanjidicRealData::TearDown();
    }

    // The free graphemes of the components, found by the matcher itself.
    static std::vector<int32_t> freeGraphemesOf(const std::vector<int32_t>& picked)
    {
        std::vector<int32_t> kanji(static_cast<size_t>(gKanjiDict->kanjiCount()));
        std::iota(kanji.begin(), kanji.end(), 0);
        std::array<int16_t, kMatchFlagCount> found {};
        int32_t count = 0;
        filterKanjiByComponents(kanji, picked, found, &count);
        return { found.begin(), found.begin() + count };
    }

    // A component of many kanji, and a pair of components that no kanji holds together.
    static int32_t commonComponent()
    {
        int32_t best = 0;
        for (int32_t c = 1; c < kLabeledPatternCount; ++c) {
            if (patternList[static_cast<size_t>(c)].usage
                > patternList[static_cast<size_t>(best)].usage)
                best = c;
        }
        return best;
    }
    static std::vector<int32_t> componentsOfNoKanji()
    {
        const int32_t common = commonComponent();
        for (int32_t other = 0; other < kLabeledPatternCount; ++other) {
            if (other != common && strokesOf(other) > 0
                && freeGraphemesOf({ common, other }).empty())
                return { common, other };
        }
        return {};
    }

    void pick(int32_t component) const
    {
        ASSERT_TRUE(main->kanjiPage().addItem(kComponentItemBase + component));
    }
    int segments() const { return main->fStrokeSelector->segmentCount(); }
    void selectStrokes(int strokes) const
    {
        main->fStrokeSelector->setSelectedSegment(strokes == 0 ? segments() - 1 : strokes - 1);
    }

    PrivateSettings mSettings;
    std::unique_ptr<KanjiPageWindow> main;
};

// Every control of the page is made and named; the matrices sit above the divider, the pad,
// the stroke order and the texts below it, and the divider keeps both panes usable.
TEST_F(KanjiSearchRealData, ThePageHoldsItsControlsAboveAndItsViewsBelowTheSplit)
{
    QWidget* page = main->pageWidget(YomiraDocument::kKanjiPage);
    SplitView* split = main->fKanjiSplit;
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->count(), 2);
    for (const char* name :
        { "fKanjiList", "fRadicalList", "fGraphFilter", "fGraphControl", "fStrokeSelector",
            "fStrokePopup", "fKanjiListOrder", "fScanModePopup", "fMonitorClipboard",
            "fFilterOnButton", "fFuzzyMatchButton", "fScanPrevButton", "fScanNextButton",
            "fKanjiSearchField", "fKanjiListPopup", "fKanjiListInfo", "fLastKanjiMenu" }) {
        QWidget* control = page->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(split->widget(0)->isAncestorOf(control)) << name;
    }
    for (const char* name : { "fKvgView", "fKanjiInfo", "fRadicalInfo" }) {
        QWidget* view = page->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(view, nullptr) << name;
        EXPECT_TRUE(split->widget(1)->isAncestorOf(view)) << name;
    }
    EXPECT_TRUE(split->widget(1)->isAncestorOf(main->kanjiPage().handWriter()));
    EXPECT_EQ(split->minimumSize1(), 47);
    EXPECT_EQ(split->minimumSize2(), 232);
    // The divider stops at whole rows of kanji cells, two points below them.
    main->window()->resize(1100, 760);
    main->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    ASSERT_GT(split->height(), 500);
    const qreal proposed = 150;
    const qreal cell = main->fKanjiList
                           ->cellSizeForFrameSize(
                               { main->fKanjiList->getFrameSize().width(), proposed }, nullptr)
                           .height();
    ASSERT_GT(cell, 0);
    EXPECT_NEAR(split->constrainSplitPosition(proposed, 0),
        std::max(47.0, 2 + std::trunc(proposed / cell + 0.5) * cell), 0.01);
    // The first lists: the 80 first-grade kanji, the components of 10 strokes, an empty filter
    // of six cells.
    EXPECT_EQ(main->fKanjiList->count(), 80);
    const std::vector<int32_t> components = main->componentItems();
    ASSERT_FALSE(components.empty());
    EXPECT_TRUE(std::all_of(components.begin(), components.end(), [](int32_t code) {
        return code < kComponentItemBase || code >= kStrokeLabelItemBase
            || strokesOf(code - kComponentItemBase) == 10;
    }));
    EXPECT_EQ(main->fGraphFilter->count(), 6);
    EXPECT_TRUE(main->fGraphFilter->isEmptySelector());
}

TEST_F(KanjiSearchRealData, AnEmptyFilterListsTheComponentsOfTheStrokeCountWithEverySegmentOn)
{
    selectStrokes(5);
    main->kanjiPage().applyFilter();
    const std::vector<int32_t> components = main->componentItems();
    ASSERT_FALSE(components.empty());
    for (const int32_t code : components) {
        if (code >= kComponentItemBase && code < kStrokeLabelItemBase) {
            EXPECT_EQ(strokesOf(code - kComponentItemBase), 5) << code;
        }
    }
    for (int segment = 0; segment < segments(); ++segment)
        EXPECT_TRUE(main->fStrokeSelector->segment(segment)->isEnabled()) << segment;
    EXPECT_FALSE(main->fGraphControl->segment(0)->isEnabled());
    EXPECT_FALSE(main->fGraphControl->segment(2)->isEnabled());
}

// With the filter on, a click on a component picks it: the kanji matrix keeps the kanji that
// hold it, the component matrix the components still found with them.
TEST_F(KanjiSearchRealData, PickingAComponentNarrowsBothMatrices)
{
    main->kanjiPage().setFilterOn(true);
    const int32_t common = commonComponent();
    selectStrokes(0);
    main->fRadicalList->initRadicalList(&common, 1);
    main->fRadicalList->selectKanji(kComponentItemBase + common);
    main->kanjiPage().clickRadical();
    EXPECT_EQ(main->fSelRadNum, common);
    std::array<int32_t, 8> picked {};
    ASSERT_EQ(main->fGraphFilter->componentList(picked.data(), 8), 1);
    EXPECT_EQ(picked[0], common);
    const std::vector<int32_t> kanji = main->kanjiItems();
    ASSERT_FALSE(kanji.empty());
    const std::vector<int32_t> pickedOnly { common };
    for (const int32_t k : kanji)
        EXPECT_TRUE(kanjiContainsComponents(k, pickedOnly)) << k;
    EXPECT_EQ(main->componentItems(), codesOf(freeGraphemesOf({ common })));
    EXPECT_TRUE(main->fGraphControl->segment(2)->isEnabled());
    EXPECT_EQ(main->status(), QString());
}

// Components that no kanji holds together: both matrices empty, no applying, and the status
// line says so.
TEST_F(KanjiSearchRealData, ComponentsThatNoKanjiHoldsEmptyTheMatricesAndSaySo)
{
    const std::vector<int32_t> none = componentsOfNoKanji();
    ASSERT_EQ(none.size(), 2u);
    main->kanjiPage().setFilterOn(true);
    for (const int32_t component : none)
        pick(component);
    main->kanjiPage().applyFilter();
    EXPECT_EQ(main->fKanjiList->count(), 0);
    EXPECT_EQ(main->fRadicalList->count(), 0);
    EXPECT_TRUE(main->fGraphControl->segment(0)->isEnabled());
    EXPECT_TRUE(main->fGraphControl->segment(1)->isEnabled());
    EXPECT_FALSE(main->fGraphControl->segment(2)->isEnabled());
    EXPECT_FALSE(main->kanjiPage().isValidKanjiComponents());
    EXPECT_EQ(main->status(), u"There is no kanji with selected components"_s);
    main->window()->resize(1100, 760);
    QCoreApplication::processEvents();
    grabWhenAsked(*main->window(), u"kanji-page-filter-without-kanji"_s);
    // Clearing the filter brings back every component and clears the line.
    main->kanjiPage().graphFilterAction(1);
    EXPECT_TRUE(main->fGraphFilter->isEmptySelector());
    EXPECT_GT(main->fRadicalList->count(), 0);
    EXPECT_EQ(main->status(), QString());
}

// A filter whose every cell holds a component is not valid: applying changes nothing.
TEST_F(KanjiSearchRealData, AFullFilterIsNotAppliedAndCountsAsNotValid)
{
    main->kanjiPage().setFilterOn(false);
    for (int32_t component = 0; component < main->fGraphFilter->count(); ++component)
        pick(component);
    const std::vector<int32_t> before = main->kanjiItems();
    main->kanjiPage().applyFilter();
    EXPECT_EQ(main->kanjiItems(), before);
    EXPECT_FALSE(main->kanjiPage().isValidKanjiComponents());
    EXPECT_TRUE(main->kanjiPage().getFreeGraphemes().empty());
    EXPECT_EQ(main->status(), u"There is no kanji with selected components"_s);
}

// The stroke segments after a pick: the counts that have free components stay enabled; a
// count without any shows them all and selects the last segment; the or-more segment keeps
// the components of at least its count.
TEST_F(KanjiSearchRealData, TheStrokeSegmentsFollowTheFreeComponents)
{
    main->kanjiPage().setFilterOn(true);
    const int orMore = segments() - 1;
    // A component whose kanji hold components of 3 strokes, and of no count below the or-more
    // one that is missing.
    int32_t chosen = -1;
    int missing = 0;
    std::vector<int32_t> free;
    std::array<bool, 40> has {};
    for (int32_t c = 0; c < kLabeledPatternCount && chosen < 0; ++c) {
        free = freeGraphemesOf({ c });
        has.fill(false);
        for (const int32_t g : free)
            has[static_cast<size_t>(strokesOf(g))] = true;
        missing = 0;
        for (int strokes = 1; strokes < orMore && missing == 0; ++strokes) {
            if (!has[static_cast<size_t>(strokes)])
                missing = strokes;
        }
        if (missing > 0 && has[3] && has[orMore])
            chosen = c;
    }
    ASSERT_GE(chosen, 0);
    pick(chosen);

    struct Case {
        int strokes;
        std::function<bool(int32_t)> listed;
        int selectedAfter;
    };
    const Case cases[] = {
        { 3, [](int32_t g) { return strokesOf(g) == 3; }, 2 },
        { orMore, [orMore](int32_t g) { return strokesOf(g) >= orMore; }, orMore - 1 },
        { missing, [](int32_t) { return true; }, orMore },
        { 0, [](int32_t) { return true; }, orMore },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strokes);
        selectStrokes(c.strokes);
        main->kanjiPage().applyFilter();
        std::vector<int32_t> expected;
        std::copy_if(free.begin(), free.end(), std::back_inserter(expected), c.listed);
        EXPECT_EQ(main->componentItems(), codesOf(expected));
        EXPECT_EQ(main->fStrokeSelector->selectedSegment(), c.selectedAfter);
        for (int segment = 0; segment + 2 < segments(); ++segment)
            EXPECT_EQ(main->fStrokeSelector->segment(segment)->isEnabled(),
                has[static_cast<size_t>(segment + 1)])
                << segment;
        EXPECT_TRUE(main->fStrokeSelector->segment(orMore)->isEnabled());
    }
    // A click on a segment lists that count's free components alone.
    selectStrokes(3);
    main->kanjiPage().clickStroke();
    std::vector<int32_t> three;
    std::copy_if(free.begin(), free.end(), std::back_inserter(three),
        [](int32_t g) { return strokesOf(g) == 3; });
    EXPECT_EQ(main->componentItems(), codesOf(three));
    // Turning the filter off enables every segment again.
    main->fFilterOnButton->click();
    EXPECT_FALSE(main->fFilterOn);
    EXPECT_FALSE(defaultsBoolForKey(u"kanji:filterOn"_s));
    for (int segment = 0; segment < segments(); ++segment)
        EXPECT_TRUE(main->fStrokeSelector->segment(segment)->isEnabled()) << segment;
}

// With the filter off a click on a component lists the kanji that hold it; a double click
// adds it to the filter without applying it.
TEST_F(KanjiSearchRealData, WithTheFilterOffAComponentListsItsKanjiAndADoubleClickOnlyAddsIt)
{
    main->kanjiPage().setFilterOn(false);
    const int32_t common = commonComponent();
    main->fRadicalList->initRadicalList(&common, 1);
    main->fRadicalList->selectKanji(kComponentItemBase + common);
    main->kanjiPage().clickRadical();
    const std::vector<int32_t> listed = main->kanjiItems();
    ASSERT_FALSE(listed.empty());
    const std::vector<int32_t> pickedOnly { common };
    for (const int32_t k : listed)
        EXPECT_TRUE(kanjiHasAnyComponent(k, pickedOnly)) << k;
    EXPECT_TRUE(main->fGraphFilter->isEmptySelector());

    const int32_t one = 0;
    main->kanjiPage().initKanjiList(std::span(&one, 1));
    main->kanjiPage().doubleClickRadical();
    EXPECT_EQ(main->fGraphFilter->countNonEmpty(), 1);
    EXPECT_EQ(main->kanjiItems(), std::vector<int32_t> { 0 });
    EXPECT_TRUE(main->fGraphControl->segment(2)->isEnabled());
    // The fuzzy check box is stored and switches the matcher.
    const ScopedGlobal fuzzy(gFuzzyMatch, int16_t { 1 });
    main->fFuzzyMatchButton->setChecked(true);
    main->fFuzzyMatchButton->click();
    EXPECT_EQ(gFuzzyMatch, 0);
    EXPECT_FALSE(defaultsBoolForKey(u"kanji:fuzzyMatch"_s));
}

TEST_F(KanjiSearchRealData, TheStrokeComboListsExactlyAtLeastOrAllKanji)
{
    const auto count = [](auto test) {
        int n = 0;
        for (int32_t k = 0; k < gKanjiDict->kanjiCount(); ++k)
            n += test(kStrokes[static_cast<size_t>(k)]) ? 1 : 0;
        return n;
    };
    const struct {
        QString text;
        int expected;
    } cases[] = {
        { u"12"_s, count([](int s) { return s == 12; }) },
        { u"12+"_s, count([](int s) { return s >= 12; }) },
        { u"+12"_s, count([](int s) { return s >= 12; }) },
        { u"all"_s, gKanjiDict->kanjiCount() },
        { u"3"_s, count([](int s) { return s == 3; }) },
    };
    for (const auto& c : cases) {
        main->fStrokePopup->setEditText(c.text);
        main->kanjiPage().clickKanjiStrokeCount();
        EXPECT_EQ(main->fKanjiList->count(), c.expected) << c.text.toStdString();
    }
    EXPECT_EQ(cases[0].expected, 577);
}

// Scanning by kanji number wraps at both ends; in the matrix it follows the list; among the
// recent kanji it runs through all of them.
TEST_F(KanjiSearchRealData, ScanningWrapsAndFollowsTheScanMode)
{
    const int last = gKanjiDict->kanjiCount() - 1;
    const struct {
        int mode, from, step, to;
    } byNumber[] = {
        { 0, last, +1, 0 },
        { 0, 0, -1, last },
        { 0, 10, +1, 11 },
        { 7, 10, -1, 9 },
    };
    for (const auto& c : byNumber) {
        defaultsSetIntegerForKey(c.mode, u"kanji:scanMode"_s);
        main->fSelKanjiNum = c.from;
        c.step > 0 ? main->kanjiPage().scanNext() : main->kanjiPage().scanPrev();
        EXPECT_EQ(main->fSelKanjiNum, c.to) << c.from << " " << c.step;
    }
    // In the matrix: the next item after the kanji shown, wrapping.
    const std::array<int32_t, 3> listed { 30, 20, 10 };
    main->initKanjiListNoSorting(listed);
    main->fScanModePopup->setCurrentIndex(1);
    main->fScanModePopup->activated(1);
    EXPECT_EQ(defaultsIntegerForKey(u"kanji:scanMode"_s), 1);
    main->fSelKanjiNum = 20;
    main->kanjiPage().scanNext();
    EXPECT_EQ(main->fSelKanjiNum, 10);
    main->kanjiPage().scanNext();
    EXPECT_EQ(main->fSelKanjiNum, 30);
    main->kanjiPage().scanPrev();
    EXPECT_EQ(main->fSelKanjiNum, 10);

    // Among the recent kanji: going on shows the oldest; going back turns the newest to the
    // front and shows the one before it.
    defaultsSetIntegerForKey(2, u"kanji:scanMode"_s);
    main->fLastKanjiMenu->clear();
    main->fLastKanjiMenu->addItems({ u"日"_s, u"月"_s, u"火"_s });
    main->kanjiPage().scanNext();
    EXPECT_EQ(main->fSelKanjiNum, kanjiIndexOfUnicode(u'日'));
    main->fLastKanjiMenu->clear();
    main->fLastKanjiMenu->addItems({ u"日"_s, u"月"_s, u"火"_s });
    main->kanjiPage().scanPrev();
    EXPECT_EQ(main->fSelKanjiNum, kanjiIndexOfUnicode(u'月'));
    EXPECT_EQ(main->fLastKanjiMenu->itemText(0), u"火"_s);
    // Without recent kanji nothing moves.
    main->fLastKanjiMenu->clear();
    main->kanjiPage().scanNext();
    EXPECT_EQ(main->fSelKanjiNum, kanjiIndexOfUnicode(u'月'));
}

// A "mnn" text names a list file of the data folder's kanji folder, and only a bare name of a
// file that stays there is read: "../", absolute paths and links out are refused and change
// nothing. A missing list file empties the matrix.
TEST_F(KanjiSearchRealData, OnlyABareMnnNameInTheKanjiFolderIsReadAsAListFile)
{
    const TemporaryDataFolder data;
    data.write("kanji/mnnok", "食飲食 and 飲");
    data.write("secret/mnnx", "猫");
    data.write("mnnup", "犬");
    std::filesystem::create_symlink(
        data.path() / "secret" / "mnnx", data.path() / "kanji" / "mnnlink");
    const int32_t eat = kanjiIndexOfUnicode(u'食');
    const int32_t drink = kanjiIndexOfUnicode(u'飲');
    const std::vector<int32_t> before { 1, 2 };
    const struct {
        QString text;
        std::optional<std::vector<int32_t>> listed; // none: nothing changes
    } cases[] = {
        { u"mnnok"_s, std::vector<int32_t> { eat, drink } },
        { u"mnn/../x"_s, std::nullopt },
        { u"mnn/../../secret/mnnx"_s, std::nullopt },
        { u"mnn/../../mnnup"_s, std::nullopt },
        { u"mnnlink"_s, std::nullopt },
        { QString::fromStdString((data.path() / "kanji" / "mnnok").string()), std::nullopt },
        { u"mnnmissing"_s, std::vector<int32_t> {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        main->initKanjiListNoSorting(before);
        main->setPage(YomiraDocument::kDictionariesPage);
        main->setStatus(QString());
        main->doKanjiSearch(c.text);
        std::vector<int32_t> listed = main->kanjiItems();
        std::sort(listed.begin(), listed.end());
        std::vector<int32_t> expected = c.listed.value_or(before);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(main->page(),
            c.listed ? YomiraDocument::kKanjiPage : YomiraDocument::kDictionariesPage);
        if (!c.listed && c.text.startsWith(u"mnn")) {
            EXPECT_TRUE(main->status().contains(u"refused"_s)) << main->status().toStdString();
        }
    }
}

// The dictionary set's kanji search runs on a worker: the window's thread goes on, the list
// changes when the answer comes, and of two searches made one after the other only the later
// one's kanji are listed.
TEST_F(KanjiSearchRealData, TheLaterOfTwoKanjiSearchesIsListedWhenItsAnswerComes)
{
    const std::vector<int32_t> before { 1, 2 };
    main->initKanjiListNoSorting(before);
    main->doKanjiSearch(u"食"_s);
    main->doKanjiSearch(u"飲"_s);
    EXPECT_EQ(main->kanjiItems(), before) << "listed when the answer comes";
    ASSERT_TRUE(kanjiSearchSettled(main->kanjiPage()));
    settle(std::chrono::milliseconds(200));
    EXPECT_EQ(main->kanjiItems(), std::vector<int32_t> { kanjiIndexOfUnicode(u'飲') });
    EXPECT_EQ(main->page(), YomiraDocument::kKanjiPage);
}

// A kanji search lists what the dictionary set finds and shows the kanji page; a search
// without hits changes nothing. Text dropped on the kanji page's tab is searched there.
TEST_F(KanjiSearchRealData, AKanjiSearchWithoutHitsChangesNothing)
{
    const std::vector<int32_t> before { 1, 2 };
    main->initKanjiListNoSorting(before);
    main->setPage(YomiraDocument::kDictionariesPage);
    main->doKanjiSearch(u"qqqqzx"_s);
    ASSERT_TRUE(kanjiSearchSettled(main->kanjiPage()));
    EXPECT_EQ(main->kanjiItems(), before);
    EXPECT_EQ(main->page(), YomiraDocument::kDictionariesPage);

    main->doKanjiSearch(u" 食 "_s);
    ASSERT_TRUE(kanjiSearchSettled(main->kanjiPage()));
    EXPECT_EQ(main->kanjiItems(), std::vector<int32_t> { kanjiIndexOfUnicode(u'食') });
    EXPECT_EQ(main->page(), YomiraDocument::kKanjiPage);

    main->kanjiPage().kanjiSearchField()->setText(u"飲"_s);
    QTest::keyClick(main->kanjiPage().kanjiSearchField(), Qt::Key_Return);
    ASSERT_TRUE(kanjiSearchSettled(main->kanjiPage()));
    EXPECT_EQ(main->kanjiItems(), std::vector<int32_t> { kanjiIndexOfUnicode(u'飲') });
    EXPECT_EQ(main->kanjiPage().kanjiSearchField()->recentSearches().value(0), u"飲"_s);

    main->handleDroppedText({ { u"NSStringPboardType"_s, u"猫"_s } });
    ASSERT_TRUE(kanjiSearchSettled(main->kanjiPage()));
    EXPECT_EQ(main->kanjiPage().kanjiSearchField()->text(), u"猫"_s);
    EXPECT_EQ(main->kanjiItems(), std::vector<int32_t> { kanjiIndexOfUnicode(u'猫') });
}

// The order pop-up's choice is stored and sorts the matrix; a double click on a kanji looks it
// up as a word.
TEST_F(KanjiSearchRealData, TheOrderPopUpSortsTheMatrixAndKeepsItsChoice)
{
    const int byNumber = 2;
    main->fKanjiListOrder->setCurrentIndex(byNumber);
    main->fKanjiListOrder->activated(byNumber);
    EXPECT_EQ(defaultsIntegerForKey(u"kanji:kanjiListOrder"_s), byNumber);
    const std::vector<int32_t> items = main->kanjiItems();
    ASSERT_EQ(items.size(), 80u);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));

    main->fKanjiList->selectKanji(items[3]);
    main->kanjiPage().clickKanji();
    EXPECT_EQ(main->fSelRadNum, kRadical[static_cast<size_t>(items[3])]);
    main->kanjiPage().doubleClickKanji();
    EXPECT_EQ(main->page(), YomiraDocument::kWordPage);
    EXPECT_EQ(main->wordSearchPage().searchField()->text(), main->fKanjiList->selectedKanji());
}

} // namespace
