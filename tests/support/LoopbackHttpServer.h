#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests that load pages: it serves the files of a
// fixture folder and canned responses (any status, extra headers, redirects), one request a
// connection. It runs on the thread's event loop, so the test must keep the loop turning
// (QTest::qWaitFor) while a page loads. It keeps the requests' headers, answers "Range:
// bytes=N-" with 206 and Content-Range (unless If-Range names another validator than the
// response's ETag or Last-Modified, or ranges are switched off), and can send bodies in timed
// pieces, so that a test can act in the middle of a transfer, or cut them off.
//
//   LoopbackHttpServer server(fixtureFolder);
//   ASSERT_TRUE(server.isListening());
//   server.addResponse("/gone", { 404, {}, "missing" });
//   view.load(server.url("/jp.html"));

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class LoopbackHttpServer : public QObject {
    Q_OBJECT

public:
    struct Response {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    // Serves the files below `root` (none when empty) on an ephemeral port.
    explicit LoopbackHttpServer(QString root = {}, QObject* parent = nullptr);

    bool isListening() const { return mServer.isListening(); }
    quint16 port() const { return mServer.serverPort(); }
    // "http://127.0.0.1:<port><path>".
    QUrl url(const QString& path) const;

    // The response for a path; it takes precedence over a file of that name.
    void addResponse(const QString& path, Response response);
    // A 302 from `path` to `target`.
    void addRedirect(const QString& path, const QUrl& target);
    // A path whose requests are read and never answered (the connection stays open).
    void addSilentPath(const QString& path);
    // The path's answers end after this many bytes of the body while the head announces the
    // whole length: a transfer the server cuts off.
    void cutAfter(const QString& path, qsizetype bytes) { mCuts.insert(path, bytes); }
    // The paths asked for so far, in order.
    QStringList requestedPaths() const { return mRequested; }
    // The headers of the requests so far, in order (names lower-cased).
    QList<QHash<QByteArray, QByteArray>> requestHeaders() const { return mRequestHeaders; }

    // Whether "Range" requests get the part they ask for (on by default).
    void setRangesServed(bool served) { mRangesServed = served; }
    // Bodies go out in pieces of this many bytes, one every interval; 0 sends them whole.
    void setPacing(qsizetype pieceSize, int intervalMs);

    // The bytes as a gzip file ("name.gz") holds them.
    static QByteArray gzip(const QByteArray& bytes);

    // A loopback port nothing listens on (it was free a moment ago).
    static quint16 refusedPort();

private:
    void serve(QTcpSocket* socket);
    Response responseFor(const QString& path) const;
    void answerRange(Response& response, const QHash<QByteArray, QByteArray>& headers) const;
    void sendPaced(QTcpSocket* socket, QByteArray body);

    QTcpServer mServer;
    QString mRoot;
    QHash<QString, Response> mResponses;
    QStringList mSilent;
    QHash<QString, qsizetype> mCuts;
    QStringList mRequested;
    QList<QHash<QByteArray, QByteArray>> mRequestHeaders;
    bool mRangesServed = true;
    qsizetype mPieceSize = 0;
    int mPieceIntervalMs = 0;
};
