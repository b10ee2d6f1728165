/*
 * Reads property-list bookmark files into trees of bookmarks, reports changes to them by signals,
 * and writes the own tree back after a delay. Loading runs from the reload methods through the two
 * readers to convertBookmarkDict, which builds the nodes recursively and notes the bar and menu
 * folders it meets; saving runs the other way through propertyListOfBookmark, which marks those
 * folders again. A change reported to notifyBookmarkUpdated starts a single-shot timer, and its
 * step compares the tree with mSavedList before it touches the disk. While a constructor is
 * reading, gReading makes sharedInstance return null.
 */
#include "browser/bookmarks/BookmarkStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include "browser/bookmarks/UnreadableFile.h"
#include "util/files/DataFolder.h"
#include "util/files/PropertyList.h"
#include "util/text/YomiraText.h"

Q_LOGGING_CATEGORY(lcBookmarks, "yomira.browser.bookmarks")

namespace {

// The bookmark file's keys and node types.
const QString kWebBookmarkType = QStringLiteral("WebBookmarkType");
const QString kTypeList = QStringLiteral("WebBookmarkTypeList");
const QString kTypeLeaf = QStringLiteral("WebBookmarkTypeLeaf");
// This title and the next stand only in the file: folderTitle swaps them for translated names and
// propertyListOfBookmark writes them back, so the interface language does not reach the file.
const QString kBarTitle = QStringLiteral("BookmarksBar");
const QString kMenuTitle = QStringLiteral("BookmarksMenu");
const QString kTitle = QStringLiteral("Title");
const QString kChildren = QStringLiteral("Children");
const QString kAutoTab = QStringLiteral("WebBookmarkAutoTab");
const QString kUUID = QStringLiteral("WebBookmarkUUID");
const QString kFileVersion = QStringLiteral("WebBookmarkFileVersion");
const QString kURIDictionary = QStringLiteral("URIDictionary");
const QString kURITitle = QStringLiteral("title");
const QString kURLString = QStringLiteral("URLString");

// Set while a storage reads its files: the shared instance is not there yet.
int gReading = 0;

// A local static comes to life at the first call. It is returned by reference because
// sharedInstance fills it and replaceSharedInstance exchanges it.
std::unique_ptr<BookmarkStorage>& sharedStorage()
{
    static std::unique_ptr<BookmarkStorage> storage;
    return storage;
}

// Counts instead of setting a flag, so that nested scopes work: the shared storage is reachable
// again only when the last scope has ended, also when a constructor leaves by an exception.
class ReadingScope {
public:
    ReadingScope() { ++gReading; }
    ~ReadingScope() { --gReading; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
};

QString ownRootTitle()
{
    return QCoreApplication::translate("Bookmark", "Bookmarks");
}

QString barTitle()
{
    return QCoreApplication::translate("Bookmark", "Bookmarks Bar");
}

// The folder's title as shown, from the title the file holds.
QString folderTitle(const QVariantMap& node, int browser)
{
    // Without a title, a file version marks the top folder, which is saved that way; any other
    // folder is plainly untitled.
    if (!node.contains(kTitle)) {
        if (!node.contains(kFileVersion))
            return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Untitled"));
        return browser == Bookmark::kOwnBrowser
            ? ownRootTitle()
            : QCoreApplication::translate("Bookmark", "Other Browser's Bookmarks");
    }
    const QString title = node.value(kTitle).toString();
    if (title == kBarTitle)
        return barTitle();
    if (title == kMenuTitle)
        return QCoreApplication::translate("Bookmark", "Bookmarks Menu");
    return title;
}

// A file's value of the expected type, or nothing for a missing or wrongly typed one.
template <typename T>
std::optional<T> typed(const QVariantMap& node, const QString& key)
{
    // A missing key gives an invalid value, whose type matches no T, so it fails the same test as
    // a wrong type. The match is exact, without QVariant's conversions: an integer 1 is not taken
    // for a bool.
    const QVariant value = node.value(key);
    if (value.typeId() != QMetaType::fromType<T>().id())
        return std::nullopt;
    return value.value<T>();
}

// A missing or empty UUID in the file leaves the bookmark the one it has.
void takeOverUUID(Bookmark& bookmark, const QVariantMap& node)
{
    if (const std::optional<QString> uuid = typed<QString>(node, kUUID); uuid && !uuid->isEmpty())
        bookmark.setUUID(*uuid);
}

} // namespace

// The old flag is kept rather than assumed to be on, so these objects can nest: the inner one puts
// back false, the outer one true. The pointer is not owned, so the storage must outlive this
// object. With no storage both ends do nothing.
SilentBookmarkChanges::SilentBookmarkChanges()
    : mStorage(BookmarkStorage::sharedInstance())
    , mSaved(mStorage && mStorage->notifyFlag())
{
    if (mStorage)
        mStorage->setNotifyFlag(false);
}

SilentBookmarkChanges::~SilentBookmarkChanges()
{
    if (mStorage)
        mStorage->setNotifyFlag(mSaved);
}

BookmarkStorage* BookmarkStorage::sharedInstance()
{
    // The static pointer is assigned only after the constructor below has finished. A call from
    // inside that constructor would still find it empty and begin another storage, and so on
    // without end.
    if (gReading > 0)
        return nullptr;
    std::unique_ptr<BookmarkStorage>& storage = sharedStorage();
    if (!storage)
        storage = std::make_unique<BookmarkStorage>(Files { ownBookmarksPath(), QString() });
    return storage.get();
}

// The caller owns the storage handed back; pointers taken earlier from sharedInstance refer to it
// and last only as long as the caller keeps it.
std::unique_ptr<BookmarkStorage> BookmarkStorage::replaceSharedInstance(
    std::unique_ptr<BookmarkStorage> storage)
{
    return std::exchange(sharedStorage(), std::move(storage));
}

QString BookmarkStorage::ownBookmarksPath()
{
    return QString::fromStdString(dataFolderPath(kFileName.toStdString()));
}

BookmarkStorage::BookmarkStorage(Files files, QObject* parent)
    : QObject(parent)
    , mFiles(std::move(files))
{
    mPendingSave.setSingleShot(true);
    // Qt's default coarse timers may be off by 5 percent, which would be 250 ms here.
    mPendingSave.setTimerType(Qt::PreciseTimer);
    mPendingSave.setInterval(kPendingSaveDelay);
    connect(&mPendingSave, &QTimer::timeout, this, &BookmarkStorage::pendingSaveStep);
    // Edits made in the last seconds before quitting are not lost.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // Naming this object as the context ends the connection together with the storage, so the
        // lambda does not outlive what it captures.
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            if (isSavePending())
                pendingSaveStep();
        });
    }

    const ReadingScope reading;
    mRootBookmark = Bookmark::folderWithTitle(
        ownRootTitle(), Bookmark::kOwnBrowser);
    mNotifyFlag = false;
    reloadBookmarksOfAllBrowsers();
    mNotifyFlag = true;
    // The reload calls above went through notifyBookmarkUpdated, which starts the timer even with
    // the flag off. Having just read the files is no reason to save.
    mPendingSave.stop();
    // Built from the tree, not copied from the file, so nodes skipped while reading do not cause a
    // write by themselves. Without an own tree this holds nothing, and a tree made later counts as
    // changed.
    mSavedList = propertyListOfYomiraBookmarks();
}

BookmarkStorage::~BookmarkStorage() = default;

BookmarkPtr BookmarkStorage::bookmarksBarForBrowser(int browser) const
{
    switch (browser) {
    case Bookmark::kSafariBrowser:
        return mSafariBookmarksBar;
    case Bookmark::kOwnBrowser:
    case 2:
        return mYomiraBookmarksBar;
    default:
        return nullptr;
    }
}

BookmarkPtr BookmarkStorage::makeYomiraBookmarksBar()
{
    if (mYomiraBookmarksBar)
        return mYomiraBookmarksBar;
    // A file may hold a tree that names no bar; the new bar then joins that tree. It has to hang
    // there, since saving starts from mYomiraBookmarks.
    if (!mYomiraBookmarks) {
        mYomiraBookmarks = Bookmark::folderWithTitle(
            ownRootTitle(), Bookmark::kOwnBrowser);
    }
    mYomiraBookmarksBar = Bookmark::folderWithTitle(
        barTitle(), Bookmark::kOwnBrowser);
    mYomiraBookmarks->addChild(mYomiraBookmarksBar);
    return mYomiraBookmarksBar;
}

BookmarkPtr BookmarkStorage::parentOfBookmark(const Bookmark& bookmark, const BookmarkPtr& root)
{
    // A leaf given as the root ends here, so the recursion below can pass on each child without
    // looking at its type.
    if (!root || !root->isFolderType())
        return nullptr;
    const BookmarkList& children = root->children();
    if (std::any_of(children.begin(), children.end(), BookmarkEquals { bookmark }))
        return root;
    for (const BookmarkPtr& child : children) {
        if (BookmarkPtr parent = parentOfBookmark(bookmark, child))
            return parent;
    }
    return nullptr;
}

BookmarkPtr BookmarkStorage::parentOfBookmark(const Bookmark& bookmark) const
{
    return parentOfBookmark(bookmark, mRootBookmark);
}

void BookmarkStorage::notifyBookmarkUpdated(Change change, const BookmarkList& bookmarks)
{
    if (mNotifyFlag) {
        switch (change) {
        case Change::Added:
            emit bookmarksAdded(bookmarks);
            break;
        case Change::Removed:
            emit bookmarksRemoved(bookmarks);
            break;
        case Change::Changed:
            emit bookmarksChanged(bookmarks);
            break;
        }
    }
    // A running timer is left alone, so steady editing cannot put the save off: changes at 0 s and
    // 4 s are both written at 5 s, and one at 6 s is written at 11 s.
    if (!mPendingSave.isActive())
        mPendingSave.start();
}

void BookmarkStorage::reloadBookmarksOfBrowser(int browser)
{
    if (browser == Bookmark::kOwnBrowser)
        readYomiraBookmarks();
    else if (browser == Bookmark::kSafariBrowser)
        readSafariBookmarks();
    else
        return;
    // Sent whatever the reader found, also when the file was missing or unreadable.
    notifyBookmarkUpdated(Change::Added, { mRootBookmark });
}

void BookmarkStorage::reloadBookmarksOfAllBrowsers()
{
    reloadBookmarksOfBrowser(Bookmark::kOwnBrowser);
    reloadBookmarksOfBrowser(Bookmark::kSafariBrowser);
}

void BookmarkStorage::readYomiraBookmarks()
{
    const QString path = mFiles.own;
    // Without a file the tree in memory stays as it is; on a first run that is none, and nothing
    // is saved until makeYomiraBookmarksBar creates one.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QString error;
    const std::optional<QVariant> list = readPropertyListFile(path, &error);
    BookmarkPtr tree;
    // Cleared before the conversion, because convertBookmarkDict sets both as it meets the
    // folders.
    mYomiraBookmarksBar.reset();
    mYomiraBookmarksMenu.reset();
    if (list && list->typeId() == QMetaType::QVariantMap)
        tree = convertBookmarkDict(list->toMap(), Bookmark::kOwnBrowser);
    // Also catches a file that parses but whose top node is a leaf or of an unknown type. Emptying
    // the own path below turns saving off, since saveBookmarks writes nothing without one.
    if (!tree || !tree->isFolderType()) {
        qCWarning(lcBookmarks).noquote() << "Could not read Yomira bookmark file" << path
                                         << (error.isEmpty() ? QString() : error);
        // Never written over while it could not be moved aside.
        if (!keepUnreadableFileAside(path, lcBookmarks()))
            mFiles.own.clear();
        mYomiraBookmarksBar.reset();
        mYomiraBookmarksMenu.reset();
        tree.reset();
    }
    mYomiraBookmarks = tree;
}

void BookmarkStorage::readSafariBookmarks()
{
    const QString& path = mFiles.safari;
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        qCInfo(lcBookmarks).noquote() << "Could not find Safari bookmark at" << path;
        return;
    }
    const std::optional<QVariant> list = readPropertyListFile(path);
    // Clearing the bar comes first for a reason: convertBookmarkDict keeps the first bar it finds,
    // so one left from an earlier reading would shut out the new one.
    mSafariBookmarksBar.reset();
    mSafariBookmarksMenu.reset();
    mSafariBookmarks.reset();
    if (!list || list->typeId() != QMetaType::QVariantMap) {
        qCWarning(lcBookmarks).noquote() << "Could not read Safari bookmark file" << path;
        return;
    }
    mSafariBookmarks = convertBookmarkDict(list->toMap(), Bookmark::kSafariBrowser);
}

// Null drops the node with all that lies below it, while its siblings are still read. A leaf needs
// both a title and an address as strings, though either may be empty.
BookmarkPtr BookmarkStorage::convertBookmarkDict(const QVariantMap& node, int browser)
{
    const std::optional<QString> kind = typed<QString>(node, kWebBookmarkType);
    if (!kind)
        return nullptr;
    if (*kind == kTypeLeaf) {
        const std::optional<QVariantMap> uri = typed<QVariantMap>(node, kURIDictionary);
        const std::optional<QString> title = uri ? typed<QString>(*uri, kURITitle) : std::nullopt;
        const std::optional<QString> address = typed<QString>(node, kURLString);
        if (!title || !address)
            return nullptr;
        BookmarkPtr leaf = Bookmark::bookmarkWithTitle(*title, *address, browser);
        leaf->setMutable(browser != Bookmark::kSafariBrowser);
        takeOverUUID(*leaf, node);
        return leaf;
    }
    // The bar and menu names are accepted as a type too, but such a node is just a folder: its
    // title alone decides whether it becomes the bar or the menu.
    if (*kind != kTypeList && *kind != kBarTitle && *kind != kMenuTitle)
        return nullptr;

    BookmarkPtr folder = Bookmark::folderWithTitle(folderTitle(node, browser), browser);
    if (const std::optional<bool> autoTab = typed<bool>(node, kAutoTab))
        folder->setAutoTab(*autoTab);
    takeOverUUID(*folder, node);
    // The raw title is needed here, as the folder itself already bears the translated one.
    const QString fileTitle = node.value(kTitle).toString();
    const bool own = browser == Bookmark::kOwnBrowser;
    if (fileTitle == kBarTitle) {
        if (own)
            mYomiraBookmarksBar = folder; // the last one wins
        else if (!mSafariBookmarksBar)
            mSafariBookmarksBar = folder; // the first one wins
    } else if (fileTitle == kMenuTitle) {
        (own ? mYomiraBookmarksMenu : mSafariBookmarksMenu) = folder;
    }
    for (const QVariant& child : node.value(kChildren).toList()) {
        if (child.typeId() != QMetaType::QVariantMap)
            continue;
        if (BookmarkPtr bookmark = convertBookmarkDict(child.toMap(), browser))
            folder->addChild(bookmark);
    }
    // Locked only after the children are in, because a read-only folder may refuse them.
    folder->setMutable(browser != Bookmark::kSafariBrowser);
    return folder;
}

QVariantMap BookmarkStorage::propertyListOfBookmark(const Bookmark& bookmark) const
{
    QVariantMap node;
    if (!bookmark.uuid().isEmpty())
        node.insert(kUUID, bookmark.uuid());
    if (!bookmark.isFolderType()) {
        node.insert(kWebBookmarkType, kTypeLeaf);
        node.insert(kURIDictionary, QVariantMap { { kURITitle, bookmark.title() } });
        node.insert(kURLString, bookmark.urlString());
        return node;
    }
    // The bar and the menu are tested before the top folder. The top gets a version and no title,
    // from which folderTitle gives it the translated name at the next reading.
    node.insert(kWebBookmarkType, kTypeList);
    // The bar and the menu folder are known again by their titles in the file.
    if (mYomiraBookmarksBar && bookmark == *mYomiraBookmarksBar)
        node.insert(kTitle, kBarTitle);
    else if (mYomiraBookmarksMenu && bookmark == *mYomiraBookmarksMenu)
        node.insert(kTitle, kMenuTitle);
    else if (mYomiraBookmarks && bookmark == *mYomiraBookmarks)
        node.insert(kFileVersion, 1);
    else
        node.insert(kTitle, bookmark.title());
    if (bookmark.isAutoTab())
        node.insert(kAutoTab, true);
    QVariantList children;
    // A child that is not an own bookmark is left out together with its whole subtree.
    for (const BookmarkPtr& child : bookmark.children()) {
        if (child->isYomiraBookmark())
            children.append(propertyListOfBookmark(*child));
    }
    node.insert(kChildren, children);
    return node;
}

std::optional<QVariantMap> BookmarkStorage::propertyListOfYomiraBookmarks() const
{
    if (!mYomiraBookmarks)
        return std::nullopt;
    return propertyListOfBookmark(*mYomiraBookmarks);
}

bool BookmarkStorage::saveBookmarks(QString* error)
{
    const std::optional<QVariantMap> list = propertyListOfYomiraBookmarks();
    if (!list || mFiles.own.isEmpty())
        return true;
    // Bookmarks made elsewhere (a drag's, a copy's) also schedule the step: the file is
    // written only when the tree changed.
    if (list == mSavedList)
        return true;
    // The result needs no test: if the folder could not be made, the write below fails and reports
    // it.
    QDir().mkpath(QFileInfo(mFiles.own).path());
    if (!writePropertyListFile(mFiles.own, *list, error))
        return false;
    // Set only after a successful write. After a failure the old list stays, so the next call sees
    // a difference and tries again.
    mSavedList = list;
    return true;
}

void BookmarkStorage::pendingSaveStep()
{
    // On a timeout the single-shot timer has already stopped; this matters when quitting calls the
    // step early.
    mPendingSave.stop();
    QString error;
    if (!saveBookmarks(&error))
        qCWarning(lcBookmarks).noquote() << "Could not save the bookmarks to" << mFiles.own << error;
}
