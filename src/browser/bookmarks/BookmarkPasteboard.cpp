// Bookmarks on the clipboard and in drags. The bookmark form is plain JSON read with type and
// size checks: any program can fill the clipboard, so nothing in it may make us build more
// than bookmarks with text fields.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QUrl>

#include "browser/bookmarks/BookmarkStorage.h"
#include "util/files/PropertyList.h"

namespace {

// readBookmarksFromPasteboard takes this number alone, so a change to the keys or their meaning
// needs a new one.
constexpr int kBookmarkFormVersion = 1;
// Far beyond any real drag; larger data is refused unread.
constexpr qsizetype kMaximumFormSize = 16 * 1024 * 1024;
// Top-level bookmarks have depth 0, so 65 nested levels pass and a 66th is refused. This bounds
// the recursion in bookmarkFromObject.
constexpr int kMaximumDepth = 64;

// The writer and the reader share these keys; renaming one makes forms from a program with the old
// name unreadable.
const QString kVersionKey = QStringLiteral("version");
const QString kBookmarksKey = QStringLiteral("bookmarks");
const QString kTypeKey = QStringLiteral("type");
const QString kTitleKey = QStringLiteral("title");
const QString kURLStringKey = QStringLiteral("url");
const QString kBrowserKey = QStringLiteral("browser");
const QString kChildrenKey = QStringLiteral("children");

// Calls itself for a folder's children, so the whole subtree ends up in the object. A folder
// carries children and no address, a leaf the reverse.
QJsonObject bookmarkObject(const Bookmark& bookmark)
{
    QJsonObject object {
        { kTypeKey, bookmark.type() },
        { kTitleKey, bookmark.title() },
        { kBrowserKey, bookmark.originalBrowser() },
    };
    if (bookmark.isFolderType()) {
        QJsonArray children;
        for (const BookmarkPtr& child : bookmark.children())
            children.append(bookmarkObject(*child));
        object.insert(kChildrenKey, children);
    } else {
        object.insert(kURLStringKey, bookmark.urlString());
    }
    return object;
}

bool isKnownType(int type)
{
    // Relies on the type numbers running without gaps from the leaf to the bookmarks menu.
    return type >= Bookmark::kLeafType && type <= Bookmark::kBookmarksMenuType;
}

// A bookmark of the form, or null for anything malformed.
BookmarkPtr bookmarkFromObject(const QJsonValue& value, int depth)
{
    if (!value.isObject() || depth > kMaximumDepth)
        return nullptr;
    const QJsonObject object = value.toObject();
    const QJsonValue type = object.value(kTypeKey);
    const QJsonValue title = object.value(kTitleKey);
    const QJsonValue browser = object.value(kBrowserKey);
    // JSON has a single number type, so isDouble accepts whole numbers too; toInt(-1) turns a
    // fraction such as 1.5 into -1.
    if (!type.isDouble() || !isKnownType(type.toInt(-1)) || !title.isString()
        || !browser.isDouble())
        return nullptr;
    const int kind = type.toInt();
    // Any number but the own browser's counts as the other browser's, so an unknown value is
    // accepted rather than refused.
    const int browserNumber = browser.toInt() == Bookmark::kOwnBrowser ? Bookmark::kOwnBrowser
                                                                        : Bookmark::kSafariBrowser;
    // From here on the type only separates leaf from folder: the other known types are all built
    // by folderWithTitle.
    if (kind == Bookmark::kLeafType) {
        const QJsonValue address = object.value(kURLStringKey);
        if (!address.isString())
            return nullptr;
        BookmarkPtr leaf = Bookmark::bookmarkWithTitle(title.toString(), address.toString(), browserNumber);
        leaf->setMutable(browserNumber == Bookmark::kOwnBrowser);
        return leaf;
    }
    const QJsonValue children = object.value(kChildrenKey);
    if (!children.isArray())
        return nullptr;
    BookmarkPtr folder = Bookmark::folderWithTitle(title.toString(), browserNumber);
    BookmarkList members;
    // One malformed child makes its folder null, and that folder its parent, up to the reader,
    // which then drops the whole form. The members are collected first, so no folder is built up
    // halfway.
    for (const QJsonValue& child : children.toArray()) {
        BookmarkPtr member = bookmarkFromObject(child, depth + 1);
        if (!member)
            return nullptr;
        members.push_back(std::move(member));
    }
    // Children are taken over silently, as a copy's are.
    const SilentBookmarkChanges silent;
    for (const BookmarkPtr& member : members)
        folder->addChild(member);
    folder->setMutable(browserNumber == Bookmark::kOwnBrowser);
    return folder;
}

} // namespace

void writeBookmarksToPasteboard(const BookmarkList& bookmarks, QMimeData& pasteboard)
{
    // Null entries are dropped here, so the loop below can use each copy without a test.
    BookmarkList copies;
    for (const BookmarkPtr& bookmark : bookmarks) {
        if (bookmark)
            copies.push_back(Bookmark::bookmarkWithBookmark(*bookmark, true));
    }
    QStringList lines;
    QList<QUrl> links;
    QVariantList addresses;
    QVariantList titles;
    QJsonArray objects;
    for (const BookmarkPtr& copy : copies) {
        // A folder titled News beside a leaf gives two lines of text, the folder's title and the
        // leaf's address, and two form objects, but only one link. The folder's children appear in
        // the form alone.
        lines << (copy->isFolderType() ? copy->title() : copy->urlString());
        objects.append(bookmarkObject(*copy));
        if (copy->isFolderType() || copy->urlString().isEmpty())
            continue;
        links << QUrl::fromUserInput(copy->urlString());
        // Both lists grow together, so the same index in each means the same leaf. An untitled
        // leaf is left out of both but stays among the links.
        if (!copy->title().isEmpty()) {
            addresses << copy->urlString();
            titles << copy->title();
        }
    }
    pasteboard.setText(lines.join(QLatin1Char('\n')));
    if (!links.isEmpty())
        pasteboard.setUrls(links);
    // When no property list can be made, this format is left out and the others still go on the
    // clipboard.
    if (const std::optional<QByteArray> list = writePropertyList(QVariantList { addresses, titles }))
        pasteboard.setData(kURLsWithTitlesMimeType, *list);
    const QJsonObject form { { kVersionKey, kBookmarkFormVersion }, { kBookmarksKey, objects } };
    pasteboard.setData(kBookmarkMimeType, QJsonDocument(form).toJson(QJsonDocument::Compact));
}

std::optional<BookmarkList> readBookmarksFromPasteboard(const QMimeData& pasteboard)
{
    if (!pasteboard.hasFormat(kBookmarkMimeType))
        return std::nullopt;
    const QByteArray data = pasteboard.data(kBookmarkMimeType);
    if (data.isEmpty() || data.size() > kMaximumFormSize)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject form = document.object();
    const QJsonValue bookmarks = form.value(kBookmarksKey);
    // A missing or non-numeric version reads as -1 and fails the comparison.
    if (form.value(kVersionKey).toInt(-1) != kBookmarkFormVersion || !bookmarks.isArray())
        return std::nullopt;
    // An empty array gives an empty list, not nullopt, whereas readLinksAsBookmarksFromPasteboard
    // returns nullopt when it has no leaves.
    BookmarkList result;
    for (const QJsonValue& value : bookmarks.toArray()) {
        BookmarkPtr bookmark = bookmarkFromObject(value, 0);
        if (!bookmark)
            return std::nullopt;
        result.push_back(std::move(bookmark));
    }
    return result;
}

std::optional<BookmarkList> readLinksAsBookmarksFromPasteboard(const QMimeData& pasteboard)
{
    QStringList addresses;
    QStringList titles;
    // The form with titles goes before plain links. Once it is present, a malformed one ends the
    // read instead of falling back to the links.
    if (pasteboard.hasFormat(kURLsWithTitlesMimeType)) {
        const QByteArray data = pasteboard.data(kURLsWithTitlesMimeType);
        if (data.size() > kMaximumFormSize)
            return std::nullopt;
        const std::optional<QVariant> list = readPropertyList(data);
        if (!list || list->typeId() != QMetaType::QVariantList)
            return std::nullopt;
        const QVariantList pair = list->toList();
        // Expects exactly two lists, addresses first and titles second, as
        // writeBookmarksToPasteboard puts them.
        if (pair.size() != 2 || pair.at(0).typeId() != QMetaType::QVariantList
            || pair.at(1).typeId() != QMetaType::QVariantList)
            return std::nullopt;
        for (const QVariant& address : pair.at(0).toList()) {
            if (address.typeId() != QMetaType::QString)
                return std::nullopt;
            addresses << address.toString();
        }
        for (const QVariant& title : pair.at(1).toList()) {
            if (title.typeId() != QMetaType::QString)
                return std::nullopt;
            titles << title.toString();
        }
    } else if (pasteboard.hasUrls()) {
        for (const QUrl& url : pasteboard.urls()) {
            // Skipped before either append, which keeps addresses and titles in step.
            if (!url.isValid())
                continue;
            addresses << url.toString();
            titles << url.toDisplayString();
        }
    } else {
        return std::nullopt;
    }
    BookmarkList leaves;
    // Pairs the lists as far as the shorter one reaches: 3 addresses with 2 titles give 2 leaves.
    const qsizetype count = std::min(addresses.size(), titles.size());
    for (qsizetype i = 0; i < count; ++i)
        leaves.push_back(Bookmark::bookmarkWithTitle(titles.at(i), addresses.at(i), Bookmark::kOwnBrowser));
    if (leaves.empty())
        return std::nullopt;
    return leaves;
}
