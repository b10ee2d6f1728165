#include "dictmanager/archive/UnzipThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "dictmanager/archive/ZipArchive.h"
#include "util/process/Progress.h"

UnzipThread::UnzipThread(QString archive, QString destination)
    : mArchive(std::move(archive))
    , mDestination(std::move(destination))
{
}

void UnzipThread::run()
{
    const std::unique_ptr<CProgressT> progress = ProgressFactory::current()->create(
        QCoreApplication::translate("UnzipThread", "Unpacking"), mArchive);
    mResult = unzipAllWithProgress(QFile::encodeName(mArchive).constData(),
        QFile::encodeName(mDestination).constData(), true, nullptr, progress.get());
}

bool runUnzipThread(
    const QString& archive, const QString& destination, std::function<void(int result)> done)
{
    if (!QDir().mkpath(destination))
        return false;
    auto* thread = new UnzipThread(archive, destination);
    // The thread's finished signal reaches the application's thread, where done runs and the
    // thread object goes.
    QObject::connect(thread, &QThread::finished, QCoreApplication::instance(),
        [thread, done = std::move(done)] {
            if (done)
                done(thread->result());
            thread->deleteLater();
        });
    thread->start();
    return true;
}
