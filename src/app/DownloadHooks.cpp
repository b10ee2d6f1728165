/*
 * Fills the application's download hooks with closures over a download list and its history, and
 * joins the shared pair to the browser and the dictionary installer. The closures run long after
 * the connecting call: the list and history are held by reference and must outlive the hooks,
 * while the path is copied into them.
 */
#include "app/DownloadHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "app/AppDelegate.h"
#include "browser/BrowserPane.h"
#include "dictmanager/downloads/DownloadCenter.h"
#include "dictmanager/downloads/DownloadHistory.h"
#include "dictmanager/install/DownloadInstaller.h"
#include "dictset/DictCenter.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"

Q_LOGGING_CATEGORY(lcDownloadHooks, "yomira.app.downloads")

namespace {

// Keeps what could not be read for the user to look at; the next save starts a new file.
void keepUnreadableFile(const QString& path)
{
    // QFile::rename does not replace an existing file, so an earlier ".bad" is removed first and
    // the latest unreadable file is the one kept.
    const QString bad = path + QStringLiteral(".bad");
    QFile::remove(bad);
    if (QFile::rename(path, bad))
        qCWarning(lcDownloadHooks).noquote() << "Downloads.plist kept as" << bad;
}

} // namespace

QString downloadHistoryPath()
{
    return QString::fromStdString(dataFolderPath(DownloadHistory::kFileName));
}

void connectDownloadHooks(
    AppHooks& hooks, DownloadCenter& center, DownloadHistory& history, const QString& path)
{
    hooks.loadDownloads = [&history, path] {
        // An absent file returns here, so it is not taken for an unreadable one and moved aside.
        if (path.isEmpty() || !QFileInfo::exists(path))
            return;
        bool skipped = false;
        if (!history.loadFromFile(path, &skipped) || skipped)
            keepUnreadableFile(path);
    };
    hooks.runningDownloads = [&center] { return center.runningCount(); };
    hooks.pauseDownloads = [&center] { center.pauseAllRunning(); };
    hooks.saveDownloads = [&center, &history, path] {
        if (path.isEmpty())
            return;
        if (defaultsIntegerForKey(QStringLiteral("web:removeDownloads")) == 1)
            center.removeAllCompletedActiveItems();
        // Creates the data folder with its parents where it is missing; an existing folder is left
        // as it is.
        QDir().mkpath(QFileInfo(path).path());
        history.saveToFile(path);
    };
}

void connectDownloads(AppDelegate& delegate)
{
    DownloadCenter& center = DownloadCenter::sharedInstance();
    connectDownloadHooks(
        delegate.hooks(), center, DownloadHistory::sharedInstance(), downloadHistoryPath());
    center.setDictionaryHandler([](const QUrl& url, const QString& path) {
        return DownloadInstaller(DictCenter::sharedInstance()).handleDictionary(url, path);
    });
    BrowserPane::setDownloadHook(
        [&center](QWebEngineDownloadRequest* request) { center.addBrowserDownload(request); });
}
