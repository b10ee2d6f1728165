/*
 * Checks how bookmarks travel through QMimeData, for the clipboard and for drags. Writing puts
 * several forms side by side: a JSON form that keeps folders with their children, plain text,
 * URLs, and a property list of addresses and titles. Reading has two entry points:
 * readBookmarksFromPasteboard needs the JSON form, and readLinksAsBookmarksFromPasteboard makes
 * leaves from the property list or from bare URLs. Both give an empty optional for data they can't
 * use, so a caller must test the result before it touches the list.
 */
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

#include "browser/URLComboBox.h"
#include "browser/bookmarks/BookmarkStorage.h"
#include "browser/bookmarks/BookmarkTestSupport.h"
#include "support/QStringPrinters.h"
#include "util/files/PropertyList.h"

using namespace yomira::test;

namespace {

class BookmarkPasteboardTest : public testing::Test {
protected:
    // Bookmarks made in the tests, and those made by reading, reach the shared storage, so a
    // temporary one has to stand in its place.
    TestBookmarkStorage mStorage;
};

TEST_F(BookmarkPasteboardTest, BookmarksReadBackWithEqualTitlesAndAddressesButNewIdentities)
{
    const BookmarkPtr folder = Bookmark::folderWithTitle("Kanji", Bookmark::kOwnBrowser);
    // Set here, like the icon address below, so that the checks on the copies show that neither is
    // carried over.
    folder->setAutoTab(true);
    folder->addChild(Bookmark::bookmarkWithTitle("KanjiVG", "https://kanjivg.tagaini.net/", 1));
    const BookmarkPtr page = Bookmark::bookmarkWithTitle("Jisho", "https://jisho.org/", 1);
    page->setIconURLString("https://jisho.org/favicon.ico");
    const BookmarkList written { folder, page };

    QMimeData data;
    writeBookmarksToPasteboard(written, data);
    // A list that starts with a folder: the text lists its title, the links only the leaves.
    EXPECT_EQ(data.text(), "Kanji\nhttps://jisho.org/");
    // KanjiVG sits inside the folder and appears in neither the text nor the links. Only the JSON
    // form carries it.
    EXPECT_EQ(data.urls(), QList<QUrl>({ QUrl("https://jisho.org/") }));
    const std::optional<QVariant> pairs = readPropertyList(data.data(kURLsWithTitlesMimeType));
    ASSERT_TRUE(pairs);
    // Two parallel lists, addresses first and titles second, matched by index. The folder is in
    // neither.
    EXPECT_EQ(pairs->toList(),
        QVariantList({ QVariantList { "https://jisho.org/" }, QVariantList { "Jisho" } }));

    const std::optional<BookmarkList> read = readBookmarksFromPasteboard(data);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    // One line of outline for the one leaf inside the folder, so children survive the round trip.
    EXPECT_EQ(outline(read->front()).size(), 1);
    for (size_t i = 0; i < written.size(); ++i) {
        const Bookmark& copy = *read->at(i);
        EXPECT_EQ(copy.title(), written[i]->title());
        EXPECT_EQ(copy.urlString(), written[i]->urlString());
        EXPECT_EQ(copy.isFolderType(), written[i]->isFolderType());
        // Equality goes by UUID, so a copy with the same title and address still differs from its
        // source and can be inserted next to it.
        EXPECT_FALSE(copy == *written[i]);
        EXPECT_TRUE(copy.iconURLString().isEmpty());
        EXPECT_FALSE(copy.isAutoTab());
        EXPECT_TRUE(copy.isMutable());
    }
    // Fresh UUIDs go all the way down, not just to the bookmarks at the top of the list.
    EXPECT_NE(read->front()->children().front()->uuid(), folder->children().front()->uuid());
    // Each read gives fresh identities again.
    EXPECT_NE(readBookmarksFromPasteboard(data)->back()->uuid(), read->back()->uuid());
}

TEST_F(BookmarkPasteboardTest, MalformedBookmarkDataReadsAsNothing)
{
    struct Case {
        const char* what;
        QByteArray json;
    };
    // The rules these cases break: the version is 1, "bookmarks" is a list of objects, type 0
    // needs a "url", type 1 needs "children", and titles are strings. One bad entry, even a nested
    // one, makes the whole read fail instead of being skipped.
    const Case cases[] = {
        { "not JSON", "{\"version\":1,\"bookmarks\":[" },
        { "empty", "" },
        { "an array", "[1,2]" },
        { "no version", R"({"bookmarks":[]})" },
        { "a later version", R"({"version":2,"bookmarks":[]})" },
        { "bookmarks not a list", R"({"version":1,"bookmarks":{}})" },
        { "a number for a bookmark", R"({"version":1,"bookmarks":[7]})" },
        { "an unknown type", R"({"version":1,"bookmarks":[{"type":9,"title":"a","browser":1,"url":"u"}]})" },
        { "a title of numbers", R"({"version":1,"bookmarks":[{"type":0,"title":5,"browser":1,"url":"u"}]})" },
        { "a leaf without address", R"({"version":1,"bookmarks":[{"type":0,"title":"a","browser":1}]})" },
        { "a folder without children",
            R"({"version":1,"bookmarks":[{"type":1,"title":"a","browser":1}]})" },
        { "a bad child",
            R"({"version":1,"bookmarks":[{"type":1,"title":"a","browser":1,"children":[{"type":0}]}]})" },
    };
    for (const Case& c : cases) {
        QMimeData data;
        data.setData(kBookmarkMimeType, c.json);
        EXPECT_FALSE(readBookmarksFromPasteboard(data)) << c.what;
    }
    QMimeData none;
    // An address as plain text is not enough for this reader, although writing puts text on the
    // pasteboard as well.
    none.setText("https://jisho.org/");
    EXPECT_FALSE(readBookmarksFromPasteboard(none)) << "no bookmark form";

    // Nesting deeper than any real folder is refused, not followed.
    QByteArray deep = R"({"type":0,"title":"a","browser":1,"url":"u"})";
    // Each round wraps the data so far in one more folder, so the leaf ends up under 200 of them.
    // Every level is well formed, which leaves the depth as the only reason to refuse.
    for (int level = 0; level < 200; ++level)
        deep = R"({"type":1,"title":"f","browser":1,"children":[)" + deep + "]}";
    QMimeData nested;
    nested.setData(kBookmarkMimeType, R"({"version":1,"bookmarks":[)" + deep + "]}");
    EXPECT_FALSE(readBookmarksFromPasteboard(nested));
}

TEST_F(BookmarkPasteboardTest, LinksBecomeOwnLeaves)
{
    QMimeData titled;
    titled.setData(kURLsWithTitlesMimeType,
        *writePropertyList(QVariantList { QVariantList { "https://a/", "https://b/" },
            QVariantList { "A" } }));
    const std::optional<BookmarkList> pairs = readLinksAsBookmarksFromPasteboard(titled);
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->size(), 1u) << "up to the shorter list";
    EXPECT_EQ(pairs->front()->title(), "A");
    EXPECT_EQ(pairs->front()->urlString(), "https://a/");
    EXPECT_TRUE(pairs->front()->isYomiraBookmark());

    QMimeData links;
    // Without the property list the reader falls back on the plain URLs.
    links.setUrls({ QUrl("https://jisho.org/search/x") });
    const std::optional<BookmarkList> fromLinks = readLinksAsBookmarksFromPasteboard(links);
    ASSERT_TRUE(fromLinks);
    EXPECT_EQ(fromLinks->front()->urlString(), "https://jisho.org/search/x");

    struct Case {
        const char* what;
        QByteArray list;
    };
    // Bytes that don't parse, a missing list of titles, and entries that are not strings.
    const Case bad[] = {
        { "not a list", "<plist" },
        { "one array", *writePropertyList(QVariantList { QVariantList { "https://a/" } }) },
        { "numbers", *writePropertyList(QVariantList { QVariantList { 1 }, QVariantList { 2 } }) },
    };
    for (const Case& c : bad) {
        QMimeData data;
        data.setData(kURLsWithTitlesMimeType, c.list);
        EXPECT_FALSE(readLinksAsBookmarksFromPasteboard(data)) << c.what;
    }
    // Data without any form gives an empty optional too, not an empty list.
    EXPECT_FALSE(readLinksAsBookmarksFromPasteboard(QMimeData()));
}

// The URL field's favicon is a bookmark source: dropped on the bar it adds a leaf.
TEST_F(BookmarkPasteboardTest, TheURLFieldsFaviconDragAddsALeafWhereItIsDropped)
{
    // The address is percent-encoded and has to come out in the same spelling, not decoded.
    const std::unique_ptr<QMimeData> data = URLComboBox::faviconDragData(
        { QStringLiteral("https://jisho.org/search/%E8%BE%9E%E6%9B%B8"), QStringLiteral("辞書 - Jisho") });
    BookmarkStorage& storage = *mStorage;
    const BookmarkPtr bar = storage.makeYomiraBookmarksBar();
    // A bookmark already on the bar, so that the insertion at index 0 can be seen to go in front
    // of it.
    bar->addChild(Bookmark::bookmarkWithTitle("First", "https://first/", 1));

    const std::optional<BookmarkList> dropped = readBookmarksFromPasteboard(*data);
    ASSERT_TRUE(dropped);
    bar->insertChildren(*dropped, 0);
    ASSERT_EQ(bar->children().size(), 2u);
    EXPECT_EQ(bar->children().front()->title(), "辞書 - Jisho");
    EXPECT_EQ(bar->children().front()->urlString(), "https://jisho.org/search/%E8%BE%9E%E6%9B%B8");
    EXPECT_TRUE(storage.isSavePending());
}

} // namespace
