#pragma once

// Click and hold on a view (a tab, a row of the downloads list): a left press that stays within
// the 3 x 3 square around it (x - 1 to x + 2, y - 1 to y + 2) for 0.3 s is a hold, which opens
// the view's context menu at the press; a release before then is a click. A timer drives it from
// the view's own events: nothing waits, and the view handles the press, the release and a drag
// out of the square as usual. Moves inside the square are swallowed. Only while the preference
// "web:oneClickNavigation" is on; main thread only.
//
//   auto* tracker = new ClickHoldTracker(tabBar);   // owned by the tab bar
//   connect(tracker, &ClickHoldTracker::held, ...); // the menu is already open

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QTimer>

class QWidget;

class ClickHoldTracker : public QObject {
    Q_OBJECT

public:
    static constexpr int kHoldMilliseconds = 300;

    // Watches the view's mouse events; a child of the view.
    explicit ClickHoldTracker(QWidget* view);

signals:
    // The button stayed down: the view has had a context menu event at the press (view
    // coordinates).
    void held(QPoint position);
    // The button came up in time, without leaving the square.
    void clicked(QPoint position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool insideSquare(const QPointF& position) const;
    void hold();

    QWidget* mView;
    QTimer mTimer;
    bool mTracking = false;
    QPointF mPress;
    QPointF mGlobalPress;
    Qt::KeyboardModifiers mModifiers;
};
