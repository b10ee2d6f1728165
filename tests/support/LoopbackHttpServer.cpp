#include "support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

namespace {

// Requests longer than this are refused: no test needs more.
constexpr qsizetype kMaxRequestHead = 64 * 1024;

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
    return "application/octet-stream";
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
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
        while (QTcpSocket* socket = mServer.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
    mServer.listen(QHostAddress::LocalHost, 0);
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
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
    socket->readAll();
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    Response response { 400, {}, "bad request" };
    if (requestLine.size() == 3) {
        const QString path = QUrl(QString::fromLatin1(requestLine[1])).path();
        mRequested.append(path);
        if (mSilent.contains(path))
            return;
        response = responseFor(path);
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
    reply += "Content-Length: " + QByteArray::number(response.body.size())
        + "\r\nConnection: close\r\n\r\n" + response.body;
    socket->write(reply);
    socket->disconnectFromHost();
}

LoopbackHttpServer::Response LoopbackHttpServer::responseFor(const QString& path) const
{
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
    return { 200, { { "Content-Type", contentTypeOf(file) } }, content.readAll() };
}
