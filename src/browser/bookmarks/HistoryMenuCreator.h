#pragma once

// Fills the History menu from the web history each time it opens: after the menu's fixed
// items, the most recent day's first 16 pages, a separator, and one submenu per day, newest
// first. The most recent day has a submenu of its own only when it has more than 16 pages, and
// that submenu lists only the pages beyond them. Without history only the first fixed item
// stays (the separator after it goes). A page item carries its address (a QUrl) as data and is
// named "openHistoryItemAction"; choosing it calls the opener. Main thread only.
//
//   // "Clear History" and a separator are the two fixed items
//   new HistoryMenuCreator(*historyMenu, 2, WebHistory::sharedInstance(),
//       [](QAction* item) { browser->browserPane().openHistoryItemAction(item); });

#include <functional>

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class WebHistory;
struct WebHistoryItem;

// The counts of one filling of the History menu: `shown` pages of the most recent day stand in
// the menu, `overflow` more in its day submenu; `dayMenus` day submenus follow a separator at
// `separatorIndex`; `total` items in all. Example: 2 fixed items, one day of 20 pages -> shown
// 16, overflow 4, dayMenus 1, separatorIndex 18, total 20.
struct HistoryMenuCounts {
    int total = 0;
    int dayMenus = 0;
    int shown = 0;
    int overflow = 0;
    int separatorIndex = -1; // -1 when there are no day submenus

    friend bool operator==(const HistoryMenuCounts&, const HistoryMenuCounts&) = default;
};
HistoryMenuCounts countHistoryMenuItems(int fixedItems, int days, int mostRecentDayItems);

// The text of a page item: its title, else its address, else "Untitled"; a text over 51
// characters becomes its first 25, "…" and its last 25.
QString historyItemMenuTitle(const QString& title, const QString& urlString);

class HistoryMenuCreator : public QObject {
    Q_OBJECT

public:
    static constexpr int kMostRecentDayItems = 16;
    static inline const QString kItemName = QStringLiteral("openHistoryItemAction");

    using Opener = std::function<void(QAction* item)>;

    // Fills the menu, which keeps its first fixedItems items, whenever it is about to show; a
    // child of the menu.
    HistoryMenuCreator(QMenu& menu, int fixedItems, WebHistory& history, Opener open);

    // Refills the menu now (what showing it does).
    void update();

private:
    // A day's submenu, filled when it opens: the day's pages, for the most recent day only
    // those beyond the ones the menu shows.
    void fillDayMenu(QMenu& dayMenu, const QDate& day);
    QAction* pageItem(QMenu& parent, const WebHistoryItem& item);

    QMenu& mMenu;
    int mFixedItems;
    WebHistory& mHistory;
    Opener mOpen;
};
