/*
 * Sends mouse events to a small widget watched by a ClickHoldTracker and checks which outcome
 * follows: a hold, seen as the held signal plus a context menu, a click, seen as the clicked
 * signal, or neither. Each test works on a TrackedView, which sets the preference, shows the
 * widget and spies on both signals. The tests then wait past kHoldMilliseconds and compare the
 * signal counts with the events the widget itself received.
 */
#include "gui/core/ClickHoldTracker.h"

#include <gtest/gtest.h>

#include <optional>

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

namespace {

// Records the context menus, releases and moves it gets.
class PressTarget : public QWidget {
public:
    int contextMenus = 0;
    QPoint menuPosition;
    int releases = 0;
    int moves = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        ++contextMenus;
        menuPosition = event->pos();
    }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

constexpr QPoint kPress { 10, 10 };

// A shown view with its tracker, under a private preference file where the preference is set.
struct TrackedView {
    // The members, the tracker among them, are built before this body stores the preference. The
    // expected results therefore rely on the tracker picking up a value stored after its
    // construction.
    explicit TrackedView(bool preference)
    {
        defaultsSetObjectForKey(preference, QStringLiteral("web:oneClickNavigation"));
        view.resize(100, 100);
        view.show();
        exposed = QTest::qWaitForWindowExposed(&view);
    }
    // Declared first, so the private preference folder is in place before the view and tracker
    // exist, and goes only after they are destroyed.
    const PrivateSettings settings;
    PressTarget view;
    ClickHoldTracker* tracker = new ClickHoldTracker(&view);
    // The spies need a live tracker, so they have to stay below it in the declaration order.
    QSignalSpy held { tracker, &ClickHoldTracker::held };
    QSignalSpy clicked { tracker, &ClickHoldTracker::clicked };
    // Kept as a field for the test body to assert, since ASSERT_TRUE returns from its function and
    // cannot be used in a constructor.
    bool exposed = false;
};

} // namespace

TEST(ClickHoldTracker, HoldsClicksAndDrags)
{
    // The press is at (10, 10). A move to (12, 9) still counts as holding still, while (13, 10),
    // three to the right, or (10, 8), two up, is a drag, so the square reaches further right than
    // up. The moves column shows that a move inside the square is kept from the view, and the one
    // that leaves it is passed on.
    const struct {
        const char* what;
        bool preference;
        std::optional<QPoint> moveTo;
        bool quickRelease; // 0.1 s after the press
        int held, clicked, moves;
    } cases[] = {
        { "held", true, std::nullopt, false, 1, 0, 0 },
        { "quick release", true, std::nullopt, true, 0, 1, 0 },
        { "jitter inside the square", true, QPoint(12, 9), false, 1, 0, 0 },
        { "drag out of the square", true, QPoint(13, 10), false, 0, 0, 1 },
        { "drag out above", true, QPoint(10, 8), false, 0, 0, 1 },
        { "preference off", false, std::nullopt, false, 0, 0, 0 },
        { "preference off, quick release", false, std::nullopt, true, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrackedView tracked(c.preference);
        ASSERT_TRUE(tracked.exposed);
        PressTarget& view = tracked.view;
        QSignalSpy& held = tracked.held;
        QSignalSpy& clicked = tracked.clicked;

        QElapsedTimer clock;
        qint64 heldAfter = -1;
        QObject::connect(
            tracked.tracker, &ClickHoldTracker::held, [&] { heldAfter = clock.elapsed(); });

        // Started before the press, so a slow machine can only make heldAfter larger and the lower
        // bound below stays valid.
        clock.start();
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, kPress);
        if (c.moveTo)
            QTest::mouseMove(&view, *c.moveTo);
        if (c.quickRelease)
            QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, kPress, 100);
        // The extra 150 ms matters most where no hold is expected: a signal that came wrongly
        // would have time to be counted.
        QTest::qWait(ClickHoldTracker::kHoldMilliseconds + 150);
        if (c.held && held.isEmpty())
            held.wait(5000); // a slow machine
        EXPECT_EQ(held.count(), c.held);
        EXPECT_EQ(view.contextMenus, c.held);
        EXPECT_EQ(clicked.count(), c.clicked);
        EXPECT_EQ(view.moves, c.moves);
        if (c.held) {
            EXPECT_GE(heldAfter, ClickHoldTracker::kHoldMilliseconds);
            EXPECT_EQ(view.menuPosition, kPress);
        }
        if (c.clicked) {
            // The signal's first argument is a point, the place of the press in the view.
            EXPECT_EQ(clicked.first().first().toPoint(), kPress);
        }
        // The button is still down in these cases. It is released where the pointer was left, so
        // that each case ends with exactly one release.
        if (!c.quickRelease)
            QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, c.moveTo.value_or(kPress));
        EXPECT_EQ(view.releases, 1); // the view handles every release
        EXPECT_EQ(clicked.count(), c.clicked); // a release after a hold or a drag is no click
    }
}

TEST(ClickHoldTracker, ARightPressOrAHiddenViewEndsTheHold)
{
    TrackedView tracked(true);
    ASSERT_TRUE(tracked.exposed);
    PressTarget& view = tracked.view;
    const QSignalSpy& held = tracked.held;

    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, kPress);
    // The left button stays down while the right one goes down, so the second press alone has to
    // end the hold.
    QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, kPress);
    QTest::qWait(ClickHoldTracker::kHoldMilliseconds + 100);
    EXPECT_EQ(held.count(), 0);
    QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, kPress);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, kPress);

    // The same tracker is used again after both buttons came up, so this press starts a new hold,
    // which hiding the view must end.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, kPress);
    view.hide();
    QTest::qWait(ClickHoldTracker::kHoldMilliseconds + 100);
    EXPECT_EQ(held.count(), 0);
    // The counter is not reset in between, so this covers both halves of the test.
    EXPECT_EQ(view.contextMenus, 0);
}
