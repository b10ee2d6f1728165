// The browser's ways in from bookmarks, history items and the list of other browsers.

#include <QAction>
#include <QLoggingCategory>
#include <QProcess>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include "browser/Bookmark.h"
#include "browser/BrowserPane.h"
#include "browser/DesktopLaunch.h"

Q_LOGGING_CATEGORY(lcBrowserOpen, "yomira.browser.open")

namespace {

// A bookmark's information dictionary names a leaf with an address.
bool openableBookmark(const QVariantMap& info)
{
    return info.value(QStringLiteral("Type")).toInt() == Bookmark::kLeafType
        && !info.value(QStringLiteral("URLString")).toString().isEmpty();
}

} // namespace

bool BrowserPane::openBookmark(const Bookmark& bookmark)
{
    if (!openableBookmark(bookmark.infoDictionary()))
        return false;
    openUrlString(bookmark.urlString());
    return true;
}

void BrowserPane::openBookmarkAction(const QAction* item)
{
    const QVariantMap info = item ? item->data().toMap() : QVariantMap();
    if (openableBookmark(info))
        openUrlString(info.value(QStringLiteral("URLString")).toString());
}

void BrowserPane::openHistoryItemAction(const QAction* item)
{
    const QUrl url = item ? item->data().toUrl() : QUrl();
    if (url.isEmpty())
        return;
    // A view not made yet has been nowhere.
    if (fWebView) {
        QWebEngineHistory* history = fWebView->history();
        for (const QWebEngineHistoryItem& visited : history->items()) {
            if (visited.url() == url) {
                history->goToItem(visited);
                return;
            }
        }
    }
    openUrlString(url.toString());
}

void BrowserPane::openURLWithAction(const QAction* item)
{
    if (item)
        openURLWithDesktopEntry(item->property("representedObject").toString());
}

void BrowserPane::openURLWithDesktopEntry(const QString& entry)
{
    if (entry.isEmpty() || !hasPage())
        return;
    const std::optional<QStringList> command = desktopEntryCommand(entry, fWebView->url());
    // The address is an argument of the program, never part of a command line.
    if (!command || !QProcess::startDetached(command->constFirst(), command->mid(1)))
        qCWarning(lcBrowserOpen) << "cannot open the page with" << entry;
}
