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

    QUrl url() const override { return mUrl; }
    QVariantMap cancelKeepingPartial() override;
    void cancelDeletingPartial() override;
    bool pausesInPlace() const override { return true; }
    void resume() override;

private:
    void stateChanged();

    QPointer<QWebEngineDownloadRequest> mRequest;
    DestinationDecider mDecide;
    QUrl mUrl;
    QString mPath;
    int64_t mReceived = 0;
    bool mDone = false;
};
