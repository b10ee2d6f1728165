/*
 * Downloads one dictionary archive into a temporary folder, then unpacks and installs it in a pool
 * job while a status window shows the progress. Signals carry the control: the transfer asks
 * decideDestination for a path, reports its data, and ends in downloadDidFinish or downloadFailed.
 * Once mInstaller exists, cancelDownload no longer acts, because the job reads the downloaded
 * file. Success, failure and cancel all end in cleanUp, which removes the folder and emits
 * finished with mInstalled.
 */
#include "dictmanager/repos/SimpleDownloader.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "dictmanager/downloads/DownloadName.h"
#include "dictmanager/downloads/NetworkTransfer.h"
#include "dictmanager/install/UnpackedCopy.h"
#include "dictmanager/repos/DictDownloadSources.h"
#include "dictset/DictCenter.h"
#include "util/process/PoolJob.h"
#include "util/process/UiBridge.h"

Q_LOGGING_CATEGORY(lcSimpleDownloader, "yomira.repos.update")

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

QString text(const char* english)
{
    return QCoreApplication::translate("Yomira", english);
}

// The downloaded file's name less an archive extension: "edict.gz" -> "edict".
QString dictionaryNameOf(const QString& path)
{
    const QFileInfo file(path);
    // completeBaseName drops the last suffix alone, so an archive named "a.tar.gz" gives "a.tar".
    return DictCenter::isArchivePath(path) ? file.completeBaseName() : file.fileName();
}

} // namespace

SimpleDownloader::SimpleDownloader(
    DictCenter& dictionaries, std::unique_ptr<UpdateStatusWindow> status, QObject* parent)
    : QObject(parent)
    , mDictionaries(dictionaries)
    , mStatus(std::move(status))
{
}

SimpleDownloader::~SimpleDownloader()
{
    // The installer goes first: the clean-up removes the files it reads.
    mInstaller.reset();
    cleanUp();
}

SimpleDownloader* SimpleDownloader::startUpdate(DictCenter& dictionaries,
    std::unique_ptr<UpdateStatusWindow> status, const QString& dictionaryName)
{
    // Created without a parent: the object deletes itself after finished. That connection is made
    // before the download starts, so an early end is not missed. Callers must not keep the pointer
    // beyond finished.
    auto* downloader = new SimpleDownloader(dictionaries, std::move(status));
    connect(downloader, &SimpleDownloader::finished, downloader, &QObject::deleteLater);
    downloader->runDownloadThread(updateUrl(dictionaryName));
    return downloader;
}

QUrl SimpleDownloader::updateUrl(const QString& dictionaryName)
{
    QString folder = edictArchiveFolderURL().toString();
    // Without the final slash, resolving would replace the last folder: ".../pub/Nihongo" and
    // "edict.gz" would give ".../pub/edict.gz".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // The name is one path segment, whatever characters it holds.
    const QString file = QString::fromLatin1(QUrl::toPercentEncoding(dictionaryName + ".gz"));
    // Encoding turns "a/b" into "a%2Fb.gz" and "a:b" into "a%3Ab.gz", so neither a slash nor a
    // colon in the name is read as URL structure.
    return QUrl(folder).resolved(QUrl(file, QUrl::StrictMode));
}

QString SimpleDownloader::progressText(double received, double expected)
{
    const float done = static_cast<float>(static_cast<float>(received) / kMegabyte);
    const float whole = static_cast<float>(static_cast<float>(expected) / kMegabyte);
    if (whole > 0)
        return QString::asprintf("%.1f MB of %.0f MB ", double(done), double(whole));
    return QString::asprintf("%.1f MB", double(done));
}

std::optional<QString> SimpleDownloader::destinationName(const QString& suggested)
{
    QString name = suggestedBaseName(suggested);
    // "edict.txt" becomes "edict". The comparison is case-sensitive, so "edict.TXT" stays as it
    // is.
    if (QFileInfo(name).suffix() == QLatin1String("txt"))
        name.chop(4);
    // Tested after the suffix is cut, since ".txt" leaves nothing. An empty name or "." would make
    // the path the temporary folder itself, and ".." its parent.
    if (name.isEmpty() || name == u"." || name == u"..")
        return std::nullopt;
    return name;
}

// Empty until decideDestination has made the folder, and again after cleanUp.
QString SimpleDownloader::temporaryFolder() const
{
    return mTempDownloadDir ? mTempDownloadDir->path() : QString();
}

void SimpleDownloader::runDownloadThread(const QUrl& url)
{
    mStatus->open(text(QT_TRANSLATE_NOOP("Yomira", "Dictionary Update")),
        text(QT_TRANSLATE_NOOP("Yomira", "Cancel")), [this] { cancelDownload(); });
    // The maximum of 100 is provisional; responseReceived replaces it with the expected byte
    // count.
    mStatus->beginAction(text(QT_TRANSLATE_NOOP("Yomira", "Downloading %1..."))
                             .arg(QFileInfo(url.path()).completeBaseName()),
        100);
    auto* transfer = new NetworkTransfer(
        mNetwork, url, [this](const QString& name) { return decideDestination(name); }, {}, {},
        this);
    // The file arrives as the archive keeps it; the worker unpacks it.
    transfer->keepGzipBodies();
    connect(transfer, &DownloadTransfer::responseReceived, this,
        [this](int64_t expected, const QString&, int64_t) { responseReceived(expected); });
    connect(transfer, &DownloadTransfer::dataReceived, this, &SimpleDownloader::dataReceived);
    connect(transfer, &DownloadTransfer::finished, this, &SimpleDownloader::downloadDidFinish);
    connect(transfer, &DownloadTransfer::failed, this, &SimpleDownloader::downloadFailed);
    mTransfer = transfer;
    // Started after the connections, so that no signal of the transfer is lost.
    transfer->start();
}

QString SimpleDownloader::decideDestination(const QString& suggested)
{
    const std::optional<QString> name = destinationName(suggested);
    if (!name) {
        qCWarning(lcSimpleDownloader) << "refused the file name" << suggested;
        return {};
    }
    // QTemporaryDir replaces the X's with a unique ending and deletes the folder with its contents
    // when it is destroyed, so the download lives as long as this member.
    mTempDownloadDir
        = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("Yomira_download-XXXXXX")));
    // The folder could not be created. The member is reset so that temporaryFolder does not report
    // a path.
    if (!mTempDownloadDir->isValid()) {
        mTempDownloadDir.reset();
        return {};
    }
    mDownloadPath = QDir(mTempDownloadDir->path()).filePath(*name);
    qCInfo(lcSimpleDownloader).noquote() << "decideDestinationWithSuggestedFilename" << mDownloadPath;
    return mDownloadPath;
}

void SimpleDownloader::responseReceived(int64_t expectedLength)
{
    // No reported length counts as 0: the status then shows the megabytes alone.
    mStatus->setMaxProgressValue(static_cast<float>(std::max<int64_t>(expectedLength, 0)));
}

void SimpleDownloader::dataReceived(int64_t length)
{
    // length is the size of the newly arrived piece, so the running total is kept here.
    mReceived = static_cast<float>(mReceived + static_cast<double>(length));
    mStatus->setProgress(mReceived, progressText(mReceived, mStatus->maxProgressValue()));
}

void SimpleDownloader::downloadDidFinish()
{
    qCInfo(lcSimpleDownloader).noquote() << "downloadDidFinish" << mDownloadPath;
    // From here on the files belong to the installer: a Cancel would take them away under it.
    mStatus->setButtonEnabled(false);
    // The job works on its own copy of the path, independent of mDownloadPath, which cleanUp
    // clears.
    const QString path = mDownloadPath;
    mStatus->beginAction(
        text(QT_TRANSLATE_NOOP("Yomira", "Indexing %1...")).arg(dictionaryNameOf(path)), 0);
    mInstallProgress.SetViews(mStatus->progressBar(), nullptr);
    // The result goes into mInstalled, which cleanUp hands on with finished after the job has
    // ended.
    mInstaller = std::make_unique<PoolJob>([this, path] { mInstalled = handleEdict(path); });
    // The clean-up waits for the whole installation, which reads the unpacked file.
    connect(mInstaller.get(), &PoolJob::finished, this, &SimpleDownloader::cleanUp);
    mInstaller->start();
}

// Runs inside the pool job. An empty path or an archive that does not unpack returns false before
// installDict is called. The dictionary is named after the download, so "edict.gz" is installed as
// "edict".
bool SimpleDownloader::handleEdict(const QString& path)
{
    if (path.isEmpty())
        return false;
    std::optional<UnpackedCopy> unpacked = UnpackedCopy::of(path);
    if (!unpacked)
        return false;
    // The installed dictionary reads its encoding from its content when it opens.
    mDictionaries.installDict(
        unpacked->path(), dictionaryNameOf(path), &mInstallProgress, unpacked->handOver());
    return true;
}

void SimpleDownloader::downloadFailed(const WebError&, const QString& description)
{
    qCWarning(lcSimpleDownloader).noquote() << "download didFailWithError" << description;
    // Has to precede cleanUp, which deletes the folder and clears the path. The path is empty when
    // the transfer failed before a destination was chosen.
    if (!mDownloadPath.isEmpty() && QFileInfo::exists(mDownloadPath))
        QFile::moveToTrash(mDownloadPath);
    runAlert({ AlertStyle::Warning,
        text(QT_TRANSLATE_NOOP("Yomira", "Download did fail with error.")) + u'\n' + description,
        { text(QT_TRANSLATE_NOOP("Yomira", "OK")) } });
    cleanUp();
}

void SimpleDownloader::cancelDownload()
{
    if (mInstaller)
        return; // the transfer is over; the installer's files stay until it ends
    qCInfo(lcSimpleDownloader).noquote() << "cancelDownload" << mDownloadPath;
    // The transfer is cancelled before cleanUp removes the folder it writes into.
    if (mTransfer)
        mTransfer->cancelDeletingPartial();
    cleanUp();
}

void SimpleDownloader::cleanUp()
{
    // Only the first call does the work. The destructor calls this again after a normal end, and
    // finished must not be emitted twice.
    if (std::exchange(mCleanedUp, true))
        return;
    // Deleted later rather than at once, because downloadFailed reaches this point from within a
    // signal of the transfer.
    if (mTransfer)
        mTransfer->deleteLater();
    mStatus->close();
    // Removes the download, the unpacked file and the folder.
    mTempDownloadDir.reset();
    mDownloadPath.clear();
    // Emitted last, so receivers find the window closed and the temporary files already removed.
    emit finished(mInstalled);
}
