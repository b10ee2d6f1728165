/*
 * Keeps bookmarks and folders as a tree of shared nodes, each with its fields in a keyed map and
 * its children in a list. The factories build nodes and copies while change reports are silenced;
 * later edits to a title, an address or the child list are reported to the shared BookmarkStorage,
 * if there is one. Changes to children first ask acceptsChildChanges, and removals also spare the
 * storage's root and its own bookmarks bar. Nodes are passed around as shared pointers, so a
 * removed bookmark lives on for as long as a report or a caller holds it.
 */
#include "browser/Bookmark.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QUuid>

#include "browser/bookmarks/BookmarkIconDatabase.h"
#include "browser/bookmarks/BookmarkStorage.h"

namespace {

// Getters, setters and the copying code meet only through these keys. A field whose key is absent
// reads as 0, false or an empty string.
const QString kTypeKey = QStringLiteral("Type");
const QString kTitleKey = QStringLiteral("Title");
const QString kURLStringKey = QStringLiteral("URLString");
const QString kIconURLStringKey = QStringLiteral("IconURLString");
const QString kUUIDKey = QStringLiteral("UUID");
const QString kAutoTabKey = QStringLiteral("AutoTab");
const QString kBrowserKey = QStringLiteral("Browser");
const QString kMutableKey = QStringLiteral("Mutable");

// Two limits apply in turn: the text is cut to 300 characters, then its drawn width is capped at
// 1000 pixels.
constexpr int kDragTextLength = 300;
constexpr int kDragTextWidth = 1000;
constexpr int kDragIconSpacing = 2;
constexpr qreal kDragOpacity = 0.7;

// Gives 36 characters, hexadecimal digits in upper case with hyphens and no braces.
QString freshUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Without a shared storage the change still takes place in the tree and simply goes unreported.
void report(BookmarkStorage::Change change, const BookmarkList& bookmarks)
{
    if (BookmarkStorage* storage = BookmarkStorage::sharedInstance())
        storage->notifyBookmarkUpdated(change, bookmarks);
}

} // namespace

Bookmark::Bookmark(Passkey, int type, const QString& urlString, bool isMutable, int browser)
    : mInfo {
        { kTypeKey, type },
        { kBrowserKey, browser },
        { kMutableKey, isMutable },
        { kUUIDKey, freshUUID() },
    }
{
    // isFolderType reads the type from mInfo, so this has to come after the map is filled. A null
    // address leaves the key out, while an empty one is stored; a folder gets no address whatever
    // was passed.
    if (!isFolderType() && !urlString.isNull())
        mInfo.insert(kURLStringKey, urlString);
}

BookmarkPtr Bookmark::makeTitled(
    int type, const QString& title, const QString& urlString, int browser)
{
    // Held until the return, because setTitle would otherwise report a change to a bookmark that
    // is not in any tree yet.
    const SilentBookmarkChanges silent;
    auto bookmark = std::make_shared<Bookmark>(Passkey(), type, urlString, true, browser);
    bookmark->setTitle(title);
    return bookmark;
}

BookmarkPtr Bookmark::bookmarkWithTitle(const QString& title, const QString& urlString, int browser)
{
    return makeTitled(kLeafType, title, urlString, browser);
}

BookmarkPtr Bookmark::folderWithTitle(const QString& title, int browser)
{
    return makeTitled(kFolderType, title, QString(), browser);
}

BookmarkPtr Bookmark::bookmarksBar()
{
    // The title is translated once, here, and stored as plain text; a later change of language
    // does not alter it.
    return makeTitled(kBookmarksBarType,
        QCoreApplication::translate("Bookmark", "Bookmarks Bar"), QString(), kOwnBrowser);
}

BookmarkPtr Bookmark::bookmarkWithBookmark(const Bookmark& source, bool deep, int browser)
{
    const SilentBookmarkChanges silent;
    // The copy is a bookmark of its own with a fresh UUID. It can be edited only when it is made
    // for kOwnBrowser, whatever the source allowed.
    auto copy = std::make_shared<Bookmark>(
        Passkey(), source.type(), source.isFolderType() ? QString() : source.urlString(),
        browser == kOwnBrowser, browser);
    // A source without a title gives a copy without the key, not one with an empty title.
    if (source.mInfo.contains(kTitleKey))
        copy->setTitle(source.title());
    if (deep) {
        // Children go straight into the list, past the check and the report in insertChildren, so
        // a copy that is not mutable can still be filled. The recursion passes the same browser
        // down, which gives the whole copied branch one origin.
        for (const BookmarkPtr& child : source.mChildren)
            copy->mChildren.push_back(bookmarkWithBookmark(*child, true, browser));
    }
    return copy;
}

BookmarkPtr Bookmark::bookmarkWithBookmark(const Bookmark& source, bool deep)
{
    return bookmarkWithBookmark(source, deep, source.originalBrowser());
}

BookmarkPtr Bookmark::bookmarkWithBookmark(const Bookmark& source)
{
    // A shallow copy: a folder copied this way comes out empty.
    return bookmarkWithBookmark(source, false);
}

int Bookmark::type() const { return mInfo.value(kTypeKey).toInt(); }
QString Bookmark::title() const { return mInfo.value(kTitleKey).toString(); }
QString Bookmark::urlString() const { return mInfo.value(kURLStringKey).toString(); }
QString Bookmark::iconURLString() const { return mInfo.value(kIconURLStringKey).toString(); }
QString Bookmark::uuid() const { return mInfo.value(kUUIDKey).toString(); }
int Bookmark::originalBrowser() const { return mInfo.value(kBrowserKey).toInt(); }
bool Bookmark::isMutable() const { return mInfo.value(kMutableKey).toBool(); }

bool Bookmark::isFolderType() const
{
    const int kind = type();
    return kind == kFolderType || kind == kBookmarksBarType || kind == kBookmarksMenuType;
}

bool Bookmark::isAutoTab() const
{
    // The type is checked as well, so a leaf answers false even if the key is in its map.
    return isFolderType() && mInfo.value(kAutoTabKey).toBool();
}

void Bookmark::setTitle(const QString& title)
{
    // The report goes out even when the new title equals the old one; there is no comparison.
    mInfo.insert(kTitleKey, title);
    report(BookmarkStorage::Change::Changed, { self() });
}

void Bookmark::setURLString(const QString& urlString)
{
    mInfo.insert(kURLStringKey, urlString);
    report(BookmarkStorage::Change::Changed, { self() });
}

void Bookmark::setAutoTab(bool autoTab)
{
    if (!isFolderType())
        return;
    mInfo.insert(kAutoTabKey, autoTab);
    report(BookmarkStorage::Change::Changed, { self() });
}

// This setter and the three after it change the map without a report, unlike those for title,
// address and auto-tab.
void Bookmark::setIconURLString(const QString& iconURLString)
{
    mInfo.insert(kIconURLStringKey, iconURLString);
}

void Bookmark::setMutable(bool isMutable) { mInfo.insert(kMutableKey, isMutable); }

void Bookmark::setOriginalBrowser(int browser) { mInfo.insert(kBrowserKey, browser); }

void Bookmark::setUUID(const std::optional<QString>& uuid)
{
    // No value means a new UUID; a given string is stored as it is, even when empty.
    mInfo.insert(kUUIDKey, uuid.value_or(freshUUID()));
}

void Bookmark::makeItOriginalBrowser(int browser)
{
    // Origin and mutability are set together for the whole branch: with kOwnBrowser every
    // descendant becomes mutable, with any other browser none is.
    setOriginalBrowser(browser);
    setMutable(browser == kOwnBrowser);
    for (const BookmarkPtr& child : mChildren)
        child->makeItOriginalBrowser(browser);
}

QIcon Bookmark::icon() const
{
    if (isFolderType())
        return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    const BookmarkIconDatabase& icons = BookmarkIconDatabase::sharedInstance();
    // The bookmark's own favicon address is tried first. If it is empty or yields no icon, the
    // page address decides, with the default icon as the last resort.
    if (!iconURLString().isEmpty()) {
        const QIcon favicon = icons.iconForFaviconURLString(iconURLString());
        if (!favicon.isNull())
            return favicon;
    }
    return icons.iconOrDefaultIconForURLString(urlString());
}

QPixmap Bookmark::draggingImage() const
{
    // The font is looked up at the first call and kept, so a later change of the system font does
    // not reach drag pictures.
    static const QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    QString text = title();
    if (text.isEmpty())
        text = urlString();
    text.truncate(kDragTextLength);

    const QFontMetrics metrics(font);
    const int iconSize = BookmarkIconDatabase::kIconSize;
    // Text 1400 pixels wide gets 1000, which makes the picture 1000 plus the icon size plus 2
    // wide; the rest of the text is clipped by the rectangle it is drawn in.
    const int textWidth = std::min(metrics.horizontalAdvance(text), kDragTextWidth);
    QPixmap picture(textWidth + iconSize + kDragIconSpacing, std::max(metrics.height(), iconSize));
    // A new pixmap's contents are undefined, so it is cleared before painting. The opacity set
    // below then applies to the icon and the text alike.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setOpacity(kDragOpacity);
    painter.drawPixmap(0, 0, icon().pixmap(iconSize));
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(QRect(iconSize + kDragIconSpacing, 0, textWidth, picture.height()),
        Qt::AlignLeft | Qt::AlignVCenter, text);
    return picture;
}

bool Bookmark::isGuarded(const Bookmark& bookmark)
{
    // Compares with Bookmark's own equality, not by pointer. Without a storage there is no root or
    // bar to protect, so nothing is guarded.
    const BookmarkStorage* storage = BookmarkStorage::sharedInstance();
    if (!storage)
        return false;
    const BookmarkPtr& root = storage->rootBookmark();
    const BookmarkPtr& bar = storage->yomiraBookmarksBar();
    return (root && *root == bookmark) || (bar && *bar == bookmark);
}

void Bookmark::addChild(const BookmarkPtr& child)
{
    if (!child)
        return;
    addChildren({ child });
}

void Bookmark::addChildren(const BookmarkList& children)
{
    // The current size as the index means the end of the list.
    insertChildren(children, static_cast<int>(mChildren.size()));
}

void Bookmark::insertChild(const BookmarkPtr& child, int index)
{
    if (!child)
        return;
    insertChildren({ child }, index);
}

void Bookmark::insertChildren(const BookmarkList& children, int index)
{
    if (!acceptsChildChanges())
        return;
    BookmarkList added;
    // Null entries are dropped before the insertion, so neither the child list nor the report
    // carries one.
    std::copy_if(children.begin(), children.end(), std::back_inserter(added),
        [](const BookmarkPtr& child) { return child != nullptr; });
    // An index out of range is moved to the nearest end: with three children, -1 becomes 0 and 9
    // becomes 3. The added bookmarks keep their order among themselves.
    const int at = std::clamp(index, 0, static_cast<int>(mChildren.size()));
    mChildren.insert(mChildren.begin() + at, added.begin(), added.end());
    report(BookmarkStorage::Change::Added, added);
}

void Bookmark::removeChild(const BookmarkPtr& child)
{
    if (!acceptsChildChanges() || !child || isGuarded(*child))
        return;
    // The list the report carries keeps the bookmark alive until it is handled.
    const BookmarkList removed { child };
    // Takes out each direct child that BookmarkEquals matches; deeper levels are not searched.
    // removeChildren is the one that reaches into subfolders.
    std::erase_if(mChildren, BookmarkEquals { *child });
    report(BookmarkStorage::Change::Removed, removed);
}

void Bookmark::removeChildAtIndex(int index)
{
    if (!acceptsChildChanges() || index < 0 || index >= static_cast<int>(mChildren.size()))
        return;
    // The pointer is copied before the erase, which drops the folder's own reference and would
    // leave nothing to report.
    const BookmarkList removed { mChildren.at(index) };
    if (isGuarded(*removed.front()))
        return;
    mChildren.erase(mChildren.begin() + index);
    report(BookmarkStorage::Change::Removed, removed);
}

void Bookmark::removeChildren(const BookmarkList& bookmarks)
{
    if (acceptsChildChanges()) {
        // This node is the root of the search, so the bookmarks may lie at any depth below it.
        const BookmarkPtr root = self();
        for (const BookmarkPtr& bookmark : bookmarks) {
            // Stricter than removeChild: a bookmark that is not mutable is passed over too, and
            // the loop goes on with the next.
            if (!bookmark || !bookmark->isMutable() || isGuarded(*bookmark))
                continue;
            // The parent is looked up anew for each bookmark because earlier rounds may have
            // changed the tree. One without a parent below this node is skipped.
            const BookmarkPtr parent = BookmarkStorage::parentOfBookmark(*bookmark, root);
            // Erasing directly in the parent's list, not through its removeChild, leaves a single
            // report for the whole batch.
            if (parent && parent->acceptsChildChanges())
                std::erase_if(parent->mChildren, BookmarkEquals { *bookmark });
        }
    }
    report(BookmarkStorage::Change::Removed, bookmarks);
}

BookmarkPtr bookmarkFromDownload(const DownloadDescription* item)
{
    // Both a name and an address are needed. The null returned otherwise can go straight to
    // addChild, which ignores it.
    if (!item || item->fileName.isEmpty() || item->urlString.isEmpty())
        return nullptr;
    return Bookmark::bookmarkWithTitle(item->fileName, item->urlString, Bookmark::kOwnBrowser);
}
