/*
 * Checks the view helpers on real widgets: holding a press to open a context menu, finding the
 * splitter or scroll area around a view, stacking order, and check boxes tied to stored
 * preferences. The hold tests that need the preference go through HoldFixture, which turns it on
 * and passes a press to trackClickAndHold. An event meant to arrive during the hold must be queued
 * with sendDuringHold before hold() is called, because hold() blocks until the wait is over.
 * PressTarget then tells what got through to the widget.
 */
#include "util/gui/ViewHelpers.h"
#include "util/gui/WidgetTweaks.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "util/Defaults.h"
#include "util/gui/GuiTestSupport.h"

namespace {

// Records the context menus and button releases it gets.
class PressTarget : public QWidget {
public:
    // Counts just what reaches the widget's own handlers, so an event swallowed during the hold
    // leaves its counter at 0.
    int contextMenus = 0;
    int releases = 0;
    int moves = 0;

protected:
    void contextMenuEvent(QContextMenuEvent*) override { ++contextMenus; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

// The position serves as both local and global. The buttons are those still down after the event,
// so a left release passes NoButton.
QMouseEvent mouseEvent(QEvent::Type type, QPointF position, Qt::MouseButtons buttons)
{
    return QMouseEvent(type, position, position, Qt::LeftButton, buttons, Qt::NoModifier);
}

// Sends the event to the widget once the hold has begun waiting.
void sendDuringHold(QWidget* target, QEvent::Type type, QPointF position, Qt::MouseButtons buttons)
{
    // A zero timer fires on the next turn of the event loop, which here is the one run by the
    // hold's wait. The arguments are captured by value because this function has returned by then,
    // and target as context drops the call if the widget is destroyed first.
    QTimer::singleShot(0, target, [=] {
        QMouseEvent event = mouseEvent(type, position, buttons);
        QCoreApplication::sendEvent(target, &event);
    });
}

struct HoldFixture {
    HoldFixture()
    {
        // Members are constructed before this body runs, so PrivateSettings is in place before the
        // preference is written.
        defaultsSetObjectForKey(true, QStringLiteral("web:oneClickNavigation"));
        target.resize(100, 100);
    }
    bool hold()
    {
        const QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, { 10, 10 }, Qt::LeftButton);
        const bool opened = trackClickAndHold(&target, &press);
        // Has to run before a test reads the counters: a release or move that ends the hold
        // reaches the widget in this turn of the event loop, not inside trackClickAndHold.
        QCoreApplication::processEvents(); // the event that ended the wait
        return opened;
    }
    PrivateSettings settings;
    PressTarget target;
};

} // namespace

TEST(ViewHelpers, HoldIsOffUnlessThePreferenceIsOn)
{
    PrivateSettings settings;
    PressTarget target;
    const QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, { 10, 10 }, Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(trackClickAndHold(&target, &press));
    EXPECT_LT(clock.elapsed(), 250); // no wait
    EXPECT_EQ(target.contextMenus, 0);
}

TEST(ViewHelpers, AHeldPressOpensTheContextMenu)
{
    HoldFixture fixture;
    EXPECT_TRUE(fixture.hold());
    EXPECT_EQ(fixture.target.contextMenus, 1);
}

TEST(ViewHelpers, AReleaseEndsTheHoldAndIsDeliveredAfterwards)
{
    HoldFixture fixture;
    sendDuringHold(&fixture.target, QEvent::MouseButtonRelease, { 10, 10 }, Qt::NoButton);
    EXPECT_FALSE(fixture.hold());
    EXPECT_EQ(fixture.target.contextMenus, 0);
    EXPECT_EQ(fixture.target.releases, 1);
}

TEST(ViewHelpers, OnlyADragOutOfTheSquareEndsTheHold)
{
    HoldFixture inside;
    // The press is at 10, 10. A move to 12, 9 is off by 2 and 1 and stays in the square; the move
    // to 13, 10 below is off by 3 and leaves it.
    sendDuringHold(&inside.target, QEvent::MouseMove, { 12, 9 }, Qt::LeftButton);
    EXPECT_TRUE(inside.hold());
    EXPECT_EQ(inside.target.moves, 0); // swallowed

    HoldFixture outside;
    sendDuringHold(&outside.target, QEvent::MouseMove, { 13, 10 }, Qt::LeftButton);
    EXPECT_FALSE(outside.hold());
    EXPECT_EQ(outside.target.moves, 1);
    EXPECT_EQ(outside.target.contextMenus, 0);
}

TEST(ViewHelpers, SplittersScrollAreasAndStacking)
{
    QSplitter splitter;
    auto* pane = new QWidget;
    auto* inner = new QWidget(pane);
    // addWidget() makes the splitter the parent of pane, so it also deletes pane and inner.
    splitter.addWidget(pane);
    EXPECT_EQ(enclosingSplitView(inner), &splitter);
    EXPECT_EQ(enclosingSplitView(&splitter), nullptr);

    QScrollArea area;
    area.resize(200, 100);
    auto* content = new QWidget;
    content->resize(500, 300);
    area.setWidget(content);
    // The area is shown so that it is laid out and its viewport has a settled width to compare
    // with.
    area.show();
    fitViewToScrollView(content);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(content->width(), area.viewport()->width());
    fitViewToScrollView(inner); // no scroll area: nothing

    QScroller::grabGesture(area.viewport(), QScroller::LeftMouseButtonGesture);
    // The helper is given the content, but the policy is read from the viewport's scroller, so it
    // has to find the scroll area from the view inside it.
    disableVerticalElasticity(content);
    EXPECT_EQ(QScroller::scroller(area.viewport())
                  ->scrollerProperties()
                  .scrollMetric(QScrollerProperties::VerticalOvershootPolicy)
                  .value<QScrollerProperties::OvershootPolicy>(),
        QScrollerProperties::OvershootAlwaysOff);

    QWidget parent;
    auto* first = new QWidget(&parent);
    auto* second = new QWidget(&parent);
    // Qt keeps sibling widgets in children() from bottom to top, so first() is the lowest and
    // last() the topmost.
    sendToBack(second);
    EXPECT_EQ(parent.children().first(), second);
    bringToFront(second);
    EXPECT_EQ(parent.children().last(), second);
    EXPECT_EQ(parent.children().first(), first);
}

TEST(WidgetTweaks, SubviewsAreTheViewAndItsDescendants)
{
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* button = new QCheckBox(panel);
    EXPECT_TRUE(isSubviewOf(button, &window));
    EXPECT_TRUE(isSubviewOf(panel, panel));
    EXPECT_FALSE(isSubviewOf(&window, panel));
    QObject notAView;
    EXPECT_FALSE(isSubviewOf(&notAView, &window));
}

TEST(WidgetTweaks, CheckBoxesFollowTheirPreferenceOrStoreTheDefault)
{
    PrivateSettings settings;
    QCheckBox box;
    // Nothing has been stored for the key yet, so the default 1 is both shown and saved. Further
    // down the stored false wins over the same default.
    setDefaultFromKey(&box, QStringLiteral("web:showImages"), 1);
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(defaultsBoolForKey(QStringLiteral("web:showImages")));

    defaultsSetObjectForKey(false, QStringLiteral("web:showImages"));
    setDefaultFromKey(&box, QStringLiteral("web:showImages"), 1);
    EXPECT_FALSE(box.isChecked());
}
