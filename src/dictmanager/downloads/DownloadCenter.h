#pragma once

// The application's one download manager. Every file download passes through it: addresses
// pasted or dropped into the downloads window, addresses queued on the waiting list, and the
// browser's downloads. Waiting addresses start while fewer than five run. Each file is written
// inside a wrapper folder "NAME.download" in the downloads folder; when complete it moves out
// beside the wrapper and is offered to the dictionary installer on a worker thread (the
// application's installs only while "dict:autoInstall" is on). Changes reach the downloads window
// through the signals; progress at most once a second. Main thread only.
//
//   DownloadCenter& downloads = DownloadCenter::sharedInstance();
//   connect(&downloads, &DownloadCenter::statusChanged, window, &Window::refreshRows);
//   DownloadHistoryItem item = downloads.downloadURL(QUrl("https://host/x.dict.dz"));
//   downloads.pauseDownloadForItem(item);    // status 1, partial file kept
//   downloads.resumeDownloadForItem(item);   // continues with a Range request

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "dictmanager/downloads/DownloadHistoryItem.h"

class DownloadTransfer;
class QNetworkAccessManager;
class QWebEngineDownloadRequest;

class DownloadCenter : public QObject {
    Q_OBJECT

public:
    // Downloads started from the waiting list while this many run.
    static constexpr int kMaxRunning = 5;
    // The status signal's period.
    static constexpr int kStatusIntervalMs = 1000;

    // What installs a finished file: (the download's address, the file's path) -> installed.
    // It runs on a thread of the shared pool.
    using DictionaryHandler = std::function<bool(const QUrl& url, const QString& path)>;

    explicit DownloadCenter(QObject* parent = nullptr);
    ~DownloadCenter() override;

    // The application's download centre, made on first use (on the main thread). The downloads
    // window, the browser's hook and the application's hooks all use this one.
    static DownloadCenter& sharedInstance();

    // Where files go: the downloads folder unless set (tests use their own).
    void setDownloadsFolder(const QString& folder) { mDownloadsFolder = folder; }
    QString downloadsFolder() const;
    // The installer of finished files; none installs nothing.
    void setDictionaryHandler(DictionaryHandler handler)
    {
        mDictionaryHandler = std::move(handler);
    }

    // --- The list ---
    const DownloadHistoryItems& downloadItems() const { return mDownloadItems; }
    // Replaces the whole list (the history's load): removed, then added, are signalled.
    void setDownloadItems(const DownloadHistoryItems& items);
    // The items running now (status 0), and their number.
    DownloadHistoryItems runningItems() const;
    int runningCount() const;

    // --- Starting ---
    // A new item for the address, appended and started (the window's paste and drop).
    DownloadHistoryItem downloadURL(const QUrl& url);
    // The same for waiting-list entries and repeated requests.
    DownloadHistoryItem retrieveURL(const QUrl& url) { return downloadURL(url); }
    // A download the browser begins: it gets an item, is placed in a wrapper folder and runs.
    void addBrowserDownload(QWebEngineDownloadRequest* request);

    // The waiting list: an address with the folder name it belongs to (the window's subfolder
    // field when none is given); an equal entry already waiting is not added twice. Starts the
    // next entry when a slot is free.
    void addURLToWaitingList(const QUrl& url, const std::optional<QString>& folder = {});
    int waitingCount() const { return static_cast<int>(mWaitingList.size()); }
    // Starts the first waiting entry, whatever runs: false when none waits.
    bool nextWaiting();
    // Starts the next waiting entry unless kMaxRunning run or the queue is stopped.
    bool getNext();

    // The window's subfolder field (the folder of waiting entries that name none).
    QString downloadSubFolder() const { return mDownloadSubFolder; }
    void setDownloadSubFolder(const QString& folder);
    // The folder name of the waiting entry started last ('/' written as '\').
    QString targetFolder() const { return mTargetFolder; }

    // The window's stop/go button and status line. Gallery pages are not collected, so
    // nothing is ever postponed: the queue never stays stopped and the line is empty.
    void stop() { mPaused = false; }
    bool isPaused() const { return mPaused; }
    int queuedCount() const { return 0; }
    QString fetchStatus() const { return {}; }

    // --- One item ---
    // A running item stops with its partial file kept: status 1.
    void pauseDownloadForItem(const DownloadHistoryItem& item);
    // A paused item continues (with a Range request when the server allows it); a failed one
    // starts again.
    void resumeDownloadForItem(const DownloadHistoryItem& item);
    // Starts the item afresh: its partial or finished file is removed.
    void retryDownloadForItem(const DownloadHistoryItem& item);
    // What removing an unfinished download does with its partial file: kept, unless the user
    // chose to delete it (then its wrapper folder goes too).
    enum class PartialFile { Keep, Delete };
    // Leaves the list; a running or paused transfer stops.
    void removeDownloadForItem(
        const DownloadHistoryItem& item, PartialFile partial = PartialFile::Keep);
    // Removes the finished items (status 2).
    void removeAllCompletedActiveItems();
    // Pauses every running item (before quitting).
    void pauseAllRunning();
    // Shows the item's file (its wrapper while unfinished) in the file manager; an alert when
    // that cannot be done.
    void findItem(const DownloadHistoryItem& item);

    // One status tick now: the changed items are signalled and the next waiting entry starts.
    void updateTimerExpired();

signals:
    // Items joined the list (one, or the whole new list).
    void downloadsAdded(const DownloadHistoryItems& items);
    // Items left the list (one, the finished ones, or the whole old list).
    void downloadsRemoved(const DownloadHistoryItems& items);
    // The items that changed since the last tick (progress, finish, failure), at a tick.
    void statusChanged(const DownloadHistoryItems& items);
    // The first download after launch began while "web:downloadNotification" asks for the
    // window (0 or 1).
    void showWindowRequested();
    // The installer was offered a finished file and answered.
    void dictionaryHandled(const DownloadHistoryItem& item, bool installed);
    void downloadSubFolderChanged(const QString& folder);

private:
    struct WaitingEntry {
        QUrl url;
        QString folder;
        bool operator==(const WaitingEntry&) const = default;
    };

    std::optional<DownloadHistoryItem> itemForTransfer(const DownloadTransfer* transfer) const;
    void startTransfer(const DownloadHistoryItem& item, const QVariantMap& resumeInfo);
    void attach(const DownloadHistoryItem& item, DownloadTransfer* transfer);
    void markChanged(const DownloadHistoryItem& item);
    QString decideDestination(const QString& suggestedName);
    void transferBegan(DownloadTransfer* transfer);
    void transferFinished(DownloadTransfer* transfer);
    void transferFailed(
        DownloadTransfer* transfer, const WebError& error, const QString& description);
    void moveOutOfWrapper(DownloadHistoryItem item);
    void setTargetFolder(const QString& folder);

    DownloadHistoryItems mDownloadItems;
    DownloadHistoryItems mStatusChangedItems;
    QList<WaitingEntry> mWaitingList;
    QString mDownloadSubFolder;
    QString mTargetFolder;
    QString mDownloadsFolder;
    DictionaryHandler mDictionaryHandler;
    std::unique_ptr<QNetworkAccessManager> mNetwork;
    QTimer mUpdateTimer;
    bool mPanelShown = false;
    bool mPaused = false;
};
