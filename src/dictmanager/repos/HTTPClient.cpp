/*
 * Downloads a queue of addresses one at a time. startNextDownload takes the head of mUrlList,
 * readBody gathers the body in mResponseData, and finishDownload passes it to the target or raises
 * an alert, then starts the next address. mReply marks the transfer in progress: while it is null,
 * readBody and finishDownload do nothing and a new download may start.
 */
#include "dictmanager/repos/HTTPClient.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

Q_LOGGING_CATEGORY(lcHTTPClient, "yomira.dictmanager.repos.fetcher")

bool isWebAddress(const QUrl& url)
{
    return url.isValid()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

HTTPClient::HTTPClient(HTTPClientTarget& target, QObject* parent)
    : QObject(parent)
    , mTarget(target)
{
}

HTTPClient::~HTTPClient()
{
    dropReply();
}

void HTTPClient::fetchURL(const QUrl& url)
{
    fetchURLArray({ url });
}

void HTTPClient::fetchURLArray(const QList<QUrl>& urls)
{
    stop();
    mUrlList = urls;
    startNextDownload();
}

void HTTPClient::stop()
{
    // A running reply would otherwise go on writing into the next list's page.
    dropReply();
    mResponseData.clear();
    mUrlList.clear();
}

void HTTPClient::dropReply()
{
    if (QNetworkReply* reply = mReply.data()) {
        mReply.clear();
        // abort() emits finished, so the signals are cut first; a deliberate stop then neither
        // raises an alert nor starts the next page.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void HTTPClient::startNextDownload()
{
    // An address that is not http or https is logged and passed over without an alert. The loop
    // ends as soon as a reply is stored in mReply.
    while (!mUrlList.isEmpty() && !mReply) {
        mBaseURL = mUrlList.takeFirst();
        qCInfo(lcHTTPClient).noquote() << "next URL:" << mBaseURL.toString();
        if (!isWebAddress(mBaseURL)) {
            qCWarning(lcHTTPClient).noquote() << "NULL NSURLRequest URL:" << mBaseURL.toString();
            continue;
        }
        QNetworkRequest request(mBaseURL);
        request.setAttribute(
            QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(static_cast<int>(mTimeout.count()));
        mResponseData.clear();
        mTooLarge = false;
        QNetworkReply* reply = mManager.get(request);
        mReply = reply;
        // The target may be relative, so it is resolved against the current address. Bytes
        // gathered before the redirect are dropped, or they would precede the final page's body.
        connect(reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
            mBaseURL = mBaseURL.resolved(target);
            mResponseData.clear();
        });
        connect(reply, &QNetworkReply::readyRead, this, &HTTPClient::readBody);
        connect(reply, &QNetworkReply::finished, this, &HTTPClient::finishDownload);
    }
}

void HTTPClient::readBody()
{
    if (!mReply)
        return;
    mResponseData += mReply->readAll();
    if (mResponseData.size() > kPageLimit) {
        // Set before abort(), whose finished signal leads to finishDownload, where the flag
        // selects the failure and its text.
        mTooLarge = true;
        mReply->abort();
    }
}

void HTTPClient::finishDownload()
{
    QNetworkReply* reply = mReply.data();
    if (!reply)
        return;
    // Takes the bytes that arrived since the last readyRead. It has to run before mReply is
    // cleared, because readBody returns at once without a reply.
    readBody();
    // Cleared before the target is called, so that a fetch started from handleURLData finds no old
    // reply to abort.
    mReply.clear();
    reply->deleteLater();
    const QUrl url = reply->url().isValid() ? reply->url() : mBaseURL;
    QByteArray data = std::exchange(mResponseData, {});
    // The scheme is tested again because redirects may have changed the address since
    // startNextDownload checked it.
    if (reply->error() == QNetworkReply::NoError && !mTooLarge && isWebAddress(url)) {
        mBaseURL = url;
        mTarget.handleURLData(data, url);
    } else {
        const QString reason = mTooLarge
            ? yomiraText(QT_TRANSLATE_NOOP("Yomira", "The page is too large."))
            : reply->errorString();
        qCWarning(lcHTTPClient).noquote() << "failed" << mBaseURL.toString() << reason;
        runAlert({ AlertStyle::Warning,
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "The page %1 could not be loaded: %2"))
                .arg(mBaseURL.toString(), reason),
            { yomiraText(QT_TRANSLATE_NOOP("Yomira", "OK")) } });
    }
    // The target or the alert may have started a new list meanwhile.
    if (!mReply)
        startNextDownload();
}
