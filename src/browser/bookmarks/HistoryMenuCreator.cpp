/*
 * Rebuilds the part of a menu behind its fixed items from the history whenever the menu is about
 * to show. The numbers are worked out first by a function that touches no menu, then pages,
 * separator and day submenus are added in that order. A day submenu starts empty and asks the
 * history for its pages when it opens, so opening the main menu lists the pages of the most recent
 * day alone. Choosing a page runs the opener that the creator holds.
 */
#include "browser/bookmarks/HistoryMenuCreator.h"

#include <algorithm>

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QUrl>

#include "browser/bookmarks/BookmarkIconDatabase.h"
#include "browser/bookmarks/BookmarkMenus.h"
#include "browser/bookmarks/WebHistory.h"
#include "util/text/YomiraText.h"
#include "widgets/ExMenu.h"

namespace {

// 51 is 25 + 1 + 25, so a shortened title is as long as the longest one left whole: one of 52
// characters loses its middle two and gains the ellipsis.
constexpr qsizetype kLongestTitle = 51;
constexpr qsizetype kTitleEnds = 25;

} // namespace

HistoryMenuCounts countHistoryMenuItems(int fixedItems, int days, int mostRecentDayItems)
{
    HistoryMenuCounts counts;
    // Without days the page count is ignored, so all that remains is the fixed items.
    const int recent = days > 0 ? mostRecentDayItems : 0;
    counts.shown = std::min(recent, HistoryMenuCreator::kMostRecentDayItems);
    counts.overflow = recent - counts.shown;
    // When all pages of the most recent day are shown, that day needs no submenu. With 2 fixed
    // items, 3 days and 10 recent pages: shown 10, overflow 0, dayMenus 2, separatorIndex 12,
    // total 15.
    counts.dayMenus = days > 0 && counts.overflow == 0 ? days - 1 : days;
    counts.total = fixedItems + counts.shown + counts.dayMenus;
    if (counts.dayMenus > 0) {
        counts.separatorIndex = fixedItems + counts.shown;
        ++counts.total;
    }
    return counts;
}

QString historyItemMenuTitle(const QString& title, const QString& urlString)
{
    QString text = !title.isEmpty() ? title
        : !urlString.isEmpty()      ? urlString
                                    : yomiraText(QT_TRANSLATE_NOOP("Yomira", "Untitled"));
    if (text.size() <= kLongestTitle)
        return text;
    return text.left(kTitleEnds) + QChar(0x2026) + text.right(kTitleEnds);
}

HistoryMenuCreator::HistoryMenuCreator(
    QMenu& menu, int fixedItems, WebHistory& history, Opener open)
    : QObject(&menu)
    , mMenu(menu)
    , mFixedItems(fixedItems)
    , mHistory(history)
    , mOpen(std::move(open))
{
    connect(&menu, &QMenu::aboutToShow, this, &HistoryMenuCreator::update);
}

void HistoryMenuCreator::update()
{
    // This list is a copy, so removing actions from the menu does not shift the indexes of the
    // loop.
    const QList<QAction*> items = mMenu.actions();
    for (qsizetype i = mFixedItems; i < items.size(); ++i)
        removeOwnItem(mMenu, items[i]);

    const std::vector<QDate> days = mHistory.orderedLastVisitedDays();
    const WebHistoryItems recent
        = days.empty() ? WebHistoryItems() : mHistory.orderedItemsLastVisitedOnDay(days.front());
    const HistoryMenuCounts counts = countHistoryMenuItems(
        mFixedItems, static_cast<int>(days.size()), static_cast<int>(recent.size()));
    // Without history the menu keeps its first item alone.
    if (mFixedItems > 0 && mFixedItems <= items.size())
        items[mFixedItems - 1]->setVisible(counts.total > mFixedItems);

    for (int i = 0; i < counts.shown; ++i)
        mMenu.addAction(pageItem(mMenu, recent[i]));
    // Leaving here keeps a separator from trailing at the end of the menu.
    if (counts.dayMenus == 0)
        return;
    mMenu.addSeparator();
    // The most recent day has a submenu only for its pages beyond those shown.
    for (size_t d = counts.overflow > 0 ? 0 : 1; d < days.size(); ++d) {
        const QDate day = days[d];
        auto* dayMenu = new ExMenu(
            QLocale::system().toString(day, yomiraText(QT_TRANSLATE_NOOP("Yomira", "ddd, MMMM d"))),
            &mMenu);
        dayMenu->setRepresentedObject(day);
        // The submenu is itself the sender, so the captured pointer is valid whenever this runs;
        // the day is captured by value because the local list is gone by then.
        connect(dayMenu, &QMenu::aboutToShow, this,
            [this, dayMenu, day] { fillDayMenu(*dayMenu, day); });
        mMenu.addMenu(dayMenu);
    }
}

void HistoryMenuCreator::fillDayMenu(QMenu& dayMenu, const QDate& day)
{
    // The submenu can open more than once before the main menu is refilled; without clearing, its
    // pages would be listed twice.
    dayMenu.clear();
    // The days are asked for again because the history may have changed since the submenu was
    // made.
    const std::vector<QDate> days = mHistory.orderedLastVisitedDays();
    const WebHistoryItems items = mHistory.orderedItemsLastVisitedOnDay(day);
    // The whole date tells the most recent day: the same day of another year is another day.
    const qsizetype skipped
        = !days.empty() && days.front() == day ? kMostRecentDayItems : 0;
    // With 20 pages on the most recent day this starts at index 16 and lists the last four; with
    // 16 or fewer it lists none.
    for (qsizetype i = skipped; i < items.size(); ++i)
        dayMenu.addAction(pageItem(dayMenu, items[i]));
}

QAction* HistoryMenuCreator::pageItem(QMenu& parent, const WebHistoryItem& item)
{
    // The menu that shows the action is its parent, so clearing a day submenu also deletes its
    // page items.
    auto* action = new QAction(historyItemMenuTitle(item.title, item.urlString), &parent);
    action->setObjectName(kItemName);
    action->setData(QUrl(item.urlString));
    if (faviconsInMenus()) {
        const QIcon icon
            = BookmarkIconDatabase::sharedInstance().iconForFaviconURLString(item.urlString);
        if (!icon.isNull())
            action->setIcon(icon);
    }
    connect(action, &QAction::triggered, this, [this, action] {
        if (mOpen)
            mOpen(action);
    });
    return action;
}
