#include "gui/core/MainThread.h"

#include <QCoreApplication>
#include <QThread>

bool isMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

void postToMainThread(QObject* context, std::function<void()> work)
{
    if (isMainThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}
