#pragma once

// A D-Bus session bus of the test's own: a dbus-daemon started for the fixture and stopped
// with it, so that the tests neither need nor disturb the user's bus.

#include <QDBusConnection>
#include <QProcess>
#include <QString>

class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        mDaemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1") });
        if (mDaemon.waitForStarted(5000) && mDaemon.waitForReadyRead(5000))
            mAddress = QString::fromUtf8(mDaemon.readLine()).trimmed();
    }
    ~PrivateSessionBus()
    {
        for (const QString& name : mConnections)
            QDBusConnection::disconnectFromBus(name);
        mDaemon.terminate();
        mDaemon.waitForFinished(5000);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !mAddress.isEmpty(); }
    const QString& address() const { return mAddress; }

    // A new connection of its own to the bus (a program of its own, as far as the bus sees).
    QDBusConnection connect(const QString& name)
    {
        mConnections.push_back(name);
        return QDBusConnection::connectToBus(mAddress, name);
    }

private:
    QProcess mDaemon;
    QString mAddress;
    QStringList mConnections;
};
