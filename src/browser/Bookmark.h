#pragma once

// One bookmark over its information dictionary: so far the leaves that a page or a download
// gives ("Type" 0, written "HTML" in the bookmark file), with a title, an address as text, a
// fresh UUID (its identity: bookmarks with one UUID are equal) and the browser whose bookmark
// file it belongs to (0 Safari, 1 this program's own). Main thread only.
//
//   auto bookmark = Bookmark::bookmarkWithTitle("Jisho", "https://jisho.org/",
//   Bookmark::kOwnBrowser);

#include <memory>

#include <QString>
#include <QVariantMap>

class Bookmark {
public:
    static constexpr int kLeafType = 0;
    static constexpr int kOwnBrowser = 1;

    // A new mutable leaf.
    static std::unique_ptr<Bookmark> bookmarkWithTitle(
        const QString& title, const QString& urlString, int browser);

    int type() const { return mInfo.value(QStringLiteral("Type")).toInt(); }
    QString title() const { return mInfo.value(QStringLiteral("Title")).toString(); }
    QString urlString() const { return mInfo.value(QStringLiteral("URLString")).toString(); }
    QString uuid() const { return mInfo.value(QStringLiteral("UUID")).toString(); }
    int browser() const { return mInfo.value(QStringLiteral("Browser")).toInt(); }
    bool isMutable() const { return mInfo.value(QStringLiteral("Mutable")).toBool(); }
    const QVariantMap& infoDictionary() const { return mInfo; }

    bool operator==(const Bookmark& other) const { return uuid() == other.uuid(); }

private:
    explicit Bookmark(QVariantMap info)
        : mInfo(std::move(info))
    {
    }

    QVariantMap mInfo;
};

// What a download tells of itself for a bookmark.
struct DownloadDescription {
    QString fileName;
    QString urlString;
};

// A leaf titled by the download's file name with its address, of this program's bookmarks;
// null for no item or one that lacks either.
std::unique_ptr<Bookmark> bookmarkFromDownload(const DownloadDescription* item);
