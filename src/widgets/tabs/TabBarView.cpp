/*
 * Runs the tab bar: builds a row of cells from the parent tab view's items, paints them, and turns
 * mouse, drag and menu events into calls on that tab view. Most changes go through
 * updateMatrixAndMenu, which discards the cells and lays out new ones together with the
 * indicators, the pull-down list and the new-tab button. A press goes to the cell under it, and
 * the release then selects, closes or lays out again. mSelectedCellIndex is shared: a layout sets
 * it to the selected tab, a press to the pressed one, and the select, close and drag code reads
 * it.
 */
#include "widgets/tabs/TabBarView.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDrag>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>

#include "gui/core/ClickHoldTracker.h"
#include "gui/core/DragSource.h"
#include "util/process/Defaults.h"
#include "widgets/ContextMenu.h"
#include "widgets/ProgressIndicator.h"
#include "widgets/TabDrop.h"
#include "widgets/tabs/LoadingSpinner.h"
#include "widgets/tabs/TabBarAccessible.h"
#include "widgets/tabs/TabBarClippedPopUpButton.h"
#include "widgets/tabs/TabBarLayout.h"
#include "widgets/tabs/TabImages.h"
#include "widgets/tabs/TabStyles.h"
#include "widgets/tabs/TabView.h"
#include "widgets/tabs/TabViewItem.h"

namespace {

constexpr int kButtonWidth = 23;
constexpr int kTagLabelWidth = 4221;
constexpr int kTagTabStyle = 4230;
const QString kStyleKey = QStringLiteral("tab:styleClassName");

// The tags of the tab context menu, and when each one appears: over the bar, or over tab i
// of k pages.
struct MenuTagRule {
    int tag;
    bool inBackgroundMenu;
    bool (*inTabMenu)(int i, int k);
    bool onlyWithSeveralPages;
};
// Tab 0 of three pages gets every tag but 4211; a lone page also loses 4202, 4210 and 4212.
// kTagLabelWidth and kTagTabStyle must match entries here, or menuForEvent never reaches their
// special handling.
const MenuTagRule kMenuTags[] = {
    { 4200, true, [](int, int) { return true; }, false },
    { 4201, false, [](int, int) { return true; }, false },
    { 4202, true, [](int, int k) { return k > 1; }, true },
    { 4210, false, [](int i, int k) { return k > 1 && i < k - 1; }, false },
    { 4211, false, [](int i, int k) { return k > 1 && i > 0; }, false },
    { 4212, false, [](int, int k) { return k > 1; }, false },
    { 4220, false, [](int, int) { return true; }, false },
    { 4221, true, [](int, int) { return true; }, false },
    { 4222, false, [](int, int) { return true; }, false },
    { 4223, false, [](int, int) { return true; }, false },
    { 4230, true, [](int, int) { return true; }, false },
};

} // namespace

TabBarView::TabBarView(QWidget* parent)
    : QWidget(parent)
    , mCellClass(&TabStyles::namedOrDefault(defaultsObjectForKey(kStyleKey).toString()))
{
    // Before anything announces the bar to assistive tools, which keep what they first get.
    static const bool accessible = [] {
        QAccessible::installFactory(&TabBarAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessible);
    mClippedPopUpButton = new TabBarClippedPopUpButton(this);
    mNewTabButton = new QToolButton(this);
    setAutoFillBackground(true);
    // Without this Qt reports moves only while a button is down, and hoverAt would miss the plain
    // pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(tabBarViewHeight()));
    setAccessibleName(tr("Tabs"));

    mClippedPopUpButton->hide();

    const QPixmap& newTab = TabImages::named(TabImages::kNewTab);
    if (!newTab.isNull()) {
        mNewTabButton->setIcon(QIcon(newTab));
        mNewTabButton->setIconSize(newTab.deviceIndependentSize().toSize());
        mNewTabButton->resize(newTab.deviceIndependentSize().toSize() + QSize(4, 4));
    } else {
        mNewTabButton->setText(QStringLiteral("+"));
        mNewTabButton->resize(18, 18);
    }
    mNewTabButton->setAutoRaise(true);
    mNewTabButton->setAccessibleName(tr("New Tab"));
    mNewTabButton->hide();
    connect(mNewTabButton, &QToolButton::clicked, this, [this] {
        if (mNewTabHandler)
            mNewTabHandler();
    });

    auto* hold = new ClickHoldTracker(this);
    // Once the press counts as held, moves start no drag and the release selects nothing, since
    // both handlers look at mTracking.
    connect(hold, &ClickHoldTracker::held, this, [this] { mTracking = Tracking::Idle; });
}

TabBarView::~TabBarView() = default;

void TabBarView::setParentTabView(TabView* tabView)
{
    mParentTabView = tabView;
}

int TabBarView::pageCount() const
{
    return mParentTabView ? mParentTabView->numberOfItems() : 0;
}

// Styles are compared by address and the bar keeps the pointer, so the style must outlive the bar.
// The height is set before the layout, which centres the new-tab button in it.
void TabBarView::setCellClass(const TabStyle& style)
{
    if (&style == mCellClass)
        return;
    mCellClass = &style;
    setFixedHeight(int(tabBarViewHeight()));
    if (mParentTabView)
        mParentTabView->updateAppearance();
    updateMatrixAndMenu();
}

void TabBarView::setCellClassWithName(const QString& name)
{
    setCellClass(TabStyles::namedOrDefault(name));
}

void TabBarView::setHasCloseButton(bool has)
{
    if (has == mHasCloseButton)
        return;
    mHasCloseButton = has;
    updateMatrixAndMenu();
}

void TabBarView::setAccordingToLabelWidth(bool according)
{
    if (according == mAccordingToLabelWidth)
        return;
    mAccordingToLabelWidth = according;
    updateMatrixAndMenu();
}

// Takes effect at the next layout, which hands the colour to the new cells.
void TabBarView::setColor(const QColor& color)
{
    if (color.isValid())
        mColor = color;
}

// Widths of 1600 and above are ignored. No layout runs here, so a change shows only after the next
// updateMatrixAndMenu.
void TabBarView::setTabDefaultWidth(int width)
{
    if (width < 1600)
        mTabDefaultWidth = width;
}

// 45 is the smallest width accepted, so this setter cannot bring a zero or negative minimum into
// equalWidths, which divides by it.
void TabBarView::setTabMinWidth(int width)
{
    if (width > 44)
        mTabMinWidth = width;
}

void TabBarView::setNewTabHandler(std::function<void()> handler)
{
    mNewTabHandler = std::move(handler);
    updateMatrixAndMenu();
}

qreal TabBarView::tabBarViewHeight() const
{
    return float(mCellClass->barHeight());
}

qreal TabBarView::cellSpaceWidth() const
{
    return float(width() - kLeftMargin - kRightMargin);
}

// The layout and cellForPoint both start from this rectangle, which keeps the painted tabs and the
// hit test in step.
QRectF TabBarView::cellSpaceRect() const
{
    return QRectF(kLeftMargin, mCellClass->cellTopMargin, cellSpaceWidth(), mCellClass->cellHeight);
}

QToolButton* TabBarView::clippedPopUpButton() const
{
    return mClippedPopUpButton;
}

// Null for an index without an indicator, such as a tab in the pull-down list.
ProgressIndicator* TabBarView::progressIndicatorAt(int index) const
{
    return index >= 0 && index < int(mProgressIndicators.size()) ? mProgressIndicators[index]
                                                                 : nullptr;
}

LoadingSpinner* TabBarView::spinnerAt(int index) const
{
    return index >= 0 && index < int(mSpinners.size()) ? mSpinners[index] : nullptr;
}

// Rebuilds the bar from the tab view, and no cell survives it. It must not run while a cell's own
// method is still active, and callers must not keep a cell reference across it.
void TabBarView::updateMatrixAndMenu()
{
    if (!mParentTabView)
        return;
    const int selected = mParentTabView->selectedIndex();
    // The three indexes below point into mCells, so they are reset with it. mTracking stays as it
    // is, which is why the mouse handlers check mCloseTrackingCell as well.
    mCells.clear();
    mSelectedCellIndex = -1;
    mHoverCell = -1;
    mCloseTrackingCell = -1;

    const int count = pageCount();
    TabBarLayoutInput input { .tabSpace = cellSpaceRect(),
        .labelWidths = {},
        .accordingToLabelWidth = mAccordingToLabelWidth,
        .defaultWidth = float(mTabDefaultWidth),
        .minWidth = float(mTabMinWidth),
        .maxLabelWidth = kAccordingMaxWidth };
    for (int i = 0; i < count; ++i) {
        input.labelWidths.append(mAccordingToLabelWidth
                ? mCellClass->displayWidthOfString(
                    mParentTabView->labelAtIndex(i), mParentTabView->itemAtIndex(i)->image())
                : 0.0f);
    }
    const TabBarLayout layout = layOutTabs(input);
    const int visible = int(layout.frames.size());
    // A lone page cannot be closed.
    const bool closeButtons = mHasCloseButton && count != 1 && mCellClass->canHaveCloseButton;

    for (int i = 0; i < visible; ++i) {
        auto cell = mCellClass->createCell(this);
        const TabViewItem* item = mParentTabView->itemAtIndex(i);
        cell->setStringValue(item->label());
        cell->setImage(item->image());
        cell->setTag(i);
        cell->setHasCloseButton(closeButtons);
        cell->setColor(mColor);
        cell->setFrame(layout.frames[i]);
        cell->setIsLoading(item->isLoading());
        cell->setEnabled(true);
        cell->setSelected(i == selected);
        if (i == selected)
            mSelectedCellIndex = i;
        cell->setTabState(tabStateBits(i, selected, visible));
        if (mCellClass->canHaveIndicator)
            placeIndicators(i, cell->indicatorRect(layout.frames[i]), item->isLoading());
        mCells.push_back(std::move(cell));
    }
    if (mCellClass->canHaveIndicator) {
        // Indicators are reused from one layout to the next, and those past the last visible tab
        // are deleted. Both lists grow and shrink together, so one index serves both.
        while (int(mSpinners.size()) > visible) {
            delete mSpinners.back();
            mSpinners.pop_back();
            delete mProgressIndicators.back();
            mProgressIndicators.pop_back();
        }
    }

    if (!layout.overflow.isEmpty()) {
        auto menu = std::make_unique<QMenu>();
        for (int i : layout.overflow) {
            QAction* entry = menu->addAction(mParentTabView->labelAtIndex(i));
            entry->setCheckable(true);
            entry->setChecked(i == selected);
            entry->setData(i);
            connect(entry, &QAction::triggered, this, [this, i] { clippedMenuAction(i); });
        }
        // The button gets the new menu before the next assignment destroys the old one; the other
        // branch detaches the menu before the reset for the same reason.
        mClippedPopUpButton->setMenu(menu.get());
        mClippedMenu = std::move(menu);
        mClippedPopUpButton->setGeometry(
            width() - kButtonWidth, -1, kButtonWidth + 1, int(tabBarViewHeight()) + 2);
        mClippedPopUpButton->show();
        mNewTabButton->hide();
    } else {
        mClippedPopUpButton->hide();
        mClippedPopUpButton->setMenu(nullptr);
        mClippedMenu.reset();
        const int y = (int(height()) - mNewTabButton->height()) / 2 + 1;
        mNewTabButton->move(int(layout.endX + 4), y);
        mNewTabButton->setVisible(bool(mNewTabHandler));
    }
    repaint();
}

void TabBarView::placeIndicators(int index, const QRectF& rect, bool loading)
{
    // Adds at most one pair, so the layout must call this with indexes rising by one from 0.
    if (int(mSpinners.size()) < index + 1) {
        auto* pie = new ProgressIndicator(this);
        pie->setAttribute(Qt::WA_TransparentForMouseEvents);
        pie->hide();
        mProgressIndicators.push_back(pie);
        auto* spinner = new LoadingSpinner(this);
        spinner->hide();
        mSpinners.push_back(spinner);
    }
    ProgressIndicator* pie = mProgressIndicators[index];
    LoadingSpinner* spinner = mSpinners[index];
    pie->setGeometry(rect.toRect());
    spinner->setGeometry(rect.toRect());
    // A loading tab whose spinner is already shown is only moved, so a new layout does not restart
    // its animation. isHidden, unlike a test for visibility, stays false after show() even while
    // the bar itself is off screen.
    if (!loading) {
        pie->hide();
        spinner->hide();
        spinner->stopAnimation();
    } else if (spinner->isHidden()) {
        pie->show();
        spinner->show();
        spinner->startAnimation();
    }
}

// Moves the selection without building new cells, so a hover or a followed close press goes on. It
// relies on mCells still matching the tab view's items; added, removed or renamed tabs need
// updateMatrixAndMenu.
void TabBarView::selectionRefresh()
{
    if (!mParentTabView)
        return;
    const int selected = mParentTabView->selectedIndex();
    const int count = int(mCells.size());
    mSelectedCellIndex = -1;
    for (int i = 0; i < count; ++i) {
        TabBarItemCell& cell = *mCells[i];
        cell.setSelected(i == selected);
        if (i == selected)
            mSelectedCellIndex = i;
        cell.setTabState(tabStateBits(i, selected, count));
    }
    if (mClippedMenu) {
        for (QAction* entry : mClippedMenu->actions())
            entry->setChecked(entry->data().toInt() == selected);
    }
    update();
}

void TabBarView::resizeEvent(QResizeEvent*)
{
    updateMatrixAndMenu();
}

void TabBarView::paintEvent(QPaintEvent*)
{
    if (mCells.empty())
        return;
    QPainter painter(this);
    TabCanvas canvas(&painter, mRecorder, palette());
    const int selected = mParentTabView ? mParentTabView->selectedIndex() : -1;
    const bool selectedShown = selected >= 0 && selected < int(mCells.size());
    // The selected tab may be in the pull-down list; the last cell then draws the background.
    const TabBarItemCell& background = selectedShown ? *mCells[selected] : *mCells.back();
    background.drawBackground(QRectF(rect()), canvas);
    // Where cells overlap, the later one painted covers the earlier; in reverse order the first
    // tab ends up on top.
    if (mCellClass->reverseEnumerateWhenDraw) {
        for (auto cell = mCells.rbegin(); cell != mCells.rend(); ++cell)
            (*cell)->draw(canvas);
    } else {
        for (const auto& cell : mCells)
            cell->draw(canvas);
    }
    // mDestIndex names a gap: 0 is before the first tab, the number of cells is after the last.
    // With three tabs, gap 3 takes the frame of tab 2 moved right by its own width.
    if (mDestIndex >= 0) {
        const bool afterLast = mDestIndex >= int(mCells.size());
        QRectF frame = mCells[afterLast ? mCells.size() - 1 : mDestIndex]->frame();
        if (afterLast)
            frame.translate(frame.width(), 0);
        canvas.fill(QRectF(frame.x(), frame.y(), kInsertionMarkerWidth + 0.5, frame.height()),
            QColor(Qt::darkGray), QPainter::CompositionMode_SourceOver,
            QStringLiteral("insertionMarker"));
    }
}

// Adds up the cell widths from the left, as layOutTabs does. QRectF::contains counts the edges as
// inside, so a point on the border of two tabs belongs to the left one. Margins and the space
// after the last tab give -1 and leave frame, which may be null, untouched.
int TabBarView::cellForPoint(QPointF point, QRectF* frame) const
{
    const QRectF space = cellSpaceRect();
    if (!space.contains(point))
        return -1;
    qreal x = space.x();
    for (int i = 0; i < int(mCells.size()); ++i) {
        const QRectF cellFrame(x, space.y(), mCells[i]->width(), space.height());
        if (cellFrame.contains(point)) {
            if (frame)
                *frame = cellFrame;
            return i;
        }
        x += mCells[i]->width();
    }
    return -1;
}

// Presses.

void TabBarView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    QRectF frame;
    const int index = cellForPoint(point, &frame);
    mTracking = Tracking::Idle;
    if (index < 0) {
        mSelectedCellIndex = -1;
        return;
    }
    mAction = TabBarAction::None;
    mSelectedCellIndex = index;
    if (mCells[index]->pressAt(frame, point)) {
        mTracking = Tracking::CloseButton;
        mCloseTrackingCell = index;
    } else {
        mTrackingStartPoint = point;
        mTracking = Tracking::WaitingForDragOrRelease;
    }
    // Drops any action the cell set during the press: selecting waits for the release, since the
    // press may still become a drag.
    mAction = TabBarAction::None;
}

void TabBarView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    // The button test in the second branch matters because a release leaves
    // WaitingForDragOrRelease set. Without it, moves after a click could start a drag and would
    // not reach hoverAt.
    if (mTracking == Tracking::CloseButton && mCloseTrackingCell >= 0) {
        mCells[mCloseTrackingCell]->moveTo(point);
    } else if (mTracking == Tracking::WaitingForDragOrRelease
        && (event->buttons() & Qt::LeftButton)) {
        if (mTabsMovable && mSelectedCellIndex >= 0 && mCells.size() >= 2
            && movedFarEnoughToDrag(mTrackingStartPoint, point))
            startDrag(point);
    } else if (event->buttons() == Qt::NoButton) {
        hoverAt(point);
    }
}

void TabBarView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = event->position();
    if (mTracking == Tracking::CloseButton) {
        mTracking = Tracking::Idle;
        const int index = std::exchange(mCloseTrackingCell, -1);
        if (index < 0 || index >= int(mCells.size()))
            return;
        mCells[index]->releaseAt(point);
        // The action runs only after releaseAt has returned, because closing a tab or laying out
        // again may destroy that cell.
        performAction(std::exchange(mAction, TabBarAction::None));
    } else if (mTracking == Tracking::WaitingForDragOrRelease) {
        // Press and release must hit the same tab. Otherwise a new layout replaces the pressed
        // cell and takes mSelectedCellIndex back to the selected tab. In idle mode, as after a
        // drag or a long hold, the release does nothing.
        const int pressed = cellForPoint(mTrackingStartPoint);
        if (pressed >= 0 && pressed == cellForPoint(point))
            matrixAction();
        else
            matrixActionNothing();
    }
}

// Replaces the QWidget default, which would call mousePressEvent, so the second press of a double
// click never reaches pressAt.
void TabBarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mParentTabView)
        return;
    // A web view reloads its page.
    if (TabViewItem* item = mParentTabView->itemAtIndex(cellForPoint(event->position())))
        item->reloadLoadingView();
}

// Cells are told only when the close button under the pointer changes, the old cell before the new
// one. An empty closeButtonRect contains no point, so a cell with one never matches.
void TabBarView::hoverAt(QPointF point)
{
    int over = -1;
    for (int i = 0; i < int(mCells.size()); ++i) {
        if (mCells[i]->closeButtonRect(mCells[i]->frame()).contains(point))
            over = i;
    }
    if (over == mHoverCell)
        return;
    if (mHoverCell >= 0 && mHoverCell < int(mCells.size()))
        mCells[mHoverCell]->mouseExited();
    mHoverCell = over;
    if (over >= 0)
        mCells[over]->mouseEntered();
}

void TabBarView::leaveEvent(QEvent*)
{
    hoverAt(QPointF(-1, -1));
}

void TabBarView::performAction(TabBarAction action)
{
    switch (action) {
    case TabBarAction::Select:
        matrixAction();
        break;
    case TabBarAction::Close:
        matrixActionCloseBtn();
        break;
    case TabBarAction::Nothing:
        matrixActionNothing();
        break;
    case TabBarAction::None:
        break;
    }
}

// Acts on the tab that mousePressEvent stored. The cells are switched and painted before the tab
// view is asked, so the bar shows the click even if the switch takes time. A click on the tab
// already selected, or an index out of range, only lays the bar out again.
void TabBarView::matrixAction()
{
    if (!mParentTabView)
        return;
    const int pressed = mSelectedCellIndex;
    const int selected = mParentTabView->selectedIndex();
    if (pressed >= 0 && pressed < pageCount() && pressed != selected) {
        if (selected >= 0 && selected < int(mCells.size()))
            mCells[selected]->setSelected(false);
        if (pressed < int(mCells.size()))
            mCells[pressed]->setSelected(true);
        repaint();
        mParentTabView->selectItemAtIndex(pressed);
    } else {
        updateMatrixAndMenu();
    }
}

// mSelectedCellIndex is the pressed tab here, so a tab can be closed without being selected first.
void TabBarView::matrixActionCloseBtn()
{
    if (mParentTabView)
        mParentTabView->removeItemAtIndex(mSelectedCellIndex);
}

void TabBarView::matrixActionNothing()
{
    updateMatrixAndMenu();
}

// The index was fixed when the menu was built, so it is checked against the present number of
// pages.
void TabBarView::clippedMenuAction(int index)
{
    if (mParentTabView && index >= 0 && index < pageCount())
        mParentTabView->selectItemAtIndex(index);
    else
        updateMatrixAndMenu();
}

// Tab drags.

void TabBarView::startDrag(QPointF point)
{
    QRectF frame;
    // The tab under the press is dragged, even if the pointer has since moved onto its neighbour.
    const int index = cellForPoint(mTrackingStartPoint, &frame);
    mTracking = Tracking::Idle;
    if (index < 0)
        return;
    auto* data = new QMimeData;
    data->setData(kDragMimeType, QByteArray::number(index));
    markDragSource(*data, this);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(mCells[index]->dragImage(frame));
    // The picture starts over the tab.
    drag->setHotSpot((mTrackingStartPoint - frame.topLeft()).toPoint());
    // Blocks until the drag ends, so the drag and drop handlers below run from inside this call
    // and may rebuild the cells. Do not use index after it.
    drag->exec(Qt::MoveAction);
    mDestIndex = -1;
    update();
}

bool TabBarView::isOwnTabDrag(const QDropEvent& event) const
{
    return dragSourceOf(event) == this && event.mimeData()->hasFormat(kDragMimeType);
}

// Writes flags only when it returns a tab. A drag from this bar is refused even if it carries
// text, and so is a tab whose acceptDrag is 0.
int TabBarView::textDropTab(const QDropEvent& event, int* flags) const
{
    if (!mParentTabView || !isVisible() || !event.mimeData()->hasText()
        || dragSourceOf(event) == this)
        return -1;
    const int index = cellForPoint(event.position());
    const TabViewItem* item = index >= 0 ? mParentTabView->itemAtIndex(index) : nullptr;
    if (!item || item->acceptDrag() == 0)
        return -1;
    *flags = item->acceptDrag();
    return index;
}

Qt::DropAction TabBarView::draggingUpdated(const QDropEvent& event)
{
    const int oldDest = mDestIndex;
    Qt::DropAction action = Qt::IgnoreAction;
    mDestIndex = -1;
    if (isOwnTabDrag(event)) {
        QRectF frame;
        const QPointF point = event.position();
        const int index = cellForPoint(point, &frame);
        // The half under the pointer picks the gap. With tabs of 100 from x = 10, a pointer at 270
        // is over tab 2 (210 to 310) and past its middle at 260, which gives gap 3.
        if (index >= 0)
            mDestIndex
                = index + (float(point.x()) > float(frame.x() + 0.5 * frame.width()) ? 1 : 0);
        else
            mDestIndex = point.x() <= kLeftMargin ? 0 : int(mCells.size());
        // The gaps on either side of the dragged tab would leave it in place: for tab 1 these are
        // 1 and 2.
        if (mDestIndex == mSelectedCellIndex || mDestIndex == mSelectedCellIndex + 1)
            mDestIndex = -1;
        else
            action = Qt::MoveAction;
    } else {
        int flags = 0;
        const int index = textDropTab(event, &flags);
        if (index >= 0) {
            if (flags & TabDrop::kSelectsOnDrag)
                mParentTabView->selectItemAtIndex(index);
            if (flags & TabDrop::kAcceptsText)
                action = Qt::CopyAction;
        }
    }
    if (mDestIndex != oldDest)
        update();
    return action;
}

void TabBarView::dragEnterEvent(QDragEnterEvent* event)
{
    // Text drags are decided as they move over the tabs.
    const bool interesting = isOwnTabDrag(*event) || event->mimeData()->hasText();
    // Accepted even when draggingUpdated answers IgnoreAction, as it does while a tab is still
    // over its own place: Qt sends no move events after a refused enter event.
    event->setAccepted(interesting);
    if (interesting)
        event->setDropAction(draggingUpdated(*event));
}

void TabBarView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = draggingUpdated(*event);
    event->setDropAction(action);
    event->setAccepted(action != Qt::IgnoreAction);
}

void TabBarView::dragLeaveEvent(QDragLeaveEvent*)
{
    mDestIndex = -1;
    update();
}

void TabBarView::dropEvent(QDropEvent* event)
{
    const int dest = std::exchange(mDestIndex, -1);
    if (isOwnTabDrag(*event)) {
        if (dest >= 0 && mParentTabView) {
            const int dragged = mSelectedCellIndex;
            // Taking the dragged tab out shifts the later ones left by one. Tab 0 into gap 3
            // becomes moveItem(0, 2), while tab 3 into gap 1 stays moveItem(3, 1).
            mParentTabView->moveItem(dragged, dragged < dest ? dest - 1 : dest);
        }
        event->setDropAction(Qt::MoveAction);
        event->setAccepted(dest >= 0);
        update();
        return;
    }
    int flags = 0;
    const int index = textDropTab(*event, &flags);
    if (index < 0 || !(flags & TabDrop::kAcceptsText)) {
        event->ignore();
        return;
    }
    if (flags & TabDrop::kSelectsOnDrag)
        mParentTabView->selectItemAtIndex(index);
    emit TabDropNotifier::instance().textDroppedOnTabView(
        mParentTabView, event->mimeData()->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Context menus.

std::unique_ptr<QMenu> TabBarView::menuForEvent(QPoint position)
{
    const int tab = cellForPoint(position);
    const int pages = pageCount();
    QList<int> tags;
    // A tag must pass its rule and the allowed list; an empty list lets every tag through.
    for (const MenuTagRule& rule : kMenuTags) {
        const bool wanted = tab >= 0
            ? rule.inTabMenu(tab, pages)
            : rule.inBackgroundMenu && (!rule.onlyWithSeveralPages || pages > 1);
        if (wanted && (mAllowedMenuTags.isEmpty() || mAllowedMenuTags.contains(rule.tag)))
            tags.append(rule.tag);
    }
    std::unique_ptr<QMenu> menu
        = ContextMenu::copyMenuFrom(ContextMenu::tabContextMenu(), tags, nullptr);
    if (!menu)
        return nullptr;
    for (QAction* item : menu->actions()) {
        // The tab the command is about; -1 for the bar itself.
        item->setProperty("tabIndex", tab);
        const int tag = ContextMenu::tagOf(*item);
        if (tag == kTagLabelWidth) {
            // The mark shows what the bar does, so a second choice turns it off again.
            item->setCheckable(true);
            item->setChecked(mAccordingToLabelWidth);
            connect(item, &QAction::triggered, this,
                [this, on = !mAccordingToLabelWidth] { setAccordingToLabelWidth(on); });
        } else if (tag == kTagTabStyle) {
            // QAction::setMenu takes no ownership, so the submenu is made a child of menu and
            // deleted with it. The window flags are passed because setParent without them would
            // turn the popup into an embedded widget.
            QMenu* styles = tabStyleMenu().release();
            styles->setParent(menu.get(), styles->windowFlags());
            item->setMenu(styles);
        }
    }
    return menu;
}

std::unique_ptr<QMenu> TabBarView::tabStyleMenu() const
{
    auto menu = std::make_unique<QMenu>();
    for (const TabStyle& style : TabStyles::all()) {
        QAction* item = menu->addAction(style.title);
        item->setCheckable(true);
        // Compared by address, so all() must hand out the same objects as namedOrDefault.
        item->setChecked(&style == mCellClass);
        // Every container follows the stored name, so all bars change together.
        connect(item, &QAction::triggered, item,
            [name = style.name] { defaultsSetObjectForKey(name, kStyleKey); });
    }
    return menu;
}

void TabBarView::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu = menuForEvent(event->pos());
    if (menu)
        menu->exec(event->globalPos());
}

// Loading indicators.

void TabBarView::updateIndicator(int index, bool active)
{
    // Indicators and cells are checked separately because a style without indicators still has
    // cells. A tab in the pull-down list has neither, and takes its loading state from the item at
    // the next layout that shows it.
    if (index >= 0 && index < int(mSpinners.size())) {
        ProgressIndicator* pie = mProgressIndicators[index];
        LoadingSpinner* spinner = mSpinners[index];
        if (active) {
            // A new load starts from zero; placeIndicators leaves the value alone, so a layout
            // does not lose the progress.
            pie->setDoubleValue(0);
            pie->show();
            spinner->show();
            spinner->startAnimation();
        } else {
            pie->hide();
            spinner->hide();
            spinner->stopAnimation();
        }
    }
    if (index >= 0 && index < int(mCells.size()))
        mCells[index]->setIsLoading(active);
    update();
}

void TabBarView::tabViewItemStartedLoading(int index)
{
    updateIndicator(index, true);
}

void TabBarView::tabViewItemFinishedLoading(int index)
{
    updateIndicator(index, false);
}

void TabBarView::tabViewItemEstimateChanged(int index, double progress)
{
    if (ProgressIndicator* pie = progressIndicatorAt(index)) {
        pie->setDoubleValue(progress);
        pie->update();
    }
    update();
}
