/*
 * Checks bookmarks and folders in memory: equality, copying, refused edits, the order of children
 * and the signals that edits cause. Tests make bookmarks through the Bookmark factories and edit
 * them directly, while three spies on the shared storage record what is announced. Folders need
 * not belong to the storage's tree for their edits to be reported there. Creating a bookmark
 * already reaches the shared storage, so the fixture installs a temporary one before any test body
 * runs.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "browser/Bookmark.h"
#include "browser/bookmarks/BookmarkIconDatabase.h"
#include "browser/bookmarks/BookmarkStorage.h"
#include "browser/bookmarks/BookmarkTestSupport.h"
#include "support/QStringPrinters.h"

using namespace yomira::test;

namespace {

const QString kJisho = QStringLiteral("https://jisho.org/");

class BookmarkModelTest : public testing::Test {
protected:
    BookmarkPtr leaf(const QString& title) const
    {
        return Bookmark::bookmarkWithTitle(title, kJisho + title, Bookmark::kOwnBrowser);
    }
    // Titles of the direct children only. What lies in a nested folder has to be checked on that
    // folder itself.
    QStringList titles(const BookmarkPtr& folder) const
    {
        QStringList names;
        for (const BookmarkPtr& child : folder->children())
            names << child->title();
        return names;
    }

    // Must stay the first member: the spies below dereference it when they are initialised, and
    // members are built in declaration order and destroyed in reverse.
    TestBookmarkStorage mStorage;
    // Each spy entry is one emission, and its argument 0 is the list of bookmarks concerned. The
    // spies watch this one storage object, so a reopen() in a test would leave them without a
    // sender.
    QSignalSpy mAdded { &*mStorage, &BookmarkStorage::bookmarksAdded };
    QSignalSpy mRemoved { &*mStorage, &BookmarkStorage::bookmarksRemoved };
    QSignalSpy mChanged { &*mStorage, &BookmarkStorage::bookmarksChanged };
};

TEST_F(BookmarkModelTest, TwoObjectsWithOneUUIDAreEqualAndEitherRemovesTheOther)
{
    const BookmarkPtr folder = Bookmark::folderWithTitle("Japanese", Bookmark::kOwnBrowser);
    const BookmarkPtr child = leaf("a");
    folder->addChildren({ child, leaf("b") });
    // The title and address differ from the child's, so the equality after setUUID can only come
    // from the UUID.
    const BookmarkPtr twin = leaf("other");
    EXPECT_FALSE(*twin == *child);
    twin->setUUID(child->uuid());
    EXPECT_TRUE(*twin == *child);

    // The twin was never added to the folder. The child goes because removal compares bookmarks by
    // UUID and not by object.
    folder->removeChild(twin);
    EXPECT_EQ(titles(folder), QStringList({ "b" }));
    ASSERT_EQ(mRemoved.size(), 1);
    EXPECT_EQ(mRemoved.at(0).at(0).value<BookmarkList>(), BookmarkList({ twin }));

    // A bookmark that is no child is reported as removed all the same.
    folder->removeChild(leaf("stranger"));
    EXPECT_EQ(mRemoved.size(), 2);
    EXPECT_EQ(titles(folder), QStringList({ "b" }));

    const QString before = child->uuid();
    // No value asks for a fresh UUID. The text form has 32 hex digits and 4 hyphens, which makes
    // 36 characters without braces, in upper case.
    child->setUUID(std::nullopt);
    EXPECT_NE(child->uuid(), before);
    EXPECT_EQ(child->uuid().size(), 36);
    EXPECT_EQ(child->uuid(), child->uuid().toUpper());
}

TEST_F(BookmarkModelTest, ADeepCopyIsANewIndependentTreeWithoutIconAddressOrAutoTab)
{
    const BookmarkPtr folder = Bookmark::folderWithTitle("Japanese", Bookmark::kOwnBrowser);
    // Auto-tab and the page's icon address are set so that their absence from the copies shows
    // they were left out.
    folder->setAutoTab(true);
    const BookmarkPtr page = leaf("a");
    page->setIconURLString("https://jisho.org/favicon.ico");
    folder->addChild(page);

    struct Case {
        const char* what;
        bool deep;
        int browser;
        int children;
        bool isMutable;
    };
    // The depth decides whether the one child comes along, and the target browser decides whether
    // the copy can be edited.
    const Case cases[] = {
        { "deep, own", true, Bookmark::kOwnBrowser, 1, true },
        { "shallow, own", false, Bookmark::kOwnBrowser, 0, true },
        { "deep, other browser", true, Bookmark::kSafariBrowser, 1, false },
    };
    for (const Case& c : cases) {
        const BookmarkPtr copy = Bookmark::bookmarkWithBookmark(*folder, c.deep, c.browser);
        EXPECT_FALSE(*copy == *folder) << c.what;
        EXPECT_EQ(copy->title(), "Japanese") << c.what;
        EXPECT_TRUE(copy->isFolderType()) << c.what;
        EXPECT_FALSE(copy->isAutoTab()) << c.what;
        EXPECT_EQ(copy->isMutable(), c.isMutable) << c.what;
        EXPECT_EQ(copy->originalBrowser(), c.browser) << c.what;
        ASSERT_EQ(static_cast<int>(copy->children().size()), c.children) << c.what;
        // The shallow copy has no child to look at. The fatal size check above keeps front() from
        // being called on an empty list.
        if (c.children == 1) {
            const Bookmark& copiedPage = *copy->children().front();
            EXPECT_FALSE(copiedPage == *page) << c.what;
            EXPECT_EQ(copiedPage.urlString(), page->urlString()) << c.what;
            EXPECT_TRUE(copiedPage.iconURLString().isEmpty()) << c.what;
            EXPECT_FALSE(copiedPage.infoDictionary().contains("IconURLString")) << c.what;
        }
    }
    // Copies are made silently.
    EXPECT_EQ(mAdded.size(), 1) << "only the original addChild";
}

TEST_F(BookmarkModelTest, ChildChangesOfALeafOrAReadOnlyFolderAreIgnored)
{
    const BookmarkPtr page = leaf("page");
    // A leaf takes no children: the call returns without effect and does not turn the leaf into a
    // folder.
    page->addChild(leaf("x"));
    page->setAutoTab(true);
    EXPECT_TRUE(page->children().empty());
    EXPECT_FALSE(page->isAutoTab());
    EXPECT_TRUE(mChanged.empty()) << "setAutoTab of a leaf reports nothing";

    const BookmarkPtr folder = Bookmark::folderWithTitle("Other", Bookmark::kOwnBrowser);
    folder->addChild(leaf("kept"));
    // This has to come after "kept" is added, because from here on the folder ignores changes to
    // its children.
    folder->makeItOriginalBrowser(Bookmark::kSafariBrowser);
    EXPECT_FALSE(folder->children().front()->isMutable()) << "the whole subtree";
    folder->addChild(leaf("x"));
    folder->insertChild(leaf("y"), 0);
    folder->removeChildAtIndex(0);
    // front() is valid here only because the removal at index 0 just before was ignored.
    folder->removeChild(folder->children().front());
    EXPECT_EQ(titles(folder), QStringList({ "kept" }));

    // Turning the folder back into an own one makes it editable again and keeps the child it had.
    folder->makeItYomira();
    folder->addChild(leaf("now"));
    EXPECT_EQ(titles(folder), QStringList({ "kept", "now" }));
}

TEST_F(BookmarkModelTest, TheRootAndTheOwnBarAreNeverRemoved)
{
    BookmarkStorage& storage = *mStorage;
    // This comes before yomiraBookmarks(), which returns null as long as there is no own tree.
    // Making the bar makes the tree as well.
    const BookmarkPtr bar = storage.makeYomiraBookmarksBar();
    const BookmarkPtr tree = storage.yomiraBookmarks();
    ASSERT_NE(tree, nullptr);
    // Three ways to remove a child, by object, by index and by list, and each must leave the bar
    // in place.
    tree->removeChild(bar);
    tree->removeChildAtIndex(0);
    tree->removeChildren({ bar });
    EXPECT_EQ(tree->children(), BookmarkList({ bar }));
    // Numbers 1 and 2 both lead to the own bar, while 3 has none and gives null.
    EXPECT_EQ(storage.bookmarksBarForBrowser(1), bar);
    EXPECT_EQ(storage.bookmarksBarForBrowser(2), bar);
    EXPECT_EQ(storage.bookmarksBarForBrowser(3), nullptr);
}

TEST_F(BookmarkModelTest, InsertionsKeepTheListsOrderAndRemovalsFindNestedBookmarks)
{
    const BookmarkPtr folder = Bookmark::folderWithTitle("F", Bookmark::kOwnBrowser);
    folder->addChildren({ leaf("a"), leaf("d") });
    // Index 1 is the place of the first new child and the rest follow it: a, then b and c, then d.
    folder->insertChildren({ leaf("b"), leaf("c") }, 1);
    EXPECT_EQ(titles(folder), QStringList({ "a", "b", "c", "d" }));
    // One signal for each call, not for each bookmark: addChildren gave the first, insertChildren
    // the second with both of its leaves.
    ASSERT_EQ(mAdded.size(), 2);
    EXPECT_EQ(mAdded.at(1).at(0).value<BookmarkList>().size(), 2u);

    const BookmarkPtr inner = Bookmark::folderWithTitle("inner", Bookmark::kOwnBrowser);
    const BookmarkPtr deep = leaf("deep");
    inner->addChild(deep);
    folder->addChild(inner);
    const BookmarkPtr stranger = leaf("stranger");
    // The list mixes a bookmark one level down, a direct child and one found nowhere. Removal
    // searches the subfolders too, and the whole list is reported in a single signal.
    folder->removeChildren({ deep, folder->children().front(), stranger });
    EXPECT_EQ(titles(folder), QStringList({ "b", "c", "d", "inner" }));
    EXPECT_TRUE(inner->children().empty());
    ASSERT_EQ(mRemoved.size(), 1);
    EXPECT_EQ(mRemoved.at(0).at(0).value<BookmarkList>().size(), 3u) << "the stranger too";
}

TEST_F(BookmarkModelTest, FactoriesAnnounceNothingButArmTheSave)
{
    EXPECT_FALSE(mStorage->isSavePending());
    const BookmarkPtr page = leaf("a");
    EXPECT_TRUE(mChanged.empty());
    EXPECT_TRUE(mStorage->isSavePending());
    EXPECT_TRUE(mStorage->notifyFlag()) << "put back after the creation";

    page->setTitle("b");
    page->setURLString("https://b/");
    // Each setter announces its change at once, so two edits of one page give two signals.
    ASSERT_EQ(mChanged.size(), 2);
    EXPECT_EQ(mChanged.at(0).at(0).value<BookmarkList>(), BookmarkList({ page }));
}

TEST_F(BookmarkModelTest, TheDragImageOfALongTitleIsCut)
{
    const BookmarkPtr page = Bookmark::bookmarkWithTitle(QString(500, 'w'), kJisho, 1);
    const BookmarkPtr shortPage = Bookmark::bookmarkWithTitle("w", kJisho, 1);
    // The image is the icon, a gap of 2 and the text, and the text may take up to 1000. The long
    // title must stay within that and still come out wider than a single letter.
    const int iconAndGap = BookmarkIconDatabase::kIconSize + 2;
    const QPixmap image = page->draggingImage();
    EXPECT_LE(image.width(), 1000 + iconAndGap);
    EXPECT_GT(image.width(), shortPage->draggingImage().width());
    const BookmarkPtr untitled = Bookmark::bookmarkWithTitle({}, kJisho, 1);
    EXPECT_GT(untitled->draggingImage().width(), iconAndGap) << "the address stands in";
}

} // namespace
