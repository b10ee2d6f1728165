#pragma once

// One bookmark: a leaf (a titled address) or a folder of further bookmarks, over an
// information dictionary ("Type", "Title", "URLString", "IconURLString", "UUID", "AutoTab",
// "Browser", "Mutable"). Bookmarks are always held through shared pointers: a folder owns its
// children, views and menus keep the ones they show alive. The UUID is the identity: two
// bookmark objects with one UUID are equal wherever bookmarks are compared. Changes other views
// must see (titles, addresses, children) are reported to the shared bookmark storage, which
// announces them and schedules the save. Main thread only.
//
//   BookmarkPtr bar = Bookmark::folderWithTitle("Japanese", Bookmark::kOwnBrowser);
//   bar->addChild(Bookmark::bookmarkWithTitle("Jisho", "https://jisho.org/",
//       Bookmark::kOwnBrowser));

#include <memory>
#include <optional>
#include <vector>

#include <QIcon>
#include <QMetaType>
#include <QPixmap>
#include <QString>
#include <QVariantMap>

class Bookmark;
using BookmarkPtr = std::shared_ptr<Bookmark>;
using BookmarkList = std::vector<BookmarkPtr>;

class Bookmark : public std::enable_shared_from_this<Bookmark> {
    // Only the factories make bookmarks, so every one lives in a shared pointer.
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // "Type": 0 leaf, 1 folder, 2 bookmarks-bar folder, 3 bookmarks-menu folder.
    static constexpr int kLeafType = 0;
    static constexpr int kFolderType = 1;
    static constexpr int kBookmarksBarType = 2;
    static constexpr int kBookmarksMenuType = 3;
    // "Browser": whose bookmark file it belongs to; only this program's own are editable.
    static constexpr int kSafariBrowser = 0;
    static constexpr int kOwnBrowser = 1;

    // The designated initializer: a fresh UUID; a folder starts with no children, a leaf
    // keeps the address when one is given. Use the factories.
    Bookmark(Passkey, int type, const QString& urlString, bool isMutable, int browser);

    // A new mutable leaf, folder and bookmarks-bar folder (browser 1, titled "Bookmarks Bar").
    // Their titles reach the storage's pending save but are not announced.
    static BookmarkPtr bookmarkWithTitle(const QString& title, const QString& urlString, int browser);
    static BookmarkPtr folderWithTitle(const QString& title, int browser);
    static BookmarkPtr bookmarksBar();
    // An independent copy for a browser: a fresh UUID, mutable only for browser 1, without the
    // icon address and "AutoTab"; deep also copies the children the same way.
    static BookmarkPtr bookmarkWithBookmark(const Bookmark& source, bool deep, int browser);
    static BookmarkPtr bookmarkWithBookmark(const Bookmark& source, bool deep);
    static BookmarkPtr bookmarkWithBookmark(const Bookmark& source);

    int type() const;
    QString title() const;
    QString urlString() const;
    QString iconURLString() const;
    QString uuid() const;
    int originalBrowser() const;
    bool isMutable() const;
    bool isFolderType() const;
    // False for a leaf, whatever its dictionary holds.
    bool isAutoTab() const;
    bool isYomiraBookmark() const { return originalBrowser() == kOwnBrowser; }
    // The folder's contents in display order; empty for a leaf.
    const BookmarkList& children() const { return mChildren; }
    // The plain fields (no children): what menu items carry as their data.
    const QVariantMap& infoDictionary() const { return mInfo; }

    // Stored, then reported as changed.
    void setTitle(const QString& title);
    void setURLString(const QString& urlString);
    // Folders only; ignored for a leaf.
    void setAutoTab(bool autoTab);
    // Stored without a report.
    void setIconURLString(const QString& iconURLString);
    void setMutable(bool isMutable);
    void setOriginalBrowser(int browser);
    // The given identity, or a fresh one for nothing.
    void setUUID(const std::optional<QString>& uuid);
    // The browser number and the matching mutability ("Mutable" exactly for browser 1), for
    // the whole subtree of a folder.
    void makeItOriginalBrowser(int browser);
    void makeItYomira() { makeItOriginalBrowser(kOwnBrowser); }

    // The folder picture, else the page's favicon, else the default page icon.
    QIcon icon() const;
    // The icon and the title (or the address) for a drag: the text cut to 300 characters and
    // at most 1000 pixels wide, drawn at 0.7 opacity.
    QPixmap draggingImage() const;

    // Child changes; each is ignored when this is not a mutable folder. Added and inserted
    // bookmarks are reported as added.
    void addChild(const BookmarkPtr& child);
    void addChildren(const BookmarkList& children);
    // The index lies within 0 and the number of children.
    void insertChild(const BookmarkPtr& child, int index);
    // The bookmarks stand at the index in their list's order.
    void insertChildren(const BookmarkList& children, int index);
    // Removes every child equal to the bookmark (same UUID) and reports it as removed, also
    // when it was no child. The storage's root and own bookmarks-bar folder are never removed.
    void removeChild(const BookmarkPtr& child);
    // The index lies below the number of children.
    void removeChildAtIndex(int index);
    // Each bookmark is removed from its parent within this subtree when that parent is a
    // mutable folder and the bookmark itself is mutable; the whole list is reported as removed.
    void removeChildren(const BookmarkList& bookmarks);
    // Empties the folder without a check or a report.
    void removeAllChildren() { mChildren.clear(); }

    bool operator==(const Bookmark& other) const { return uuid() == other.uuid(); }

private:
    // A new mutable bookmark with its title, made without announcing it.
    static BookmarkPtr makeTitled(int type, const QString& title, const QString& urlString, int browser);
    BookmarkPtr self() { return shared_from_this(); }
    bool acceptsChildChanges() const { return isFolderType() && isMutable(); }
    // Never removed: the storage's root and the own bookmarks-bar folder.
    static bool isGuarded(const Bookmark& bookmark);

    QVariantMap mInfo;
    BookmarkList mChildren;
};

// Bookmarks compare by UUID; this finds the one equal to the given bookmark.
struct BookmarkEquals {
    const Bookmark& wanted;
    bool operator()(const BookmarkPtr& candidate) const { return candidate && *candidate == wanted; }
};

Q_DECLARE_METATYPE(BookmarkPtr)
Q_DECLARE_METATYPE(BookmarkList)

// What a download tells of itself for a bookmark.
struct DownloadDescription {
    QString fileName;
    QString urlString;
};

// A leaf titled by the download's file name with its address, of this program's bookmarks;
// null for no item or one that lacks either.
BookmarkPtr bookmarkFromDownload(const DownloadDescription* item);
