#pragma once

// One running transfer behind the download list, whatever carries it: the network back end
// for pasted, dropped and queued addresses, or the web engine for the browser's downloads.
// A transfer reports to the download centre through its signals, always on the main thread,
// in this order: began, responseReceived, destinationCreated, dataReceived (repeatedly), then
// finished or failed. The centre decides where the file goes through the destination callback.

#include <cstdint>
#include <functional>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "gui/core/WebErrors.h"

class DownloadTransfer : public QObject {
    Q_OBJECT

public:
    // The path the file is written to, from the name the server or the address suggests;
    // empty when no destination could be made (the transfer then fails).
    using DestinationDecider = std::function<QString(const QString& suggestedName)>;

    using QObject::QObject;

    virtual QUrl url() const = 0;
    // Stops, keeping the partial file. The answer tells how to continue it (see
    // DownloadHistoryItem::resumeInfo), empty when it cannot be continued.
    virtual QVariantMap cancelKeepingPartial() = 0;
    // Stops and removes the partial file.
    virtual void cancelDeletingPartial() = 0;
    // Whether cancelKeepingPartial only pauses the transfer (the web engine's), so that resume
    // continues it; the others are done once cancelled.
    virtual bool pausesInPlace() const { return false; }
    virtual void resume() { }

signals:
    void began();
    // The whole file's length (-1 when unknown) and type; resumedFrom is what the file already
    // held and the transfer continues (0 when it starts from the beginning).
    void responseReceived(int64_t expectedLength, const QString& mimeType, int64_t resumedFrom);
    void destinationCreated(const QString& path);
    void dataReceived(int64_t length);
    void finished();
    // The web error, and the system's description for failures without a web code.
    void failed(const WebError& error, const QString& description);
};
