/*
 * Checks how a History menu is built from recorded visits. The pure functions for counts and
 * titles are tested on their own; the fixture then joins a menu, a history and a creator, records
 * visits, emits aboutToShow as Qt does when a menu opens, and reads the items back. Page items
 * come first, up to sixteen of the most recent day, then a separator and day submenus. A submenu
 * is filled by its own aboutToShow, so its signal has to be sent before its items are read.
 */
#include "browser/bookmarks/HistoryMenuCreator.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QUrl>

#include "BookmarkMenuPictures.h"
#include "browser/bookmarks/WebHistory.h"
#include "gui/core/GuiTestSupport.h"
#include "support/QStringPrinters.h"
#include "util/process/Defaults.h"

namespace {

// "Clear History" and the separator behind it; SetUp has to add exactly this many items before it
// builds the creator.
constexpr int kFixedItems = 2;

// The visible items' texts, "-" for a separator.
QStringList shownTitles(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* item : menu.actions()) {
        // Hidden items are left out because the second fixed item, the separator, stays in the
        // menu without showing while there is no history.
        if (item->isVisible())
            titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return titles;
}

QStringList pageTitles(const QString& stem, int first, int last)
{
    QStringList titles;
    // Both ends are included: 17 to 20 gives four titles.
    for (int i = first; i <= last; ++i)
        titles << stem + QString::number(i);
    return titles;
}

// The History menu with its two fixed items, filled from its own history.
class HistoryMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        defaultsSetObjectForKey(false, QStringLiteral("web:useFavicon"));
        menu.addAction(QStringLiteral("Clear History"));
        menu.addSeparator();
        // The callback notes the address stored in the item's data instead of loading it, so a
        // test can see what a click would open.
        creator = new HistoryMenuCreator(menu, kFixedItems, history,
            [this](QAction* item) { opened << item->data().toUrl(); });
    }

    // Pages "<stem>1" to "<stem><count>" visited on the day, the first the most recently.
    void visit(const QDate& day, const QString& stem, int count)
    {
        // Numbers run against time: with a count of 3, page 3 is visited at 12:00, page 2 at 12:01
        // and page 1 at 12:02. The highest count used here, 20, ends at 12:19 and so stays on the
        // day.
        const QDateTime noon(day, QTime(12, 0));
        for (int i = count; i >= 1; --i) {
            history.recordVisit(QStringLiteral("http://127.0.0.1/%1%2.html").arg(stem).arg(i),
                stem + QString::number(i), noon.addSecs(60 * (count - i)));
        }
    }

    // The day submenu of the item, filled as it is when it opens.
    static QMenu* openedDayMenu(QAction* item)
    {
        // Null for a null item and for an item without a submenu, so a caller can assert on the
        // result.
        QMenu* day = item ? item->menu() : nullptr;
        if (day)
            emit day->aboutToShow();
        return day;
    }

    // Read once for each test, so its visits and its expected day titles use one date.
    const QDate today = QDate::currentDate();
    PrivateSettings settings;
    // Declared before the menu and so destroyed after it.
    WebHistory history;
    QMenu menu;
    HistoryMenuCreator* creator = nullptr;
    QList<QUrl> opened;
};

} // namespace

TEST(HistoryMenuCounts, FollowTheDaysAndTheMostRecentDaysPages)
{
    // Traced for 1 day and 20 pages: 2 fixed + 16 shown + 1 separator + 1 day menu = 20, with 4
    // left over and the separator at 2 + 16 = 18. With 16 pages everything fits, so there is
    // neither separator nor day menu. Of 2 days with 10 pages only the earlier one gets a menu, 2
    // + 10 + 1 + 1 = 14; with 17 pages on the most recent of 3 days that day needs one too, 2 + 16
    // + 1 + 3 = 22.
    const struct {
        int days;
        int recent;
        HistoryMenuCounts counts;
    } cases[] = {
        // total, dayMenus, shown, overflow, separator index
        { 0, 0, { 2, 0, 0, 0, -1 } },
        { 1, 5, { 7, 0, 5, 0, -1 } },
        { 1, 16, { 18, 0, 16, 0, -1 } },
        { 1, 20, { 20, 1, 16, 4, 18 } },
        { 2, 10, { 14, 1, 10, 0, 12 } },
        { 3, 17, { 22, 3, 16, 1, 18 } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countHistoryMenuItems(kFixedItems, c.days, c.recent), c.counts)
            << c.days << " days, " << c.recent << " pages";
    }
}

TEST(HistoryMenuTitles, LongTitlesKeepTheirEnds)
{
    // 25 + 10 + 25 = 60 characters lose their middle and become 25 + 1 + 25 = 51. A title of 51
    // stays whole and 52 is the first length to be cut. An empty title falls back to the address,
    // and without an address to "Untitled".
    const QString sixty = QStringLiteral("A").repeated(25) + QStringLiteral("m").repeated(10)
        + QStringLiteral("Z").repeated(25);
    const QString fiftyTwo = QStringLiteral("x").repeated(52);
    const struct {
        QString title;
        QString url;
        QString shown;
    } cases[] = {
        { sixty, {}, QStringLiteral("A").repeated(25) + QChar(0x2026) + QStringLiteral("Z").repeated(25) },
        { QStringLiteral("y").repeated(51), {}, QStringLiteral("y").repeated(51) },
        { fiftyTwo, {}, QStringLiteral("x").repeated(25) + QChar(0x2026) + QStringLiteral("x").repeated(25) },
        { QStringLiteral("辞書"), QStringLiteral("http://a/"), QStringLiteral("辞書") },
        { {}, QStringLiteral("http://a/"), QStringLiteral("http://a/") },
        { {}, {}, QStringLiteral("Untitled") },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(historyItemMenuTitle(c.title, c.url), c.shown) << c.title.toStdString();
        EXPECT_LE(historyItemMenuTitle(c.title, c.url).size(), 51);
    }
}

TEST_F(HistoryMenuTest, TwentyPagesOnTheOnlyDayShowSixteenAndTheRestInTheDayMenu)
{
    visit(today, QStringLiteral("Page "), 20);
    emit menu.aboutToShow();

    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 20);
    QStringList expected = { QStringLiteral("Clear History"), QStringLiteral("-") };
    expected << pageTitles(QStringLiteral("Page "), 1, 16) << QStringLiteral("-");
    // Formatted with the system locale, as the menu's title is, so the test does not depend on the
    // machine's language.
    expected << QLocale::system().toString(today, QStringLiteral("ddd, MMMM d"));
    EXPECT_EQ(shownTitles(menu), expected);

    QMenu* day = openedDayMenu(items.back());
    ASSERT_NE(day, nullptr);
    // The submenu holds what did not fit above, not the whole day again.
    EXPECT_EQ(shownTitles(*day), pageTitles(QStringLiteral("Page "), 17, 20));

    // A page item opens its address; opening the menu again builds it anew, not twice.
    items[2]->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), QUrl(QStringLiteral("http://127.0.0.1/Page 1.html")));
    EXPECT_EQ(items[2]->objectName(), HistoryMenuCreator::kItemName);
    // The pointers in items are not used after this signal, since building the menu anew may
    // replace the page items.
    emit menu.aboutToShow();
    EXPECT_EQ(menu.actions().size(), 20);
}

TEST_F(HistoryMenuTest, EarlierDaysGetSubmenusAndTodayNoneWhenItFits)
{
    visit(today, QStringLiteral("Today "), 10);
    // The two days between have no visits and get no submenu, so one day title is expected and not
    // three.
    visit(today.addDays(-3), QStringLiteral("Before "), 3);
    emit menu.aboutToShow();

    QStringList expected = { QStringLiteral("Clear History"), QStringLiteral("-") };
    expected << pageTitles(QStringLiteral("Today "), 1, 10) << QStringLiteral("-");
    expected << QLocale::system().toString(today.addDays(-3), QStringLiteral("ddd, MMMM d"));
    EXPECT_EQ(shownTitles(menu), expected);
    EXPECT_EQ(shownTitles(*openedDayMenu(menu.actions().back())),
        pageTitles(QStringLiteral("Before "), 1, 3));
}

TEST_F(HistoryMenuTest, WithoutHistoryOnlyTheFirstItemShows)
{
    emit menu.aboutToShow();
    // The fixed separator is hidden while nothing follows it, and shows again with the first page.
    EXPECT_EQ(shownTitles(menu), QStringList { QStringLiteral("Clear History") });
    visit(today, QStringLiteral("Page "), 1);
    emit menu.aboutToShow();
    EXPECT_EQ(shownTitles(menu),
        (QStringList { QStringLiteral("Clear History"), QStringLiteral("-"), QStringLiteral("Page 1") }));
}

// The day of the year alone would take the same day a year back for the most recent day and
// list that day's pages as its overflow.
TEST_F(HistoryMenuTest, AVisitOneYearAgoIsNotListedUnderToday)
{
    visit(today, QStringLiteral("Page "), 20);
    visit(today.addYears(-1), QStringLiteral("Old "), 3);
    emit menu.aboutToShow();

    const QList<QAction*> items = menu.actions();
    // 2 fixed + 16 pages + 1 separator + 2 day menus. Index 18 is the separator, 19 holds the rest
    // of today and 20 the day a year back.
    ASSERT_EQ(items.size(), 21);
    EXPECT_EQ(shownTitles(*openedDayMenu(items[19])), pageTitles(QStringLiteral("Page "), 17, 20));
    EXPECT_EQ(shownTitles(*openedDayMenu(items[20])), pageTitles(QStringLiteral("Old "), 1, 3));
}

TEST_F(HistoryMenuTest, TheMenuWithADaySubmenuIsGrabbed)
{
    // 18 pages are two more than fit, so today gets a submenu as well and yesterday's is the last
    // item.
    visit(today, QStringLiteral("日本語のページ "), 18);
    visit(today.addDays(-1), QStringLiteral("Yesterday's page "), 2);

    // Both menus side by side, as they stand when the submenu is open.
    menu.popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QMenu* day = menu.actions().back()->menu();
    ASSERT_NE(day, nullptr);
    // Placed at the right edge of the menu and level with its own item; both menus are measured
    // from the same origin of 20, 20.
    day->popup(QPoint(20 + menu.width(), 20 + menu.actionGeometry(menu.actions().back()).y()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(day));
    grabMenusSideBySide({ &menu, day }, QStringLiteral("history-menu-with-day-submenu"));
    EXPECT_EQ(day->actions().size(), 2);
    day->close();
    menu.close();
}
