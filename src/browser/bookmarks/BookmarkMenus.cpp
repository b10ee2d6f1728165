/*
 * Builds menu items from bookmarks and takes them out again. The list and folder entry points both
 * run through fillMenu, which calls itself for nested folders, so the whole tree is built at once.
 * Each leaf's item comes from bookmarkMenuItem and keeps its own copy of the opener, so the
 * caller's may go out of scope.
 */
#include "browser/bookmarks/BookmarkMenus.h"

#include <QAction>
#include <QMenu>

#include "util/process/Defaults.h"

namespace {

void fillMenu(QMenu& menu, const BookmarkList& bookmarks, bool recurse, bool images,
    const BookmarkOpener& open)
{
    for (const BookmarkPtr& bookmark : bookmarks) {
        // The icon is required even when images is false, and a folder left out takes its whole
        // content with it.
        if (!bookmark || (bookmark->isFolderType() && !recurse) || bookmark->title().isEmpty()
            || bookmark->icon().isNull())
            continue;
        QAction* item = bookmarkMenuItem(menu, *bookmark, images, open);
        if (bookmark->isFolderType()) {
            // The submenu is the menu's child, so it goes with it.
            auto* submenu = new QMenu(&menu);
            fillMenu(*submenu, bookmark->children(), recurse, images, open);
            item->setMenu(submenu);
        }
    }
}

} // namespace

bool faviconsInMenus()
{
    return defaultsBoolForKey(QStringLiteral("web:useFavicon"))
        && defaultsBoolForKey(QStringLiteral("web:faviconBookmarkMenu"));
}

QAction* bookmarkMenuItem(
    QMenu& menu, const Bookmark& bookmark, bool images, const BookmarkOpener& open)
{
    QAction* item = menu.addAction(bookmark.title());
    if (images)
        item->setIcon(bookmark.icon());
    // A folder's item gets no name, data or opener here; fillMenu hangs a submenu on it instead.
    if (bookmark.isFolderType())
        return item;
    item->setObjectName(kOpenBookmarkItemName);
    item->setData(bookmark.infoDictionary());
    QObject::connect(item, &QAction::triggered, item, [item, open] {
        if (open)
            open(item);
    });
    return item;
}

std::unique_ptr<QMenu> bookmarksMenuForList(
    const BookmarkList& bookmarks, bool recurse, bool images, const BookmarkOpener& open)
{
    auto menu = std::make_unique<QMenu>(QString());
    fillMenu(*menu, bookmarks, recurse, images, open);
    return menu;
}

std::unique_ptr<QMenu> bookmarksMenuForFolder(
    const Bookmark& folder, bool recurse, bool images, const BookmarkOpener& open)
{
    return bookmarksMenuForList(folder.children(), recurse, images, open);
}

void removeOwnItem(QMenu& menu, QAction* item)
{
    menu.removeAction(item);
    // A submenu added as a menu brings its own item; one set on an item is owned beside it.
    if (QMenu* submenu = item->menu(); submenu && submenu->parent() == &menu)
        submenu->deleteLater();
    // An item that came with addMenu has the submenu as its parent, so it fails this test and goes
    // with the submenu.
    if (item->parent() == &menu)
        item->deleteLater();
}
