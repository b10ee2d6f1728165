/*
 * Checks how the storage builds its trees from the two bookmark files and how edits get back to
 * disk. A test writes property lists into the fixture's temporary folder, calls reopen() for a
 * fresh storage over them, as a next launch would make, and looks at the resulting tree. Each
 * reopen() in a test destroys the storage before it, so references and pointers to the old one
 * must not be used afterwards. Edits only schedule a save that comes seconds later, while
 * saveBookmarks() writes at once.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include "browser/bookmarks/BookmarkStorage.h"
#include "browser/bookmarks/BookmarkTestSupport.h"
#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"
#include "util/files/PropertyList.h"

using namespace yomira::test;

namespace {

// The title that makes a folder below the root the bookmarks bar, in the own file as well as in
// the other browser's.
const QString kBar = QStringLiteral("BookmarksBar");

// A bar with three leaves and a folder of two, and a menu folder beside it.
QVariantMap ownFixture()
{
    // The bar has 4 direct children and 6 bookmarks in all, counting the folder and its two
    // leaves. Only Jisho has a fixed UUID, so that a test can check that it is taken over from the
    // file.
    return rootNode({
        folderNode(kBar,
            {
                leafNode("Jisho", "https://jisho.org/", "11111111-1111-1111-1111-111111111111"),
                leafNode("Tatoeba", "https://tatoeba.org/"),
                leafNode("Weblio", "https://weblio.jp/"),
                folderNode("Kanji", { leafNode("Kanjipedia", "https://www.kanjipedia.jp/"),
                                        leafNode("KanjiVG", "https://kanjivg.tagaini.net/") }),
            }),
        folderNode("BookmarksMenu", { leafNode("NHK", "https://www3.nhk.or.jp/news/easy/") }),
    });
}

class BookmarkStorageTest : public testing::Test {
protected:
    // A failed ASSERT leaves only this helper, and the calling test runs on. The return type has
    // to be void for ASSERT to compile.
    void writeOwn(const QVariant& list) const
    {
        ASSERT_TRUE(writePropertyListFile(mStorage.ownPath(), list));
    }

    // Opened before any file exists, so a test that writes one must call reopen() to have it read.
    TestBookmarkStorage mStorage;
};

TEST_F(BookmarkStorageTest, WithoutFilesTheRootIsEmptyAndThereAreNoBarsOrMenus)
{
    const BookmarkStorage& storage = *mStorage;
    // The root exists even with nothing to read, while trees, bars and menus are null until there
    // are some. Callers have to check those for null.
    ASSERT_NE(storage.rootBookmark(), nullptr);
    EXPECT_TRUE(storage.rootBookmark()->isFolderType());
    EXPECT_TRUE(storage.rootBookmark()->children().empty());
    EXPECT_EQ(storage.yomiraBookmarks(), nullptr);
    EXPECT_EQ(storage.yomiraBookmarksBar(), nullptr);
    EXPECT_EQ(storage.yomiraBookmarksMenu(), nullptr);
    EXPECT_EQ(storage.safariBookmarks(), nullptr);
    EXPECT_EQ(storage.safariBookmarksBar(), nullptr);
    EXPECT_EQ(storage.safariBookmarksMenu(), nullptr);
    EXPECT_FALSE(storage.isSavePending());
    // The root is the top of everything and so has no parent.
    EXPECT_EQ(storage.parentOfBookmark(*storage.rootBookmark()), nullptr);
}

TEST_F(BookmarkStorageTest, TheOwnFileGivesTheTreeItsBarAndItsMenu)
{
    QVariantMap fixture = ownFixture();
    QVariantList children = fixture.value("Children").toList();
    // Nodes of other kinds, and a leaf without a title, go with their subtrees.
    children << QVariantMap { { "WebBookmarkType", "WebBookmarkTypeProxy" }, { "Title", "History" } };
    children << QVariantMap { { "WebBookmarkType", "WebBookmarkTypeLeaf" }, { "URLString", "x" } };
    children << folderNode(kBar, { leafNode("Last", "https://last/") }); // the last bar wins
    // toList() returned a copy, so the extended list has to be put back into the map.
    fixture.insert("Children", children);
    writeOwn(fixture);
    const BookmarkStorage& storage = mStorage.reopen();

    ASSERT_NE(storage.yomiraBookmarks(), nullptr);
    // Five nodes were written: two bars, the menu, the proxy and the leaf without a title. The
    // last two are dropped, which leaves three.
    EXPECT_EQ(storage.yomiraBookmarks()->children().size(), 3u);
    ASSERT_NE(storage.yomiraBookmarksBar(), nullptr);
    EXPECT_EQ(outline(storage.yomiraBookmarksBar()).size(), 1);
    EXPECT_EQ(storage.yomiraBookmarksBar()->children().front()->title(), "Last");
    EXPECT_EQ(storage.bookmarksBarForBrowser(1), storage.yomiraBookmarksBar());
    // Number 0 is the other browser's bar, and reopen() was called without that browser's file.
    EXPECT_EQ(storage.bookmarksBarForBrowser(0), nullptr);
    ASSERT_NE(storage.yomiraBookmarksMenu(), nullptr);
    EXPECT_EQ(storage.yomiraBookmarksMenu()->children().front()->title(), "NHK");
    EXPECT_TRUE(storage.yomiraBookmarks()->isMutable());

    // The first bar lost its role to the later one but stays in the tree as an ordinary folder
    // with its contents.
    const BookmarkPtr firstBar = storage.yomiraBookmarks()->children().front();
    ASSERT_EQ(firstBar->children().size(), 4u);
    const BookmarkPtr jisho = firstBar->children().front();
    EXPECT_EQ(jisho->uuid(), "11111111-1111-1111-1111-111111111111") << "taken over";
    EXPECT_TRUE(jisho->isMutable());
    EXPECT_TRUE(jisho->isYomiraBookmark());
    // The last child of the bar is the Kanji folder and its last child is KanjiVG. The search
    // starts at the given tree, goes down through the levels and returns the folder that directly
    // holds the bookmark.
    EXPECT_EQ(BookmarkStorage::parentOfBookmark(*firstBar->children().back()->children().back(),
                  storage.yomiraBookmarks()),
        firstBar->children().back());
    EXPECT_FALSE(storage.isSavePending()) << "reading schedules no save";
}

TEST_F(BookmarkStorageTest, TheOtherBrowsersTreeIsReadOnlyAndItsFirstBarWins)
{
    // Neither the root nor the last folder has a title, and two folders bear the bar's title.
    ASSERT_TRUE(writePropertyListFile(mStorage.safariPath(),
        QVariantMap { { "WebBookmarkType", "WebBookmarkTypeList" },
            { "WebBookmarkFileVersion", 1 },
            { "Children",
                QVariantList { folderNode(kBar, { leafNode("First", "https://first/") }),
                    folderNode(kBar, { leafNode("Second", "https://second/") }),
                    QVariantMap { { "WebBookmarkType", "WebBookmarkTypeList" },
                        { "Children", QVariantList {} } } } } }));
    // The flag is needed: without it the storage gets an empty path for the other browser's file
    // and the file just written is not read.
    BookmarkStorage& storage = mStorage.reopen(true);
    const BookmarkPtr tree = storage.safariBookmarks();
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->title().isEmpty()) << "an untitled root is named";
    EXPECT_EQ(tree->children().back()->title(), "Untitled");
    const BookmarkPtr bar = storage.bookmarksBarForBrowser(0);
    ASSERT_NE(bar, nullptr);
    // The opposite of the own file, where the last folder with the bar's title is taken.
    EXPECT_EQ(bar->children().front()->title(), "First");
    EXPECT_FALSE(bar->isMutable());
    EXPECT_FALSE(bar->children().front()->isMutable());
    EXPECT_EQ(bar->originalBrowser(), Bookmark::kSafariBrowser);

    bar->addChild(Bookmark::bookmarkWithTitle("Dropped", "https://d/", 1));
    bar->removeChildAtIndex(0);
    EXPECT_EQ(outline(bar).size(), 1) << "drops and edits are refused";

    // Its bookmarks are not written into the own file.
    EXPECT_EQ(storage.yomiraBookmarks(), nullptr);
}

// Ten changes within two seconds schedule one step, 5.0 s after the first; it writes the tree,
// which a next launch reads back equal.
TEST_F(BookmarkStorageTest, ChangesAreSavedOnceFiveSecondsAfterTheFirstAndReadBackEqual)
{
    writeOwn(ownFixture());
    // A pointer and not a reference, because it has to be set anew after the second reopen().
    BookmarkStorage* storage = &mStorage.reopen();
    const BookmarkPtr bar = storage->yomiraBookmarksBar();
    ASSERT_NE(bar, nullptr);
    // Taken before the first change, so that an equal time later shows that nothing has been
    // written in between.
    const QDateTime written = QFileInfo(mStorage.ownPath()).lastModified();

    QElapsedTimer clock;
    clock.start();
    // Inserted at index 1, so the Kanji folder stays the last child, which the loop below renames.
    bar->insertChild(Bookmark::bookmarkWithTitle("Dropped", "https://dropped.example/", 1), 1);
    // Nine more changes at least 150 ms apart, about 1.35 s in all, so they fall well within the
    // delay that the first change started.
    for (int change = 1; change < 10; ++change) {
        QTest::qWait(150);
        bar->children().back()->setTitle(QStringLiteral("Kanji %1").arg(change));
    }
    const qint64 lastChange = clock.elapsed();
    EXPECT_TRUE(storage->isSavePending());
    // Taken after the last change and before the save, so it is the state the file must hold.
    const QStringList before = outline(storage->yomiraBookmarks());
    EXPECT_EQ(QFileInfo(mStorage.ownPath()).lastModified(), written) << "not yet";
    // The wait keeps the event loop running, which the delayed save needs. 8 s leaves room beyond
    // the expected 5.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !storage->isSavePending(); }, 8000));
    // The 50 ms below 5 s allow for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 4950);
    // With the last change at 1350 ms the limit is 5850 ms. A delay counted from the first change
    // ends near 5000 and passes, while one restarted by each change would end near 6350 and fail.
    EXPECT_LT(clock.elapsed(), lastChange + 4500) << "not 5 s after the last change";

    storage = &mStorage.reopen();
    // The outline includes UUIDs and depth, so identities and nesting have to survive as well as
    // titles and addresses.
    EXPECT_EQ(outline(storage->yomiraBookmarks()), before);
    ASSERT_NE(storage->yomiraBookmarksBar(), nullptr);
    EXPECT_EQ(storage->yomiraBookmarksBar()->children().at(1)->title(), "Dropped");
    EXPECT_EQ(storage->yomiraBookmarksMenu()->children().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(mStorage.ownPath() + ".bad"));
}

TEST_F(BookmarkStorageTest, AFirstRunGetsABarThatIsSaved)
{
    BookmarkStorage& storage = *mStorage;
    // With no own file there is no bar to find, so one is made, and what is added to it is saved
    // like any other bookmark.
    storage.makeYomiraBookmarksBar()->addChild(
        Bookmark::bookmarkWithTitle("Jisho", "https://jisho.org/", 1));
    // Writes now instead of waiting for the scheduled save, since the reopen() below reads the
    // file at once.
    ASSERT_TRUE(storage.saveBookmarks());
    const BookmarkStorage& next = mStorage.reopen();
    ASSERT_NE(next.yomiraBookmarksBar(), nullptr);
    EXPECT_EQ(outline(next.yomiraBookmarksBar()).size(), 1);
}

TEST_F(BookmarkStorageTest, AnUnreadableFileIsKeptAsideAndTheTreeStartsEmpty)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The last three are valid property lists whose top is not a folder: an array, a dictionary
    // without a type, and a leaf. They are treated like files that can't be parsed.
    const Case cases[] = {
        { "malformed XML", "<?xml version=\"1.0\"?><plist><dict><key>a" },
        { "binary property list", QByteArray("bplist00\xd1\x01\x02", 10) },
        { "an array at the top", *writePropertyList(QVariantList { 1, 2 }) },
        { "a root of no kind", *writePropertyList(QVariantMap { { "Title", "x" } }) },
        { "a leaf at the top", *writePropertyList(leafNode("a", "https://a/")) },
    };
    for (const Case& c : cases) {
        // Removes the file kept in the round before, so that the checks below can only find the
        // one from this round.
        QFile::remove(mStorage.ownPath() + ".bad");
        QFile file(mStorage.ownPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closing flushes the bytes to disk before the storage reads them.
        file.close();
        // Must exist before reopen(), because the message that names the file is issued while the
        // storage loads.
        const MessageCapture messages;
        BookmarkStorage& storage = mStorage.reopen();
        EXPECT_EQ(storage.yomiraBookmarks(), nullptr) << c.what;
        EXPECT_EQ(storage.yomiraBookmarksBar(), nullptr) << c.what;
        // The file is moved, not copied: its old path is free, and the bytes under ".bad" are the
        // same as before.
        EXPECT_FALSE(QFileInfo::exists(mStorage.ownPath())) << c.what;
        QFile bad(mStorage.ownPath() + ".bad");
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_EQ(bad.readAll(), c.bytes) << c.what;
        EXPECT_TRUE(messages.lines().join('\n').contains(mStorage.ownPath())) << c.what;

        // What the user adds now goes to a new file beside the kept one.
        storage.makeYomiraBookmarksBar();
        EXPECT_TRUE(storage.saveBookmarks()) << c.what;
        EXPECT_TRUE(QFileInfo::exists(mStorage.ownPath())) << c.what;
        EXPECT_TRUE(QFileInfo::exists(mStorage.ownPath() + ".bad")) << c.what;
        QFile::remove(mStorage.ownPath());
    }
}

} // namespace
