/*
 * Runs a download of the web engine as a transfer: it names the file, accepts the request and
 * turns the engine's signals into those of DownloadTransfer. start() asks for the path and
 * follow() wires up the request; takeOver() swaps in a new request and follows it the same way.
 * The engine writes the file, so pause and resume go to the request. mDone marks the end, after
 * which the request is left alone.
 */
#include "dictmanager/downloads/WebTransfer.h"

#include <QFileInfo>
#include <QWebEngineDownloadRequest>

WebTransfer::WebTransfer(
    QWebEngineDownloadRequest* request, DestinationDecider decide, QObject* parent)
    : DownloadTransfer(parent)
    , mRequest(request)
    , mDecide(std::move(decide))
    , mUrl(request->url())
    , mId(request->id())
{
}

// Cancelling would let the web engine delete the partial file: only a user's choice does that.
WebTransfer::~WebTransfer()
{
    if (mRequest && !mDone)
        mRequest->pause();
}

void WebTransfer::start()
{
    emit began();
    mPath = mDecide(mRequest->downloadFileName());
    if (mPath.isEmpty()) {
        mDone = true;
        mRequest->cancel();
        emit failed({ WebErrorDomain::Other, WebErrorCode::Unknown, mUrl.toString() },
            QStringLiteral("no folder could be made for the download"));
        return;
    }
    follow();
    emit destinationCreated(mPath);
}

bool WebTransfer::takeOver(QWebEngineDownloadRequest* request)
{
    // Needs a destination, so start() must have run.
    if (mDone || !mRequest || mPath.isEmpty() || request->id() != mId)
        return false;
    // The old request never moves again: only the new one reports.
    mRequest->disconnect(this);
    mRequest = request;
    follow();
    return true;
}

// Accepts the request into the transfer's file and passes its progress on; each request
// begins the file anew.
void WebTransfer::follow()
{
    const QFileInfo destination(mPath);
    mRequest->setDownloadDirectory(destination.path());
    mRequest->setDownloadFileName(destination.fileName());
    mReceived = 0;
    connect(mRequest, &QWebEngineDownloadRequest::receivedBytesChanged, this, [this] {
        const int64_t received = mRequest->receivedBytes();
        // The engine reports totals, the signal carries steps: totals of 1000 and 1500 give 1000
        // and 500. A total that falls emits nothing and becomes the new base.
        if (received > mReceived)
            emit dataReceived(received - mReceived);
        mReceived = received;
    });
    connect(mRequest, &QWebEngineDownloadRequest::stateChanged, this, &WebTransfer::stateChanged);
    connect(mRequest, &QWebEngineDownloadRequest::totalBytesChanged, this,
        [this] { emit responseReceived(mRequest->totalBytes(), mRequest->mimeType(), 0); });
    mRequest->accept();
    // The length may be known already, and totalBytesChanged would then not come.
    emit responseReceived(mRequest->totalBytes(), mRequest->mimeType(), 0);
}

void WebTransfer::stateChanged()
{
    if (mDone || !mRequest)
        return;
    switch (mRequest->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        mDone = true;
        emit finished();
        break;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        mDone = true;
        emit failed(
            { WebErrorDomain::UrlLoading, WebErrorCode::CannotLoadFromNetwork, mUrl.toString() },
            mRequest->interruptReasonString());
        break;
    // A cancelled request is not a failure and passes without a signal.
    default:
        break;
    }
}

QVariantMap WebTransfer::cancelKeepingPartial()
{
    if (!mRequest || mDone)
        return {};
    // Leaves mDone unset, so resume() can go on with the same request.
    mRequest->pause();
    return { { QStringLiteral("URLString"), mUrl.toString(QUrl::FullyEncoded) },
        { QStringLiteral("DownloadedLength"), qint64(mRequest->receivedBytes()) } };
}

void WebTransfer::resume()
{
    if (mRequest && !mDone)
        mRequest->resume();
}

void WebTransfer::cancelDeletingPartial()
{
    if (mRequest && !mDone)
        mRequest->cancel();
    mDone = true;
    if (!mPath.isEmpty())
        QFile::remove(mPath);
}
