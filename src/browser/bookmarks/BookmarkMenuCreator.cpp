/*
 * Rebuilds what follows the fixed items of a menu from the bookmark storage just before the menu
 * shows. update clears the old items and adds new ones; a folder becomes a submenu from
 * folderMenu, which stays empty until its own aboutToShow calls appendBookmarks for one more
 * level. The creator is the menu's child, so it is deleted along with the menu it refers to.
 */
#include "browser/bookmarks/BookmarkMenuCreator.h"

#include <QAction>
#include <QMenu>

#include "browser/bookmarks/BookmarkStorage.h"
#include "browser/bookmarks/BookmarksBarView.h"
#include "widgets/ExMenu.h"

BookmarkMenuCreator::BookmarkMenuCreator(
    QMenu& menu, int fixedItems, BookmarkOpener open, StorageSource storage)
    : QObject(&menu)
    , mMenu(menu)
    , mFixedItems(fixedItems)
    , mOpen(std::move(open))
    , mStorage(storage ? std::move(storage) : StorageSource(&BookmarkStorage::sharedInstance))
{
    connect(&menu, &QMenu::aboutToShow, this, &BookmarkMenuCreator::update);
}

void BookmarkMenuCreator::update()
{
    // The list is a copy, so taking items out does not shift the indexes: with 2 fixed items and 7
    // in all, 2 to 6 go.
    const QList<QAction*> items = mMenu.actions();
    for (qsizetype i = mFixedItems; i < items.size(); ++i)
        removeOwnItem(mMenu, items[i]);
    // Asked for after the clearing, so without a storage the menu shows just its fixed items.
    const BookmarkStorage* storage = mStorage();
    if (!storage)
        return;

    // Unlike the bar, the menu lists no bar for a value other than 0 and 1.
    const int browser = BookmarksBarView::barBrowser();
    const BookmarkPtr bar = browser == Bookmark::kSafariBrowser ? storage->safariBookmarksBar()
        : browser == Bookmark::kOwnBrowser                      ? storage->yomiraBookmarksBar()
                                                                : nullptr;
    if (bar) {
        mMenu.addMenu(folderMenu(bar, faviconsInMenus(), mMenu));
        mMenu.addSeparator();
    }
    if (const BookmarkPtr& menuFolder = storage->safariBookmarksMenu())
        appendBookmarks(menuFolder->children(), mMenu);
}

void BookmarkMenuCreator::appendBookmarks(const BookmarkList& bookmarks, QMenu& menu)
{
    const bool images = faviconsInMenus();
    for (const BookmarkPtr& bookmark : bookmarks) {
        if (!bookmark)
            continue;
        if (!bookmark->isFolderType()) {
            bookmarkMenuItem(menu, *bookmark, images, mOpen);
            continue;
        }
        menu.addMenu(folderMenu(bookmark, images, menu));
    }
}

QMenu* BookmarkMenuCreator::folderMenu(const BookmarkPtr& folder, bool image, QMenu& parent)
{
    auto* submenu = new ExMenu(folder->title(), &parent);
    if (image)
        submenu->setIcon(folder->icon());
    // The submenu carries its folder, so the slot below can find it again at each opening.
    submenu->setRepresentedObject(QVariant::fromValue(folder));
    connect(submenu, &QMenu::aboutToShow, this, [this, submenu] {
        // The old content goes first; otherwise a second opening would list the children twice.
        for (QAction* item : submenu->actions())
            removeOwnItem(*submenu, item);
        if (const auto folder = submenu->representedObject().value<BookmarkPtr>())
            appendBookmarks(folder->children(), *submenu);
    });
    return submenu;
}
