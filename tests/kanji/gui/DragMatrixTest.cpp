// The kanji grid over the fixture kanjidic: layout and cell sizes, the list queries, editing
// of the component filter, sorting, the drag data and the drops it refuses, and the cells'
// drawing and context menus.

#include "ComponentTablesGuard.h"
#include "KanjiTestSupport.h"
#include "ViewTestSupport.h"

#include "engine/names/DictKinds.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiInfoFiles.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "kanji/gui/ButtonCell.h"
#include "kanji/gui/ComponentPictures.h"
#include "kanji/gui/DragMatrix.h"

#include "support/EngineTestSupport.h"

#include <cstring>
#include <numeric>
#include <vector>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Marks a cell that holds nothing. The item lists mix it with kanji numbers from 0, components as
// 10000 plus their number, and stroke labels counted from kStrokeLabelItemBase.
constexpr int32_t kEmpty = kEmptyCellItem;

std::vector<int32_t> itemsOf(DragMatrix& grid)
{
    // The items are copied, so the result stays as it was when the grid's list changes later.
    const auto items = grid.list();
    return { items.begin(), items.end() };
}

std::vector<int32_t> tagsOf(const DragMatrix& grid)
{
    // Goes row by row from the left, the order in which the list fills the cells: with 5 columns,
    // entry 7 is column 2 of row 1.
    std::vector<int32_t> tags;
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column)
            tags.push_back(grid.cellAt(row, column)->tag);
    }
    return tags;
}

std::unique_ptr<QMimeData> componentDrag(QByteArray code)
{
    // The bytes are passed on unchecked, which lets the tests build drags of the wrong length or
    // with a code outside the table.
    auto data = std::make_unique<QMimeData>();
    data->setData(DragMatrix::componentMimeType(), code);
    return data;
}

QByteArray codeBytes(int32_t code)
{
    // Four bytes in the machine's own byte order, the same form copyToPasteboard puts into a
    // component drag.
    QByteArray bytes(sizeof code, '\0');
    std::memcpy(bytes.data(), &code, sizeof code);
    return bytes;
}

class KanjiGrid : public testing::Test {
protected:
    // A grid of 50-point cells (kanji of 24 points) in a frame of the size.
    void frame(int width, int height) { grid.resize(width, height); }

    // Members are built from top to bottom and destroyed in reverse, so the kanji tables and the
    // size of 24 are in place before the grid exists and outlive it.
    LoadedFixtureKanji fixture;
    ScopedGlobal<int16_t> kanjiSize { gKanjiSize, 24 };
    DragMatrix grid;
};

TEST_F(KanjiGrid, RowsAndColumnsFollowTheListAndHideCellsPastItsEnd)
{
    struct Case {
        std::vector<int32_t> items;
        int rows;
        int columns;
        std::vector<int32_t> tags;
    };
    // A width of 250 holds five cells of 50, so seven items take two rows and leave three cells
    // past the end. Three items get three columns, not five. A kanji's tag is its number plus one:
    // kanji 0 has tag 1.
    const Case cases[] = {
        { { 0, 1, 2, 3, 4, 5, 6 }, 2, 5,
            { 1, 2, 3, 4, 5, 6, 7, kInvisibleCellTag, kInvisibleCellTag, kInvisibleCellTag } },
        { { 0, 1, 2 }, 1, 3, { 1, 2, 3 } },
        // A label shows its count, an empty cell only its bezel.
        { { kStrokeLabelItemBase + 3, kEmpty }, 1, 2, { kNoKanjiCellTag, kNoKanjiCellTag } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.size());
        frame(250, 100);
        EXPECT_EQ(grid.initKanjiList(c.items.data(), static_cast<int32_t>(c.items.size())),
            static_cast<int32_t>(c.items.size()));
        EXPECT_EQ(grid.rows(), c.rows);
        EXPECT_EQ(grid.columns(), c.columns);
        EXPECT_EQ(tagsOf(grid), c.tags);
        EXPECT_EQ(grid.cellSize(), QSizeF(50, 50));
    }
    // The grid still holds the last case here, the label for 3 strokes and the empty cell.
    EXPECT_EQ(grid.cellAt(0, 0)->title, QStringLiteral("3"));
    EXPECT_TRUE(grid.cellAt(0, 1)->title.isEmpty());
}

TEST_F(KanjiGrid, CellSizesComeFromTheKanjiSizeAndKeepTheCurrentWidthWhenFarOff)
{
    struct Case {
        int16_t kanjiSize;
        qreal currentWidth;
        qreal frameWidth;
        qreal width;
        int32_t columns;
    };
    // The column count is the frame width over the base width, taken to the nearest whole number,
    // and the cells then share the frame evenly. At kanji size 30 the base is 60: 590 / 60 = 9.8
    // gives 10 columns of 59. At size 24 it is 50: 330 / 50 = 6.6 gives 7 columns of about 47.1.
    const Case cases[] = {
        { 24, 50, 300, 50, 6 }, { 30, 50, 590, 59, 10 }, { 20, 50, 460, 46, 10 },
        { 30, 25, 250, 25, 10 }, // small cells keep a base of 25 whatever the kanji size
        { 24, 50, 330, static_cast<float>(330.0 / 7), 7 },
        { 24, 50, 70, 50, 1 }, // 70 is 40 % off the base: the current width stays
    };
    const int32_t kanji[] = { 0, 1, 2 };
    grid.setSizable(false);
    grid.initKanjiList(kanji, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameWidth);
        gKanjiSize = c.kanjiSize;
        // The current width is an input too: a width of 25 selects the small base, and it is what
        // remains when the fitted width is too far off.
        grid.setCellSize({ c.currentWidth, c.currentWidth });
        int32_t columns = 0;
        const QSizeF size = grid.cellSizeForFrameSize({ c.frameWidth, 1000 }, &columns);
        EXPECT_EQ(columns, c.columns);
        // Compared as floats, since a width such as 330 / 7 has no exact value.
        EXPECT_FLOAT_EQ(size.width(), c.width);
        EXPECT_LE(size.height(), size.width());
    }
    // Heights below 30 become 25; an empty list keeps the current size and its columns.
    grid.setCellSize({ 50, 50 });
    gKanjiSize = 24;
    // The column count may be left out by passing null.
    EXPECT_EQ(grid.cellSizeForFrameSize({ 300, 20 }, nullptr), QSizeF(50, 50));
    grid.initKanjiList(QString());
    // A number no layout would give. It is still there afterwards, so with an empty list the
    // method does not write the count, and a caller has to set it beforehand.
    int32_t columns = -7;
    EXPECT_EQ(grid.cellSizeForFrameSize({ 300, 300 }, &columns), QSizeF(50, 50));
    EXPECT_EQ(columns, -7);
}

TEST_F(KanjiGrid, InAScrollAreaTheViewportDecidesTheColumns)
{
    QScrollArea area;
    // Without a frame and scroll bars the viewport is exactly the area's 300 by 200, which the
    // sizes below rely on.
    area.setFrameShape(QFrame::NoFrame);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership in setWidget and deletes the grid, so it must not be deleted
    // here or live on the stack.
    auto* inArea = new DragMatrix;
    area.setWidget(inArea);
    area.resize(300, 200);
    area.show();
    ASSERT_EQ(inArea->scrollerView(), &area);
    std::vector<int32_t> kanji(20);
    std::iota(kanji.begin(), kanji.end(), 0);
    inArea->initKanjiList(kanji.data(), 20);
    EXPECT_EQ(inArea->getFrameSize(), QSizeF(300, 200));
    // 300 / 50 gives 6 columns, and 20 kanji then need 4 rows, which at 50 each fill the height of
    // 200.
    EXPECT_EQ(inArea->columns(), 6);
    EXPECT_EQ(inArea->rows(), 4);
    EXPECT_EQ(inArea->size(), QSize(300, 200));
    area.resize(400, 200);
    // Pending events are handled before the new column count is read, so that a layout made in
    // answer to the resize is done: 400 / 50 = 8.
    QCoreApplication::processEvents();
    EXPECT_EQ(inArea->columns(), 8);
    // One step of the scroll bar is one row of cells.
    EXPECT_EQ(area.verticalScrollBar()->singleStep(), 50);
}

TEST_F(KanjiGrid, ClicksSelectAndSendTheActionsButNotAfterAContextMenu)
{
    frame(250, 100);
    const int32_t kanji[] = { 0, 1, 2 };
    grid.initKanjiList(kanji, 3);
    int actions = 0;
    int doubleActions = 0;
    QObject::connect(&grid, &DragMatrix::action, [&] { ++actions; });
    QObject::connect(&grid, &DragMatrix::doubleAction, [&] { ++doubleActions; });
    // Cells are 50 wide, so x = 75 lies in cell 1 and x = 125 in cell 2.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(75, 25));
    EXPECT_EQ(grid.selectedIndex(), 1);
    EXPECT_EQ(actions, 1);
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, QPoint(125, 25));
    EXPECT_EQ(grid.selectedIndex(), 2);
    EXPECT_EQ(doubleActions, 1);
    // The count is taken anew because a double click may also send the plain action.
    const int before = actions;
    QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(25, 25));
    // The flag is set between press and release. The press has already selected cell 0 by then,
    // and the release sends no action.
    grid.setInContext(true);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_EQ(grid.selectedIndex(), 0);
    EXPECT_EQ(actions, before);
}

TEST_F(KanjiGrid, QueriesReadTheListAndTheSelection)
{
    frame(250, 100);
    const int32_t kanji[] = { 3, 0, 4, 1 };
    grid.initKanjiList(kanji, 4);

    struct Pick {
        int64_t code;
        int step;
        int32_t item;
    };
    // The step wraps round at both ends: from 1, the last item, one step on is 3, and from 3 one
    // step back is 1. A code that is not in the list counts as position 0, so 99 with step 2 gives
    // the item at position 2, which is 4.
    for (const Pick& pick : { Pick { 1, 1, 3 }, Pick { 3, -1, 1 }, Pick { 0, 1, 4 },
             Pick { 99, 1, 0 }, Pick { 99, 2, 4 }, Pick { 99, -1, 1 } }) {
        SCOPED_TRACE(pick.code * 10 + pick.step);
        EXPECT_EQ(grid.pickNext(pick.code, pick.step), pick.item);
    }
    EXPECT_EQ(grid.kanjiAtIndex(2), 4);
    // Positions outside the list give 0, which is also the number of a real kanji, so the result
    // alone does not tell the two apart.
    EXPECT_EQ(grid.kanjiAtIndex(4), 0);
    EXPECT_EQ(grid.kanjiAtIndex(-1), 0);

    // No selection: the first item, which copy puts on the clipboard.
    EXPECT_EQ(grid.selectedIndex(), -1);
    // The fallback to the first item does not select it; selectedIndex stays at -1.
    EXPECT_EQ(grid.selectedItem(), 3);
    EXPECT_TRUE(grid.canCopy());
    grid.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kanjiStringForIndex(3));

    int selections = 0;
    QObject::connect(&grid, &DragMatrix::cellSelected, [&](DragMatrix* sender) {
        EXPECT_EQ(sender, &grid);
        ++selections;
    });
    grid.selectKanjiAtIndex(2);
    EXPECT_EQ(grid.selectedIndex(), 2);
    EXPECT_EQ(grid.selectedItem(), 4);
    EXPECT_TRUE(grid.cellAt(0, 2)->on);
    // Kanji 1 is found at position 3 and selected although the result is false, so false must not
    // be taken to mean that it is absent.
    EXPECT_FALSE(grid.selectKanji(1));
    EXPECT_EQ(grid.selectedIndex(), 3);
    EXPECT_FALSE(grid.cellAt(0, 2)->on);
    // One signal came from selecting by position and one from selecting by kanji.
    EXPECT_EQ(selections, 2);

    // 'SELK' makes the selected kanji the list.
    EXPECT_EQ(grid.setKanjiList(fourcc('S', 'E', 'L', 'K')), 1);
    EXPECT_EQ(itemsOf(grid), std::vector<int32_t> { 1 });

    DragMatrix empty;
    // Without items there is no first one to fall back on, and both queries give -1.
    EXPECT_EQ(empty.selectedItem(), -1);
    EXPECT_EQ(empty.pickNext(0, 1), -1);
    EXPECT_FALSE(empty.canCopy());
}

TEST_F(KanjiGrid, SelkWithAComponentSelectedKeepsTheList)
{
    frame(250, 100);
    const int32_t components[] = { 4, 7, 9 };
    grid.initRadicalList(components, 3);
    grid.selectCellAtRow(0, 1);
    // The selected item is 10007, a component and not a kanji, so there is nothing to make a list
    // of. The call returns the count of the list that stays.
    EXPECT_EQ(grid.setKanjiList(fourcc('S', 'E', 'L', 'K')), 3);
    // initRadicalList takes bare component numbers and stores them with 10000 added.
    EXPECT_EQ(itemsOf(grid), (std::vector<int32_t> { 10004, 10007, 10009 }));
}

TEST_F(KanjiGrid, MakeStringGivesTheTextOfEachKindOfCode)
{
    struct Case {
        int32_t code;
        QString text;
    };
    // Kanji run from 0 to 6354, so 6355 is the first number past the end. A label gives its stroke
    // count as digits; 19 still has a text, 25 has none.
    const Case cases[] = {
        { 0, QStringLiteral("亜") },
        { 6355, {} },
        { -1, {} },
        { kStrokeLabelItemBase + 2, QStringLiteral("2") },
        { kStrokeLabelItemBase + 5, QStringLiteral("5") },
        { kStrokeLabelItemBase + 19, QStringLiteral("19") },
        { kStrokeLabelItemBase + 25, {} },
        { kEmpty, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(DragMatrix::makeString(c.code), c.text);
    }
    ComponentTablesGuard tables;
    // The text of a component is that of the kanji named in its table entry. The table is shared
    // with the other tests, so the guard has to exist before the entry is changed.
    patternList[4].ownKanji = 3;
    EXPECT_EQ(DragMatrix::makeString(kComponentItemBase + 4), kanjiStringForIndex(3));
}

class ComponentFilter : public KanjiGrid {
protected:
    void load(std::vector<int32_t> items)
    {
        // A width of 300 holds six cells, so the lists in these tests form a single row and x =
        // 160 falls in the fourth cell. Calling load again replaces the list.
        frame(300, 100);
        grid.setTag(DragMatrix::kDropTargetTag);
        grid.awakeFromNib();
        grid.initKanjiList(items.data(), static_cast<int32_t>(items.size()));
    }
};

TEST_F(ComponentFilter, AddGraphemeTakesTheMatchingLabelsPlace)
{
    // Component i has i % 12 + 1 strokes: 2 has three, 3 four.
    const int32_t label3 = kStrokeLabelItemBase + 3;
    load({ 10005, label3, kEmpty, kEmpty, kEmpty, kEmpty });
    // Component 2 has 2 % 12 + 1 = 3 strokes, which matches the label, so it takes that cell and
    // not the first empty one.
    EXPECT_TRUE(grid.addGrapheme(2));
    EXPECT_EQ(
        itemsOf(grid), (std::vector<int32_t> { 10005, 10002, kEmpty, kEmpty, kEmpty, kEmpty }));

    load({ 10005, label3, kEmpty, kEmpty, kEmpty, kEmpty });
    // Component 3 has four strokes. The label for three stays, and the component goes into the
    // first empty cell.
    EXPECT_TRUE(grid.addGrapheme(3));
    EXPECT_EQ(
        itemsOf(grid), (std::vector<int32_t> { 10005, label3, 10003, kEmpty, kEmpty, kEmpty }));
    EXPECT_EQ(grid.countNonEmpty(), 3);
    // The table ends at 439, so 440 is the first number refused.
    EXPECT_FALSE(grid.addGrapheme(440));
    EXPECT_FALSE(grid.addGrapheme(-1));

    // The list does not grow: with no empty cell and no matching label, both ways of adding are
    // refused.
    load({ 10005 });
    EXPECT_FALSE(grid.addGrapheme(2));
    EXPECT_FALSE(grid.addItem(10002));
    load({ 10005, kEmpty });
    EXPECT_TRUE(grid.addItem(10002));
    EXPECT_EQ(itemsOf(grid), (std::vector<int32_t> { 10005, 10002 }));
    // componentList takes the 10000 off again, so item 10002 comes back as 2.
    int32_t components[4] = {};
    EXPECT_EQ(grid.componentList(components, 4), 2);
    EXPECT_EQ(components[1], 2);
}

TEST_F(ComponentFilter, ClearLastEmptiesTheSelectedOrTheLastFilledCell)
{
    load({ 10001, 10002, 10003, 10004, 10005, kEmpty });
    grid.selectCellAtRow(0, 2);
    // With a selection, that item goes and the ones after it move up, so no gap is left. The
    // selection is dropped, which is why the next call works from the end.
    grid.clearLast();
    EXPECT_EQ(itemsOf(grid), (std::vector<int32_t> { 10001, 10002, 10004, 10005, kEmpty, kEmpty }));
    EXPECT_EQ(grid.selectedIndex(), -1);
    // The last filled cell is at position 3, before the two empty ones.
    grid.clearLast();
    EXPECT_EQ(
        itemsOf(grid), (std::vector<int32_t> { 10001, 10002, 10004, kEmpty, kEmpty, kEmpty }));
    // The cells stay and become empty: the selector counts as empty while count still gives 6.
    grid.clear();
    EXPECT_TRUE(grid.isEmptySelector());
    EXPECT_EQ(grid.count(), 6);
}

TEST_F(ComponentFilter, DragsCarryTextAndComponentsTheirCode)
{
    load({ 0, 10004, kEmpty, kEmpty });
    // copyToPasteboard takes its content from the selection, so the cell is selected first.
    grid.selectCellAtRow(0, 0);
    const auto kanjiDrag = grid.copyToPasteboard();
    ASSERT_TRUE(kanjiDrag);
    EXPECT_EQ(kanjiDrag->text(), QStringLiteral("亜"));
    EXPECT_FALSE(kanjiDrag->hasFormat(DragMatrix::componentMimeType()));
    // A kanji drag carries text but no component code, and the grid refuses it both when asked for
    // the operation and at the drop.
    EXPECT_EQ(grid.dragOperation(kanjiDrag.get(), false), Qt::IgnoreAction);
    EXPECT_FALSE(grid.performDrop(kanjiDrag.get(), { 10, 10 }, false));

    grid.selectCellAtRow(0, 1);
    const auto componentDragData = grid.copyToPasteboard();
    ASSERT_TRUE(componentDragData);
    EXPECT_EQ(componentDragData->data(DragMatrix::componentMimeType()), codeBytes(10004));
    // The second argument says whether the drag began in this grid: a component from elsewhere is
    // copied, one of its own is moved.
    EXPECT_EQ(grid.dragOperation(componentDragData.get(), false), Qt::CopyAction);
    EXPECT_EQ(grid.dragOperation(componentDragData.get(), true), Qt::MoveAction);

    // From another grid onto the fourth cell: into the first empty cell before it.
    int drops = 0;
    QObject::connect(&grid, &DragMatrix::graphemeDropped, [&] { ++drops; });
    EXPECT_TRUE(grid.performDrop(componentDrag(codeBytes(10007)).get(), { 160, 10 }, false));
    EXPECT_EQ(itemsOf(grid), (std::vector<int32_t> { 0, 10004, 10007, kEmpty }));
    // Within the grid: the selected component moves to the cell.
    grid.selectCellAtRow(0, 1);
    // A move reads its source from the selection. Unlike a drop from outside, it lands in the very
    // cell under the pointer and leaves an empty cell behind, so nothing moves up.
    EXPECT_TRUE(grid.performDrop(componentDrag(codeBytes(10004)).get(), { 160, 10 }, true));
    EXPECT_EQ(itemsOf(grid), (std::vector<int32_t> { 0, kEmpty, 10007, 10004 }));
    // Outside every cell: accepted, nothing changes.
    EXPECT_TRUE(grid.performDrop(componentDrag(codeBytes(10007)).get(), { 10, 400 }, false));
    // The drop below the cells returned true but sent no signal, so a true result does not prove
    // that the list changed.
    EXPECT_EQ(drops, 2);
}

TEST_F(ComponentFilter, DropsWithoutAComponentCodeOfTheTableAreRefused)
{
    load({ kEmpty, kEmpty });
    // In order: a byte short, a byte too long, just below the first component, just past the last
    // (10439), negative, a kanji number, and no bytes. The length must be exactly four and the
    // code within the component table.
    const QByteArray refused[] = {
        codeBytes(10004).left(3),
        codeBytes(10004) + '\0',
        codeBytes(9999),
        codeBytes(10440),
        codeBytes(-65535),
        codeBytes(0),
        {},
    };
    for (const QByteArray& bytes : refused) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const auto data = componentDrag(bytes);
        EXPECT_EQ(grid.dragOperation(data.get(), false), Qt::IgnoreAction);
        EXPECT_FALSE(grid.performDrop(data.get(), { 10, 10 }, false));
    }
    // The list is compared as well, since a refused drop must leave no trace.
    EXPECT_EQ(itemsOf(grid), (std::vector<int32_t> { kEmpty, kEmpty }));
    EXPECT_FALSE(grid.performDrop(nullptr, { 10, 10 }, false));
}

TEST_F(KanjiGrid, SortOrdersPutKanjiWithoutAValueLast)
{
    frame(250, 100);
    struct Case {
        int order;
        std::vector<int32_t> sorted;
    };
    // Strokes: 0 has 7, 3 has 8, 4 has 9, 1 has 10, 5 none. Gakken: 1 and 2 have 1, 4 has 2,
    // 0 has 3, 3 none.
    const Case cases[] = {
        { 0, { 0, 3, 4, 1, 5 } },
        { 2, { 0, 1, 3, 4, 5 } },
        { 9, { 3, 0, 4, 1, 5 } }, // no such order
        { -1, { 3, 0, 4, 1, 5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // Sorting changes the list in place, so every case starts again from the same order.
        const int32_t kanji[] = { 3, 0, 4, 1, 5 };
        grid.initKanjiList(kanji, 5);
        grid.sortKanjiList(c.order);
        EXPECT_EQ(itemsOf(grid), c.sorted);
    }
    // An empty cell goes behind the kanji even when it came first.
    const int32_t mixed[] = { kEmpty, 3, 0 };
    grid.initKanjiList(mixed, 3);
    grid.sortKanjiList(2);
    EXPECT_EQ(itemsOf(grid), (std::vector<int32_t> { 0, 3, kEmpty }));
}

TEST_F(KanjiGrid, ExpandGraphemeListsTheKanjiHoldingTheComponent)
{
    ComponentTablesGuard tables;
    // Descriptors number the components from 1 while the grid numbers them from 0: the 5 here is
    // component 4, item 10004. Kanji 1 and 4 both hold it.
    descriptorList[1] = componentList({ 5, 9 });
    descriptorList[4] = componentList({ 2, 5 });
    frame(250, 100);
    const int32_t before[] = { 8 };
    grid.initKanjiList(before, 1);
    // By stroke count: 4 has 9 strokes, 1 has 10.
    EXPECT_EQ(grid.expandGrapheme(10004), 2);
    EXPECT_EQ(itemsOf(grid), (std::vector<int32_t> { 4, 1 }));
    // A bare component number works as well as an item code. Component 8 is the 9 in the
    // descriptor of kanji 1.
    EXPECT_EQ(grid.expandGrapheme(8), 1);
    EXPECT_EQ(itemsOf(grid), std::vector<int32_t> { 1 });
    // No kanji holds component 300. The result is 0 and the former list stays, so a search without
    // hits does not empty the grid.
    EXPECT_EQ(grid.expandGrapheme(300), 0);
    EXPECT_EQ(itemsOf(grid), std::vector<int32_t> { 1 });
    // A label: the kanji of its stroke count.
    EXPECT_GE(grid.expandGrapheme(kStrokeLabelItemBase + 7), 1);
    // Kanji 0 has seven strokes and comes first.
    EXPECT_EQ(grid.list().front(), 0);

    // The components are put into existing cells, so the list needs empty ones beforehand. The 2
    // and 5 of kanji 4 become items 10001 and 10004.
    grid.initKanjiList(std::vector<int32_t>(4, kEmpty).data(), 4);
    grid.loadKanjiComponents(4);
    EXPECT_EQ(itemsOf(grid), (std::vector<int32_t> { 10001, 10004, kEmpty, kEmpty }));
}

TEST_F(KanjiGrid, CellsDrawKanjiBezelsAndNothingPastTheList)
{
    frame(100, 100);
    const int32_t items[] = { 0, kEmpty, 1 };
    grid.initKanjiList(items, 3);
    ASSERT_EQ(grid.columns(), 2);
    ASSERT_EQ(grid.rows(), 2);
    const QImage image = grid.grab().toImage();
    keepGrab(image, "grid-cells.png");
    // Past the list not even a bezel: the cell is the grid's ground.
    const QRgb ground = image.pixel(75, 75);
    const auto drawnIn = [&](int left, int top) {
        int drawn = 0;
        for (int y = top; y < top + 50; ++y) {
            for (int x = left; x < left + 50; ++x)
                drawn += image.pixel(x, y) != ground ? 1 : 0;
        }
        return drawn;
    };
    EXPECT_GT(drawnIn(50, 0), 50 * 4 - 4); // the empty cell: at least the bezel's edges
    EXPECT_EQ(drawnIn(50, 50), 0);
    int kanjiPixels = 0; // where the kanji cell differs from the empty one
    for (int y = 0; y < 50; ++y) {
        // The cell to the right has the same bezel, so comparing pixel by pixel leaves what the
        // kanji cell draws besides it.
        for (int x = 0; x < 50; ++x)
            kanjiPixels += image.pixel(x, y) != image.pixel(x + 50, y) ? 1 : 0;
    }
    EXPECT_GT(kanjiPixels, 100);
}

TEST_F(KanjiGrid, TheStrokeCountSitsInTheTopLeftCorner)
{
    frame(50, 50);
    const int32_t items[] = { 1 };
    grid.initKanjiList(items, 1);
    // Counts corner pixels whose red exceeds green by more than 60. Black and grey have equal
    // channels and are not counted, so strokes of the kanji that reach into the corner do no harm.
    const auto redInCorner = [&] {
        const QImage image = grid.grab().toImage();
        int red = 0;
        for (int y = 2; y < 14; ++y) {
            for (int x = 3; x < 16; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                red += pixel.red() > pixel.green() + 60 ? 1 : 0;
            }
        }
        return red;
    };
    {
        ScopedGlobal show(gShowStrokeIndex, 1);
        EXPECT_GT(redInCorner(), 5);
    }
    ScopedGlobal hide(gShowStrokeIndex, 0);
    EXPECT_EQ(redInCorner(), 0);
}

TEST_F(KanjiGrid, ContextMenusOfferSearchCopyAndJoinsWithJapaneseClipboardText)
{
    frame(250, 100);
    const int32_t items[] = { 0, 10004, kEmpty };
    grid.initKanjiList(items, 3);
    const auto titlesOf = [&](int column) {
        QStringList titles;
        // A cell without a menu gives an empty list of titles, which the last check relies on.
        if (const auto menu = grid.contextMenuForCell(0, column)) {
            for (const QAction* item : menu->actions())
                titles << item->text();
        }
        return titles;
    };
    struct Case {
        std::optional<QString> clipboard;
        QStringList titles;
    };
    const QString clear = QStringLiteral("Clear clipboard");
    // Text on the clipboard adds the item that clears it, but the two joined copies also need that
    // text to be Japanese and short: "hello" fails the first condition and 21 characters fail the
    // second.
    const Case cases[] = {
        { std::nullopt, { QStringLiteral("Copy 亜") } },
        { QStringLiteral("日本"),
            { clear, QStringLiteral("Copy 亜"), QStringLiteral("Copy 日本亜"),
                QStringLiteral("Copy 亜日本") } },
        { QStringLiteral("hello"), { clear, QStringLiteral("Copy 亜") } },
        { QString(21, QChar(0x65E5)), { clear, QStringLiteral("Copy 亜") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard.value_or(QStringLiteral("(none)")).toStdString());
        if (c.clipboard)
            QGuiApplication::clipboard()->setText(*c.clipboard);
        else
            QGuiApplication::clipboard()->clear();
        EXPECT_EQ(titlesOf(0), c.titles);
    }

    QGuiApplication::clipboard()->clear();
    QString searched;
    // The loop above ran without a receiver for this signal and found no search item. Once one is
    // connected the menu has two entries, with the search first.
    QObject::connect(&grid, &DragMatrix::searchRequested, [&](const QString& k) { searched = k; });
    const auto menu = grid.contextMenuForCell(0, 0);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Search in dictionary 亜"));
    menu->actions()[0]->trigger();
    EXPECT_EQ(searched, QStringLiteral("亜"));
    menu->actions()[1]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("亜"));
    EXPECT_EQ(menu->actions()[1]->property("tag").toInt(), kCopyCellItemTag);

    // A component cell offers its own character; an empty cell no menu.
    const QString own = kanjiStringForIndex(patternList[4].ownKanji);
    EXPECT_TRUE(titlesOf(1).contains(QStringLiteral("Copy ") + own));
    // The empty cell at column 2 gives no menu.
    EXPECT_TRUE(titlesOf(2).isEmpty());
}

TEST(KanjiButtonCell, AKanjiNumberOutsideTheListDrawsNothingAndHasNoMenu)
{
    LoadedFixtureKanji fixture;
    // A tag is the kanji number plus one, so 1 to 6355 are valid, 0 would be kanji -1 and 6356 is
    // one past the end.
    for (const int32_t tag : { 0, 6356, 7001, 40000, kInvisibleCellTag }) {
        SCOPED_TRACE(tag);
        ButtonCell cell;
        cell.tag = tag;
        EXPECT_EQ(cell.kanji(), -1);
        EXPECT_EQ(cell.contextMenu(nullptr, {}), nullptr);
        EXPECT_EQ(cell.representedText(), QStringLiteral("?"));
    }
    ButtonCell cell;
    cell.tag = 1;
    EXPECT_EQ(cell.representedText(), QStringLiteral("亜"));
    // A title goes before the kanji: the tag is still 1, but the text is now the title.
    cell.title = QStringLiteral("12");
    EXPECT_EQ(cell.representedText(), QStringLiteral("12"));
}

TEST(ComponentPictures, RectanglesLieOnThe22PointPitchMeasuredUpwards)
{
    struct Case {
        int index;
        QRectF rect;
    };
    // Each row has 20 pictures, and the y value falls by 22 per row. Index 21 is row 1, column 1:
    // x = 1 + 22 = 23 and y = 463 - 22 = 441. Index 439 is row 21, column 19: x = 1 + 19 * 22 =
    // 419 and y = 1.
    const Case cases[] = {
        { 0, { 1, 463, 20, 20 } },
        { 21, { 23, 441, 20, 20 } },
        { 439, { 419, 1, 20, 20 } },
        { 440, {} },
        { -1, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(graphemeRect(c.index), c.rect);
    }
    // Picture 0 is the sheet's top-left picture, 439 its bottom row.
    EXPECT_EQ(sheetRowsOf(graphemeRect(0)), QRect(1, 1, 20, 20));
    EXPECT_EQ(sheetRowsOf(graphemeRect(439)), QRect(419, 463, 20, 20));
    // An index past the last picture gives an empty rectangle above and a null image here.
    EXPECT_TRUE(graphemeImage(440).isNull());
    EXPECT_EQ(graphemeImage(3).size(), QSize(20, 20));
}

} // namespace
