/*
 * Checks helpers that work from a widget's place in its window: finding the splitter around it,
 * fitting it to its scroll area, changing its stacking and asking whether it lies within another.
 * A last test covers check boxes that are tied to a stored preference.
 */
#include "gui/core/ViewHierarchy.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSplitter>
#include <QVBoxLayout>

#include "gui/core/GuiTestSupport.h"
#include "gui/core/PreferenceButtons.h"
#include "gui/core/ScrollViews.h"
#include "util/process/Defaults.h"

TEST(ViewHierarchy, SplittersScrollAreasAndStacking)
{
    QSplitter splitter;
    auto* pane = new QWidget;
    // A child of the pane, not of the splitter, so the search has to climb more than one parent.
    auto* inner = new QWidget(pane);
    splitter.addWidget(pane);
    EXPECT_EQ(enclosingSplitView(inner), &splitter);
    EXPECT_EQ(enclosingSplitView(&splitter), nullptr);

    QScrollArea area;
    area.resize(200, 100);
    auto* content = new QWidget;
    // Wider than the 200 pixel area, so the fit has to narrow it.
    content->resize(500, 300);
    area.setWidget(content);
    area.show();
    fitViewToScrollView(content);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(content->width(), area.viewport()->width());
    fitViewToScrollView(inner); // no scroll area: nothing

    QScroller::grabGesture(area.viewport(), QScroller::LeftMouseButtonGesture);
    disableVerticalElasticity(content);
    // The scroller hangs on the viewport, although the call above was given the content.
    EXPECT_EQ(QScroller::scroller(area.viewport())
                  ->scrollerProperties()
                  .scrollMetric(QScrollerProperties::VerticalOvershootPolicy)
                  .value<QScrollerProperties::OvershootPolicy>(),
        QScrollerProperties::OvershootAlwaysOff);

    QWidget parent;
    auto* first = new QWidget(&parent);
    auto* second = new QWidget(&parent);
    sendToBack(second);
    // Qt keeps sibling widgets in stacking order, so the first child is the one at the back.
    EXPECT_EQ(parent.children().first(), second);
    bringToFront(second);
    EXPECT_EQ(parent.children().last(), second);
    EXPECT_EQ(parent.children().first(), first);
}

TEST(ViewHierarchy, SubviewsAreTheViewAndItsDescendants)
{
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* button = new QCheckBox(panel);
    EXPECT_TRUE(isSubviewOf(button, &window));
    // A view counts as its own subview.
    EXPECT_TRUE(isSubviewOf(panel, panel));
    EXPECT_FALSE(isSubviewOf(&window, panel));
    QObject notAView;
    EXPECT_FALSE(isSubviewOf(&notAView, &window));
}

TEST(PreferenceButtons, CheckBoxesFollowTheirPreferenceOrStoreTheDefault)
{
    PrivateSettings settings;
    QCheckBox box;
    setDefaultFromKey(&box, QStringLiteral("web:showImages"), 1);
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(defaultsBoolForKey(QStringLiteral("web:showImages")));

    // Once a value is stored it wins over the default, which is still 1 in the next call.
    defaultsSetObjectForKey(false, QStringLiteral("web:showImages"));
    setDefaultFromKey(&box, QStringLiteral("web:showImages"), 1);
    EXPECT_FALSE(box.isChecked());
}
