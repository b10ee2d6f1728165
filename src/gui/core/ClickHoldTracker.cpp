/*
 * Tells a click from a hold by filtering a widget's events around a single-shot timer. A left
 * press stores its position and starts the timer; the timer then ends the tracking with a context
 * menu and held, a release ends it with clicked, and a move out of the square or hiding the view
 * ends it silently. mTracking and the timer change together, so one press gives at most one of the
 * two signals.
 */
#include "gui/core/ClickHoldTracker.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "util/process/Defaults.h"

ClickHoldTracker::ClickHoldTracker(QWidget* view, Gate gate, ClickHoldSquare square)
    : QObject(view)
    , mView(view)
    , mGate(gate)
    , mSquare(square)
{
    mTimer.setSingleShot(true);
    mTimer.setTimerType(Qt::PreciseTimer);
    mTimer.setInterval(kHoldMilliseconds);
    connect(&mTimer, &QTimer::timeout, this, &ClickHoldTracker::hold);
    view->installEventFilter(this);
}

bool ClickHoldTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        mTracking = press->button() == Qt::LeftButton
            && (mGate == Gate::Always
                || defaultsBoolForKey(QStringLiteral("web:oneClickNavigation")));
        if (mTracking) {
            mPress = press->position();
            mGlobalPress = press->globalPosition();
            mModifiers = press->modifiers();
            mTimer.start();
        } else {
            mTimer.stop();
        }
        break;
    }
    case QEvent::MouseMove:
        if (mTracking && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
            // Swallowed so that a slightly moving hand starts no drag in the view; the move that
            // leaves the square is passed on.
            if (insideSquare(static_cast<QMouseEvent*>(event)->position()))
                return true;
            mTracking = false;
            mTimer.stop();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mTracking && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            mTracking = false;
            mTimer.stop();
            emit clicked(mPress.toPoint());
        }
        break;
    case QEvent::Hide:
        mTracking = false;
        mTimer.stop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool ClickHoldTracker::insideSquare(const QPointF& p) const
{
    // Both edges count: with the default square a press at x = 10 allows 9 to 12.
    return p.x() >= mPress.x() - mSquare.before && p.x() <= mPress.x() + mSquare.after
        && p.y() >= mPress.y() - mSquare.before && p.y() <= mPress.y() + mSquare.after;
}

void ClickHoldTracker::hold()
{
    // Cleared first, so that the release after the menu does not also emit clicked.
    mTracking = false;
    QContextMenuEvent menuEvent(
        QContextMenuEvent::Mouse, mPress.toPoint(), mGlobalPress.toPoint(), mModifiers);
    // A menu run modally may close the view, and this tracker with it.
    const QPointer<ClickHoldTracker> alive(this);
    QCoreApplication::sendEvent(mView, &menuEvent);
    if (alive)
        emit held(mPress.toPoint());
}
