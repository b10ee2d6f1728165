#pragma once

// Click and hold on a view (a tab, a row of the downloads list, a bookmark button): a left press
// that stays within a small square around it (by default x - 1 to x + 2, y - 1 to y + 2) for
// 0.3 s is a hold, which opens the view's context menu at the press; a release before then is a
// click. A timer drives it from the view's own events: nothing waits, and the view handles the
// press, the release and a drag out of the square as usual. Moves inside the square are
// swallowed. By default only while the preference "web:oneClickNavigation" is on; main thread
// only.
//
//   auto* tracker = new ClickHoldTracker(tabBar);   // owned by the tab bar
//   connect(tracker, &ClickHoldTracker::held, ...); // the menu is already open

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QTimer>

class QWidget;

// How far a press may move and still be a click or a hold: from x - before to x + after (and
// the same for y).
struct ClickHoldSquare {
    qreal before = 1;
    qreal after = 2;
};

class ClickHoldTracker : public QObject {
    Q_OBJECT

public:
    static constexpr int kHoldMilliseconds = 300;

    // Whether the tracker follows "web:oneClickNavigation" or tracks every press.
    enum class Gate { OneClickNavigation, Always };

    // Watches the view's mouse events; a child of the view.
    explicit ClickHoldTracker(
        QWidget* view, Gate gate = Gate::OneClickNavigation, ClickHoldSquare square = {});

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
    Gate mGate;
    ClickHoldSquare mSquare;
    QTimer mTimer;
    bool mTracking = false;
    QPointF mPress;
    QPointF mGlobalPress;
    Qt::KeyboardModifiers mModifiers;
};
