/*
 * Makes a tab widget a drop target for text by filtering its drag events. eventFilter passes moves
 * to draggingUpdated and drops to performDragOperation, then writes the answer back into the event
 * as its drop action and accepted flag. Both find the tab through tabAt, so the int in the tab
 * bar's data decides which tabs take part. A drop that is taken leaves as a signal of the shared
 * notifier, carrying the tab widget and the text.
 */
#include "widgets/TabDrop.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>

#include "gui/core/DragSource.h"
#include "widgets/tabs/TabView.h"

TabDropNotifier& TabDropNotifier::instance()
{
    // Queued connections and spies need the tab widget's pointer type known.
    static TabDropNotifier& notifier = []() -> TabDropNotifier& {
        qRegisterMetaType<QTabWidget*>();
        qRegisterMetaType<TabView*>();
        static TabDropNotifier created;
        return created;
    }();
    return notifier;
}

TabDrop::TabDrop(QTabWidget& tabs)
    : QObject(&tabs)
    , mTabs(tabs)
{
}

TabDrop* TabDrop::install(QTabWidget& tabs)
{
    auto* drop = new TabDrop(tabs);
    // Qt delivers drag events only to widgets that accept drops; without this the filter would see
    // none of them.
    tabs.setAcceptDrops(true);
    tabs.installEventFilter(drop);
    return drop;
}

TabDrop* TabDrop::of(const QTabWidget& tabs)
{
    return tabs.findChild<TabDrop*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TabDrop::dropOnSender(const QDropEvent& event) const
{
    // True means the drop may go on. An unknown source, or a point with no child widget under it,
    // counts as a different view.
    const QObject* source = dragSourceOf(event);
    const QWidget* target = mTabs.childAt(event.position().toPoint());
    if (!source || !target)
        return true;
    if (target == source || source->parent() == target)
        return false;
    // A text view's drags start from its viewport; the view itself may be named as well.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(target->parentWidget());
    return !(area && area->viewport() == target && area == source);
}

bool TabDrop::refusesAll() const
{
    return !mTabs.isVisible() || !mTabs.tabBar()->isVisible();
}

int TabDrop::tabAt(const QPointF& position, int* flags) const
{
    const QTabBar* bar = mTabs.tabBar();
    const int index = bar->tabAt(bar->mapFrom(&mTabs, position.toPoint()));
    // Off the tabs the index is -1 and the data invalid. Flags are written only on success, so
    // callers start them at 0.
    const QVariant data = bar->tabData(index);
    if (index < 0 || data.typeId() != QMetaType::Int)
        return -1;
    *flags = data.toInt();
    return index;
}

Qt::DropAction TabDrop::draggingUpdated(const QDropEvent& event)
{
    int flags = 0;
    if (refusesAll() || !dropOnSender(event) || !event.mimeData()->hasText())
        return Qt::IgnoreAction;
    const int index = tabAt(event.position(), &flags);
    if (index < 0)
        return Qt::IgnoreAction;
    if (flags & kSelectsOnDrag)
        mTabs.setCurrentIndex(index);
    // Selecting and accepting are independent: flags 2 bring the page to the front but answer
    // Ignore, flags 3 do both.
    return flags & kAcceptsText ? Qt::CopyAction : Qt::IgnoreAction;
}

bool TabDrop::performDragOperation(const QDropEvent& event)
{
    int flags = 0;
    if (!dropOnSender(event) || !event.mimeData()->hasText())
        return false;
    const int index = tabAt(event.position(), &flags);
    if (index < 0)
        return false;
    if (flags & kSelectsOnDrag)
        mTabs.setCurrentIndex(index);
    emit TabDropNotifier::instance().textDroppedOnTabItem(&mTabs, event.mimeData()->text());
    return true;
}

bool TabDrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &mTabs)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        // The moves that follow decide.
        auto* enter = static_cast<QDragEnterEvent*>(event);
        // Moves follow only an accepted enter, so any text is let in here, before a tab is known.
        enter->setAccepted(enter->mimeData()->hasText());
        enter->setDropAction(Qt::IgnoreAction);
        return true;
    }
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        const Qt::DropAction action = draggingUpdated(*move);
        move->setDropAction(action);
        move->setAccepted(action != Qt::IgnoreAction);
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const bool done = performDragOperation(*drop);
        drop->setDropAction(done ? Qt::CopyAction : Qt::IgnoreAction);
        drop->setAccepted(done);
        return true;
    }
    default:
        return false;
    }
}
