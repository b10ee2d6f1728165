/*
 * Works on a widget and the containers found by walking up its parents, and tells a click from a
 * click and hold. For the latter, trackClickAndHold waits in a nested event loop while
 * ClickHoldWatcher filters the view's mouse events. Whichever comes first decides: the timer leads
 * to a context menu event, a release or a larger move is handed back to the view. A null view is
 * accepted throughout and nothing happens.
 */
#include "util/gui/ViewHelpers.h"

#include <memory>

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QScroller>
#include <QScrollerProperties>
#include <QSplitter>
#include <QTimer>

#include "util/Defaults.h"

namespace {

constexpr int kHoldMilliseconds = 300;

// Watches the view's mouse events during the hold: the button coming up, or a move out of the
// square around the press, ends the wait; the ending event is kept to be delivered later.
class ClickHoldWatcher : public QObject {
public:
    ClickHoldWatcher(QEventLoop& loop, const QPointF& pressPosition)
        : mLoop(loop)
        , mPress(pressPosition)
    {
    }

    std::unique_ptr<QEvent> takeEndingEvent() { return std::move(mEndingEvent); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once an ending event is stored, later ones pass through untouched until the loop has
        // really stopped, so the first is not overwritten.
        if (mEndingEvent)
            return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            return end(event);
        }
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (!(move->buttons() & Qt::LeftButton))
                return false;
            // Small moves are swallowed, so the view does not start a drag or a selection during
            // the wait.
            return insideSquare(move->position()) ? true : end(event);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The square reaches 1 back and 2 forward from the press, edges included: for a press at (10,
    // 10) both coordinates may run from 9 to 12.
    bool insideSquare(const QPointF& p) const
    {
        return p.x() >= mPress.x() - 1 && p.x() <= mPress.x() + 2 && p.y() >= mPress.y() - 1
            && p.y() <= mPress.y() + 2;
    }

    bool end(QEvent* event)
    {
        // Qt owns the event only for the length of this delivery, so a clone is kept for the time
        // after the loop.
        mEndingEvent.reset(event->clone());
        mLoop.quit();
        return true;
    }

    QEventLoop& mLoop;
    QPointF mPress;
    std::unique_ptr<QEvent> mEndingEvent;
};

QAbstractScrollArea* enclosingScrollArea(QWidget* view)
{
    for (QWidget* widget = view; widget; widget = widget->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            return area;
    }
    return nullptr;
}

void turnOffOvershoot(QWidget* view, QScrollerProperties::ScrollMetric metric)
{
    QAbstractScrollArea* area = enclosingScrollArea(view);
    // Checked first because QScroller::scroller would create a scroller where there is none.
    if (!area || !QScroller::hasScroller(area->viewport()))
        return;
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(
        metric, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
}

} // namespace

bool trackClickAndHold(QWidget* view, const QMouseEvent* press)
{
    if (!view || !press || !defaultsBoolForKey(QStringLiteral("web:oneClickNavigation")))
        return false;
    QEventLoop loop;
    ClickHoldWatcher watcher(loop, press->position());
    // Any event can be handled inside the loop, even one that deletes the view; the guard then
    // turns null and the view is not touched again.
    QPointer<QWidget> guard(view);
    view->installEventFilter(&watcher);
    // The loop is the timer's receiver, so a wait that ends early takes the pending timer with it.
    QTimer::singleShot(kHoldMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    if (!guard)
        return false;
    view->removeEventFilter(&watcher);
    if (std::unique_ptr<QEvent> ending = watcher.takeEndingEvent()) {
        // The filter is already removed, so the view receives this event normally. postEvent takes
        // ownership, hence the release.
        QCoreApplication::postEvent(view, ending.release(), Qt::HighEventPriority);
        return false;
    }
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, press->position().toPoint(),
        press->globalPosition().toPoint(), press->modifiers());
    QCoreApplication::sendEvent(view, &menuEvent);
    return true;
}

QSplitter* enclosingSplitView(const QWidget* view)
{
    // Starts at the parent, so a splitter passed in yields the one around it, not itself.
    for (QWidget* widget = view ? view->parentWidget() : nullptr; widget;
         widget = widget->parentWidget()) {
        if (auto* splitter = qobject_cast<QSplitter*>(widget))
            return splitter;
    }
    return nullptr;
}

void fitViewToScrollView(QWidget* view)
{
    QAbstractScrollArea* area = enclosingScrollArea(view);
    if (!area)
        return;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll area passed in is its own area; giving it its viewport's width would shrink it by
    // its frame and scroll bar.
    if (view != area)
        view->resize(area->viewport()->width(), view->height());
}

void disableHorizontalElasticity(QWidget* view)
{
    turnOffOvershoot(view, QScrollerProperties::HorizontalOvershootPolicy);
}

void disableVerticalElasticity(QWidget* view)
{
    turnOffOvershoot(view, QScrollerProperties::VerticalOvershootPolicy);
}

void sendToBack(QWidget* view)
{
    if (view && view->parentWidget())
        view->lower();
}

void bringToFront(QWidget* view)
{
    if (view && view->parentWidget())
        view->raise();
}
