/*
 * Implements the download record as a handle to one shared block of data. Most setters write into
 * a dictionary there and most getters read from it, with an absent key standing for a value not
 * yet known. One list of saved keys governs both restoring and saving, so the status, UUID, times
 * and expansion bits do not outlive the program. The transfer, the error and the cached icon sit
 * beside the dictionary and are not saved either; a change of file name must drop the cached icon.
 */
#include "dictmanager/downloads/DownloadHistoryItem.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

#include "dictmanager/downloads/DownloadTransfer.h"

namespace {

const QString kUUID = QStringLiteral("UUID");
const QString kExpand = QStringLiteral("Expand");
const QString kFileName = QStringLiteral("FileName");
const QString kURLString = QStringLiteral("URLString");
const QString kRelatedURLString = QStringLiteral("RelatedURLString");
const QString kExpectedLength = QStringLiteral("ExpectedLength");
const QString kFilePath = QStringLiteral("FilePath");
const QString kDownloadedLength = QStringLiteral("DownloadedLength");
const QString kStartTime = QStringLiteral("StartTime");
const QString kEndTime = QStringLiteral("EndTime");
const QString kResumeInfo = QStringLiteral("ResumeInfo");
const QString kStatus = QStringLiteral("Status");

// What Downloads.plist keeps of an item.
const QStringList kSavedKeys { kURLString, kFileName, kRelatedURLString, kFilePath,
    kDownloadedLength, kExpectedLength, kResumeInfo };

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

int64_t lengthOr(const QVariantMap& info, const QString& key)
{
    // A missing key must read as -1, since toLongLong on an invalid variant would give 0, a real
    // length.
    const QVariant value = info.value(key);
    return value.isValid() ? value.toLongLong() : -1;
}

} // namespace

struct DownloadHistoryItem::Data {
    QVariantMap info;
    // A guarded pointer that does not own the transfer; it turns null when the transfer is
    // destroyed.
    QPointer<DownloadTransfer> download;
    std::optional<WebError> error;
    QString errorDescription;
    // Empty until icon() is first asked; filled there and shared by the copies.
    mutable std::optional<QIcon> icon;
};

DownloadHistoryItem::DownloadHistoryItem()
    : mData(std::make_shared<Data>())
{
    mData->info.insert(kUUID, newUuid());
}

DownloadHistoryItem::DownloadHistoryItem(std::shared_ptr<Data> data)
    : mData(std::move(data))
{
}

// The new item has no status, so status() gives NoStatus until the caller sets one, as the
// history's load does for current items. Because the UUID is new, two items made from one
// dictionary are not equal.
DownloadHistoryItem DownloadHistoryItem::fromHistoryDictionary(const QVariantMap& dictionary)
{
    auto data = std::make_shared<Data>();
    // Only what a save writes: a hand-made status or UUID is not taken over.
    for (const QString& key : kSavedKeys) {
        // Keys the dictionary lacks stay absent, so their lengths read -1 and not 0.
        if (const auto value = dictionary.constFind(key); value != dictionary.cend())
            data->info.insert(key, *value);
    }
    data->info.insert(kUUID, newUuid());
    return DownloadHistoryItem(std::move(data));
}

QString DownloadHistoryItem::uuid() const
{
    return mData->info.value(kUUID).toString();
}

// Must agree with operator==, which also compares UUIDs. The UUID is written at construction and
// not changed later, so changing other fields leaves an item findable in a hash.
size_t qHash(const DownloadHistoryItem& item, size_t seed)
{
    return qHash(item.uuid(), seed);
}

DownloadTransfer* DownloadHistoryItem::download() const
{
    return mData->download;
}

void DownloadHistoryItem::setDownload(DownloadTransfer* transfer)
{
    mData->download = transfer;
}

void DownloadHistoryItem::setRequest(const QUrl& url, const QString& referer)
{
    if (url.isEmpty())
        return;
    mData->info.insert(kURLString, url.toString(QUrl::FullyEncoded));
    const QString name = url.fileName();
    if (!name.isEmpty())
        mData->info.insert(kFileName, name);
    if (!referer.isEmpty())
        mData->info.insert(kRelatedURLString, referer);
    // The icon depends on the file name, which may just have changed.
    mData->icon.reset();
}

void DownloadHistoryItem::setResponse(int64_t expectedLength)
{
    // Any negative length becomes -1. The qint64 cast makes the variant a LongLong, the type
    // isItemDictionary demands; a plain int64_t is a long on some platforms and would be stored as
    // another type.
    mData->info.insert(kExpectedLength, qint64(expectedLength < 0 ? -1 : expectedLength));
}

QString DownloadHistoryItem::URLString() const
{
    return mData->info.value(kURLString).toString();
}

QString DownloadHistoryItem::relatedURLString() const
{
    return mData->info.value(kRelatedURLString).toString();
}

QString DownloadHistoryItem::fileName() const
{
    return mData->info.value(kFileName).toString();
}

QString DownloadHistoryItem::downloadedFilePath() const
{
    return mData->info.value(kFilePath).toString();
}

void DownloadHistoryItem::setDownloadedFilePath(const QString& path)
{
    if (path.isEmpty())
        return;
    mData->info.insert(kFilePath, path);
    // The name on disk replaces the one taken from the address.
    mData->info.insert(kFileName, QFileInfo(path).fileName());
    mData->icon.reset();
}

QIcon DownloadHistoryItem::icon() const
{
    if (!mData->icon) {
        // Matching by extension does not open the file, so an icon can be found before the
        // download exists on disk.
        const QMimeType type
            = QMimeDatabase().mimeTypeForFile(fileName(), QMimeDatabase::MatchExtension);
        QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        mData->icon = icon.isNull() ? QFileIconProvider().icon(QFileIconProvider::File) : icon;
    }
    return *mData->icon;
}

int64_t DownloadHistoryItem::expectedLength() const
{
    return lengthOr(mData->info, kExpectedLength);
}

int64_t DownloadHistoryItem::downloadedLength() const
{
    return lengthOr(mData->info, kDownloadedLength);
}

void DownloadHistoryItem::setDownloadedLength(int64_t length)
{
    mData->info.insert(kDownloadedLength, qint64(length));
}

void DownloadHistoryItem::increaseDownloadedLength(int64_t n)
{
    const int64_t old = downloadedLength();
    // An absent length is -1 and must not enter the sum: adding 100 and then 50 gives 100 and 150.
    setDownloadedLength(old == -1 ? n : old + n);
}

void DownloadHistoryItem::resetLength()
{
    mData->info.insert(kExpectedLength, qint64(-1));
    // Stores a real 0 rather than removing the key, so the length counts as known again.
    mData->info.insert(kDownloadedLength, qint64(0));
}

QDateTime DownloadHistoryItem::startTime() const
{
    return mData->info.value(kStartTime).toDateTime();
}

QDateTime DownloadHistoryItem::endTime() const
{
    return mData->info.value(kEndTime).toDateTime();
}

void DownloadHistoryItem::setStartTime(const QDateTime& time)
{
    // An invalid time is ignored, so it cannot be used to clear a time set earlier.
    if (time.isValid())
        mData->info.insert(kStartTime, time);
}

void DownloadHistoryItem::setEndTime(const QDateTime& time)
{
    if (time.isValid())
        mData->info.insert(kEndTime, time);
}

std::optional<WebError> DownloadHistoryItem::error() const
{
    return mData->error;
}

void DownloadHistoryItem::setError(const WebError& error, const QString& description)
{
    mData->error = error;
    // Replaced even when the caller gave no description, so the text of an earlier failure does
    // not linger.
    mData->errorDescription = description;
}

void DownloadHistoryItem::clearError()
{
    mData->error.reset();
    mData->errorDescription.clear();
}

QString DownloadHistoryItem::errorText() const
{
    if (!mData->error)
        return {};
    // The text for the error code wins; the description is used just when the code has none.
    if (const std::optional<QString> message = webErrorTexts(*mData->error).message)
        return *message;
    return mData->errorDescription;
}

QVariantMap DownloadHistoryItem::resumeInfo() const
{
    return mData->info.value(kResumeInfo).toMap();
}

void DownloadHistoryItem::setResumeInfo(const QVariantMap& info)
{
    // Removing the key, rather than storing an empty map, also keeps it out of historyDictionary.
    if (info.isEmpty())
        mData->info.remove(kResumeInfo);
    else
        mData->info.insert(kResumeInfo, info);
}

DownloadHistoryItem::Status DownloadHistoryItem::status() const
{
    const QVariant value = mData->info.value(kStatus);
    if (!value.isValid())
        return NoStatus;
    // The mask drops higher bits: a stored 259 reads as 3, Failed.
    return static_cast<Status>(value.toInt() & 0xff);
}

void DownloadHistoryItem::setStatus(Status status)
{
    mData->info.insert(kStatus, int(status));
}

int DownloadHistoryItem::fileStatus() const
{
    return mData->info.value(kExpand).toInt();
}

void DownloadHistoryItem::setFileStatus(int bits)
{
    // Bits add up: after 1 and then 2 the value is 3, and isExpandable is false. resetFileStatus
    // is the way to clear them.
    mData->info.insert(kExpand, fileStatus() | bits);
}

void DownloadHistoryItem::resetFileStatus()
{
    mData->info.insert(kExpand, 0);
}

QVariantMap DownloadHistoryItem::historyDictionary() const
{
    QVariantMap saved;
    for (const QString& key : kSavedKeys) {
        // Absent keys are left out, so an unknown length is still unknown after a save and a load.
        if (const auto value = mData->info.constFind(key); value != mData->info.cend())
            saved.insert(key, *value);
    }
    return saved;
}
