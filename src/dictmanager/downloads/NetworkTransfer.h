#pragma once

// The network back end of the download list: one GET through Qt's network access, written to
// the file the destination callback names. A gzip-typed body is decoded while it arrives unless
// the address ends in ".dz" (dictzip files stay compressed). A transfer with resume
// information continues the file it names with a Range request (If-Range with the validator
// the server gave); a server that answers with the whole body starts it again from 0.
//
//   auto* transfer = new NetworkTransfer(network, url, decide, {}, this);
//   transfer->start();

#include <memory>

#include <QFile>
#include <QPointer>

#include "dictmanager/downloads/DownloadTransfer.h"

class QNetworkAccessManager;
class QNetworkReply;

class NetworkTransfer : public DownloadTransfer {
    Q_OBJECT

public:
    NetworkTransfer(QNetworkAccessManager& network, const QUrl& url, DestinationDecider decide,
        const QVariantMap& resumeInfo, const QString& partialPath, QObject* parent = nullptr);
    ~NetworkTransfer() override;

    void start();
    // Gzip bodies are written as they arrive, for a caller that unpacks them itself. Before start.
    void keepGzipBodies() { mKeepGzip = true; }

    QUrl url() const override { return mUrl; }
    QVariantMap cancelKeepingPartial() override;
    void cancelDeletingPartial() override;

    // Whether a body of this type from this address is decoded: gzip types, except for ".dz".
    static bool shouldDecode(const QString& mimeType, const QUrl& url);
    // The name the server suggests (Content-Disposition), else the address's last component.
    static QString suggestedName(const QByteArray& contentDisposition, const QUrl& url);

private:
    struct Inflater;

    void headersArrived();
    void dataArrived();
    void replyFinished();
    bool openDestination(int64_t resumedFrom);
    bool writeBody(const QByteArray& bytes);
    void fail(const WebError& error, const QString& description);
    void stop();

    QNetworkAccessManager& mNetwork;
    QUrl mUrl;
    DestinationDecider mDecide;
    QVariantMap mResumeInfo;
    QString mPath;
    QFile mFile;
    QPointer<QNetworkReply> mReply;
    std::unique_ptr<Inflater> mInflater;
    QByteArray mETag;
    QByteArray mLastModified;
    bool mHeadersSeen = false;
    bool mDone = false;
    bool mKeepGzip = false;
};
