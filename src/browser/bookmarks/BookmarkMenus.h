#pragma once

// The menus that list bookmarks: a folder button's pop-up, the clip button's, and the items of
// the Bookmarks menu. A leaf's item is named "openBookmarkAction" and carries the bookmark's
// information dictionary as data (what BrowserPane::openBookmarkAction reads); choosing it
// calls the opener. A folder's item carries a submenu. Main thread only.
//
//   std::unique_ptr<QMenu> menu = bookmarksMenuForFolder(*folder, true, faviconsInMenus(),
//       [pane](QAction* item) { pane->openBookmarkAction(item); });
//   menu->popup(position);

#include <functional>
#include <memory>

#include <QString>

#include "browser/Bookmark.h"

class QAction;
class QMenu;

using BookmarkOpener = std::function<void(QAction* item)>;

inline const QString kOpenBookmarkItemName = QStringLiteral("openBookmarkAction");

// Whether menus of bookmarks and history show favicons ("web:useFavicon" and
// "web:faviconBookmarkMenu" both on).
bool faviconsInMenus();

// A new item in the menu for the bookmark, with the bookmark's icon when images are wanted;
// a leaf's item opens it through the opener.
QAction* bookmarkMenuItem(
    QMenu& menu, const Bookmark& bookmark, bool images, const BookmarkOpener& open);

// A new menu titled "" with one item per bookmark in order; folders get submenus of their
// children when recursing and are left out otherwise; a bookmark without a title or an icon
// is left out.
std::unique_ptr<QMenu> bookmarksMenuForList(
    const BookmarkList& bookmarks, bool recurse, bool images, const BookmarkOpener& open);
std::unique_ptr<QMenu> bookmarksMenuForFolder(
    const Bookmark& folder, bool recurse, bool images, const BookmarkOpener& open);

// Takes the item out of the menu and deletes it, with its submenu, once it is the menu's own.
void removeOwnItem(QMenu& menu, QAction* item);
