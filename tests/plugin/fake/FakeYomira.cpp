// A stand-in for the application in yomira-lookup's tests: it owns "com.yomirax.Yomira" and
// answers searchInYomira with fixed HTML naming the word. Set through the environment, since
// the helper starts it without arguments:
//   FAKE_YOMIRA_LOG                a file that gets one line per call ("search <word>", "open
//   <url>") FAKE_YOMIRA_REGISTER_AFTER_MS  waits this long before taking the name; negative: never
//   FAKE_YOMIRA_SLOW_WORD, FAKE_YOMIRA_DELAY_MS   the reply for that word comes this much later
//   FAKE_YOMIRA_REPLY_BYTES        pads the HTML to this many bytes
//   FAKE_YOMIRA_UNKNOWN_WORD       the reply for that word holds no results
//   FAKE_YOMIRA_LIFETIME_MS        ends the program after this long (default 60 s)

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QTimer>
#include <QVariantMap>

namespace {

int setting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

void log(const QString& line)
{
    QFile file(qEnvironmentVariable("FAKE_YOMIRA_LOG"));
    if (!file.fileName().isEmpty() && file.open(QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

} // namespace

class FakeYomira : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.yomirax.Yomira")

public slots:
    QVariantMap searchInYomira(const QString& object, const QVariantMap& userInfo)
    {
        const QString word = userInfo.value(QStringLiteral("NSStringPboardType")).toString();
        log(QStringLiteral("search %1 %2").arg(word, object));
        QString html = QStringLiteral("<p>Results for <b>%1</b></p>").arg(word);
        // The padding is a comment: it makes the reply large without costing the popup any
        // layout.
        const int bytes = setting("FAKE_YOMIRA_REPLY_BYTES", 0);
        const int padding = bytes - int(html.toUtf8().size()) - 7;
        if (padding > 0)
            html += QStringLiteral("<!--") + QString(padding, u'x') + QStringLiteral("-->");
        if (word == qEnvironmentVariable("FAKE_YOMIRA_UNKNOWN_WORD"))
            html.clear();
        QVariantMap reply { { QStringLiteral("yomiraMutableAttributedString"), html } };
        const QString token
            = userInfo.value(QStringLiteral("yomiraYomiraParentWindowID")).toString();
        if (!token.isEmpty())
            reply.insert(QStringLiteral("yomiraYomiraParentWindowID"), token);
        if (word != qEnvironmentVariable("FAKE_YOMIRA_SLOW_WORD"))
            return reply;
        setDelayedReply(true);
        QTimer::singleShot(setting("FAKE_YOMIRA_DELAY_MS", 0), this, [call = message(), reply] {
            QDBusConnection::sessionBus().send(call.createReply(QVariant(reply)));
        });
        return {};
    }
    void openURL(const QString& url) { log(QStringLiteral("open %1").arg(url)); }
    void quit() { QCoreApplication::quit(); }

signals:
    void yomiraIsLaunched();
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FakeYomira fake;
    QTimer::singleShot(setting("FAKE_YOMIRA_LIFETIME_MS", 60000), &app, &QCoreApplication::quit);
    const int registerAfter = setting("FAKE_YOMIRA_REGISTER_AFTER_MS", 0);
    if (registerAfter >= 0) {
        QTimer::singleShot(registerAfter, &fake, [&fake] {
            QDBusConnection bus = QDBusConnection::sessionBus();
            bus.registerObject(QStringLiteral("/Yomira"), &fake,
                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
            if (bus.registerService(QStringLiteral("com.yomirax.Yomira")))
                emit fake.yomiraIsLaunched();
        });
    }
    return app.exec();
}

#include "FakeYomira.moc"
