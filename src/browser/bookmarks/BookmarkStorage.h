#pragma once

// The process-wide owner of the bookmark trees and the one place every bookmark change is
// reported to. The own tree is read from "Bookmarks.plist" in the data folder and written back
// there, atomically and in the same layout, 5.0 s after the first change that found no save
// pending (and at quit when one is still pending). A second, read-only tree (another browser's)
// is read only when a file for it is given; the program gives none. Main thread only.
//
//   BookmarkStorage* storage = BookmarkStorage::sharedInstance();
//   connect(storage, &BookmarkStorage::bookmarksAdded, bar, &Bar::rebuild);
//   storage->bookmarksBarForBrowser(1)->addChild(Bookmark::bookmarkWithTitle(...));

#include <chrono>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include "browser/Bookmark.h"

class BookmarkStorage : public QObject {
    Q_OBJECT

public:
    static inline const QString kFileName = QStringLiteral("Bookmarks.plist");
    static constexpr std::chrono::milliseconds kPendingSaveDelay { 5000 };

    enum class Change { Added, Removed, Changed };

    struct Files {
        QString own; // read and written; empty for none
        QString safari; // read only; empty for none
    };

    // The shared storage, made from the data folder's file on first use; nothing while any
    // storage is reading its files (bookmarks made meanwhile report nowhere).
    static BookmarkStorage* sharedInstance();
    // Puts another storage in its place (tests, or none to make a fresh one on next use) and
    // hands back the previous one.
    static std::unique_ptr<BookmarkStorage> replaceSharedInstance(
        std::unique_ptr<BookmarkStorage> storage);
    // The own file in the data folder.
    static QString ownBookmarksPath();

    // Reads both files. A file that cannot be read as a bookmark list is kept as "<file>.bad"
    // and the tree starts empty.
    explicit BookmarkStorage(Files files, QObject* parent = nullptr);
    ~BookmarkStorage() override;

    // An empty folder that holds no tree: the guard no removal takes away.
    const BookmarkPtr& rootBookmark() const { return mRootBookmark; }
    // The trees and the folders found while reading; null when absent.
    const BookmarkPtr& yomiraBookmarks() const { return mYomiraBookmarks; }
    const BookmarkPtr& yomiraBookmarksBar() const { return mYomiraBookmarksBar; }
    const BookmarkPtr& yomiraBookmarksMenu() const { return mYomiraBookmarksMenu; }
    const BookmarkPtr& safariBookmarks() const { return mSafariBookmarks; }
    const BookmarkPtr& safariBookmarksBar() const { return mSafariBookmarksBar; }
    const BookmarkPtr& safariBookmarksMenu() const { return mSafariBookmarksMenu; }
    // 0 the other browser's bar, 1 or 2 the own bar ("web:bookmarksBar"), else null.
    BookmarkPtr bookmarksBarForBrowser(int browser) const;
    // The own bar folder, made with an own tree when there is none yet (a first run), so that
    // drops have a place to go.
    BookmarkPtr makeYomiraBookmarksBar();

    // The folder whose children hold the bookmark, searched depth first from the root; null
    // when the root is no folder or the bookmark is nowhere.
    static BookmarkPtr parentOfBookmark(const Bookmark& bookmark, const BookmarkPtr& root);
    BookmarkPtr parentOfBookmark(const Bookmark& bookmark) const;

    // While off, changes are not announced (they still schedule the save).
    bool notifyFlag() const { return mNotifyFlag; }
    void setNotifyFlag(bool notify) { mNotifyFlag = notify; }
    // The change entry point: announces the change while the flag is on and schedules the
    // save step unless one is pending.
    void notifyBookmarkUpdated(Change change, const BookmarkList& bookmarks);
    bool isSavePending() const { return mPendingSave.isActive(); }

    // Rereads the own file (1) or the other browser's (0) and announces the root as added.
    void reloadBookmarksOfBrowser(int browser);
    void reloadBookmarksOfAllBrowsers();

    // Writes the own tree to its file now unless the file already holds it; true when there is
    // nothing to write.
    bool saveBookmarks(QString* error = nullptr);
    // The own tree as the file holds it; nothing when there is no own tree.
    std::optional<QVariantMap> propertyListOfYomiraBookmarks() const;

signals:
    void bookmarksAdded(const BookmarkList& bookmarks);
    void bookmarksRemoved(const BookmarkList& bookmarks);
    void bookmarksChanged(const BookmarkList& bookmarks);

private:
    void readYomiraBookmarks();
    void readSafariBookmarks();
    // A node of a bookmark file for a browser number; null for a node that is skipped.
    BookmarkPtr convertBookmarkDict(const QVariantMap& node, int browser);
    QVariantMap propertyListOfBookmark(const Bookmark& bookmark) const;
    void pendingSaveStep();

    Files mFiles;
    BookmarkPtr mRootBookmark;
    BookmarkPtr mYomiraBookmarks;
    BookmarkPtr mYomiraBookmarksBar;
    BookmarkPtr mYomiraBookmarksMenu;
    BookmarkPtr mSafariBookmarks;
    BookmarkPtr mSafariBookmarksBar;
    BookmarkPtr mSafariBookmarksMenu;
    bool mNotifyFlag = true;
    QTimer mPendingSave;
    std::optional<QVariantMap> mSavedList; // the tree as the file holds it

};

// While this lives, bookmark changes are not announced (the shared storage's notify flag is off;
// the save is still scheduled). Makes factories' and readers' filling silent.
class SilentBookmarkChanges {
public:
    SilentBookmarkChanges();
    ~SilentBookmarkChanges();
    SilentBookmarkChanges(const SilentBookmarkChanges&) = delete;
    SilentBookmarkChanges& operator=(const SilentBookmarkChanges&) = delete;

private:
    BookmarkStorage* mStorage;
    bool mSaved;
};

// --- Bookmarks on the clipboard and in drags ---

// The bookmark form: versioned JSON of plain fields, a folder with its children.
inline const QString kBookmarkMimeType = QStringLiteral("application/x-yomira-BookmarkPboardType");
// Addresses with titles: an XML property list of two arrays, addresses and titles.
inline const QString kURLsWithTitlesMimeType
    = QStringLiteral("application/x-yomira-WebURLsWithTitlesPboardType");

class QMimeData;

// Writes deep copies (fresh UUIDs) of the bookmarks as text (a leaf's address, a folder's
// title, one a line), as a list of links (the leaves), as addresses with titles and in the
// bookmark form.
void writeBookmarksToPasteboard(const BookmarkList& bookmarks, QMimeData& pasteboard);
// The bookmarks of the bookmark form, as fresh deep copies; nothing when the form is missing
// or malformed.
std::optional<BookmarkList> readBookmarksFromPasteboard(const QMimeData& pasteboard);
// New own leaves from addresses with titles, else from a list of links titled by their
// addresses; nothing when neither form is there or it is malformed.
std::optional<BookmarkList> readLinksAsBookmarksFromPasteboard(const QMimeData& pasteboard);
