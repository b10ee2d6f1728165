/*
 * Runs the downloads from address to finished file: an item joins the list, gets a transfer
 * through attach, and from then on the transfer's signals drive its state. Handlers find the item
 * by its transfer, change it and pass it to markChanged, which gathers changes until the timer's
 * tick reports them together. The same tick starts waiting entries, so a slot freed by a pause,
 * finish or failure is filled without further calls. The code relies on copies of an item sharing
 * one state: it changes a copy and expects the list to show it.
 */
#include "dictmanager/downloads/DownloadCenter.h"

#include <memory>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QWebEngineDownloadRequest>

#include "browser/BrowserProfile.h"
#include "dictmanager/downloads/DownloadName.h"
#include "dictmanager/downloads/NetworkTransfer.h"
#include "dictmanager/downloads/WebTransfer.h"
#include "gui/core/Downloads.h"
#include "gui/core/FileManagerReveal.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/Defaults.h"
#include "util/process/PoolJob.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

Q_LOGGING_CATEGORY(lcDownloadCenter, "yomira.downloads.center")

namespace {

// Written without its dot, which decideDestination adds when it builds the folder name.
const QString kWrapperSuffix = QStringLiteral("download");

bool isHttp(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The item's unfinished file: only a file inside a wrapper folder counts, so that a path
// read from Downloads.plist can never make a transfer write over, or a retry delete, a file
// of the user's.
QString partialFileOf(const DownloadHistoryItem& item)
{
    const QString path = item.downloadedFilePath();
    return !path.isEmpty() && isInDownloadWrapper(path) ? path : QString();
}

// The item's wrapper folder once nothing is left in it, also when the web engine removes its
// file a moment later; a file that stays keeps it.
void removeWrapperWhenEmpty(const DownloadHistoryItem& item, QObject& context)
{
    // No file path, or one outside a wrapper, means there is no folder here to remove.
    const QString partial = partialFileOf(item);
    if (partial.isEmpty())
        return;
    const QString wrapper = QFileInfo(partial).path();
    // rmdir removes only an empty folder, so neither attempt can take a file with it. The second
    // does nothing if the first succeeded, and is dropped if the context object is destroyed
    // first.
    QDir().rmdir(wrapper);
    QTimer::singleShot(DownloadCenter::kStatusIntervalMs, &context,
        [wrapper] { QDir().rmdir(wrapper); });
}

// The item's unfinished file and its wrapper folder, which the download made.
void removePartialFile(const DownloadHistoryItem& item, QObject& context)
{
    if (const QString partial = partialFileOf(item); !partial.isEmpty())
        QFile::remove(partial);
    removeWrapperWhenEmpty(item, context);
}

} // namespace

DownloadCenter::DownloadCenter(QObject* parent)
    : QObject(parent)
    , mNetwork(std::make_unique<QNetworkAccessManager>())
{
    // Only the period is set here; the timer starts when a transfer begins or an item changes.
    mUpdateTimer.setInterval(kStatusIntervalMs);
    connect(&mUpdateTimer, &QTimer::timeout, this, &DownloadCenter::updateTimerExpired);
}

// Leaving the transfers to QObject's own cleanup of children would be too late: it runs after the
// members, mNetwork among them, are destroyed.
DownloadCenter::~DownloadCenter()
{
    // The transfers go before the network they use.
    for (const DownloadHistoryItem& item : std::as_const(mDownloadItems))
        delete item.download();
}

DownloadCenter& DownloadCenter::sharedInstance()
{
    // Made with new and not deleted, so no destructor runs among the static objects at exit, when
    // the Qt application may already be gone.
    static DownloadCenter* center = new DownloadCenter;
    return *center;
}

QString DownloadCenter::downloadsFolder() const
{
    return mDownloadsFolder.isEmpty() ? ::downloadsFolder() : mDownloadsFolder;
}

void DownloadCenter::setDownloadItems(const DownloadHistoryItems& items)
{
    // The removal is signalled while downloadItems() still gives the old list, and the addition
    // once it gives the new one.
    const DownloadHistoryItems old = mDownloadItems;
    emit downloadsRemoved(old);
    mDownloadItems = items;
    emit downloadsAdded(mDownloadItems);
}

DownloadHistoryItems DownloadCenter::runningItems() const
{
    DownloadHistoryItems running;
    for (const DownloadHistoryItem& item : mDownloadItems) {
        if (item.status() == DownloadHistoryItem::Running)
            running.append(item);
    }
    return running;
}

int DownloadCenter::runningCount() const
{
    return static_cast<int>(runningItems().size());
}

// Starts at once, whatever the number of running downloads: kMaxRunning holds back only the
// waiting list. The item is announced before it starts or fails, so listeners know it before its
// first status change.
DownloadHistoryItem DownloadCenter::downloadURL(const QUrl& url)
{
    DownloadHistoryItem item;
    item.setRequest(url);
    item.setStartTime(QDateTime::currentDateTime());
    mDownloadItems.append(item);
    emit downloadsAdded({ item });
    if (isHttp(url)) {
        // A new item has no transfer and no partial file, so the retry goes straight on to
        // startTransfer.
        retryDownloadForItem(item);
    } else {
        // Other schemes would read local files or talk to other servers: refused.
        item.setStatus(DownloadHistoryItem::Failed);
        item.setError({ WebErrorDomain::UrlLoading, WebErrorCode::UnsupportedURL, url.toString() });
        markChanged(item);
    }
    return item;
}

void DownloadCenter::addBrowserDownload(QWebEngineDownloadRequest* request)
{
    // A listed transfer may claim the request as its own; the download then goes on under its
    // existing item, and no second one is added.
    for (const DownloadHistoryItem& listed : std::as_const(mDownloadItems)) {
        if (auto* web = qobject_cast<WebTransfer*>(listed.download());
            web && web->takeOver(request))
            return;
    }
    DownloadHistoryItem item;
    item.setRequest(request->url());
    item.setStartTime(QDateTime::currentDateTime());
    // Marked as running before it joins the list, so that it takes up a slot for getNext from the
    // start.
    item.setStatus(DownloadHistoryItem::Running);
    item.resetLength();
    auto* transfer = new WebTransfer(
        request, [this](const QString& name) { return decideDestination(name); }, this);
    mDownloadItems.append(item);
    emit downloadsAdded({ item });
    // The signals must be connected before start, or those sent during it would be lost.
    attach(item, transfer);
    transfer->start();
}

void DownloadCenter::addURLToWaitingList(const QUrl& url, const std::optional<QString>& folder)
{
    // A folder given here also becomes the current subfolder, and so applies to later entries that
    // name none.
    if (folder)
        setDownloadSubFolder(*folder);
    const WaitingEntry entry { url, folder.value_or(mDownloadSubFolder) };
    // Address and folder are compared together: the same address for another folder waits as an
    // entry of its own.
    if (!mWaitingList.contains(entry))
        mWaitingList.append(entry);
    getNext();
}

bool DownloadCenter::nextWaiting()
{
    if (mWaitingList.isEmpty())
        return false;
    // The entry leaves the list before it starts, so a listener that calls back during the start
    // can't take it again. The target folder is set first, for listeners of downloadsAdded to
    // read. An address that is refused also counts as started; its failure sets the timer going,
    // and the next tick takes the following entry.
    const WaitingEntry entry = mWaitingList.takeFirst();
    setTargetFolder(entry.folder);
    retrieveURL(entry.url);
    return true;
}

bool DownloadCenter::getNext()
{
    // Pasted and browser downloads count too: with four running one more entry starts, with five
    // none does.
    if (runningCount() >= kMaxRunning || mPaused)
        return false;
    return nextWaiting();
}

void DownloadCenter::setDownloadSubFolder(const QString& folder)
{
    if (folder == mDownloadSubFolder)
        return;
    mDownloadSubFolder = folder;
    emit downloadSubFolderChanged(folder);
}

// Changes only the name that targetFolder() reports, "a/b" becoming "a\b"; decideDestination
// doesn't use it.
void DownloadCenter::setTargetFolder(const QString& folder)
{
    mTargetFolder = folder;
    mTargetFolder.replace(u'/', u'\\');
}

void DownloadCenter::pauseDownloadForItem(const DownloadHistoryItem& item)
{
    DownloadTransfer* transfer = item.download();
    if (!transfer || item.status() != DownloadHistoryItem::Running)
        return;
    DownloadHistoryItem paused = item;
    // The resume information comes from stopping the transfer, so it must be stored before the
    // transfer goes. One that pauses in place is kept, because resumeDownloadForItem continues
    // that same object; for others a new transfer is built from the stored information.
    paused.setResumeInfo(transfer->cancelKeepingPartial());
    paused.setStatus(DownloadHistoryItem::Paused);
    if (!transfer->pausesInPlace())
        transfer->deleteLater();
    markChanged(paused);
}

// A failed item starts afresh. A paused one continues in its own transfer if that pauses in place,
// otherwise in a new one from the stored information, and starts afresh when there is none. Items
// in other states are left alone.
void DownloadCenter::resumeDownloadForItem(const DownloadHistoryItem& item)
{
    DownloadHistoryItem resumed = item;
    if (item.status() == DownloadHistoryItem::Failed) {
        retryDownloadForItem(item);
        return;
    }
    if (item.status() != DownloadHistoryItem::Paused)
        return;
    if (DownloadTransfer* transfer = item.download(); transfer && transfer->pausesInPlace()) {
        transfer->resume();
        resumed.setResumeInfo({});
        resumed.setStatus(DownloadHistoryItem::Running);
        markChanged(resumed);
        return;
    }
    // Taken out before setResumeInfo clears it on the item below.
    const QVariantMap info = item.resumeInfo();
    if (info.isEmpty() || !isHttp(QUrl(item.URLString()))) {
        retryDownloadForItem(item);
        return;
    }
    resumed.setResumeInfo({});
    startTransfer(resumed, info);
}

void DownloadCenter::retryDownloadForItem(const DownloadHistoryItem& item)
{
    // The old transfer stops before the file is removed, so that it is not still writing to it.
    if (DownloadTransfer* transfer = item.download()) {
        transfer->cancelDeletingPartial();
        transfer->deleteLater();
    }
    // Needed even after the cancel above: an item paused earlier or loaded from the history may
    // have a partial file but no transfer.
    removePartialFile(item, *this);
    DownloadHistoryItem restarted = item;
    restarted.setResumeInfo({});
    startTransfer(restarted, {});
}

// Empty resume information means a start from nothing: the counted length is reset and no partial
// file is handed over. Otherwise both are kept, and the new transfer goes on from them.
void DownloadCenter::startTransfer(const DownloadHistoryItem& item, const QVariantMap& resumeInfo)
{
    DownloadHistoryItem started = item;
    const QUrl url(item.URLString());
    // Checked again because retried and resumed items come here without passing downloadURL's
    // check.
    if (!isHttp(url)) {
        started.setStatus(DownloadHistoryItem::Failed);
        started.setError(
            { WebErrorDomain::UrlLoading, WebErrorCode::UnsupportedURL, url.toString() });
        markChanged(started);
        return;
    }
    started.setStatus(DownloadHistoryItem::Running);
    started.clearError();
    if (resumeInfo.isEmpty())
        started.resetLength();
    auto* transfer = new NetworkTransfer(
        *mNetwork, url, [this](const QString& name) { return decideDestination(name); }, resumeInfo,
        resumeInfo.isEmpty() ? QString() : partialFileOf(item), this);
    attach(started, transfer);
    transfer->start();
}

// The handlers look the item up at each signal instead of holding on to it. A late signal from a
// transfer whose item has left the list, or has since been given another transfer, then finds
// nothing and changes nothing.
void DownloadCenter::attach(const DownloadHistoryItem& item, DownloadTransfer* transfer)
{
    DownloadHistoryItem attached = item;
    attached.setDownload(transfer);
    connect(
        transfer, &DownloadTransfer::began, this, [this, transfer] { transferBegan(transfer); });
    connect(transfer, &DownloadTransfer::responseReceived, this,
        [this, transfer](int64_t expected, const QString&, int64_t resumedFrom) {
            std::optional<DownloadHistoryItem> item = itemForTransfer(transfer);
            if (!item)
                return;
            item->setResponse(expected);
            // Set, not added: if 4000 bytes were kept and the transfer resumes from 4000, the
            // count goes on from there, and a following 1500 make 5500. With 0 it starts over.
            item->setDownloadedLength(resumedFrom);
            markChanged(*item);
        });
    connect(transfer, &DownloadTransfer::destinationCreated, this,
        [this, transfer](const QString& path) {
            std::optional<DownloadHistoryItem> item = itemForTransfer(transfer);
            if (!item)
                return;
            qCDebug(lcDownloadCenter).noquote() << "didCreateDestination - " << path;
            // This path lies in the wrapper; removing the partial file and moving the finished one
            // both start from it.
            item->setDownloadedFilePath(path);
            markChanged(*item);
        });
    connect(transfer, &DownloadTransfer::dataReceived, this, [this, transfer](int64_t length) {
        std::optional<DownloadHistoryItem> item = itemForTransfer(transfer);
        if (!item)
            return;
        item->increaseDownloadedLength(length);
        markChanged(*item);
    });
    connect(transfer, &DownloadTransfer::finished, this,
        [this, transfer] { transferFinished(transfer); });
    connect(transfer, &DownloadTransfer::failed, this,
        [this, transfer](const WebError& error, const QString& description) {
            transferFailed(transfer, error, description);
        });
}

// The transfer must not be null, or the first item without a transfer would match.
std::optional<DownloadHistoryItem> DownloadCenter::itemForTransfer(
    const DownloadTransfer* transfer) const
{
    for (const DownloadHistoryItem& item : mDownloadItems) {
        if (item.download() == transfer)
            return item;
    }
    return std::nullopt;
}

// An item already noted is not added again, so many data signals within a second make one entry.
// The timer is started only when idle, because starting a running QTimer begins its interval anew,
// and steady progress would keep putting the tick off.
void DownloadCenter::markChanged(const DownloadHistoryItem& item)
{
    if (!mStatusChangedItems.contains(item))
        mStatusChangedItems.append(item);
    // The timer rests while nothing runs: a download resumed in place begins nothing anew.
    if (!mUpdateTimer.isActive())
        mUpdateTimer.start();
}

// Gives the path to write to, or an empty string when no folder could be made. The wrapper is
// created here, the file itself is not.
QString DownloadCenter::decideDestination(const QString& suggestedName)
{
    const QString name = storedDownloadName(suggestedName);
    QString folder = downloadsFolder();
    if (defaultsBoolForKey(QStringLiteral("web:downloadInDateSubDirEnabled"))) {
        const QString dated
            = QDir(folder).filePath(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        // If the dated folder can't be made, the file goes to the plain downloads folder instead
        // of failing.
        if (QDir().mkpath(dated))
            folder = dated;
    }
    // For x.dict.dz the wrapper is x.dict.dz.download. The search for a free name changes the
    // wrapper's name, not the file's, so the file inside keeps its own.
    const std::optional<QString> wrapper = FileManagerAdditions::makeUniqueFilePath(
        QDir(folder).filePath(name + u'.' + kWrapperSuffix));
    if (!wrapper || !QDir().mkpath(*wrapper)) {
        qCWarning(lcDownloadCenter).noquote()
            << "decideDestination - " << folder << "createDirectoryAtPath" << name << "fails";
        return {};
    }
    const QString path = QDir(*wrapper).filePath(name);
    qCDebug(lcDownloadCenter).noquote() << "decideDestination Path:" << path;
    return path;
}

void DownloadCenter::transferBegan(DownloadTransfer* transfer)
{
    qCDebug(lcDownloadCenter).noquote() << "downloadDidBegin - " << transfer->url().toString();
    const int64_t notification = defaultsIntegerForKey(QStringLiteral("web:downloadNotification"));
    // Asked for once in this object's life; later downloads don't bring the window back.
    if ((notification == 0 || notification == 1) && !mPanelShown) {
        mPanelShown = true;
        emit showWindowRequested();
    }
    mUpdateTimer.start();
}

void DownloadCenter::transferFinished(DownloadTransfer* transfer)
{
    qCDebug(lcDownloadCenter).noquote() << "downloadDidFinish - " << transfer->url().toString();
    transfer->deleteLater();
    std::optional<DownloadHistoryItem> item = itemForTransfer(transfer);
    if (!item)
        return;
    item->setStatus(DownloadHistoryItem::Finished);
    item->setEndTime(QDateTime::currentDateTime());
    // Brings the progress to its end: 990 counted of 1000 expected becomes 1000, while a count
    // above the expected length stays.
    if (item->downloadedLength() < item->expectedLength())
        item->setDownloadedLength(item->expectedLength());
    // Comes before the removal below, so a file is moved and offered to the installer even when
    // its item leaves the list at once.
    moveOutOfWrapper(*item);
    // The item is finished by now, so removing it takes it off the list and leaves its file in
    // place.
    if (defaultsIntegerForKey(QStringLiteral("web:removeDownloads")) == 2
        || privateBrowsingEnabled())
        removeDownloadForItem(*item);
    else
        markChanged(*item);
}

void DownloadCenter::transferFailed(
    DownloadTransfer* transfer, const WebError& error, const QString& description)
{
    qCInfo(lcDownloadCenter).noquote()
        << transfer->url().toString() << "didFailWithError" << description;
    transfer->deleteLater();
    std::optional<DownloadHistoryItem> item = itemForTransfer(transfer);
    if (!item)
        return;
    // Resuming a failed item starts it afresh, which deletes the partial file kept here.
    item->setStatus(DownloadHistoryItem::Failed);
    item->setError(error, description);
    // A partial file stays for the user; a wrapper the failure left empty goes.
    removeWrapperWhenEmpty(*item, *this);
    // The window learns of the failure at the next tick, as of any other change.
    markChanged(*item);
}

// The finished file leaves its wrapper for the folder around it and is offered to the
// installer, off the main thread.
void DownloadCenter::moveOutOfWrapper(DownloadHistoryItem item)
{
    const QString path = item.downloadedFilePath();
    if (path.isEmpty() || !isInDownloadWrapper(path))
        return;
    const QFileInfo file(path);
    const QString wrapper = file.path();
    // With Downloads/x.dz.download/x.dz the target is Downloads/x.dz, or another free name if that
    // is taken, so no earlier file is overwritten.
    const std::optional<QString> target = FileManagerAdditions::makeUniqueFilePath(
        QDir(QFileInfo(wrapper).path()).filePath(file.fileName()));
    if (!target || !QFile::rename(path, *target)) {
        qCWarning(lcDownloadCenter).noquote()
            << "Failed to move downloaded file from" << path << "to" << target.value_or(QString());
        // The file stays in its wrapper with its path unchanged, and the installer is not called.
        return;
    }
    item.setDownloadedFilePath(*target);
    if (!FileManagerAdditions::removeDirectoryAtPath(wrapper))
        qCWarning(lcDownloadCenter).noquote()
            << "Failed to remove file download wrapper" << wrapper;
    if (!mDictionaryHandler)
        return;
    // The answer is read once the job is over; the job goes with the list.
    auto installed = std::make_shared<bool>(false);
    // The job works on copies of the handler, the address and the path, so the worker thread
    // touches no member of this object.
    PoolJob::run(
        this,
        [handler = mDictionaryHandler, url = QUrl(item.URLString()), file = *target, installed] {
            *installed = handler(url, file);
        },
        [this, item, installed] { emit dictionaryHandled(item, *installed); });
}

void DownloadCenter::removeDownloadForItem(const DownloadHistoryItem& item, PartialFile partial)
{
    // Deleting applies only to running and paused items; the file of a failed or finished one
    // stays, whatever was asked.
    const bool unfinished = item.status() == DownloadHistoryItem::Running
        || item.status() == DownloadHistoryItem::Paused;
    if (DownloadTransfer* transfer = item.download()) {
        if (unfinished && partial == PartialFile::Delete)
            transfer->cancelDeletingPartial();
        else if (unfinished)
            transfer->cancelKeepingPartial();
        transfer->deleteLater();
    }
    // A paused download may have no transfer left to delete its file, so it is done here as well.
    if (unfinished && partial == PartialFile::Delete)
        removePartialFile(item, *this);
    if (!mDownloadItems.removeOne(item))
        return;
    mStatusChangedItems.removeOne(item);
    emit downloadsRemoved({ item });
    // The slot may have become free, so the next entry starts now instead of at the next tick.
    getNext();
}

void DownloadCenter::removeAllCompletedActiveItems()
{
    // Collected first, because removing from the list while walking through it would invalidate
    // the loop. The signal is sent even when nothing was finished, with an empty list.
    DownloadHistoryItems finished;
    for (const DownloadHistoryItem& item : std::as_const(mDownloadItems)) {
        if (item.status() == DownloadHistoryItem::Finished)
            finished.append(item);
    }
    for (const DownloadHistoryItem& item : std::as_const(finished)) {
        mDownloadItems.removeOne(item);
        mStatusChangedItems.removeOne(item);
    }
    emit downloadsRemoved(finished);
}

void DownloadCenter::pauseAllRunning()
{
    // runningItems() builds a separate list, so the status changes made here don't disturb the
    // loop.
    for (const DownloadHistoryItem& item : runningItems())
        pauseDownloadForItem(item);
}

void DownloadCenter::findItem(const DownloadHistoryItem& item)
{
    const QString path = item.downloadedFilePath();
    // An item that has no file yet is passed over without an alert.
    if (path.isEmpty() || revealInFinder(path))
        return;
    runAlert({ AlertStyle::Warning,
        yomiraText(
            QT_TRANSLATE_NOOP("Yomira", "Yomira can't show the file '%1' in the file manager."))
            .arg(QFileInfo(path).fileName()),
        { yomiraText(QT_TRANSLATE_NOOP("Yomira", "OK")) } });
}

void DownloadCenter::updateTimerExpired()
{
    if (!mStatusChangedItems.isEmpty()) {
        // Copied and cleared before the signal, so that an item changed by a listener is noted for
        // the next tick and not lost.
        const DownloadHistoryItems changed = mStatusChangedItems;
        mStatusChangedItems.clear();
        emit statusChanged(changed);
    }
    // Starts at most one entry, so three free slots take three ticks to fill.
    getNext();
    // Nothing left to report or start: no need to wake every second until the next download.
    if (runningCount() == 0 && mWaitingList.isEmpty() && mStatusChangedItems.isEmpty())
        mUpdateTimer.stop();
}
