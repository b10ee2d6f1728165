/*
 * Keeps site pictures in one hash keyed by address, hands them out as icons and carries the hash
 * to and from disk. Pictures come in through registerIcon or a finished download; both end in
 * store, which scales them and signals the address. Loading parses the file on a worker into a
 * separate table, and mergeLoadedIcons then fills the gaps in the hash on the object's own thread.
 * saveToFile writes the hash as it stands, in the field order readIconFile expects, so the two
 * must change together.
 */
#include "browser/bookmarks/BookmarkIconDatabase.h"

#include <memory>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStyle>

#include "util/files/DataFolder.h"
#include "util/files/ReplacementFile.h"
#include "util/process/PoolJob.h"

Q_LOGGING_CATEGORY(lcIcons, "yomira.browser.icons")

namespace {

// The file: magic, version, entry count, then per entry the address and the PNG bytes.
constexpr quint32 kMagic = 0x59494344; // "YICD"
// readIconFile refuses any other number, so raise it whenever the layout written by saveToFile
// changes.
constexpr quint32 kVersion = 1;
// Limits that no real table reaches; a file beyond them is damaged.
constexpr quint32 kMaximumEntries = 1'000'000;
constexpr qint64 kMaximumFileSize = 256LL * 1024 * 1024;
constexpr qsizetype kMaximumPictureBytes = 1024 * 1024;
// A favicon file beyond this is no favicon.
constexpr qint64 kMaximumFaviconDownload = 1024 * 1024;

bool isUsable(const QImage& image)
{
    return !image.isNull() && image.width() > 0 && image.height() > 0;
}

// Fits the picture into 16 x 16 and keeps its proportions: 32 x 32 becomes 16 x 16, while 64 x 32
// becomes 16 x 8. A picture that already has the size is returned without resampling.
QImage iconSized(const QImage& image)
{
    const int size = BookmarkIconDatabase::kIconSize;
    if (image.width() == size && image.height() == size)
        return image;
    return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon iconOf(const QImage& image)
{
    return isUsable(image) ? QIcon(QPixmap::fromImage(image)) : QIcon();
}

} // namespace

BookmarkIconDatabase& BookmarkIconDatabase::sharedInstance()
{
    static BookmarkIconDatabase database;
    return database;
}

QString BookmarkIconDatabase::iconsPath()
{
    return QString::fromStdString(dataFolderPath(kFileName.toStdString()));
}

BookmarkIconDatabase::BookmarkIconDatabase(QObject* parent)
    : QObject(parent)
{
}

BookmarkIconDatabase::~BookmarkIconDatabase() = default;

QIcon BookmarkIconDatabase::defaultIcon() const
{
    // Built on the first call and kept, so a QApplication must exist by then, and a later change
    // of style does not alter it.
    static const QIcon icon = QIcon(
        QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(kIconSize));
    return icon;
}

QIcon BookmarkIconDatabase::iconForFaviconURLString(const QString& urlString) const
{
    // An unknown address yields a null QImage, which iconOf turns into a null icon, the sign
    // iconOrDefaultIconForURLString looks for.
    return iconOf(mFavicons.value(urlString));
}

QIcon BookmarkIconDatabase::iconOrDefaultIconForURLString(const QString& urlString) const
{
    const QIcon icon = iconForFaviconURLString(urlString);
    return icon.isNull() ? defaultIcon() : icon;
}

void BookmarkIconDatabase::registerIcon(const QImage& image, const QString& urlString)
{
    if (urlString.isEmpty() || !isUsable(image))
        return;
    store(image, urlString);
}

void BookmarkIconDatabase::store(const QImage& image, const QString& urlString)
{
    // Replaces a picture already stored under the address. The signal follows the insert, so a
    // slot that looks the address up finds the new picture.
    mFavicons.insert(urlString, iconSized(image));
    emit faviconAdded(urlString);
}

void BookmarkIconDatabase::loadFaviconURLString(const QString& faviconURLString)
{
    const QUrl url(faviconURLString);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (!mNetwork)
        mNetwork = new QNetworkAccessManager(this);
    QNetworkReply* reply = mNetwork->get(QNetworkRequest(url));
    // Aborting makes the reply finish with an error, so the handler below still runs, disposes of
    // the reply and stores nothing.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaximumFaviconDownload)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, faviconURLString] {
        // Deferred because this runs inside the reply's own signal, and placed before the early
        // return so that a failed reply is freed too.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return;
        const QImage image = QImage::fromData(reply->readAll());
        if (isUsable(image))
            store(image, faviconURLString);
    });
}

std::optional<BookmarkIconDatabase::IconTable> BookmarkIconDatabase::readIconFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaximumFileSize)
        return std::nullopt;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 version = 0;
    quint32 count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion
        || count > kMaximumEntries)
        return std::nullopt;
    IconTable table;
    for (quint32 i = 0; i < count; ++i) {
        QString address;
        QByteArray png;
        in >> address >> png;
        // A read past the end or an oversized picture gives up the whole file, including the
        // entries already read.
        if (in.status() != QDataStream::Ok || png.size() > kMaximumPictureBytes)
            return std::nullopt;
        const QImage image = QImage::fromData(png, "PNG");
        // One damaged picture is skipped; it comes back when its page loads.
        if (!address.isEmpty() && isUsable(image))
            table.insert(address, iconSized(image));
    }
    return table;
}

void BookmarkIconDatabase::mergeLoadedIcons(const IconTable& loaded)
{
    for (auto entry = loaded.constBegin(); entry != loaded.constEnd(); ++entry) {
        if (!mFavicons.contains(entry.key()))
            mFavicons.insert(entry.key(), entry.value());
    }
}

void BookmarkIconDatabase::loadFromFileInBackground(const QString& path)
{
    auto table = std::make_shared<std::optional<IconTable>>();
    // The table is only touched on the database's thread; a database that goes first drops the
    // read.
    PoolJob::run(
        this, [table, path] { *table = readIconFile(path); },
        [this, table] {
            // Tests the optional, not the shared pointer: a valid file with zero entries counts as
            // loaded and logs no warning.
            if (*table)
                mergeLoadedIcons(**table);
            else
                qCWarning(lcIcons).noquote()
                    << "Icons.sav could not be read; icons come back as pages load";
            // Sent after the merge, so listeners find the icons in place; mergeLoadedIcons emits
            // no faviconAdded for them.
            emit loadFinished(table->has_value());
        });
}

bool BookmarkIconDatabase::saveToFile(const QString& path, QString* error) const
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QDataStream out(&file);
    // Must equal the version set in readIconFile; it fixes how strings and byte arrays are laid
    // out, whatever Qt the program runs with.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << quint32(mFavicons.size());
    for (auto entry = mFavicons.constBegin(); entry != mFavicons.constEnd(); ++entry) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        entry.value().save(&buffer, "PNG");
        out << entry.key() << png;
    }
    // QSaveFile writes beside the target until it is committed, so returning after a stream error
    // leaves the previous table in place.
    if (out.status() != QDataStream::Ok || !commitSaveFile(file)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
