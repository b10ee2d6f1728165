#pragma once

// The application's joins of the browser's own data: the web history ("History.plist") read when
// the menus are ready and the icon table ("Icons.sav") read on a worker once launching has
// finished, both written at quit; the history also 60 s after it changes. Clear History empties
// it; it feeds the address completion; bookmarks dropped on pages open there and copied
// downloads go to the clipboard as bookmarks.
//
//   connectBrowsingData(delegate);   // once, before the delegate's awakeFromNib

#include <QString>

class AppDelegate;
struct AppHooks;
class BookmarkIconDatabase;
class WebHistory;

struct BrowsingDataFiles {
    QString history;
    QString icons;
};

// The file hooks over the given history and icon table. A history file that cannot be read is
// kept as "History.plist.bad" before the next save writes a new one; a damaged icon file is
// ignored.
void connectBrowsingDataHooks(AppHooks& hooks, WebHistory& history, BookmarkIconDatabase& icons,
    const BrowsingDataFiles& files);

// The shared history, icon table and bookmark storage joined to the application.
void connectBrowsingData(AppDelegate& delegate);
