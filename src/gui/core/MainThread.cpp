/*
 * Compares the calling thread with the one the application object lives in, then runs the work in
 * place or passes it to postToThreadOf.
 */
#include "gui/core/MainThread.h"

#include <QCoreApplication>
#include <QThread>

#include "util/process/ThreadHandOff.h"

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
    postToThreadOf(context, std::move(work));
}
