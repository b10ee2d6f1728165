#pragma once

// The application's joins of the download list: Downloads.plist read at launch and written at
// quit, the running count and the pausing for the quit question, the browser's downloads handed
// to the list, and finished files offered to the dictionary installers.
//
//   connectDownloads(delegate);   // once, before the delegate's awakeFromNib

#include <QString>

class AppDelegate;
struct AppHooks;
class DownloadCenter;
class DownloadHistory;

// The history file in the data folder.
QString downloadHistoryPath();

// The hooks over the given list and history. A file that is unreadable, or only partly
// readable, is kept as "Downloads.plist.bad" instead of being overwritten at quit. With
// "web:removeDownloads" 1 the finished items are removed before the save.
void connectDownloadHooks(
    AppHooks& hooks, DownloadCenter& center, DownloadHistory& history, const QString& path);

// The application's list and history, the browser's download hook and the installers.
void connectDownloads(AppDelegate& delegate);
