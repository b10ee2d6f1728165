/*
 * Keeps a vector of items and a QStackedWidget in the same order, so that one index names an item
 * and its page. Adding, removing and moving change both, then call updateMatrixAndMenu() on the
 * bar. Selection goes through showPage() to the stack, whose currentChanged signal refreshes the
 * bar and emits didSelectTabViewItem, even when the stack changes page by itself; only moveItem()
 * holds that signal back. A second list, of raw pointers, records recent use and must lose an item
 * before the item is destroyed.
 */
#include "widgets/tabs/TabView.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QStackedWidget>

#include "util/process/Defaults.h"
#include "util/process/DefaultsNotifier.h"
#include "widgets/tabs/TabBarView.h"
#include "widgets/tabs/TabViewItem.h"

Q_LOGGING_CATEGORY(lcTabView, "yomira.widgets.tabview")

namespace {

const QString kDefaultWidthKey = QStringLiteral("tab:defaultWidth");
const QString kMinWidthKey = QStringLiteral("tab:minWidth");
const QString kStyleKey = QStringLiteral("tab:styleClassName");
// Not watched by followDefault(): it is read at each close of a selected page, so a change counts
// from the next close.
const QString kSelectionLogicKey = QStringLiteral("tab:selectionLogic");

// A stored 0 counts as unset: with unset 180, a stored 0 gives 180 and a stored 90 gives 90.
// Values beyond 32 bits are clamped before the cast to int.
int storedWidth(const QString& key, int unset)
{
    const int64_t stored = defaultsIntegerForKey(key);
    return stored == 0 ? unset : int(std::clamp<int64_t>(stored, INT32_MIN, INT32_MAX));
}

} // namespace

TabView::TabView(QWidget* parent)
    : QWidget(parent)
    , mPages(new QStackedWidget(this))
    , mBar(new TabBarView(this))
{
    mTabDefaultWidth = storedWidth(kDefaultWidthKey, 180);
    mTabMinWidth = storedWidth(kMinWidthKey, 100);
    mBar->setHasCloseButton(true);
    mBar->setTabDefaultWidth(mTabDefaultWidth);
    mBar->setTabMinWidth(mTabMinWidth);
    mBar->setParentTabView(this);
    mPages->setFrameShape(QFrame::NoFrame);
    connect(mPages, &QStackedWidget::currentChanged, this, [this](int index) {
        mBar->selectionRefresh();
        emit didSelectTabViewItem(index);
    });
    connect(&DefaultsNotifier::instance(), &DefaultsNotifier::valueChanged, this,
        &TabView::followDefault);
    updateAppearance();
}

// The bar and the stack are child widgets, deleted by the QWidget destructor after this class's
// members are gone. Both ties are cut first, so that a page change during that teardown cannot run
// the lambda on a half-destroyed container.
TabView::~TabView()
{
    mBar->setParentTabView(nullptr);
    disconnect(mPages, nullptr, this, nullptr);
}

void TabView::followDefault(const QString& key)
{
    if (key == kDefaultWidthKey) {
        mTabDefaultWidth = storedWidth(key, 180);
        mBar->setTabDefaultWidth(mTabDefaultWidth);
        updateSegment();
    } else if (key == kMinWidthKey) {
        mTabMinWidth = storedWidth(key, 100);
        mBar->setTabMinWidth(mTabMinWidth);
        updateSegment();
    } else if (key == kStyleKey) {
        mBar->setCellClassWithName(defaultsObjectForKey(key).toString());
    }
}

void TabView::addItem(const QString& label, QWidget* view, bool select)
{
    auto item = std::make_unique<TabViewItem>(label, this);
    TabViewItem* added = item.get();
    // The item joins the vector before its page joins the stack: a first page makes the stack emit
    // currentChanged at once, and its listeners must already find the item at that index.
    mItems.push_back(std::move(item));
    // A new item counts as the most recent even when it is not selected.
    moveToRecent(added);
    QWidget* page = view ? view : new QWidget;
    added->setView(page);
    // The stack selects a first page by itself.
    mPages->addWidget(page);
    if (select)
        showPage(numberOfItems() - 1);
    updateSegment();
    emit numberOfTabViewItemsChanged();
}

void TabView::removeItemAtIndex(int index)
{
    if (index < 0 || index >= numberOfItems())
        return;
    // The item leaves both lists while it is still alive, so indexOfItem() no longer finds it when
    // its destructor stops the loading. The page is deleted only after that, since the item may
    // still have to call stop() on it.
    std::unique_ptr<TabViewItem> item = std::move(mItems[index]);
    mItems.erase(mItems.begin() + index);
    std::erase(mSelectedItemsOrder, item.get());
    // Read before removeWidget(), which changes the stack's current index.
    const bool wasSelected = mPages->currentIndex() == index;
    QWidget* page = item->view();
    // The stack makes its own choice first; the setting may overrule it below.
    item.reset();
    if (page) {
        mPages->removeWidget(page);
        page->deleteLater();
    }

    if (wasSelected) {
        int choice = -1;
        switch (defaultsIntegerForKey(kSelectionLogicKey)) {
        case 0:
            if (!mSelectedItemsOrder.empty())
                choice = indexOfItem(mSelectedItemsOrder.back());
            break;
        case 1:
            // The right neighbour has moved into the freed place: closing 1 of pages 0, 1, 2 shows
            // the old page 2, now at 1. After the last page there is none, and the stack's own
            // choice stands.
            if (index < numberOfItems())
                choice = index;
            break;
        default:
            break;
        }
        if (choice >= 0)
            showPage(choice);
    }
    updateSegment();
    emit numberOfTabViewItemsChanged();
}

void TabView::selectItemAtIndex(int index)
{
    if (numberOfItems() == 0)
        return;
    index = std::clamp(index, 0, numberOfItems() - 1);
    // The handler gets the clamped index: with three pages, a request for 7 asks about 2. Only
    // this method asks it; addItem() and removeItemAtIndex() call showPage() directly.
    if (mShouldSelect && !mShouldSelect(index)) {
        // A click may have marked the tab already.
        mBar->selectionRefresh();
        return;
    }
    // Done before the page changes, so the order is up to date when the selection signals go out.
    moveToRecent(mItems[index].get());
    showPage(index);
}

void TabView::showPage(int index)
{
    // Selecting the current page again emits neither signal.
    if (index == mPages->currentIndex())
        return;
    emit willSelectTabViewItem(index);
    mPages->setCurrentIndex(index);
}

// With the order emptied and pages taken from the end, neither selection setting finds a
// candidate, so no page is picked by showPage() on the way. numberOfTabViewItemsChanged is still
// emitted once for each page.
void TabView::removeAllItems()
{
    mSelectedItemsOrder.clear();
    while (!mItems.empty())
        removeItemAtIndex(numberOfItems() - 1);
}

void TabView::moveItem(int from, int to)
{
    const int count = numberOfItems();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    QWidget* selected = mPages->currentWidget();
    // The label moves with its page: both live in the item.
    std::unique_ptr<TabViewItem> item = std::move(mItems[from]);
    mItems.erase(mItems.begin() + from);
    QWidget* page = item->view();
    // The target is the index after the removal: moving 0 to 2 in A, B, C leaves B, C and then
    // gives B, C, A.
    mItems.insert(mItems.begin() + to, std::move(item));
    // Taking out the selected page makes the stack pick another for a moment. The blocker keeps
    // that and the return to the old page from being announced as selections.
    const QSignalBlocker quiet(mPages);
    mPages->removeWidget(page);
    mPages->insertWidget(to, page);
    mPages->setCurrentWidget(selected);
    mBar->updateMatrixAndMenu();
}

// Erasing first keeps each item in the list once, so removing it later leaves no dangling pointer.
void TabView::moveToRecent(TabViewItem* item)
{
    std::erase(mSelectedItemsOrder, item);
    mSelectedItemsOrder.push_back(item);
}

int TabView::selectedIndex() const
{
    return mPages->currentIndex();
}

int TabView::numberOfItems() const
{
    return int(mItems.size());
}

TabViewItem* TabView::itemAtIndex(int index) const
{
    return index >= 0 && index < numberOfItems() ? mItems[index].get() : nullptr;
}

QWidget* TabView::viewAtIndex(int index) const
{
    const TabViewItem* item = itemAtIndex(index);
    return item ? item->view() : nullptr;
}

QWidget* TabView::viewOfSelectedTabViewItem() const
{
    return viewAtIndex(selectedIndex());
}

int TabView::indexOfView(const QWidget* view) const
{
    // An item whose view was deleted elsewhere holds null, so a null argument would otherwise
    // match it.
    if (!view)
        return -1;
    for (int i = 0; i < numberOfItems(); ++i) {
        if (mItems[i]->view() == view)
            return i;
    }
    return -1;
}

int TabView::indexOfItem(const TabViewItem* item) const
{
    for (int i = 0; i < numberOfItems(); ++i) {
        if (mItems[i].get() == item)
            return i;
    }
    return -1;
}

QString TabView::labelAtIndex(int index) const
{
    const TabViewItem* item = itemAtIndex(index);
    return item ? item->label() : QString();
}

void TabView::setLabel(const QString& label, int index)
{
    if (TabViewItem* item = itemAtIndex(index)) {
        item->setLabel(label);
        updateSegment();
    }
}

void TabView::setTabShown(bool shown)
{
    if (shown != mTabShown) {
        mTabShown = shown;
        updateAppearance();
    }
}

void TabView::setTabShownAlways(bool always)
{
    if (always != mTabShownAlways) {
        mTabShownAlways = always;
        updateAppearance();
    }
}

void TabView::setSeparatorShown(bool shown)
{
    if (shown != mSeparatorShown) {
        mSeparatorShown = shown;
        updateAppearance();
    }
}

bool TabView::isAccordingToStringWidth() const
{
    return mBar->accordingToLabelWidth();
}

void TabView::setAccordingToStringWidth(bool according)
{
    mBar->setAccordingToLabelWidth(according);
}

void TabView::setShouldSelectHandler(std::function<bool(int)> handler)
{
    mShouldSelect = std::move(handler);
}

void TabView::updateSegment()
{
    mBar->updateMatrixAndMenu();
    // A bar that is always shown does not depend on the number of pages, so the layout is redone
    // only in the other mode.
    if (!mTabShownAlways)
        updateAppearance();
}

void TabView::updateAppearance()
{
    const bool shown = mTabShown && (mTabShownAlways || numberOfItems() > 1);
    const int barHeight = int(mBar->tabBarViewHeight());
    // With a height of 400 and a bar of 24, the pages get 376 below a shown bar, 399 below the
    // separator row, or all 400 with neither.
    const int top = shown ? barHeight : (mSeparatorShown ? 1 : 0);
    mBar->setGeometry(0, 0, width(), barHeight);
    mBar->setVisible(shown);
    const QRect pages(0, top, width(), std::max(0, height() - top));
    if (mPages->geometry() != pages)
        mPages->setGeometry(pages);
    update();
}

void TabView::resizeEvent(QResizeEvent*)
{
    updateAppearance();
}

QSize TabView::sizeHint() const
{
    const QSize pages = mPages->sizeHint();
    return QSize(pages.width(), pages.height() + int(mBar->tabBarViewHeight()));
}

void TabView::paintEvent(QPaintEvent* event)
{
    // isHidden() tells of the bar's own state, while isVisible() would also be false under a
    // hidden parent. With the separator off, the pages start at 0 and cover this row.
    if (!mBar->isHidden())
        return;
    // The separator row the pages leave free.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    const QRectF r = event->rect();
    painter.drawLine(QPointF(r.x(), 0.5), QPointF(r.right() + 1, 0.5));
}

// The search starts at the parent, so the container itself is never asked, and it ends at the
// first receiver. TabKeyReceiver is no QObject, hence the dynamic_cast.
bool TabView::sendAction(void (TabKeyReceiver::*action)())
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* receiver = dynamic_cast<TabKeyReceiver*>(widget)) {
            (receiver->*action)();
            return true;
        }
    }
    qCDebug(lcTabView) << "no receiver for the tab keys";
    return false;
}

void TabView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers held
        = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift and the keypad flag are not among the held modifiers and do not stop the action. The
    // key is consumed even when no receiver is found; other keys go on to QWidget.
    if (!held && event->key() == Qt::Key_Comma) {
        sendAction(&TabKeyReceiver::previousTabAction);
        return;
    }
    if (!held && event->key() == Qt::Key_Period) {
        sendAction(&TabKeyReceiver::nextTabAction);
        return;
    }
    QWidget::keyPressEvent(event);
}
