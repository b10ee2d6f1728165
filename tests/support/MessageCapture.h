#pragma once

// Collects the Qt log messages written while it lives, instead of printing them. Workers may
// log meanwhile; read the lines once they are done.

#include <mutex>

#include <QString>
#include <QStringList>
#include <QtGlobal>

class MessageCapture {
public:
    MessageCapture()
        : mPrevious(qInstallMessageHandler(&record))
    {
        messages().clear();
    }
    ~MessageCapture() { qInstallMessageHandler(mPrevious); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const QStringList& lines() const { return messages(); }

private:
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }
    static void record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        static std::mutex appending;
        const std::lock_guard lock(appending);
        messages().append(message);
    }

    QtMessageHandler mPrevious;
};
