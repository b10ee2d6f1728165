#pragma once

// A grid of kanji buttons over its own CTable: the kanji list, the components to pick from and
// the component filter of the kanji page. One item per cell, row by row; the grid paints its
// ButtonCells itself and sits in a QScrollArea, whose viewport decides its columns. Item
// codes are those of KanjiListModel.h; cells past the list's end are invisible.
//
//   DragMatrix grid;
//   grid.setKanjiList(fourcc('S', 'T', '1', '2'));   // the 12-stroke kanji
//   grid.sortKanjiList(3);                           // by school grade, ungraded last
//
// Components are dragged between grids as "application/x-yomira-radNumpasteboardType" (the
// 4-byte code in host order) with the character as text; only grids tagged 77 take drops.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QSizeF>
#include <QWidget>

#include "kanji/KanjiListModel.h"
#include "kanji/gui/ButtonCell.h"

class QAbstractScrollArea;
class QMenu;
class QMimeData;

class DragMatrix : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDropTargetTag = 77;
    static constexpr int kSortOrders = 9;

    explicit DragMatrix(QWidget* parent = nullptr);
    ~DragMatrix() override;

    // What the window file's grid does when it wakes: drops accepted when the tag is 77, the
    // first cell a push-on/push-off button, the selection removed.
    void awakeFromNib();
    int tag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }

    // Loading lists; all but loadKanjiComponents end by apply. The list's count.
    // The kanji of the text's characters, in order, others skipped.
    int32_t initKanjiList(const QString& text);
    int32_t initKanjiList(const int32_t* kanji, int32_t n);
    // Component indices, stored as component codes.
    int32_t initRadicalList(const int32_t* components, int32_t n);
    // 'SELK' with a kanji selected: that kanji alone; else CTable::LoadKanjiList.
    int32_t setKanjiList(int64_t code);
    int32_t setRadicalList(int64_t number);
    // Orders the kanji by stroke count, radical, number, grade, frequency, Gakken, Halpern,
    // Nelson or Heisig (0..8); kanji without a value last. Other items keep their order after
    // the kanji. Any other order does nothing.
    void sortKanjiList(int order);
    // The order sortKanjiList last put the list in; none while the list keeps the order it
    // was loaded in (every load ends the sorted state).
    std::optional<int> sortOrder() const { return mSortOrder; }
    // The kanji, by stroke count, whose components include the component (code or index), or
    // which have the stroke count of a label: their number; with none the list stays.
    int32_t expandGrapheme(int32_t component);
    // The kanji's components in the existing cells, the rest empty.
    void loadKanjiComponents(int64_t kanji);

    // Editing: the changed cells are refreshed.
    // Into the first empty cell; false when there is none.
    bool addItem(int32_t code);
    // Into the first empty cell, or in place of the stroke-count label just before it when
    // the component has that many strokes; false without a free cell or component table.
    bool addGrapheme(int32_t component);
    void clear();
    // Empties the selected cell and closes the gap, or empties the last filled cell.
    void clearLast();

    // Queries.
    CTable& fList() { return mList; }
    const CTable& fList() const { return mList; }
    std::span<int32_t> list() { return mList.items(); }
    int32_t count() const { return mList.Count(); }
    int32_t countNonEmpty() const;
    bool isEmptySelector() const { return countNonEmpty() == 0; }
    // code - 10000 of each component or label item, in order, at most max: how many.
    int32_t componentList(int32_t* components, int32_t max) const;
    // The item at the position, 0 outside the list.
    int32_t kanjiAtIndex(int64_t position) const;
    // -1 when nothing or a cell past the list is selected.
    int32_t selectedIndex() const;
    // The selected item, else the first, -1 for an empty list.
    int32_t selectedItem() const;
    QString selectedKanji() const { return makeString(selectedItem()); }
    // The text of an item: the kanji, the component's character, the label's count for 2..19
    // strokes; empty for anything else.
    static QString makeString(int32_t code);
    // The item step places after the first one equal to the code (after the first item when
    // none is), wrapping at both ends; -1 for an empty list.
    int32_t pickNext(int64_t code, int step) const;
    int64_t indexOfRow(int row, int column) const;
    int rows() const { return mRows; }
    int columns() const { return mColumns; }
    // The cell, null outside the grid.
    const ButtonCell* cellAt(int row, int column) const;
    QSizeF cellSize() const { return mCellSize; }
    void setCellSize(const QSizeF& size) { mCellSize = size; }
    // A grid that is not sizable keeps its cells whatever its frame (the autoresizing mask).
    void setSizable(bool sizable) { mSizable = sizable; }

    // Selection; every selection the grid makes emits cellSelected.
    void selectCellAtRow(int row, int column);
    void deselectAllCells();
    // Selects and shows the cell of the first item equal to the code. Always false.
    bool selectKanji(int64_t code);
    void selectKanjiAtIndex(int64_t position);

    // Rebuilds the cell fonts and attributes of every grid, refreshes the cells, removes the
    // selection: the count.
    int32_t apply();
    void updateItem(int position);
    // Sets the cell up for its item; nothing without a component table.
    void updateCell(int row, int column);
    void updateCells();
    // The viewport's size when the grid is in a scroll area, else its own.
    QSizeF getFrameSize() const;
    QAbstractScrollArea* scrollerView() const;
    // The cell size and column count for a frame: cells near 50 points for kanji of 24 points
    // (46 below 24, 1.5 more per point above), 25 for grids of small cells; a size more than
    // 25 % off keeps the current one.
    QSizeF cellSizeForFrameSize(const QSizeF& frame, int32_t* columns);
    // Columns and rows for the frame and the list; the grid takes the size of its cells.
    void updateGeometry();
    qreal cellHeightForProposedHeight(qreal proposed);

    // The selected kanji on the clipboard; copy is enabled when there is one.
    void copy() const;
    bool canCopy() const { return !selectedKanji().isEmpty(); }
    void setInContext(bool inContext) { mInContext = inContext; }

    // Drag and drop.
    static QString componentMimeType();
    // The data of a drag of the selected cell: its text, and the code when it is a component
    // or label; null when there is nothing to drag.
    std::unique_ptr<QMimeData> copyToPasteboard() const;
    // Copy from another view, move within the grid, no drop without a component code.
    Qt::DropAction dragOperation(const QMimeData* data, bool fromSelf) const;
    // Moves (within the grid) or places the dropped component at the cell under the point.
    // False for data without a 4-byte component code of the table.
    bool performDrop(const QMimeData* data, const QPointF& position, bool fromSelf);

    // The context menu of the cell, null without a kanji there.
    std::unique_ptr<QMenu> contextMenuForCell(int row, int column);

    // Maintenance: the 440 pictures as graph000.png .. graph439.png in the folder: how many
    // were written.
    int splitGraphemesIntoFiles(const QString& folder) const;
    // Gives the kanji (else the grid's tag - 1) the components of the first eight cells and
    // saves the component lists into the data folder's compounds.res.
    bool editKanjiComponents(int64_t kanji);

signals:
    void cellSelected(DragMatrix* grid);
    void action(DragMatrix* grid);
    void doubleAction(DragMatrix* grid);
    void graphemeDropped(DragMatrix* grid);
    void searchRequested(const QString& kanji);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Accepts a drag that carries a component code, with the operation it gets.
    void acceptComponentDrag(QDropEvent* event) const;
    void resizeEvent(QResizeEvent* event) override;
    // Lays the cells out again when the scroll area's viewport changes size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Row and column of the cell under the point; false outside every cell.
    bool cellAtPoint(const QPointF& point, int& row, int& column) const;
    QRectF cellFrame(int row, int column) const;
    ButtonCell* mutableCell(int row, int column);
    void startDrag();
    void refreshAll();
    // The component code a drop carries, nothing when it is no code of the table.
    static std::optional<int32_t> droppedCode(const QMimeData* data);

    CTable mList;
    std::optional<int> mSortOrder;
    std::vector<ButtonCell> mCells; // row by row, rows x columns
    int mRows = 0;
    int mColumns = 0;
    QSizeF mCellSize { 50, 50 };
    int mSelectedRow = -1;
    int mSelectedColumn = -1;
    int mTag = 0;
    bool mSizable = true;
    bool mInDrag = false;
    bool mInContext = false;
    bool mSizingToCells = false;
    int mClickCount = 0;
    QPoint mPressPosition;
};
