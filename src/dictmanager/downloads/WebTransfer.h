#pragma once

// The browser's back end of the download list: a download the web engine asked for, accepted
// into the file the destination callback names. Pausing pauses it in place; the resume
// information it gives lets the network back end continue the file after a relaunch.

#include <QPointer>

#include "dictmanager/downloads/DownloadTransfer.h"

class QWebEngineDownloadRequest;

class WebTransfer : public DownloadTransfer {
    Q_OBJECT

public:
    WebTransfer(
        QWebEngineDownloadRequest* request, DestinationDecider decide, QObject* parent = nullptr);
    ~WebTransfer() override;

    // Accepts the request into its destination, or fails when none could be made.
    void start();
    // After the server cut a download off, the web engine starts it again (a few times) as a
    // new request of the same download: the running transfer takes it into its own file, so
    // that one row follows it. False for a request of another download.
    bool takeOver(QWebEngineDownloadRequest* request);

    QUrl url() const override { return mUrl; }
    QVariantMap cancelKeepingPartial() override;
    void cancelDeletingPartial() override;
    bool pausesInPlace() const override { return true; }
    void resume() override;

private:
    void follow();
    void stateChanged();

    QPointer<QWebEngineDownloadRequest> mRequest;
    DestinationDecider mDecide;
    QUrl mUrl;
    quint32 mId = 0;
    QString mPath;
    int64_t mReceived = 0;
    bool mDone = false;
};
