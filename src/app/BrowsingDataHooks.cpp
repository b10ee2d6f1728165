/*
 * Joins the shared web history and icon table to the application: file hooks for loading and
 * saving, signals that refresh the delegate and the address completion, and the bookmark reader
 * and writer used for drops and copies. The load and save hooks of the history share one flag,
 * which decides whether saving may write the file. The hooks and the history source hold
 * references, so the history and the icon table must outlive them.
 */
#include "app/BrowsingDataHooks.h"

#include <memory>

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>

#include "app/AppDelegate.h"
#include "browser/URLAutoCompleteDataSource.h"
#include "browser/WebViewEx.h"
#include "browser/bookmarks/BookmarkIconDatabase.h"
#include "browser/bookmarks/BookmarkStorage.h"
#include "browser/bookmarks/UnreadableFile.h"
#include "browser/bookmarks/WebHistory.h"
#include "dictmanager/downloads/DownloadsWindow.h"
#include "util/process/Timing.h"

Q_LOGGING_CATEGORY(lcBrowsingData, "yomira.app.browsingdata")

namespace {

QStringList addressesOf(const WebHistoryItems& items)
{
    QStringList addresses;
    for (const WebHistoryItem& item : items)
        addresses << item.urlString;
    return addresses;
}

// A dropped folder opens as its direct children.
BookmarkList readDroppedBookmarks(const QMimeData& data)
{
    BookmarkList bookmarks;
    for (const BookmarkPtr& bookmark : readBookmarksFromPasteboard(data).value_or(BookmarkList())) {
        // Only one level is opened: a folder inside the dropped folder stays a folder in the list.
        if (bookmark->isFolderType())
            bookmarks.insert(bookmarks.end(), bookmark->children().begin(), bookmark->children().end());
        else
            bookmarks.push_back(bookmark);
    }
    return bookmarks;
}

void copyBookmarks(const BookmarkList& bookmarks)
{
    auto data = std::make_unique<QMimeData>();
    writeBookmarksToPasteboard(bookmarks, *data);
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

} // namespace

void connectBrowsingDataHooks(AppHooks& hooks, WebHistory& history, BookmarkIconDatabase& icons,
    const BrowsingDataFiles& files)
{
    // False once an unreadable history file could not be moved aside: it is never written over.
    auto historyWritable = std::make_shared<bool>(!files.history.isEmpty());
    hooks.loadHistory = [&history, path = files.history, historyWritable] {
        // With no file yet, the flag stays true and the first save can create it.
        if (path.isEmpty() || !QFileInfo::exists(path))
            return;
        QString error;
        if (history.loadFromFile(path, &error))
            return;
        // Saving after a failed read would replace the user's file with whatever the history then
        // holds, so it stays allowed only if the old file was moved aside.
        qCWarning(lcBrowsingData).noquote() << "Could not read the web history" << path << error;
        *historyWritable = keepUnreadableFileAside(path, lcBrowsingData());
    };
    hooks.saveHistory = [&history, path = files.history, historyWritable] {
        QString error;
        if (*historyWritable && !history.saveToFile(path, &error))
            qCWarning(lcBrowsingData).noquote() << "Could not save the web history" << path << error;
    };
    hooks.loadIcons = [&icons, path = files.icons] {
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            profileMark("App::loadIcons no icons file", true);
            return;
        }
        // The read goes on in the background, so the table may still be without its icons when
        // this hook returns.
        icons.loadFromFileInBackground(path);
    };
    hooks.saveIcons = [&icons, path = files.icons] {
        QString error;
        if (!path.isEmpty() && !icons.saveToFile(path, &error))
            qCWarning(lcBrowsingData).noquote() << "Could not save the page icons" << path << error;
    };
}

void connectBrowsingData(AppDelegate& delegate)
{
    WebHistory& history = WebHistory::sharedInstance();
    connectBrowsingDataHooks(delegate.hooks(), history, BookmarkIconDatabase::sharedInstance(),
        { WebHistory::historyPath(), BookmarkIconDatabase::iconsPath() });

    const auto changed = [&delegate] { delegate.webHistoryItemsUpdated(); };
    // The signal's arguments are not needed here; Qt lets a slot take fewer than the signal sends.
    QObject::connect(&history, &WebHistory::itemsAdded, &delegate, changed);
    QObject::connect(&history, &WebHistory::itemsRemoved, &delegate, changed);
    QObject::connect(&history, &WebHistory::allItemsRemoved, &delegate, changed);

    URLAutoCompleteDataSource::setHistorySource([&history] { return history.urlStrings(); });
    // The delegate is the context object, so these connections end with it even if the shared
    // history lives on.
    QObject::connect(&history, &WebHistory::itemsAdded, &delegate, [](const WebHistoryItems& items) {
        URLAutoCompleteDataSource::webHistoryItemsAdded(addressesOf(items));
    });
    QObject::connect(&history, &WebHistory::itemsRemoved, &delegate,
        [](const WebHistoryItems& items) {
            URLAutoCompleteDataSource::webHistoryItemsRemoved(addressesOf(items));
        });
    QObject::connect(&history, &WebHistory::allItemsRemoved, &delegate,
        [] { URLAutoCompleteDataSource::webHistoryAllItemsRemoved(); });
    // A history read from its file is the completion's again on its next use.
    QObject::connect(&history, &WebHistory::itemsLoaded, &delegate, [&history] {
        URLAutoCompleteDataSource::setHistorySource([&history] { return history.urlStrings(); });
    });

    delegate.mainMenu().bind(MenuCommand::ClearHistory, &history, &WebHistory::removeAllItems);

    WebViewEx::setBookmarkReader(readDroppedBookmarks);
    DownloadsWindow::setBookmarksWriter(copyBookmarks);
}
