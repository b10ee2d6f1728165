// The tab container and its bar together: pages, selection after a close, widths and style
// from the preferences, presses, tab drags, context menus, keys and loading indicators.

#include <algorithm>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "kanji/gui/ViewTestSupport.h"
#include "gui/core/DragSource.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"
#include "widgets/ContextMenu.h"
#include "widgets/ProgressIndicator.h"
#include "widgets/TabDrop.h"
#include "widgets/tabs/LoadingSpinner.h"
#include "widgets/tabs/TabBarLayout.h"
#include "widgets/tabs/TabBarView.h"
#include "widgets/tabs/TabCanvas.h"
#include "widgets/tabs/TabStyles.h"
#include "widgets/tabs/TabView.h"
#include "widgets/tabs/TabViewItem.h"

using namespace Qt::StringLiterals;

// A page with the web view's loading signals and reload slot.
class FakeWebView : public QWidget {
    Q_OBJECT

public:
    // Counts the calls to the reload slot, so a test can tell one reload from none or from two.
    int reloads = 0;

signals:
    void loadStarted();
    // Takes a percentage from 0 to 100, while the progress indicator holds a fraction: 40 here is
    // read back as 0.4.
    void loadProgress(int percent);
    void loadFinished(bool ok);

public slots:
    void stop() { }
    void reload() { ++reloads; }
};

// A window that answers the tab keys' actions.
class TabHost : public QWidget, public TabKeyReceiver {
public:
    // Holds the answers in the order they came; a test that sends several keys clears it before
    // each one.
    QStringList actions;

    void previousTabAction() override { actions.append(u"previous"_s); }
    void nextTabAction() override { actions.append(u"next"_s); }
};

namespace {

// Pages "A", "B", ... in a container 600 wide, under private preferences.
struct Tabs {
    // Labels come from the page number, so page 2 is "C". The first page added is the selected
    // one, and the tests count on index 0 at the start. The size is set here because the tab
    // widths are worked out from it.
    explicit Tabs(int pages, int width = 600)
    {
        for (int i = 0; i < pages; ++i)
            tabs.addItem(QString(QChar(u'A' + i)), new QWidget);
        tabs.resize(width, 300);
        tabs.show();
    }
    TabBarView& bar() { return tabs.tabBarView(); }
    // Joins the labels into one string, so a whole arrangement compares at once, as in "ACBD".
    // This is only clear while each label is a single letter.
    QString order() const
    {
        QString labels;
        for (int i = 0; i < tabs.numberOfItems(); ++i)
            labels += tabs.labelAtIndex(i);
        return labels;
    }
    // The middle of tab i's left or right half.
    QPoint inTab(int i, bool rightHalf = false)
    {
        // The points lie at a quarter and at three quarters of the width, well away from the
        // edges: a tab that starts at 10 and is 180 wide gives x 55 and 145. Only a tab that has a
        // cell can be asked for, and clipped tabs have none.
        const QRectF frame = bar().cells().at(i)->frame();
        return QPointF(frame.x() + frame.width() * (rightHalf ? 0.75 : 0.25), frame.center().y())
            .toPoint();
    }

    // Must stay declared before the container. Members are built in this order and destroyed in
    // reverse, so the private preferences are in place before the container first reads them and
    // outlast it.
    const PrivateSettings settings;
    TabView tabs;
};

// Keeps the menu's order and leaves separators out, so a test compares just the tags. A null menu
// gives an empty list.
QList<int> tagsOf(const QMenu* menu)
{
    QList<int> tags;
    if (menu) {
        for (const QAction* item : menu->actions()) {
            if (!item->isSeparator())
                tags.append(ContextMenu::tagOf(*item));
        }
    }
    return tags;
}

// Looks only at the menu's own entries, not inside submenus, and returns the first match, or null
// when the tag is absent.
QAction* itemTagged(const QMenu& menu, int tag)
{
    for (QAction* item : menu.actions()) {
        if (ContextMenu::tagOf(*item) == tag)
            return item;
    }
    return nullptr;
}

} // namespace

TEST(TabBarView, ALoneTabHasNoCloseButton)
{
    Tabs t(1);
    ASSERT_EQ(t.bar().cells().size(), 1u);
    const TabBarItemCell& cell = *t.bar().cells()[0];
    EXPECT_FALSE(cell.hasCloseButton());
    // Compares the whole state, not just one bit, so a lone tab must carry the first-tab bit and
    // nothing else.
    EXPECT_EQ(cell.tabState(), TabStateBit::kFirst);
    EXPECT_TRUE(cell.isSelected());

    t.tabs.addItem(u"B"_s, new QWidget);
    // The cells are fetched anew instead of through the reference above, because a layout may put
    // fresh cells in place of the old ones.
    EXPECT_TRUE(t.bar().cells()[0]->hasCloseButton());
    EXPECT_TRUE(t.bar().cells()[1]->hasCloseButton());
}

TEST(TabBarView, EightTabsInABar600Wide)
{
    Tabs t(8);
    t.bar().setNewTabHandler([] {});
    // The numbers below hold for this width only. Five tabs of 112.8 take 564; with the 10 before
    // the first tab that leaves 26 at the right end. A sixth tab would not fit, since six at the
    // minimum width of 100 already need 600.
    ASSERT_EQ(t.bar().width(), 600);
    ASSERT_EQ(t.bar().cells().size(), 5u);
    for (const auto& cell : t.bar().cells())
        EXPECT_FLOAT_EQ(float(cell->width()), 112.8f);
    QToolButton* list = t.bar().clippedPopUpButton();
    EXPECT_FALSE(list->isHidden());
    ASSERT_NE(list->menu(), nullptr);
    QStringList entries;
    for (const QAction* entry : list->menu()->actions())
        entries.append(entry->text());
    // Only the pages without a cell are listed, in page order, so entry 0 stands for page 5.
    EXPECT_EQ(entries, QStringList({ u"F"_s, u"G"_s, u"H"_s }));
    // The button stays hidden although a handler is set, because the tabs do not all fit.
    EXPECT_TRUE(t.bar().newTabButton()->isHidden());

    // Choosing a listed tab selects it and checks its entry; it stays in the list.
    list->menu()->actions()[1]->trigger();
    // Entry 1 is "G", the second of the pages 5, 6 and 7, hence index 6.
    EXPECT_EQ(t.tabs.selectedIndex(), 6);
    EXPECT_TRUE(t.bar().clippedPopUpButton()->menu()->actions()[1]->isChecked());

    // Three tabs fit: 180 each, no list, the new-tab button 4 right of the last tab.
    Tabs three(3);
    three.bar().setNewTabHandler([] {});
    for (const auto& cell : three.bar().cells())
        EXPECT_FLOAT_EQ(float(cell->width()), 180);
    EXPECT_TRUE(three.bar().clippedPopUpButton()->isHidden());
    EXPECT_FALSE(three.bar().newTabButton()->isHidden());
    // The first tab starts at 10 and three tabs of 180 end at 550, which puts the button at 554.
    EXPECT_EQ(three.bar().newTabButton()->x(), 10 + 540 + 4);

    // The same three pages with room to spare: here the missing handler alone keeps the button
    // hidden.
    Tabs noHandler(3);
    EXPECT_TRUE(noHandler.bar().newTabButton()->isHidden());
}

TEST(TabBarView, ClicksSelectAndCloseButtonsClose)
{
    Tabs t(3);
    // Clicking the selected tab only lays the bar out again.
    t.bar().cells()[0]->setTag(99); // a fresh cell has its index again
    // Tag 99 is a marker that no layout would give. If the click did not lay the bar out, the old
    // cell would still carry it. The right half is pressed to keep clear of the close button.
    QTest::mouseClick(&t.bar(), Qt::LeftButton, {}, t.inTab(0, true));
    EXPECT_EQ(t.tabs.selectedIndex(), 0);
    EXPECT_EQ(t.bar().cells()[0]->tag(), 0);

    // A host may keep a page from being selected; the bar keeps showing the selected one.
    t.tabs.setShouldSelectHandler([](int index) { return index != 1; });
    QTest::mouseClick(&t.bar(), Qt::LeftButton, {}, t.inTab(1, true));
    EXPECT_EQ(t.tabs.selectedIndex(), 0);
    // Both cells are checked, since the bar could otherwise show the refused tab as selected while
    // the container still holds page 0.
    EXPECT_TRUE(t.bar().cells()[0]->isSelected());
    EXPECT_FALSE(t.bar().cells()[1]->isSelected());

    QTest::mouseClick(&t.bar(), Qt::LeftButton, {}, t.inTab(2, true));
    EXPECT_EQ(t.tabs.selectedIndex(), 2);

    // Pressed on tab 1's close button, released outside it: nothing changes.
    const QPoint close
        = t.bar().cells()[1]->closeButtonRect(t.bar().cells()[1]->frame()).center().toPoint();
    // Press, move and release are sent one by one because a click would press and release at the
    // same point. Only a release on the button may close the page.
    QTest::mousePress(&t.bar(), Qt::LeftButton, {}, close);
    QTest::mouseMove(&t.bar(), t.inTab(1, true));
    QTest::mouseRelease(&t.bar(), Qt::LeftButton, {}, t.inTab(1, true));
    EXPECT_EQ(t.order(), u"ABC"_s);
    EXPECT_EQ(t.tabs.selectedIndex(), 2);

    // The point is still good: the cancelled press closed nothing, so tab 1 and its button are
    // where they were.
    QTest::mouseClick(&t.bar(), Qt::LeftButton, {}, close);
    EXPECT_EQ(t.order(), u"AC"_s);
    // The label is compared, not the index: closing "B" moves the selected "C" from index 2 to
    // index 1.
    EXPECT_EQ(t.tabs.labelAtIndex(t.tabs.selectedIndex()), u"C"_s);

    // Without close buttons a press there selects the tab.
    const TabBarItemCell& first = *t.bar().cells()[0];
    // Taken while the tabs still have their buttons, so the later click lands exactly where the
    // button was.
    const QPoint firstClose = first.closeButtonRect(first.frame()).center().toPoint();
    t.bar().setHasCloseButton(false);
    QTest::mouseClick(&t.bar(), Qt::LeftButton, {}, firstClose);
    EXPECT_EQ(t.order(), u"AC"_s);
    // "C" at index 1 was selected before, so index 0 proves that the click reached the tab.
    EXPECT_EQ(t.tabs.selectedIndex(), 0);
}

TEST(TabBarView, EachTabIsNamedForAssistiveTools)
{
    Tabs t(3);
    // Selects the middle tab, so that the loop finds exactly one child reporting itself as
    // selected and it is neither the first nor the last.
    t.tabs.selectItemAtIndex(1);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(&t.bar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::PageTabList);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* tab = bar->child(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->state().selected, i == 1);
        // Checks the way back as well: the child handed out for an index must be found again under
        // that same index.
        EXPECT_EQ(bar->indexOfChild(tab), i);
        names.append(tab->text(QAccessible::Name));
    }
    EXPECT_EQ(names, QStringList({ u"A"_s, u"B"_s, u"C"_s }));
    // The name is read again through the same bar interface, so it has to follow a label changed
    // after that interface was made.
    t.tabs.setLabel(u"猫"_s, 2);
    EXPECT_EQ(bar->child(2)->text(QAccessible::Name), u"猫"_s);
}

TEST(TabBarView, DoubleClickReloadsAPageThatCanReload)
{
    Tabs t(1);
    auto* web = new FakeWebView;
    t.tabs.addItem(u"Web"_s, web);
    // New pages are appended, so the last index is the page just added. Adding a page does not say
    // which widget reports its loading; this call does, and the tab reloads and shows progress for
    // the widget given.
    t.tabs.itemAtIndex(t.tabs.numberOfItems() - 1)->followLoadingOf(web);
    QTest::mouseDClick(&t.bar(), Qt::LeftButton, {}, t.inTab(1));
    EXPECT_EQ(web->reloads, 1);
    QTest::mouseDClick(&t.bar(), Qt::LeftButton, {}, t.inTab(0)); // a plain page: nothing
    // The count stays at 1, so the double click on "A" did not reach the other tab's page either.
    EXPECT_EQ(web->reloads, 1);

    // A page holding a web view among other views follows that one.
    auto* page = new QWidget;
    auto* inner = new FakeWebView;
    inner->setParent(page);
    t.tabs.addItem(u"Browser"_s, page);
    // The widget followed is the inner one, not the page itself, which has neither the loading
    // signals nor a reload slot.
    t.tabs.itemAtIndex(2)->followLoadingOf(inner);
    QTest::mouseDClick(&t.bar(), Qt::LeftButton, {}, t.inTab(2));
    EXPECT_EQ(inner->reloads, 1);
    emit inner->loadStarted();
    // The inner view's signal must reach the indicator of the tab that holds its page, which is
    // tab 2.
    EXPECT_FALSE(t.bar().spinnerAt(2)->isHidden());
    emit inner->loadFinished(true);
    EXPECT_TRUE(t.bar().spinnerAt(2)->isHidden());
}

TEST(TabBarView, DraggedTabsMoveWhereTheyAreDropped)
{
    // A destination counts the gaps between tabs before the move: gap 0 is before the first tab,
    // gap 4 after the fourth. The left half of tab i means gap i, the right half gap i + 1. Moving
    // "B" from index 1 to gap 3 puts it before "D", giving "ACBD". Gaps 1 and 2 border "B" itself,
    // so they would move nothing and count as -1.
    const struct {
        const char* name;
        int dragged;
        int overTab; // -1: at x below
        bool rightHalf;
        // Read only when overTab is -1; the other cases leave it at 0.
        int x;
        int dest;
        const char* order;
    } cases[] = {
        { "own left half", 1, 1, false, 0, -1, "ABCD" },
        { "own right half", 1, 1, true, 0, -1, "ABCD" },
        { "left half of the next tab", 1, 2, false, 0, -1, "ABCD" },
        { "right half of another tab", 1, 2, true, 0, 3, "ACBD" },
        { "right half of an earlier tab", 3, 0, true, 0, 1, "ADBC" },
        { "left of the first tab", 3, -1, false, 5, 0, "DABC" },
        { "right of the last tab", 0, -1, false, 590, 4, "BCDA" },
    };
    for (const auto& c : cases) {
        Tabs t(4);
        // Set before the press, so the cases that drag "A" or "D" move a tab that is not the
        // selected one.
        t.tabs.selectItemAtIndex(1); // "B" stays selected whatever moves
        QTest::mousePress(&t.bar(), Qt::LeftButton, {}, t.inTab(c.dragged));
        // The first tab starts at 10, so x 5 is before it. A height of 11 is the middle of the 22
        // high bar.
        const QPoint at = c.overTab >= 0 ? t.inTab(c.overTab, c.rightHalf) : QPoint(c.x, 11);

        QMimeData data;
        // The drag carries the tab's index as decimal text, such as "1" for "B".
        data.setData(TabBarView::kDragMimeType, QByteArray::number(c.dragged));
        // The events are sent straight to the bar without a running drag, so the source has to be
        // marked by hand. The bar takes tab drags only from itself, and without the mark it would
        // refuse every case.
        markDragSource(data, &t.bar());
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&t.bar(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&t.bar(), &move);
        EXPECT_EQ(t.bar().destIndex(), c.dest) << c.name;
        EXPECT_EQ(move.isAccepted(), c.dest >= 0) << c.name;

        // The drop is sent even where the move was refused: the order must hold then too.
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&t.bar(), &drop);
        EXPECT_EQ(t.order(), QString::fromLatin1(c.order)) << c.name;
        // "B" is looked up by label because its index follows the moves; in "DABC" it is 2.
        EXPECT_EQ(t.tabs.labelAtIndex(t.tabs.selectedIndex()), u"B"_s) << c.name;
        // A finished drop must clear the destination, or the bar would go on showing a target.
        EXPECT_EQ(t.bar().destIndex(), -1) << c.name;
        // Ends the press from the start of the case, after the checks, so that it cannot influence
        // them.
        QTest::mouseRelease(&t.bar(), Qt::LeftButton, {}, at);
    }
}

TEST(TabBarView, TabDragsFromElsewhereAreRefused)
{
    Tabs t(3);
    Tabs other(3);
    // The press is on the very tab the data names, so the only thing wrong with these drags is
    // their source: one has no mark, the other names another bar.
    QTest::mousePress(&t.bar(), Qt::LeftButton, {}, t.inTab(0));
    for (QObject* source :
        { static_cast<QObject*>(nullptr), static_cast<QObject*>(&other.bar()) }) {
        QMimeData data;
        data.setData(TabBarView::kDragMimeType, "0");
        if (source)
            markDragSource(data, source);
        // A place that would be valid for the bar's own drag: tab 0 dropped at gap 3 would give
        // "BCA", so an unchanged "ABC" shows the refusal.
        const QPoint at = t.inTab(2, true);
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&t.bar(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&t.bar(), &move);
        EXPECT_FALSE(move.isAccepted());
        EXPECT_EQ(t.bar().destIndex(), -1);
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&t.bar(), &drop);
        EXPECT_EQ(t.order(), u"ABC"_s);
    }
    QTest::mouseRelease(&t.bar(), Qt::LeftButton, {}, t.inTab(0));
}

// A page's picture widens its tab when the tabs follow their labels, and is painted before
// the label (the bar is kept as a picture when $YOMIRA_GRAB_DIR names a folder).
TEST(TabBarView, APagePictureWidensItsTabAndIsDrawnBeforeTheLabel)
{
    Tabs t(2);
    t.bar().setAccordingToLabelWidth(true);
    t.tabs.setLabel(u"Word search"_s, 0);
    // Lays the bar out now, so the width read next already belongs to the new label.
    t.bar().updateMatrixAndMenu();
    const qreal plain = t.bar().cells().at(0)->frame().width();
    // The label as wide as the style draws it: whole.
    std::vector<TabDrawStep> steps;
    // With a list of steps and no painter, the canvas only records what the cell draws. The
    // recorded text must equal the label, so a shortened one would not match.
    TabCanvas canvas(nullptr, &steps, QApplication::palette());
    t.bar().cells().at(0)->draw(canvas);
    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(),
        [](const TabDrawStep& step) { return step.text == u"Word search"_s; }));

    QPixmap picture(20, 40);
    // One flat colour survives the scaling, so the search below can look for an exact match.
    picture.fill(Qt::darkGreen);
    t.tabs.itemAtIndex(0)->setImage(picture);
    t.bar().updateMatrixAndMenu();
    const TabBarItemCell& cell = *t.bar().cells().at(0);
    EXPECT_FALSE(cell.image().isNull());
    // The picture is drawn no higher than the label. At a label height of 16, the 20 by 40 picture
    // shrinks to 8 by 16, so the tab may grow by at most 8 plus 2 for rounding and spacing.
    const qreal labelHeight = QFontMetricsF(QApplication::font()).height();
    EXPECT_GT(cell.frame().width(), plain);
    EXPECT_LE(cell.frame().width() - plain, 20 * labelHeight / 40 + 2);

    // Searches the pixels because this is about the real painting, not the recorded steps. Both
    // loops stop at the first match.
    QImage shown = t.bar().grab().toImage();
    bool green = false;
    for (int x = 0; x < shown.width() && !green; ++x) {
        for (int y = 0; y < shown.height() && !green; ++y)
            green = shown.pixelColor(x, y) == QColor(Qt::darkGreen);
    }
    EXPECT_TRUE(green) << "the picture is painted";
    // An unset variable reads as empty, so an ordinary run writes no file.
    if (const QString folder = qEnvironmentVariable("YOMIRA_GRAB_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(shown.save(QDir(folder).filePath(u"tab-bar-picture.png"_s)));
    }
}

TEST(TabBarView, TextDropsFollowEachPagesFlags)
{
    Tabs t(3);
    t.tabs.itemAtIndex(1)->setAcceptDrag(TabDrop::kAcceptsText | TabDrop::kSelectsOnDrag);
    t.tabs.itemAtIndex(2)->setAcceptDrag(TabDrop::kSelectsOnDrag);
    // One notifier serves all bars, so the spy is set up before the first case and collects the
    // drops of all three.
    QSignalSpy dropped(&TabDropNotifier::instance(), &TabDropNotifier::textDroppedOnTabView);
    const struct {
        int tab;
        bool accepted;
        // The container is shared by the cases, so the selection carries over: it starts at 0,
        // goes to 2 and then to 1. Selecting the page and taking the text are separate flags.
        int selected;
    } cases[] = {
        { 0, false, 0 }, // no flags: no part in drops
        { 2, false, 2 }, // shows its page, takes no text
        { 1, true, 1 },
    };
    for (const auto& c : cases) {
        QMimeData data;
        data.setText(u"猫"_s);
        // Qt hands moves and drops to the widget that accepted the drag's entry.
        QDragEnterEvent enter(t.inTab(c.tab), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&t.bar(), &enter);
        QDragMoveEvent move(t.inTab(c.tab), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&t.bar(), &move);
        EXPECT_EQ(move.isAccepted(), c.accepted) << c.tab;
        EXPECT_EQ(t.tabs.selectedIndex(), c.selected) << c.tab;
        QDropEvent drop(t.inTab(c.tab), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&t.bar(), &drop);
        EXPECT_EQ(drop.isAccepted(), c.accepted) << c.tab;
    }
    // Three drops were sent but only tab 1 takes text, so there is one signal. This stops the test
    // on failure because the next line reads the first entry.
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped[0][1].toString(), u"猫"_s);
}

TEST(TabBarView, ContextMenusOfferTheTagsThatApply)
{
    // An empty allowed list means no restriction. With several pages the menu gains 4202 and, on a
    // tab, 4212; 4211 is missing on the first tab and 4210 on the last. The bar's own menu lacks
    // the tags that concern one tab, such as 4201 and 4220.
    const struct {
        const char* name;
        int pages;
        int tab; // -1: the bar
        QList<int> allowed;
        QList<int> tags;
    } cases[] = {
        { "bar, one page", 1, -1, {}, { 4200, 4221, 4230 } },
        { "bar, three pages", 3, -1, {}, { 4200, 4202, 4221, 4230 } },
        { "lone tab", 1, 0, {}, { 4200, 4201, 4220, 4221, 4222, 4223, 4230 } },
        { "first of three", 3, 0, {},
            { 4200, 4201, 4202, 4210, 4212, 4220, 4221, 4222, 4223, 4230 } },
        { "last of three", 3, 2, {},
            { 4200, 4201, 4202, 4211, 4212, 4220, 4221, 4222, 4223, 4230 } },
        { "restricted", 3, 1, { 4221, 4230 }, { 4221, 4230 } },
    };
    for (const auto& c : cases) {
        Tabs t(c.pages);
        t.bar().setContextMenuTags(c.allowed);
        // Three tabs of 180 end at 550, so x 595 is on the bar but on no tab.
        const QPoint at = c.tab >= 0 ? t.inTab(c.tab) : QPoint(595, 11);
        const std::unique_ptr<QMenu> menu = t.bar().menuForEvent(at);
        ASSERT_NE(menu, nullptr) << c.name;
        EXPECT_EQ(tagsOf(menu.get()), c.tags) << c.name;
        // The item remembers which tab the menu was opened on, with -1 for the bar itself.
        EXPECT_EQ(itemTagged(*menu, 4230)->property("tabIndex").toInt(), c.tab) << c.name;
    }
}

TEST(TabBarView, LabelWidthItemTurnsOnAndOff)
{
    Tabs t(2);
    // Each pass opens a new menu. Its check mark shows the state before the trigger, hence the
    // opposite of what is expected after it: unchecked, then checked, then unchecked again.
    for (bool expected : { true, false, true }) {
        const std::unique_ptr<QMenu> menu = t.bar().menuForEvent(t.inTab(0));
        QAction* item = itemTagged(*menu, 4221);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isChecked(), !expected);
        item->trigger();
        EXPECT_EQ(t.tabs.isAccordingToStringWidth(), expected);
    }
}

TEST(TabBarView, StyleChosenInOneBarChangesEveryBar)
{
    Tabs first(2);
    // Has to come after the first container, whose private preferences it then shares; that is how
    // the choice made in one bar reaches the other.
    TabView second;
    second.addItem(u"X"_s, new QWidget);
    EXPECT_EQ(first.bar().cellClass().name, u"TBISafariStyleCell"_s);

    const std::unique_ptr<QMenu> menu = first.bar().menuForEvent(QPoint(595, 11));
    QMenu* styles = itemTagged(*menu, 4230)->menu();
    ASSERT_NE(styles, nullptr);
    ASSERT_EQ(styles->actions().size(), 2);
    EXPECT_TRUE(styles->actions()[0]->isChecked());
    // Triggering the entry stores the style's name in the preferences and also changes the bars
    // that already exist.
    styles->actions()[1]->trigger();

    EXPECT_EQ(
        defaultsObjectForKey(u"tab:styleClassName"_s).toString(), u"TBIImageFrameStyleCell"_s);
    for (TabView* tabs : { &first.tabs, &second }) {
        EXPECT_EQ(tabs->tabBarView().cellClass().name, u"TBIImageFrameStyleCell"_s);
        // The second style is 26 high against the 22 of the first, so the change shows in the
        // geometry and not just in the name.
        EXPECT_EQ(tabs->tabBarView().height(), 26);
    }
    EXPECT_EQ(first.tabs.tabView().y(), 26);
    // A new container starts in the stored style; an unknown name means the first one.
    TabView third;
    EXPECT_EQ(third.tabBarView().cellClass().name, u"TBIImageFrameStyleCell"_s);
    // The name belongs to no style, so the bar falls back. It is written while the container
    // exists, which shows that a running bar follows the preference as well.
    defaultsSetObjectForKey(u"NSView"_s, u"tab:styleClassName"_s);
    EXPECT_EQ(third.tabBarView().cellClass().name, u"TBISafariStyleCell"_s);
}

TEST(TabView, WidthsFromThePreferences)
{
    Tabs t(3);
    EXPECT_EQ(t.tabs.tabDefaultWidth(), 180);
    EXPECT_EQ(t.tabs.tabMinWidth(), 100);
    EXPECT_EQ(t.bar().tabDefaultWidth(), 180);
    EXPECT_EQ(t.bar().tabMinWidth(), 100);

    // The container and the bar set their own limits on the same stored number, so the two can
    // differ. The cases run on one container, and each starts from the one before: a minimum of 0
    // after 120 gives 100 again, so it means the default and not the last good value.
    const struct {
        const char* key;
        int value;
        int container;
        int bar;
    } cases[] = {
        { "tab:minWidth", 30, 30, 100 }, // the bar takes only more than 44
        { "tab:minWidth", 120, 120, 120 },
        { "tab:minWidth", 0, 100, 100 },
        { "tab:defaultWidth", 1600, 1600, 180 }, // the bar takes only less than 1600
        { "tab:defaultWidth", 150, 150, 150 },
    };
    for (const auto& c : cases) {
        // Writing the preference is all that is done here; the container and the bar have to
        // notice it themselves.
        defaultsSetIntegerForKey(c.value, QString::fromLatin1(c.key));
        const bool min = QByteArray(c.key) == "tab:minWidth";
        EXPECT_EQ(min ? t.tabs.tabMinWidth() : t.tabs.tabDefaultWidth(), c.container)
            << c.key << c.value;
        EXPECT_EQ(min ? t.bar().tabMinWidth() : t.bar().tabDefaultWidth(), c.bar)
            << c.key << c.value;
    }
    // The new default width is laid out at once: three tabs of 150.
    EXPECT_FLOAT_EQ(float(t.bar().cells()[0]->width()), 150);
}

TEST(TabView, PageSelectedAfterClosingTheSelectedOne)
{
    // The logic number is a preference: 0 goes back to the page selected or added last, 1 takes
    // the page to the right, 2 makes no choice. With logic 0, closing "C" after selecting "B" and
    // "C" gives "B"; if "E" was added in between, adding counts as the latest use and "E" wins.
    const struct {
        const char* name;
        int logic;
        QList<int> selections; // pages selected in turn, the last one is closed
        bool addAfter; // a page "E" added after the selections
        QString closed;
        QString selected; // empty: the stack's own choice, whatever it is
    } cases[] = {
        { "most recent", 0, { 1, 2 }, false, u"C"_s, u"B"_s },
        { "added later", 0, { 1, 2 }, true, u"C"_s, u"E"_s },
        { "right neighbour", 1, { 1, 2 }, false, u"C"_s, u"D"_s },
        { "last page, right neighbour", 1, { 1, 3 }, false, u"D"_s, {} },
        { "no choice", 2, { 1, 2 }, false, u"C"_s, {} },
    };
    for (const auto& c : cases) {
        Tabs t(4);
        // Written after the container is built, because each case brings private preferences of
        // its own and the number has to land in those.
        defaultsSetIntegerForKey(c.logic, u"tab:selectionLogic"_s);
        for (int page : c.selections)
            t.tabs.selectItemAtIndex(page);
        if (c.addAfter)
            t.tabs.addItem(u"E"_s, new QWidget);
        // "E" is added at the end, so the index of the page selected last still names the page to
        // close.
        t.tabs.removeItemAtIndex(c.selections.back());
        EXPECT_FALSE(t.order().contains(c.closed)) << c.name;
        // Whatever the logic, some page stays selected while pages are left, even where the table
        // names none.
        ASSERT_GE(t.tabs.selectedIndex(), 0) << c.name;
        if (!c.selected.isEmpty()) {
            EXPECT_EQ(t.tabs.labelAtIndex(t.tabs.selectedIndex()), c.selected) << c.name;
        }
        // The bar keeps a selected cell of its own, which must follow the page that took over.
        EXPECT_EQ(t.bar().selectedCellIndex(), t.tabs.selectedIndex()) << c.name;
    }

    Tabs t(3);
    t.tabs.selectItemAtIndex(2);
    t.tabs.removeItemAtIndex(0);
    EXPECT_EQ(t.tabs.labelAtIndex(t.tabs.selectedIndex()), u"C"_s) << "closing another page";
    // An index past the end is ignored, so both remaining pages stay.
    t.tabs.removeItemAtIndex(7);
    EXPECT_EQ(t.order(), u"BC"_s);
}

TEST(TabView, BarShownOnlyForSeveralPages)
{
    for (bool separator : { true, false }) {
        Tabs t(1);
        t.tabs.setSeparatorShown(separator);
        t.tabs.setTabShownAlways(false);
        EXPECT_TRUE(t.bar().isHidden());
        // With the bar hidden, the separator takes one of the 300 rows. Once the bar is shown it
        // takes 22 and the separator nothing more, so the later height is the same in both passes.
        EXPECT_EQ(t.tabs.tabView().height(), separator ? 299 : 300);
        t.tabs.addItem(u"B"_s, new QWidget);
        EXPECT_FALSE(t.bar().isHidden());
        EXPECT_EQ(t.tabs.tabView().height(), 300 - 22);
        // Overrides the number of pages: the bar goes although there are two.
        t.tabs.setTabShown(false);
        EXPECT_TRUE(t.bar().isHidden());
    }
}

TEST(TabView, LabelsMoveWithTheirPagesAndGoWithThem)
{
    Tabs t(3);
    QWidget* a = t.tabs.viewAtIndex(0);
    // The second number is the page's index after the move, not a gap as in a drag: "A" ends up at
    // 2 and the others close up to the left.
    t.tabs.moveItem(0, 2);
    EXPECT_EQ(t.order(), u"BCA"_s);
    EXPECT_EQ(t.tabs.indexOfView(a), 2);
    // The page stack has to be reordered with the items, or a tab would show its neighbour's page.
    EXPECT_EQ(t.tabs.tabView().widget(2), a);
    EXPECT_EQ(t.bar().cells()[2]->stringValue(), u"A"_s);
    // Addresses the place where "A" is now, so a label kept under the old index would show up
    // here.
    t.tabs.setLabel(u"Z"_s, 2);
    EXPECT_EQ(t.bar().cells()[2]->stringValue(), u"Z"_s);

    t.tabs.removeAllItems();
    EXPECT_EQ(t.tabs.numberOfItems(), 0);
    // Asking for a label that no longer exists gives an empty string, and asking for a null view
    // gives -1.
    EXPECT_EQ(t.tabs.labelAtIndex(0), QString());
    EXPECT_TRUE(t.bar().cells().empty());
    EXPECT_EQ(t.tabs.indexOfView(nullptr), -1);
}

TEST(TabView, CommaAndPeriodAskTheWindowForAnotherTab)
{
    const PrivateSettings settings;
    TabHost host;
    // The host is the container's parent and window, so it is the one asked for another tab; as
    // the parent it also deletes the container.
    auto* tabs = new TabView(&host);
    tabs->addItem(u"A"_s, new QWidget);
    // The keypad modifier counts as no modifier, so the keypad's comma and period work too. Any
    // other modifier tried here leaves the key alone.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* action;
    } cases[] = {
        { Qt::Key_Comma, {}, "previous" },
        { Qt::Key_Comma, Qt::KeypadModifier, "previous" },
        { Qt::Key_Period, {}, "next" },
        { Qt::Key_Period, Qt::KeypadModifier, "next" },
        { Qt::Key_Comma, Qt::ControlModifier, nullptr },
        { Qt::Key_Period, Qt::AltModifier, nullptr },
        { Qt::Key_A, {}, nullptr },
    };
    for (const auto& c : cases) {
        host.actions.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QCoreApplication::sendEvent(tabs, &press);
        EXPECT_EQ(
            host.actions, c.action ? QStringList({ QString::fromLatin1(c.action) }) : QStringList())
            << c.key << " " << int(c.modifiers);
        // A key that is not used must stay unaccepted, so that others can still handle it.
        EXPECT_EQ(press.isAccepted(), c.action != nullptr);
    }
}

TEST(TabView, WebPagesShowTheirLoadingOnTheirTabs)
{
    Tabs t(1);
    auto* web = new FakeWebView;
    t.tabs.addItem(u"Web"_s, web);
    t.tabs.itemAtIndex(t.tabs.numberOfItems() - 1)->followLoadingOf(web);
    // The indicators exist from the start and are only hidden while nothing loads. The checks
    // below go through this pointer, so a null has to stop the test.
    ASSERT_NE(t.bar().spinnerAt(1), nullptr);
    EXPECT_TRUE(t.bar().spinnerAt(1)->isHidden());

    emit web->loadStarted();
    EXPECT_TRUE(t.tabs.itemAtIndex(1)->isLoading());
    EXPECT_FALSE(t.bar().spinnerAt(1)->isHidden());
    EXPECT_TRUE(t.bar().spinnerAt(1)->isAnimating());
    EXPECT_FALSE(t.bar().progressIndicatorAt(1)->isHidden());
    EXPECT_TRUE(t.bar().cells()[1]->isLoading());
    // The other tab's indicator stays hidden, as loading belongs to one page and not to the bar.
    EXPECT_TRUE(t.bar().spinnerAt(0)->isHidden());

    emit web->loadProgress(40);
    EXPECT_DOUBLE_EQ(t.bar().progressIndicatorAt(1)->doubleValue(), 0.4);
    // A layout keeps the indicators of a loading page.
    t.tabs.addItem(u"C"_s, new QWidget);
    EXPECT_FALSE(t.bar().spinnerAt(1)->isHidden());

    emit web->loadFinished(true);
    EXPECT_FALSE(t.tabs.itemAtIndex(1)->isLoading());
    EXPECT_TRUE(t.bar().spinnerAt(1)->isHidden());
    EXPECT_FALSE(t.bar().spinnerAt(1)->isAnimating());
    EXPECT_TRUE(t.bar().progressIndicatorAt(1)->isHidden());

    // Fewer tabs, fewer indicators.
    t.tabs.removeItemAtIndex(2);
    // The later page goes first, so index 1 still means the web page here. One tab is left, and
    // there is no indicator for index 1 any more.
    t.tabs.removeItemAtIndex(1);
    EXPECT_EQ(t.bar().spinnerAt(1), nullptr);
}

TEST(TabBarView, BothStylesPaintEveryVisibleTab)
{
    for (const TabStyle& style : TabStyles::all()) {
        Tabs t(8);
        auto* web = new FakeWebView;
        t.tabs.addItem(u"ウェブ"_s, web);
        t.tabs.itemAtIndex(t.tabs.numberOfItems() - 1)->followLoadingOf(web);
        // Nine pages do not all fit in 600. At index 8 the web page would be clipped, so it is
        // brought to index 1, among the five visible tabs. Index 2 is then "B".
        t.tabs.moveItem(8, 1);
        t.tabs.selectItemAtIndex(2);
        t.bar().setCellClass(style);
        emit web->loadStarted();
        emit web->loadProgress(60);
        std::vector<TabDrawStep> steps;
        t.bar().setDrawingRecorder(&steps);
        const QImage image = t.tabs.grab().toImage();
        // The bar keeps only a pointer to the list, and the list is destroyed before the
        // container, so it is taken away again as soon as the picture is made.
        t.bar().setDrawingRecorder(nullptr);
        yomira::test::keepGrab(image, qPrintable(u"tabs-"_s + style.name + u".png"_s));

        QStringList labels;
        for (const TabDrawStep& step : steps) {
            // A cell also draws things other than text, so only the text steps are compared. Their
            // order is the tab order from left to right, and clipped pages draw none.
            if (step.kind == TabDrawStep::Kind::Text)
                labels.append(step.text);
        }
        EXPECT_EQ(labels, QStringList({ u"A"_s, u"ウェブ"_s, u"B"_s, u"C"_s, u"D"_s }))
            << style.name.toStdString();
        // The bar's height follows the style; the pages start under it.
        EXPECT_EQ(t.tabs.tabView().y(), int(style.barHeight()));
        EXPECT_FALSE(t.bar().spinnerAt(1)->isHidden());
    }
}

#include "TabViewTest.moc"
