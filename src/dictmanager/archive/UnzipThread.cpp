/*
 * Makes the destination folder on the calling thread, then unpacks the archive on a pool thread
 * and hands the integer answer through a shared int to the callback.
 */
#include "dictmanager/archive/UnzipThread.h"

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "dictmanager/archive/ZipArchive.h"
#include "util/process/PoolJob.h"
#include "util/process/Progress.h"

bool runUnzipThread(
    const QString& archive, const QString& destination, std::function<void(int result)> done)
{
    if (!QDir().mkpath(destination))
        return false;
    // Written by the work; the job's end hands it over to the main thread.
    auto result = std::make_shared<int>(0);
    PoolJob::run(
        QCoreApplication::instance(),
        [archive, destination, result] {
            // The reporter is created and destroyed within the work, so it outlives the
            // unzipAllWithProgress call that starts, updates and stops it.
            const std::unique_ptr<CProgressT> progress = ProgressFactory::current()->create(
                QCoreApplication::translate("UnzipThread", "Unpacking"), archive);
            *result = unzipAllWithProgress(QFile::encodeName(archive).constData(),
                QFile::encodeName(destination).constData(), true, nullptr, progress.get());
        },
        [result, done = std::move(done)] {
            if (done)
                done(*result);
        });
    return true;
}
