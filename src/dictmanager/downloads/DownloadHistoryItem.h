#pragma once

// The record of one download: a row of the download list and of the downloads window, and the
// unit of Downloads.plist. Everything lives in one dictionary under fixed keys, so a saved item
// is a subset of it. Copies share that dictionary: a length set through a copy shows in every
// copy, and copies are equal (by the "UUID" key). Main thread only.
//
//   DownloadHistoryItem item;                    // status 4, lengths -1
//   item.setRequest(QUrl("http://h/x.dict.dz")); // "URLString", "FileName" x.dict.dz
//   item.increaseDownloadedLength(100);          // 100, not 99
//   item.historyDictionary();                    // {"URLString", "FileName", "DownloadedLength"}

#include <cstdint>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "gui/core/WebErrors.h"

class DownloadTransfer;

class DownloadHistoryItem {
public:
    enum Status : uint8_t { Running = 0, Paused = 1, Finished = 2, Failed = 3, NoStatus = 4 };

    // An empty item with a new "UUID".
    DownloadHistoryItem();
    // An item over a saved item dictionary (a fresh "UUID", the saved keys kept).
    static DownloadHistoryItem fromHistoryDictionary(const QVariantMap& dictionary);

    bool operator==(const DownloadHistoryItem& other) const { return uuid() == other.uuid(); }
    QString uuid() const;

    // The transfer serving the item; null for restored items and once the transfer is gone.
    DownloadTransfer* download() const;
    void setDownload(DownloadTransfer* transfer);

    // "URLString" (the absolute URL), "FileName" (its last path component) and, when given,
    // "RelatedURLString" (the referring page); nothing for an empty URL.
    void setRequest(const QUrl& url, const QString& referer = {});
    // "ExpectedLength": the length the server announced, -1 when it announced none.
    void setResponse(int64_t expectedLength);

    QString URLString() const;
    QString relatedURLString() const;
    // Both are "FileName".
    QString fileName() const;
    QString downloadedFileName() const { return fileName(); }
    QString downloadedFilePath() const;
    // "FilePath" and "FileName" (its last component); an empty path is ignored.
    void setDownloadedFilePath(const QString& path);
    // The desktop's icon for the file name's type (a plain file icon when it has none).
    QIcon icon() const;

    // -1 when absent.
    int64_t expectedLength() const;
    int64_t downloadedLength() const;
    void setDownloadedLength(int64_t length);
    // An absent length becomes n, else grows by n.
    void increaseDownloadedLength(int64_t n);
    // Expected -1, downloaded 0.
    void resetLength();

    QDateTime startTime() const;
    QDateTime endTime() const;
    void setStartTime(const QDateTime& time);
    void setEndTime(const QDateTime& time);

    // Why the transfer failed: a web error (its texts come from webErrorTexts), and for
    // failures with no web error code (a full disk) the system's description.
    std::optional<WebError> error() const;
    void setError(const WebError& error, const QString& description = {});
    void clearError();
    // The text a window shows for the failure: the web error's message, else the description.
    QString errorText() const;

    // How to continue a paused transfer: {"URLString", "DownloadedLength", "ETag",
    // "LastModified"}; empty when it cannot continue. An empty map removes the key.
    QVariantMap resumeInfo() const;
    void setResumeInfo(const QVariantMap& info);

    // The low 8 bits of "Status"; NoStatus when absent.
    Status status() const;
    void setStatus(Status status);

    // "Expand": bits ORed in by setFileStatus, 0 when absent; expandable when exactly 1.
    int fileStatus() const;
    void setFileStatus(int bits);
    void resetFileStatus();
    bool isExpandable() const { return fileStatus() == 1; }

    // The saved keys the item has: "URLString", "FileName", "RelatedURLString", "FilePath",
    // "DownloadedLength", "ExpectedLength", "ResumeInfo".
    QVariantMap historyDictionary() const;

private:
    struct Data;
    explicit DownloadHistoryItem(std::shared_ptr<Data> data);

    std::shared_ptr<Data> mData;
};

size_t qHash(const DownloadHistoryItem& item, size_t seed = 0);

using DownloadHistoryItems = QList<DownloadHistoryItem>;
