/*
 * Drives the listing of downloadable archives from a key to a page on screen.
 * downloadDictionariesInWebview resolves the key, and startDownloader hands its page addresses to
 * the HTTP client, which delivers fetched pages to handleURLData; there the raw page is stored,
 * its links are scraped, and the growing list is written out and shown. mDictLinks holds the links
 * of the current key, mAllLinks those of the whole run. Without a data folder nothing is written
 * or shown, though links are still collected.
 */
#include "dictmanager/repos/DictDownloadController.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include "dictmanager/install/DownloadInstaller.h"
#include "dictmanager/repos/DictDownloadPage.h"
#include "dictmanager/repos/DictDownloadScraping.h"
#include "dictmanager/repos/DictDownloadSources.h"
#include "util/files/DataFolder.h"
#include "util/files/ReplacementFile.h"

Q_LOGGING_CATEGORY(lcDictDownload, "yomira.dictmanager.repos.pages")

namespace {

const QString kDefaultKey = QStringLiteral("stardict1");
// The archives the listings offer for download.
const QStringList kArchiveEndings { QStringLiteral("tar.bz2") };

bool writeFile(const QString& path, const QByteArray& bytes)
{
    std::string error;
    if (replaceFileWith(path.toStdString(), bytes.toStdString(), &error))
        return true;
    qCWarning(lcDictDownload).noquote()
        << "could not write" << path << QString::fromStdString(error);
    return false;
}

} // namespace

DictDownloadController::DictDownloadController(QString dataFolder, QObject* parent)
    : QObject(parent)
    , mDataFolder(std::move(dataFolder))
    , mClient(*this)
{
}

DictDownloadController::~DictDownloadController() = default;

DictDownloadController& DictDownloadController::sharedInstance()
{
    static DictDownloadController controller(dataFolderPath());
    return controller;
}

QString DictDownloadController::wwwFolder() const
{
    // Tested first because QDir would turn an empty folder into a relative "www" in the working
    // directory; callers take an empty result as "keep no files".
    return mDataFolder.isEmpty() ? QString() : QDir(mDataFolder).filePath(QStringLiteral("www"));
}

void DictDownloadController::downloadDictionariesInWebview(const QString& key)
{
    const QString allLinksPage = QDir(wwwFolder()).filePath(QLatin1String(kAllLinksPageName));
    // This path leaves the key and both link lists as they were, and fetches nothing.
    if (!wwwFolder().isEmpty() && QFileInfo(allLinksPage).isFile()) {
        if (mShowPage)
            mShowPage(QUrl::fromLocalFile(allLinksPage));
        return;
    }
    const QString wanted = !key.isEmpty() ? key : !mDictKey.isEmpty() ? mDictKey : kDefaultKey;
    // Pages append to this list as they arrive, so the links of the previous key have to go before
    // the fetch starts.
    mDictLinks.clear();
    mDictKey = dictKeyFromString(wanted);
    startDownloader(mDictKey);
}

bool DictDownloadController::startDownloader(const QString& key)
{
    const QList<QUrl> pages = pagesForKey(key);
    qCInfo(lcDictDownload).noquote()
        << "startDownloader key=" << key
        << "url=" << dictIndexURLForKey(key).value_or(QUrl()).toString();
    if (pages.isEmpty())
        return false;
    mClient.fetchURLArray(pages);
    return true;
}

void DictDownloadController::handleURLData(const QByteArray& data, const QUrl& baseURL)
{
    keepPageCopy(data, baseURL);
    const ListingRules rules { DownloadInstaller::edictHosts(), stardictReleasesURL(),
        loadXdxfLanguageTable() };
    const QStringList links = scrapeArchiveLinks(data, baseURL, kArchiveEndings, rules);
    mDictLinks += links;
    for (const QString& link : links) {
        if (!mAllLinks.contains(link))
            mAllLinks.append(link);
    }
    // Holds from the 1001st link on, and the file is then rewritten with each further page. The
    // folder itself is made by keepPageCopy at the start.
    if (mAllLinks.size() > kAllLinksPageThreshold && !wwwFolder().isEmpty()) {
        writeFile(QDir(wwwFolder()).filePath(QLatin1String(kAllLinksPageName)),
            htmlForLinks(mAllLinks, mDictKey).toUtf8());
    }
    if (!mDictLinks.isEmpty())
        showPage(QLatin1String(kListingPageName), htmlForLinks(mDictLinks, mDictKey));
}

void DictDownloadController::showPage(const QString& fileName, const QString& html)
{
    if (wwwFolder().isEmpty() || !QDir().mkpath(wwwFolder()))
        return;
    const QString path = QDir(wwwFolder()).filePath(fileName);
    if (writeFile(path, html.toUtf8()) && mShowPage)
        mShowPage(QUrl::fromLocalFile(path));
}

void DictDownloadController::keepPageCopy(const QByteArray& data, const QUrl& url) const
{
    if (wwwFolder().isEmpty() || !QDir().mkpath(wwwFolder()))
        return;
    // One file name inside "www": the address's slashes are part of the name.
    const QString path = QDir(wwwFolder()).filePath(pageCopyFileName(url));
    // A page fetched again does not overwrite its earlier copy.
    if (!QFileInfo::exists(path))
        writeFile(path, data);
}
