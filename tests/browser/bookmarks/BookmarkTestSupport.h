#pragma once

// Bookmark files, storages and favicons for the tests: nodes of a bookmark file, a storage over files in a
// temporary folder installed as the shared one while it lives, and a tree's outline to compare.

#include <memory>

#include <QBuffer>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "browser/bookmarks/BookmarkStorage.h"
#include "support/TestSupport.h"

namespace yomira::test {

// A picture of one colour, and its bytes as a PNG file holds them (a favicon).
inline QImage filledPicture(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

inline QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QVariantMap leafNode(const QString& title, const QString& address, const QString& uuid = {})
{
    QVariantMap node { { "WebBookmarkType", "WebBookmarkTypeLeaf" },
        { "URIDictionary", QVariantMap { { "title", title } } }, { "URLString", address } };
    if (!uuid.isEmpty())
        node.insert("WebBookmarkUUID", uuid);
    return node;
}

inline QVariantMap folderNode(const QString& title, const QVariantList& children)
{
    return { { "WebBookmarkType", "WebBookmarkTypeList" }, { "Title", title },
        { "Children", children } };
}

inline QVariantMap rootNode(const QVariantList& children)
{
    return { { "WebBookmarkType", "WebBookmarkTypeList" }, { "WebBookmarkFileVersion", 1 },
        { "Children", children } };
}

// Each bookmark of the tree, one a line, indented by depth: "title <address> UUID".
inline QStringList outline(const BookmarkPtr& root, int depth = 0)
{
    QStringList lines;
    if (!root)
        return lines;
    for (const BookmarkPtr& child : root->children()) {
        lines << QString(depth * 2, QLatin1Char(' ')) + child->title() + " <" + child->urlString()
                + "> " + child->uuid();
        lines << outline(child, depth + 1);
    }
    return lines;
}

// A storage over "Bookmarks.plist" (and, when asked, the other browser's file) in a temporary
// folder, the shared one while it lives.
class TestBookmarkStorage {
public:
    explicit TestBookmarkStorage(bool withSafariFile = false)
    {
        reopen(withSafariFile);
    }
    ~TestBookmarkStorage() { BookmarkStorage::replaceSharedInstance(std::move(mPrevious)); }
    TestBookmarkStorage(const TestBookmarkStorage&) = delete;
    TestBookmarkStorage& operator=(const TestBookmarkStorage&) = delete;

    QString ownPath() const { return QString::fromStdString(mFolder.file("Bookmarks.plist").string()); }
    QString safariPath() const { return QString::fromStdString(mFolder.file("Safari.plist").string()); }

    // A fresh storage reading the files as they are now (a next launch).
    BookmarkStorage& reopen(bool withSafariFile = false)
    {
        auto storage = std::make_unique<BookmarkStorage>(
            BookmarkStorage::Files { ownPath(), withSafariFile ? safariPath() : QString() });
        std::unique_ptr<BookmarkStorage> replaced = BookmarkStorage::replaceSharedInstance(std::move(storage));
        if (!mReplacedOnce) {
            mPrevious = std::move(replaced);
            mReplacedOnce = true;
        }
        return *BookmarkStorage::sharedInstance();
    }
    BookmarkStorage& operator*() const { return *BookmarkStorage::sharedInstance(); }
    BookmarkStorage* operator->() const { return BookmarkStorage::sharedInstance(); }

private:
    TempDir mFolder;
    std::unique_ptr<BookmarkStorage> mPrevious;
    bool mReplacedOnce = false;
};

} // namespace yomira::test
