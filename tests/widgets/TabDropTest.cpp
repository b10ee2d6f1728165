// Text dragged over and dropped on the tabs of a tab widget.

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "gui/core/DragSource.h"
#include "widgets/TabDrop.h"

using namespace Qt::StringLiterals;

namespace {

// Three pages, the second tab with the given flags, the first page shown.
struct TabsFixture {
    explicit TabsFixture(const QVariant& flags)
    {
        for (const QString& name : { u"Word"_s, u"Kanji"_s, u"Lists"_s })
            tabs.addTab(new QTextEdit, name);
        // Flags travel as the tab's data. Tabs 0 and 2 get none and so stand for tabs that take no
        // part.
        tabs.tabBar()->setTabData(1, flags);
        tabs.resize(480, 300);
        TabDrop::install(tabs);
        // Showing the widget lays out the tab bar, on which the positions from overTab depend.
        tabs.show();
        data.setText(u"猫"_s);
    }
    QPoint overTab(int index) const
    {
        // Events are sent to the tab widget, so the tab's centre is mapped from the bar's
        // coordinates to the widget's.
        return tabs.tabBar()->mapTo(&tabs, tabs.tabBar()->tabRect(index).center());
    }
    // Qt hands moves and drops to the widget that took the drag's entry.
    void enter(const QPoint& position, const QMimeData& dragged)
    {
        QDragEnterEvent event(position, Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&tabs, &event);
    }
    // Sends a move and answers whether it was taken, with its operation.
    std::pair<bool, Qt::DropAction> move(const QPoint& position)
    {
        enter(position, data);
        // Offers both copying and moving, so a result of CopyAction shows a choice made by the
        // receiver.
        QDragMoveEvent event(position, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&tabs, &event);
        return { event.isAccepted(), event.dropAction() };
    }
    bool drop(const QPoint& position)
    {
        enter(position, data);
        QDropEvent event(position, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&tabs, &event);
        return event.isAccepted();
    }

    QTabWidget tabs;
    QMimeData data;
    // Listens to the shared notifier, not to one widget. A new fixture starts with an empty list,
    // but it would also record drops on another fixture alive at the same time.
    QSignalSpy dropped { &TabDropNotifier::instance(), &TabDropNotifier::textDroppedOnTabItem };
};

TEST(TabDrop, TheTabFlagsDecideSwitchingAndDropping)
{
    // The value 2 switches to the tab under the pointer and the value 1 accepts the move, so 3
    // does both. The flags do not stop the drop itself: it is taken and announced even for 0.
    const struct {
        int flags;
        bool switches;
        bool accepts;
    } cases[] = { { 3, true, true }, { 2, true, false }, { 1, false, true }, { 0, false, false } };
    for (const auto& [flags, switches, accepts] : cases) {
        TabsFixture fixture(flags);
        const auto [taken, action] = fixture.move(fixture.overTab(1));
        EXPECT_EQ(fixture.tabs.currentIndex(), switches ? 1 : 0) << "flags " << flags;
        EXPECT_EQ(taken, accepts) << "flags " << flags;
        EXPECT_EQ(action, accepts ? Qt::CopyAction : Qt::IgnoreAction);

        // Back to the first page, so that the switch has to happen again during the drop.
        fixture.tabs.setCurrentIndex(0);
        EXPECT_TRUE(fixture.drop(fixture.overTab(1)));
        EXPECT_EQ(fixture.tabs.currentIndex(), switches ? 1 : 0);
        ASSERT_EQ(fixture.dropped.size(), 1);
        EXPECT_EQ(fixture.dropped[0][0].value<QTabWidget*>(), &fixture.tabs);
        EXPECT_EQ(fixture.dropped[0][1].toString(), u"猫"_s);
    }
}

TEST(TabDrop, TabsWithoutFlagsHiddenBarsAndDropsOffTheTabsAreRefused)
{
    {
        // An invalid QVariant is not the same as flags of 0: without any data the drop is refused
        // too.
        TabsFixture plain { QVariant() };
        EXPECT_FALSE(plain.move(plain.overTab(1)).first);
        EXPECT_FALSE(plain.drop(plain.overTab(1)));
        EXPECT_FALSE(plain.drop(plain.overTab(2)));
        EXPECT_EQ(plain.dropped.size(), 0);
    }
    TabsFixture hidden(3);
    // The flags would allow everything, so the refusal comes from the hidden bar alone.
    hidden.tabs.tabBar()->hide();
    EXPECT_FALSE(hidden.move(hidden.overTab(1)).first);
    EXPECT_EQ(hidden.tabs.currentIndex(), 0);

    TabsFixture page(3);
    // This point lies over the page, below the tabs.
    EXPECT_FALSE(page.drop(QPoint(200, 200)));
    QMimeData image;
    image.setImageData(QImage(4, 4, QImage::Format_RGB32));
    page.enter(page.overTab(1), image);
    // Built by hand because the fixture's move sends its own text, while this drag carries an
    // image without text.
    QDragMoveEvent event(page.overTab(1), Qt::CopyAction, &image, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&page.tabs, &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(page.dropped.size(), 0);
}

TEST(TabDrop, TextCannotLandOnTheViewItWasDraggedFrom)
{
    TabsFixture fixture(3);
    auto* view = static_cast<QTextEdit*>(fixture.tabs.widget(0));
    const QPoint overView
        = view->viewport()->mapTo(&fixture.tabs, view->viewport()->rect().center());
    TabDrop* drop = TabDrop::of(fixture.tabs);
    ASSERT_NE(drop, nullptr);
    // The event refers to the fixture's data without copying it, so marking a source below changes
    // what this same event reports.
    QDropEvent event(overView, Qt::CopyAction, &fixture.data, Qt::LeftButton, {});
    EXPECT_TRUE(drop->dropOnSender(event)); // from another process
    // A text edit receives the mouse through its viewport, so either object may be noted as the
    // source and both have to count as the view.
    for (QObject* source :
        { static_cast<QObject*>(view), static_cast<QObject*>(view->viewport()) }) {
        markDragSource(fixture.data, source);
        EXPECT_FALSE(drop->dropOnSender(event));
    }
    // Another page as the source is no obstacle, as the text would land on a different view.
    markDragSource(fixture.data, fixture.tabs.widget(1));
    EXPECT_TRUE(drop->dropOnSender(event));
}

} // namespace
