#pragma once

// Fetches a list of web pages one after another into memory and hands each finished page, with
// the address it finally came from after redirects, to its target. A page that fails (an
// unreachable host, an HTTP error, no answer within the timeout, more than the page limit)
// raises one alert naming its address and is not handed over; the next page follows. A new
// fetch replaces the list and aborts the page in transfer. Main thread only.
//
//   HTTPClient client(controller);   // controller.handleURLData(data, finalUrl) per page
//   client.fetchURLArray({ base.resolved(QUrl("002e/")), base.resolved(QUrl("002d/")) });

#include <chrono>

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

// The addresses fetched and linked from our pages: http and https only.
bool isWebAddress(const QUrl& url);

// Receives the pages of an HTTPClient, on the main thread, once per finished page.
class HTTPClientTarget {
public:
    virtual ~HTTPClientTarget() = default;
    virtual void handleURLData(const QByteArray& data, const QUrl& baseURL) = 0;
};

class HTTPClient : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultTimeout { 30000 };
    // Listing pages are small; a body past this is a failed page, not a memory hog.
    static constexpr qsizetype kPageLimit = 32 * 1024 * 1024;

    // The target is not owned and must outlive the client.
    explicit HTTPClient(HTTPClientTarget& target, QObject* parent = nullptr);
    ~HTTPClient() override;

    // Replace the list with the address (or the addresses, in order) and start the first.
    void fetchURL(const QUrl& url);
    void fetchURLArray(const QList<QUrl>& urls);
    // Empties the list and aborts the page in transfer.
    void stop();

    // A page with no transfer for this long fails.
    void setTimeout(std::chrono::milliseconds timeout) { mTimeout = timeout; }
    bool isFetching() const { return !mReply.isNull(); }
    // The page in transfer, replaced by every redirect's target.
    QUrl baseURL() const { return mBaseURL; }

private:
    void startNextDownload();
    void readBody();
    void finishDownload();
    void dropReply();

    HTTPClientTarget& mTarget;
    QNetworkAccessManager mManager;
    QByteArray mResponseData;
    QList<QUrl> mUrlList;
    QUrl mBaseURL;
    QPointer<QNetworkReply> mReply;
    std::chrono::milliseconds mTimeout = kDefaultTimeout;
    bool mTooLarge = false;
};
