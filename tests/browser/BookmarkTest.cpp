/*
 * Checks that a download description with both a file name and an address becomes a bookmark, and
 * that anything less gives null.
 */
#include <gtest/gtest.h>

#include "browser/Bookmark.h"
#include "support/QStringPrinters.h"

namespace {

TEST(BookmarkFromDownload, ADownloadWithNameAndAddressGivesAnOwnLeaf)
{
    const DownloadDescription item { QStringLiteral("edict2.gz"),
        QStringLiteral("http://ftp.edrdg.org/pub/Nihongo/edict2.gz") };
    const BookmarkPtr bookmark = bookmarkFromDownload(&item);
    ASSERT_NE(bookmark, nullptr);
    EXPECT_EQ(bookmark->type(), Bookmark::kLeafType);
    EXPECT_EQ(bookmark->title(), item.fileName);
    EXPECT_EQ(bookmark->urlString(), item.urlString);
    EXPECT_EQ(bookmark->originalBrowser(), Bookmark::kOwnBrowser);
    EXPECT_TRUE(bookmark->isMutable());
    // The text form of a UUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(bookmark->uuid().size(), 36);
    // Equality goes by identity, so two bookmarks made from the same download differ despite equal
    // title and address.
    EXPECT_FALSE(*bookmark == *bookmarkFromDownload(&item)) << "each has its own identity";
}

// A null pointer is valid input and must not be dereferenced.
TEST(BookmarkFromDownload, NothingWithoutAnItemANameOrAnAddress)
{
    EXPECT_EQ(bookmarkFromDownload(nullptr), nullptr);
    const DownloadDescription noName { QString(), QStringLiteral("http://a/") };
    const DownloadDescription noAddress { QStringLiteral("a.zip"), QString() };
    EXPECT_EQ(bookmarkFromDownload(&noName), nullptr);
    EXPECT_EQ(bookmarkFromDownload(&noAddress), nullptr);
}

} // namespace
