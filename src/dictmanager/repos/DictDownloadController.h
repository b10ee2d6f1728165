#pragma once

// The pages of downloadable dictionaries. For a key ("stardict1", "yomira://xdxf" ...) it
// fetches the repository's listing pages one after another, keeps a copy of each in the data
// folder's "www" folder, scrapes the dictionary archives out of them (with languages and sizes)
// and shows the growing list as a page of ours, written into "www" and shown by the page
// shower (the main window's web page). Once more than 1000 links were collected in the run,
// the whole list is kept as "www/StarDictLinks.html" and shown for every later key. Main
// thread only.
//
//   DictDownloadController& downloads = DictDownloadController::sharedInstance();
//   downloads.setPageShower([view](const QUrl& page) { showListingPage(*view, page); });
//   downloads.downloadDictionariesInWebview(u"yomira://xdxf"_s);

#include <functional>

#include <QDir>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include "dictmanager/repos/HTTPClient.h"

class DictDownloadController : public QObject, public HTTPClientTarget {
    Q_OBJECT

public:
    static constexpr int kAllLinksPageThreshold = 1000;
    static constexpr char kAllLinksPageName[] = "StarDictLinks.html";
    static constexpr char kListingPageName[] = "DictionaryLinks.html";

    // Shows a page of the "www" folder (by its file address) where the user sees the list.
    using PageShower = std::function<void(const QUrl& page)>;

    // The pages go into "www" inside the folder (the data folder for the shared one).
    explicit DictDownloadController(QString dataFolder, QObject* parent = nullptr);
    ~DictDownloadController() override;

    static DictDownloadController& sharedInstance();

    void setPageShower(PageShower shower) { mShowPage = std::move(shower); }
    HTTPClient& client() { return mClient; }

    // Shows the list of the key (the previous key when empty, else "stardict1"): the saved
    // page of all links when there is one, else the key's pages are fetched.
    void downloadDictionariesInWebview(const QString& key);
    // Starts fetching the key's pages; false when the key has none (nothing changes).
    bool startDownloader(const QString& key);
    // One fetched page: kept, scraped, the list shown.
    void handleURLData(const QByteArray& data, const QUrl& baseURL) override;

    QString dictKey() const { return mDictKey; }
    const QStringList& dictLinks() const { return mDictLinks; }
    const QStringList& allLinks() const { return mAllLinks; }
    QString wwwFolder() const;

private:
    void showPage(const QString& fileName, const QString& html);
    void keepPageCopy(const QByteArray& data, const QUrl& url) const;

    QString mDataFolder;
    HTTPClient mClient;
    PageShower mShowPage;
    QString mDictKey;
    QStringList mDictLinks;
    // Every link collected in the run, each once.
    QStringList mAllLinks;
};
