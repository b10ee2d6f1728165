/*
 * Fetches one address with a GET and writes the body to a file, decoding gzip on the way when the
 * type asks for it. start() sends the request; headersArrived() then checks the answer, picks a
 * decoder and opens the file, and until it has done so dataArrived() leaves the bytes in the
 * reply. replyFinished() drains the rest and reports success. Errors end in fail(), which stops
 * the transfer before it emits failed. Once mDone is set, later signals of the reply do nothing.
 */
#include "dictmanager/downloads/NetworkTransfer.h"

#include <zlib.h>

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcNetworkTransfer, "yomira.downloads.network")

namespace {

// Keys of the resume information that cancelKeepingPartial() returns. Of these, start() reads back
// only the two validators; the offset comes from the size of the file on disk.
const QString kURLString = QStringLiteral("URLString");
const QString kDownloadedLength = QStringLiteral("DownloadedLength");
const QString kETag = QStringLiteral("ETag");
const QString kLastModified = QStringLiteral("LastModified");

// The first byte and the whole length of "bytes 100-199/2000"; nothing when it is not one.
std::optional<std::pair<int64_t, int64_t>> contentRange(const QByteArray& header)
{
    static const QRegularExpression form(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+|\\*)$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(header.trimmed()));
    if (!match.hasMatch())
        return std::nullopt;
    const int64_t total = match.captured(3) == u"*" ? -1 : match.captured(3).toLongLong();
    return std::make_pair(match.captured(1).toLongLong(), total);
}

WebError webErrorOf(QNetworkReply::NetworkError error, const QUrl& url)
{
    return { WebErrorDomain::UrlLoading, webErrorCodeOfNetworkError(error, url), url.toString() };
}

} // namespace

// A gzip stream decoded piece by piece as the body arrives.
struct NetworkTransfer::Inflater {
    z_stream stream {};
    // True while the input so far ends exactly at the end of a gzip member. replyFinished() takes
    // false as a body cut short.
    bool ended = false;

    // Adding 16 to the window bits makes zlib expect a gzip header and trailer, not its own
    // format.
    Inflater() { inflateInit2(&stream, 16 + MAX_WBITS); }
    ~Inflater() { inflateEnd(&stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // The decoded bytes; nothing for a body that is not gzip data. A file of several gzip
    // members (as "cat a.gz b.gz" makes) decodes to their contents in turn.
    std::optional<QByteArray> inflate(const QByteArray& input)
    {
        QByteArray output;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
        stream.avail_in = static_cast<uInt>(input.size());
        char buffer[64 * 1024];
        // Also while the buffer came back full: zlib may hold more output.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            const int result = ::inflate(&stream, Z_NO_FLUSH);
            if (result == Z_BUF_ERROR)
                break; // it needs more input
            if (result != Z_OK && result != Z_STREAM_END)
                return std::nullopt;
            output.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
            ended = result == Z_STREAM_END;
            // Input left after a member's end starts the next member. This also holds across
            // calls: if a member ended with the previous piece, zlib reports the end again without
            // using input, and the reset here lets the new piece be read.
            if (ended && stream.avail_in > 0) {
                inflateReset(&stream);
                ended = false;
            }
        } while (!ended && (stream.avail_in > 0 || stream.avail_out == 0));
        return output;
    }
};

NetworkTransfer::NetworkTransfer(QNetworkAccessManager& network, const QUrl& url,
    DestinationDecider decide, const QVariantMap& resumeInfo, const QString& partialPath,
    QObject* parent)
    : DownloadTransfer(parent)
    , mNetwork(network)
    , mUrl(url)
    , mDecide(std::move(decide))
    , mResumeInfo(resumeInfo)
    , mPath(partialPath)
{
}

NetworkTransfer::~NetworkTransfer()
{
    // Deleting a running transfer ends it silently and keeps its partial file.
    stop();
}

bool NetworkTransfer::shouldDecode(const QString& mimeType, const QUrl& url)
{
    const bool gzip = mimeType.contains(QLatin1String("application/gzip"), Qt::CaseInsensitive)
        || mimeType.contains(QLatin1String("application/x-gzip"), Qt::CaseInsensitive);
    return gzip && !url.path().endsWith(QLatin1String(".dz"), Qt::CaseInsensitive);
}

QString NetworkTransfer::suggestedName(const QByteArray& contentDisposition, const QUrl& url)
{
    // filename*=UTF-8''name%20x wins over filename="name x".
    static const QRegularExpression extended(
        QStringLiteral("filename\\*\\s*=\\s*([A-Za-z0-9_-]+)'[^']*'([^;]+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(
        QStringLiteral("filename\\s*=\\s*(\"((?:[^\"\\\\]|\\\\.)*)\"|[^;\\s]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 turns each header byte into one character, so toLatin1() further down gets the
    // server's bytes back to decode them as UTF-8.
    const QString header = QString::fromLatin1(contentDisposition);
    if (const QRegularExpressionMatch match = extended.match(header); match.hasMatch()) {
        const QByteArray bytes
            = QByteArray::fromPercentEncoding(match.captured(2).trimmed().toLatin1());
        if (match.captured(1).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(bytes);
        return QString::fromLatin1(bytes);
    }
    if (const QRegularExpressionMatch match = plain.match(header); match.hasMatch()) {
        QString name = match.captured(2).isNull() ? match.captured(1) : match.captured(2);
        // Undoes the escapes of a quoted name: a\"b becomes a"b.
        name.replace(QRegularExpression(QStringLiteral("\\\\(.)")), QStringLiteral("\\1"));
        // Servers send UTF-8 here more often than Latin-1.
        return QString::fromUtf8(name.toLatin1());
    }
    return url.fileName();
}

void NetworkTransfer::start()
{
    QNetworkRequest request(mUrl);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The bytes as the server keeps them: offsets of a Range request count those.
    request.setRawHeader("Accept-Encoding", "identity");
    // Continuing needs both the information and the path. With 1000 bytes on disk the header is
    // "bytes=1000-", the first byte still wanted; with an empty or absent file the whole body is
    // asked for.
    if (!mResumeInfo.isEmpty() && !mPath.isEmpty()) {
        const int64_t have = QFileInfo(mPath).exists() ? QFileInfo(mPath).size() : 0;
        if (have > 0) {
            request.setRawHeader("Range", "bytes=" + QByteArray::number(qint64(have)) + '-');
            // The ETag goes first; the modification date stands in when there is none. With
            // If-Range a server whose file has changed sends the whole of it with status 200, and
            // openDestination() then starts the file again instead of joining two versions.
            const QString validator = mResumeInfo.value(kETag).toString().isEmpty()
                ? mResumeInfo.value(kLastModified).toString()
                : mResumeInfo.value(kETag).toString();
            if (!validator.isEmpty())
                request.setRawHeader("If-Range", validator.toLatin1());
        }
    }
    mReply = mNetwork.get(request);
    connect(mReply, &QNetworkReply::metaDataChanged, this, &NetworkTransfer::headersArrived);
    connect(mReply, &QNetworkReply::readyRead, this, &NetworkTransfer::dataArrived);
    connect(mReply, &QNetworkReply::finished, this, &NetworkTransfer::replyFinished);
    emit began();
}

void NetworkTransfer::headersArrived()
{
    // metaDataChanged can come more than once, for a redirect and then for the final answer; only
    // the first usable answer is taken.
    if (mHeadersSeen || !mReply || mDone)
        return;
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Redirects are followed; error pages are not written (the failure comes at the end).
    if ((status >= 300 && status < 400) || status >= 400)
        return;
    mHeadersSeen = true;
    const QString mimeType = mReply->header(QNetworkRequest::ContentTypeHeader).toString();
    qCDebug(lcNetworkTransfer).noquote()
        << "didReceiveResponse:" << mUrl.toString() << status << mimeType;
    mETag = mReply->rawHeader("ETag");
    mLastModified = mReply->rawHeader("Last-Modified");
    const QVariant length = mReply->header(QNetworkRequest::ContentLengthHeader);
    int64_t expected = length.isValid() ? length.toLongLong() : -1;
    int64_t resumedFrom = 0;
    if (status == 206 && !mPath.isEmpty()) {
        const auto range = contentRange(mReply->rawHeader("Content-Range"));
        // The part must begin where the file ends, since its bytes are appended: with 1000 bytes
        // on disk only a range from 1000 fits.
        if (!range || range->first != QFileInfo(mPath).size()) {
            fail({ WebErrorDomain::UrlLoading, WebErrorCode::BadServerResponse, mUrl.toString() },
                QStringLiteral("the server sent another part of the file"));
            return;
        }
        resumedFrom = range->first;
        // Content-Length counts only the part sent, so the whole length comes from Content-Range:
        // resuming at 1000 of 2000 gives 2000, not 1000.
        expected = range->second;
    }
    // A continued body is written as it comes: cancelKeepingPartial() gives no resume information
    // for decoded files, so a partial file it described holds the server's raw bytes.
    if (resumedFrom == 0 && !mKeepGzip && shouldDecode(mimeType, mUrl)) {
        // A decoded body cannot be continued: the decoder's state is not kept.
        mInflater = std::make_unique<Inflater>();
        mResumeInfo.clear();
    }
    if (!openDestination(resumedFrom))
        return;
    // The length and the offset go out before the first dataReceived, and dataArrived() then takes
    // the bytes that were waiting for the file to open.
    emit responseReceived(expected, mimeType, resumedFrom);
    dataArrived();
}

// Files are written unbuffered: the body arrives in large pieces, and a write that fails (a
// full disk) then fails at once with the system's reason.
bool NetworkTransfer::openDestination(int64_t resumedFrom)
{
    // Appending keeps the bytes already there; headersArrived() has checked that the answer starts
    // right after them.
    if (resumedFrom > 0) {
        mFile.setFileName(mPath);
        if (mFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return true;
    } else if (!mPath.isEmpty() && !mResumeInfo.isEmpty()) {
        // The server ignored the Range (or the partial file is gone): the file starts again.
        QDir().mkpath(QFileInfo(mPath).path());
        mFile.setFileName(mPath);
        if (mFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return true;
    } else {
        // Named after the address the redirects ended at, as the server knows the file.
        QString name = suggestedName(mReply->rawHeader("Content-Disposition"), mReply->url());
        // The decoded file loses its compression suffix: "words.tgz" becomes "words.tar",
        // "words.gz" becomes "words".
        if (mInflater) {
            if (name.endsWith(QLatin1String(".tgz"), Qt::CaseInsensitive))
                name = name.chopped(4) + QStringLiteral(".tar");
            else if (name.endsWith(QLatin1String(".gz"), Qt::CaseInsensitive))
                name.chop(3);
        }
        mPath = mDecide(name);
        if (mPath.isEmpty()) {
            fail({ WebErrorDomain::Other, WebErrorCode::Unknown, mUrl.toString() },
                QStringLiteral("no folder could be made for the download"));
            return false;
        }
        mFile.setFileName(mPath);
        // NewOnly refuses a path that exists, so the callback must name a file that is not there
        // yet. Only this branch emits destinationCreated; a continued or restarted file keeps its
        // known path.
        if (mFile.open(QIODevice::NewOnly | QIODevice::Unbuffered)) {
            emit destinationCreated(mPath);
            return true;
        }
    }
    fail({ WebErrorDomain::Other, WebErrorCode::Unknown, mUrl.toString() }, mFile.errorString());
    return false;
}

void NetworkTransfer::dataArrived()
{
    if (!mHeadersSeen || !mReply || mDone || !mFile.isOpen())
        return;
    const QByteArray bytes = mReply->readAll();
    if (bytes.isEmpty())
        return;
    if (!writeBody(bytes))
        return;
    // Counts the bytes as received, before decoding, to match the expected length from the
    // headers.
    emit dataReceived(bytes.size());
}

bool NetworkTransfer::writeBody(const QByteArray& bytes)
{
    QByteArray output = bytes;
    if (mInflater) {
        std::optional<QByteArray> decoded = mInflater->inflate(bytes);
        if (!decoded) {
            fail({ WebErrorDomain::UrlLoading, WebErrorCode::BadServerResponse, mUrl.toString() },
                QStringLiteral("the compressed data is damaged"));
            return false;
        }
        output = std::move(*decoded);
    }
    // A short write is tried again for the rest, which then fails with the reason.
    for (qsizetype written = 0; written < output.size();) {
        const qint64 count = mFile.write(output.constData() + written, output.size() - written);
        if (count <= 0) {
            fail({ WebErrorDomain::Other, WebErrorCode::Unknown, mUrl.toString() },
                mFile.errorString());
            return false;
        }
        written += count;
    }
    return true;
}

void NetworkTransfer::replyFinished()
{
    if (mDone || !mReply)
        return;
    const QNetworkReply::NetworkError error = mReply->error();
    if (error != QNetworkReply::NoError) {
        fail(webErrorOf(error, mUrl), mReply->errorString());
        return;
    }
    if (!mHeadersSeen) {
        // No answer to write (a redirect with nowhere to go, a status without a body).
        fail({ WebErrorDomain::UrlLoading, WebErrorCode::BadServerResponse, mUrl.toString() },
            QStringLiteral("the server sent no file"));
        return;
    }
    // Bytes that came with the end of the reply may not have been read yet. Writing them can fail,
    // and fail() has then already reported it.
    dataArrived();
    if (mDone)
        return;
    if (mInflater && !mInflater->ended) {
        fail({ WebErrorDomain::UrlLoading, WebErrorCode::NetworkConnectionLost, mUrl.toString() },
            QStringLiteral("the compressed data ends early"));
        return;
    }
    if (!mFile.flush()) {
        fail(
            { WebErrorDomain::Other, WebErrorCode::Unknown, mUrl.toString() }, mFile.errorString());
        return;
    }
    mFile.close();
    mDone = true;
    mReply->deleteLater();
    emit finished();
}

// The caller builds the description before stop() closes the file, which resets the file's error
// text. Emitting comes last, so receivers find the reply ended and the file closed.
void NetworkTransfer::fail(const WebError& error, const QString& description)
{
    stop();
    qCInfo(lcNetworkTransfer).noquote()
        << mUrl.toString() << "didFailWithError" << error.code << description;
    emit failed(error, description);
}

// Ends the reply (its callbacks with it) and closes the file, which stays.
void NetworkTransfer::stop()
{
    mDone = true;
    if (mReply) {
        // abort() emits finished at once; disconnecting first keeps replyFinished() out of it.
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
    if (mFile.isOpen()) {
        mFile.flush();
        mFile.close();
    }
}

QVariantMap NetworkTransfer::cancelKeepingPartial()
{
    // Read before stop() sets mDone. A transfer that is already over, a decoded body or a file
    // that was never made gives an empty map: there is nothing to continue.
    const bool running = !mDone;
    stop();
    if (!running || mInflater || mPath.isEmpty() || !QFileInfo::exists(mPath))
        return {};
    return { { kURLString, mUrl.toString(QUrl::FullyEncoded) },
        { kDownloadedLength, qint64(QFileInfo(mPath).size()) },
        { kETag, QString::fromLatin1(mETag) },
        { kLastModified, QString::fromLatin1(mLastModified) } };
}

void NetworkTransfer::cancelDeletingPartial()
{
    stop();
    if (!mPath.isEmpty())
        QFile::remove(mPath);
}
