#pragma once

// Fills the Bookmarks menu each time it opens: after the menu's fixed items, the bookmarks-bar
// folder that "web:bookmarksBar" names (0 the other browser's, 1 the own; none for any other
// value) as an item with a submenu, a separator, and the other browser's bookmarks-menu
// folder's contents. Folder submenus are filled when they open, so a deep tree costs nothing
// until it is looked at. Leaves open through the opener (BookmarkMenus.h). Main thread only.
//
//   new BookmarkMenuCreator(*bookmarksMenu, 2, [](QAction* item) { ... });

#include <functional>

#include <QObject>

#include "browser/bookmarks/BookmarkMenus.h"

class BookmarkStorage;
class QMenu;

class BookmarkMenuCreator : public QObject {
    Q_OBJECT

public:
    using StorageSource = std::function<BookmarkStorage*()>;

    // Fills the menu, which keeps its first fixedItems items, whenever it is about to show; a
    // child of the menu. The storage is asked for then (the shared one by default).
    BookmarkMenuCreator(QMenu& menu, int fixedItems, BookmarkOpener open,
        StorageSource storage = {});

    // Refills the menu now (what showing it does).
    void update();

private:
    // Items for the bookmarks; a folder's submenu is filled when it opens.
    void appendBookmarks(const BookmarkList& bookmarks, QMenu& menu);
    // A submenu titled with the folder, which lists its children each time it opens.
    QMenu* folderMenu(const BookmarkPtr& folder, bool image, QMenu& parent);

    QMenu& mMenu;
    int mFixedItems;
    BookmarkOpener mOpen;
    StorageSource mStorage;
};
