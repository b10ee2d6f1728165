// The main window's keys by page and its sizing rules: keys go in through the native window,
// as the system's do, and reach the document's hooks first.

#include <algorithm>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "browser/BrowserPane.h"
#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "documents/MyTextView.h"
#include "documents/viewer/FileController.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "mainwindow/WindowSizing.h"
#include "mainwindow/YomiraDocument.h"
#include "KanjiPageProbe.h"
#include "RecordedWordListSteps.h"
#include "mainwindow/YomiraWindow.h"
#include "widgets/SegmentedControl.h"
#include "widgets/tabs/TabBarItemCell.h"
#include "widgets/tabs/TabBarView.h"

namespace {

// A main window with the kanji list's information field the kanji page adds later.
class ListInfoDocument : public YomiraDocument, public KanjiPageProbe {
public:
    explicit ListInfoDocument(Collaborators with)
        : YomiraDocument(std::move(with))
        , KanjiPageProbe(kanjiPage())
    {
    }
    QLabel* addKanjiListInfo()
    {
        fKanjiListInfo = new QLabel(pageWidget(kKanjiPage));
        return fKanjiListInfo;
    }
};

class YomiraDocumentKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }

    void SetUp() override
    {
        mMain.makeWindowControllers();
        mMain.window()->resize(900, 600);
        mMain.window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mMain.window()));
        mMain.setPage(YomiraDocument::kWordPage);
    }
    void TearDown() override { mMain.close(); }

    void press(Qt::Key key) { QTest::keyClick(mMain.window()->windowHandle(), key); }
    QWidget* focused() const { return mMain.window()->focusWidget(); }

    PrivateSettings mSettings;
    // What the window's word-list page was asked.
    RecordedWordListSteps mWordListSteps;
    ListInfoDocument mMain { mWordListSteps.collaborators() };
};

TEST_F(YomiraDocumentKeysTest, PagingKeysScrollTheArticleWhileArrowsStayWithTheSearchField)
{
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("line %1").arg(i);
    ExtTextView* article = mMain.wordTextView();
    article->setPlainText(lines.join(u'\n'));
    QScrollBar* scroll = article->verticalScrollBar();
    QWidget* field = mMain.wordSearchPage().searchField();
    QWidget* outline = mMain.wordSearchPage().headwordView();
    const struct {
        QWidget* focus;
        Qt::Key key;
        bool scrolls;
    } cases[] = {
        { field, Qt::Key_Down, false },
        { field, Qt::Key_Up, false },
        { field, Qt::Key_PageDown, true },
        { field, Qt::Key_End, false }, // the field's cursor
        { outline, Qt::Key_Down, false },
        { outline, Qt::Key_PageDown, true },
        { outline, Qt::Key_End, true },
    };
    for (const auto& c : cases) {
        scroll->setValue(0);
        c.focus->setFocus();
        press(c.key);
        EXPECT_EQ(focused(), c.scrolls ? article : c.focus) << c.key;
        EXPECT_EQ(scroll->value() > 0, c.scrolls) << c.key;
    }
}

// The other pages' main views take the paging keys from wherever the focus is; the web view
// takes the focus, then the key from the window.
TEST_F(YomiraDocumentKeysTest, PagingKeysGoToEachPagesMainView)
{
    mMain.setPage(YomiraDocument::kViewerPage);
    FileController* viewer = mMain.dictViewerPage().dictViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->searchLineEdit()->setFocus();
    press(Qt::Key_PageDown);
    EXPECT_EQ(focused(), viewer->textView());

    mMain.setPage(YomiraDocument::kUserDictPage);
    QWidget* before = focused();
    press(Qt::Key_PageDown);
    EXPECT_EQ(focused(), before) << "a page without a main view";

    mMain.setPage(YomiraDocument::kWebPage);
    QWidget* web = mMain.browserPane().webEngineView();
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->isVisible(); }));
    QComboBox* address = mMain.browserPane().urlField();
    ASSERT_NE(address, nullptr);
    address->setFocus();
    press(Qt::Key_PageDown);
    EXPECT_TRUE(web->isAncestorOf(focused()) || focused() == web);
    mMain.browserPane().webSearchField()->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), mMain.browserPane().webSearchField());
}

TEST_F(YomiraDocumentKeysTest, F6GoesFromTheSearchFieldToTheOutlineAndBack)
{
    mMain.wordSearchPage().searchField()->setFocus();
    mMain.wordSearchPage().searchField()->setText(QStringLiteral("ねこ"));
    press(Qt::Key_F6);
    EXPECT_EQ(focused(), mMain.wordSearchPage().headwordView());
    press(Qt::Key_F6);
    EXPECT_EQ(focused(), mMain.wordSearchPage().searchField());
    mMain.wordTextView()->setFocus();
    press(Qt::Key_F6);
    EXPECT_EQ(focused(), mMain.wordSearchPage().searchField()) << "from the article";
    EXPECT_EQ(mMain.wordSearchPage().searchField()->text(), QStringLiteral("ねこ"));

    // Off the word page the editor takes its Tab as usual.
    mMain.setPage(YomiraDocument::kTextPage);
    mMain.textEditorPage().textView()->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(mMain.textEditorPage().textView()->toPlainText(), QStringLiteral("\t"));
    EXPECT_EQ(focused(), mMain.textEditorPage().textView());
}

// Tab goes round every control of the word page in the order they are laid out, and Shift+Tab
// the same way back: from the field to Back, then round to the article and the results.
TEST_F(YomiraDocumentKeysTest, TabAndShiftTabGoRoundEveryControlOfTheWordPageInOrder)
{
    WordSearchPage& page = mMain.wordSearchPage();
    page.searchField()->setText(QStringLiteral("ねこ"));
    page.setCanPronounce(QString());
    // The loaded dictionaries fill the scope selector again, after the window was made.
    defaultsSetBoolForKey(true, QStringLiteral("search:showDictSets"));
    mMain.initSearchInControl();
    ASSERT_TRUE(mMain.searchScopeSelector().searchControl()->isVisible());
    const SegmentedControl* segments = mMain.searchScopeSelector().searchControl();
    ASSERT_GE(segments->segmentCount(), 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return segments->segment(segments->segmentCount() - 1)->isVisible(); }));
    QWidget* back = mMain.pageWidget(YomiraDocument::kWordPage)->findChild<QWidget*>(
        QStringLiteral("goBack"));
    ASSERT_NE(back, nullptr);
    // The controls in Tab's order.
    QList<QWidget*> controls { back, page.searchField(), page.speakerButton(),
        page.showCompoundPopUp(), page.wordShownPopUp() };
    const SearchScopeSelector& scope = mMain.searchScopeSelector();
    if (scope.searchControl()->isVisible()) {
        for (int segment = 0; segment < scope.searchControl()->segmentCount(); ++segment)
            controls << scope.searchControl()->segment(segment);
    }
    controls << scope.dictSetCombo() << page.headwordView() << mMain.wordTextView();
    // The places in that order of the controls a key reaches from the field, from Back on.
    const auto walk = [&](Qt::Key key) {
        page.searchField()->setFocus();
        QList<qsizetype> reached;
        for (int step = 0; step < 60; ++step) {
            press(key);
            if (focused() == page.searchField())
                break;
            if (controls.contains(focused()))
                reached << controls.indexOf(focused());
        }
        EXPECT_EQ(focused(), page.searchField()) << key << " comes round to the field";
        reached.prepend(controls.indexOf(page.searchField()));
        const qsizetype backAt = reached.indexOf(0);
        return backAt < 0 ? reached : reached.mid(backAt) + reached.first(backAt);
    };
    QList<qsizetype> inOrder;
    for (qsizetype at = 0; at < controls.size(); ++at)
        inOrder << at;
    EXPECT_EQ(walk(Qt::Key_Tab), inOrder);
    QList<qsizetype> backwards = walk(Qt::Key_Backtab);
    std::reverse(backwards.begin() + 1, backwards.end());
    EXPECT_EQ(backwards, inOrder);
}

// The results and the article, large views that the style marks no focus of, show a frame in
// the highlight colour while they hold the focus, as the fields do.
TEST_F(YomiraDocumentKeysTest, TheResultsAndTheArticleMarkTheFocusTheyHold)
{
    mMain.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mMain.window()));
    QWidget* results = mMain.wordSearchPage().headwordView();
    QWidget* article = mMain.wordTextView();
    QWidget* field = mMain.wordSearchPage().searchField();
    // Whether the view's left edge, half way down, shows the highlight colour.
    const auto marked = [](QWidget& view) {
        const QImage shown = view.grab().toImage();
        const QColor edge = shown.pixelColor(0, shown.height() / 2);
        return edge == view.palette().color(QPalette::Active, QPalette::Highlight);
    };
    for (QWidget* focus : { results, article, field }) {
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return focus->hasFocus(); }));
        EXPECT_EQ(marked(*results), focus == results) << focus->metaObject()->className();
        EXPECT_EQ(marked(*article), focus == article) << focus->metaObject()->className();
        if (focus == results)
            grabWhenAsked(*mMain.window(), QStringLiteral("word-page-results-focus"));
    }
}

TEST_F(YomiraDocumentKeysTest, TheWordListArrowsReachItsHooksWhereverTheFocusIs)
{
    const QStringList& steps = mWordListSteps.calls;
    mMain.wordSearchPage().searchField()->setFocus();
    press(Qt::Key_Right); // the word page: the field's own
    mMain.setPage(YomiraDocument::kWordListPage);
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    press(Qt::Key_Up);
    mMain.pageWidget(YomiraDocument::kWordListPage)->setFocus();
    press(Qt::Key_Right);
    EXPECT_EQ(steps,
        QStringList({ QStringLiteral("next"), QStringLiteral("prev"), QStringLiteral("next") }));

    // Off the page the arrows are the focused view's again.
    mMain.setPage(YomiraDocument::kWordPage);
    mMain.wordSearchPage().searchField()->setFocus();
    press(Qt::Key_Left);
    EXPECT_EQ(steps.size(), 3);
}

TEST_F(YomiraDocumentKeysTest, NarrowWindowsHideTheKanjiListInformation)
{
    QLabel* info = mMain.addKanjiListInfo();
    const struct {
        int width;
        bool shown;
    } cases[] = { { 539, false }, { 540, true }, { 150, false }, { 2000, true } };
    for (const auto& c : cases) {
        mMain.windowWillResize(QSize(c.width, 600));
        EXPECT_EQ(!info->isHidden(), c.shown) << c.width;
    }
    // The window asks as it resizes; the article wraps its lines after.
    mMain.wordTextView()->setLineWrap(false);
    mMain.window()->resize(1000, 600);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mMain.window()->width() == 1000; }));
    EXPECT_FALSE(info->isHidden());
    EXPECT_EQ(mMain.wordTextView()->lineWrapMode(), QTextEdit::WidgetWidth);
}

// Text dragged over the page tabs: the kanji, word and web tabs show their page and take it
// (the window searches it there); the others take no part.
TEST_F(YomiraDocumentKeysTest, TextDroppedOnTheWordTabIsSearchedThere)
{
    TabBarView& bar = mMain.tabView()->tabBarView();
    const auto dropOn = [&](int page) {
        const QPoint at = bar.cells().at(page)->frame().center().toPoint();
        QMimeData data;
        data.setText(QStringLiteral("猫"));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&bar, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&bar, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&bar, &drop);
        return drop.isAccepted();
    };
    mMain.setPage(YomiraDocument::kTextPage);
    for (const int page : { YomiraDocument::kTextPage, YomiraDocument::kUserDictPage,
             YomiraDocument::kDictionariesPage, YomiraDocument::kViewerPage }) {
        EXPECT_FALSE(dropOn(page)) << page;
        EXPECT_EQ(mMain.page(), YomiraDocument::kTextPage) << page;
    }
    EXPECT_TRUE(mMain.wordSearchPage().searchField()->text().isEmpty());
    EXPECT_TRUE(dropOn(YomiraDocument::kWordPage));
    EXPECT_EQ(mMain.page(), YomiraDocument::kWordPage);
    EXPECT_EQ(mMain.wordSearchPage().searchField()->text(), QStringLiteral("猫"));
}

TEST(WindowSizing, TheKanjiSplitKeepsBothPanesAndStopsAtWholeRows)
{
    SplitView split(Qt::Vertical);
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    split.setHandleWidth(1);
    split.resize(300, 500);
    double cellHeight = 30;
    WindowSizing::applyKanjiSplitRules(split, [&](const QSizeF& pane) {
        EXPECT_EQ(pane.width(), 300);
        return cellHeight;
    });
    EXPECT_EQ(split.constrainMinCoordinate(10, 0), 47);
    EXPECT_EQ(split.constrainMaxCoordinate(400, 0), 267);
    const struct {
        double cell;
        double proposed;
        double position;
    } cases[] = {
        { 30, 100, 92 }, // 2 + 3 x 30
        { 30, 40, 47 }, // below the upper pane's least
        { 30, 50, 62 }, // 2 + 2 x 30
        { 30, 10, 47 }, { 30, 300, 267 }, // above the lower pane's room
        { 30, 260, 267 }, // a whole row would leave the lower pane too little
        { 46, 120, 140 }, // 2 + 3 x 46
        { 0, 100, 100 }, // no cells: no rows
    };
    for (const auto& c : cases) {
        cellHeight = c.cell;
        EXPECT_EQ(split.constrainSplitPosition(c.proposed, 0), c.position)
            << c.cell << " " << c.proposed;
        EXPECT_EQ(split.constrainSplitPosition(c.proposed, 1), c.proposed) << "other dividers";
    }
}

TEST(WindowSizing, StrokeSegmentsAndTheSetBoxFitTheRoom)
{
    const struct {
        double fieldX, selectorX, selectorWidth, segment;
        int segments;
        std::optional<int> width;
    } segmentCases[] = {
        { 400, 100, 200, 20, 10, 27 }, // (372 - 300) / 10 = 7 more each
        { 400, 100, 200, 20, 5, std::nullopt }, // 20 + 72 / 5 = 34: too wide
        { 340, 100, 200, 20, 10, 21 },
        { 328, 100, 200, 20, 10, std::nullopt }, // no room to share: unchanged
        { 258, 100, 200, 20, 10, 13 }, // 7 less each
        { 248, 100, 200, 20, 10, std::nullopt }, // 12 is too narrow
        { 448, 100, 200, 20, 10, std::nullopt }, // 32 is too wide
        { 100, 100, 200, 20, 0, std::nullopt },
    };
    for (const auto& c : segmentCases) {
        EXPECT_EQ(WindowSizing::strokeSegmentWidth(
                      c.fieldX, c.selectorX, c.selectorWidth, c.segment, c.segments),
            c.width)
            << c.fieldX << " " << c.segments;
    }

    const struct {
        double comboRight, comboWidth, fieldRight;
        std::optional<int> width;
    } comboCases[] = {
        { 420, 120, 400, 101 }, // 19 over the field's edge
        { 403, 120, 400, std::nullopt }, // 2 over is left alone
        { 404, 120, 400, 117 }, { 500, 100, 400, std::nullopt }, // 1 wide would be too narrow
    };
    for (const auto& c : comboCases) {
        EXPECT_EQ(
            WindowSizing::dictSetComboWidth(c.comboRight, c.comboWidth, c.fieldRight), c.width)
            << c.comboRight;
    }
}

} // namespace
