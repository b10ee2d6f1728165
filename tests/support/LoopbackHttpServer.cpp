/*
 * Answers each request from one of three sources: a path marked silent, a canned response, or a
 * file below the root folder. A new connection's socket is wired to serve(), which waits for the
 * request head, records the request, picks the response, narrows it to a range if asked, then
 * writes it whole or hands the body to a timer. The sockets and timers run on the event loop of
 * the server's thread, so nothing moves while that thread blocks. Responses, silent paths and cuts
 * are looked up when a request arrives, so set them before it.
 */
#include "support/LoopbackHttpServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <zlib.h>

namespace {

// Requests longer than this are refused: no test needs more.
constexpr qsizetype kMaxRequestHead = 64 * 1024;

// Goes by what follows the last dot, in any case: "edict.TXT.gz" counts as "gz".
QByteArray contentTypeOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return "text/html; charset=utf-8";
    if (suffix == QLatin1String("pdf"))
        return "application/pdf";
    if (suffix == QLatin1String("wav"))
        return "audio/wav";
    if (suffix == QLatin1String("txt"))
        return "text/plain; charset=utf-8";
    if (suffix == QLatin1String("png"))
        return "image/png";
    // Dictzip files are gzip files too.
    if (suffix == QLatin1String("gz") || suffix == QLatin1String("dz"))
        return "application/x-gzip";
    return "application/octet-stream";
}

// Statuses not listed get a placeholder, so a 400 goes out as "400 Status"; clients go by the
// number.
QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(QString root, QObject* parent)
    : QObject(parent)
    , mRoot(std::move(root))
{
    connect(&mServer, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = mServer.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
    // Port 0 lets the system pick a free one, which port() and url() then report.
    mServer.listen(QHostAddress::LocalHost, 0);
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    // The path is put straight after the port, so it must start with '/'. It is filled in last, so
    // percent escapes in it are not taken for placeholders.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LoopbackHttpServer::addResponse(const QString& path, Response response)
{
    mResponses.insert(path, std::move(response));
}

void LoopbackHttpServer::addRedirect(const QString& path, const QUrl& target)
{
    addResponse(path, { 302, { { "Location", target.toEncoded() } }, {} });
}

void LoopbackHttpServer::addSilentPath(const QString& path)
{
    mSilent.append(path);
}

quint16 LoopbackHttpServer::refusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which the port would be reported as 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::serve(QTcpSocket* socket)
{
    // Wait for the whole head; bodies of requests are not read.
    const QByteArray head = socket->peek(kMaxRequestHead);
    if (!head.contains("\r\n\r\n") && head.size() < kMaxRequestHead)
        return;
    // The peek left the bytes in the socket, so a head arriving in parts was seen from its start
    // each time; now they are consumed.
    socket->readAll();
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    QHash<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Lines without a name before the colon are skipped. "Range: bytes=4-" is kept as "range"
        // with "bytes=4-"; a repeated name keeps its last value.
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            headers.insert(
                lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Stays the answer when the request line has not exactly three parts; such a request is not
    // recorded.
    Response response { 400, {}, "bad request" };
    qsizetype cut = -1;
    if (requestLine.size() == 3) {
        // The query is dropped and escapes are decoded: "/a%20b?x=1" is looked up, and recorded,
        // as "/a b".
        const QString path = QUrl(QString::fromLatin1(requestLine[1])).path();
        mRequested.append(path);
        mRequestHeaders.append(headers);
        // Checked after recording, so a test can see that the request came, and before the lookup,
        // so silence wins over a canned response.
        if (mSilent.contains(path))
            return;
        response = responseFor(path);
        answerRange(response, headers);
        cut = mCuts.value(path, -1);
    }
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
        + reasonOf(response.status) + "\r\n";
    bool typed = false;
    for (const auto& [name, value] : std::as_const(response.headers)) {
        typed = typed || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
        reply += name + ": " + value + "\r\n";
    }
    if (!typed)
        reply += "Content-Type: text/html; charset=utf-8\r\n";
    // The length is taken before the cut: a 1000-byte body cut after 100 announces 1000 and sends
    // 100. For a range, both count from the start of the part.
    reply += "Content-Length: " + QByteArray::number(response.body.size())
        + "\r\nConnection: close\r\n\r\n";
    if (cut >= 0)
        response.body.truncate(cut);
    if (mPieceSize > 0) {
        socket->write(reply);
        sendPaced(socket, response.body);
        return;
    }
    socket->write(reply + response.body);
    socket->disconnectFromHost();
}

void LoopbackHttpServer::setPacing(qsizetype pieceSize, int intervalMs)
{
    mPieceSize = pieceSize;
    mPieceIntervalMs = intervalMs;
}

void LoopbackHttpServer::sendPaced(QTcpSocket* socket, QByteArray body)
{
    // A child of the socket, so it goes with the connection. The first piece leaves after one
    // interval; 10 bytes in pieces of 4 go as 4, 4 and 2, then the connection closes. The piece
    // size is copied, so a later setPacing() leaves a running transfer alone.
    auto* timer = new QTimer(socket);
    timer->setInterval(mPieceIntervalMs);
    connect(timer, &QTimer::timeout, socket,
        [socket, timer, body = std::move(body), sent = qsizetype(0), piece = mPieceSize]() mutable {
            if (socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            socket->write(body.mid(sent, piece));
            sent += piece;
            if (sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
    timer->start();
}

// A 200 with a body becomes the 206 of the part a "Range: bytes=N-" asks for, unless an
// If-Range names a validator the response does not carry.
void LoopbackHttpServer::answerRange(
    Response& response, const QHash<QByteArray, QByteArray>& headers) const
{
    const QByteArray range = headers.value("range");
    if (!mRangesServed || response.status != 200 || !range.startsWith("bytes=")
        || !range.endsWith('-'))
        return;
    if (headers.contains("if-range")) {
        // Compared byte for byte, quotes included. Files carry only an ETag, so a date here gets
        // them whole.
        const QByteArray validator = headers.value("if-range");
        bool matches = false;
        for (const auto& [name, value] : std::as_const(response.headers)) {
            const QByteArray lower = name.toLower();
            matches
                = matches || ((lower == "etag" || lower == "last-modified") && value == validator);
        }
        if (!matches)
            return;
    }
    bool ok = false;
    // "bytes=4-" gives 4: a 10-byte body becomes its last 6 bytes with "bytes 4-9/10". A start at
    // or past the end leaves the whole 200.
    const qsizetype first = range.mid(6).chopped(1).toLongLong(&ok);
    const qsizetype size = response.body.size();
    if (!ok || first < 0 || first >= size)
        return;
    response.status = 206;
    response.headers.append({ "Content-Range",
        "bytes " + QByteArray::number(first) + '-' + QByteArray::number(size - 1) + '/'
            + QByteArray::number(size) });
    response.body = response.body.mid(first);
}

QByteArray LoopbackHttpServer::gzip(const QByteArray& bytes)
{
    z_stream stream {};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so a single deflate() call can finish; the array is then shrunk to
    // what was written.
    QByteArray out(
        static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

LoopbackHttpServer::Response LoopbackHttpServer::responseFor(const QString& path) const
{
    // Canned responses come first, so they also work without a root folder.
    if (const auto canned = mResponses.constFind(path); canned != mResponses.cend())
        return *canned;
    if (mRoot.isEmpty())
        return { 404, {}, "not found" };
    // Only files inside the fixture folder.
    const QString relative = QDir::cleanPath(path).mid(1);
    const QString file = QDir(mRoot).filePath(relative);
    if (relative.startsWith(QLatin1String("..")) || !QFileInfo(file).isFile())
        return { 404, {}, "not found" };
    QFile content(file);
    if (!content.open(QIODevice::ReadOnly))
        return { 404, {}, "not found" };
    const QFileInfo info(file);
    // Built from size and modification time, so a file changed between two requests normally gets
    // a new tag, and a resume with the old one receives the whole body.
    const QByteArray etag = '"' + QByteArray::number(info.size()) + '-'
        + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '"';
    return { 200, { { "Content-Type", contentTypeOf(file) }, { "ETag", etag } },
        content.readAll() };
}
