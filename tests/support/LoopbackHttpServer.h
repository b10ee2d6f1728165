#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests that load pages: it serves the files of a
// fixture folder and canned responses (any status, extra headers, redirects), one request a
// connection. It runs on the thread's event loop, so the test must keep the loop turning
// (QTest::qWaitFor) while a page loads.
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
    // The paths asked for so far, in order.
    QStringList requestedPaths() const { return mRequested; }

    // A loopback port nothing listens on (it was free a moment ago).
    static quint16 refusedPort();

private:
    void serve(QTcpSocket* socket);
    Response responseFor(const QString& path) const;

    QTcpServer mServer;
    QString mRoot;
    QHash<QString, Response> mResponses;
    QStringList mSilent;
    QStringList mRequested;
};
