#include "dictmanager/DictionaryInstallJob.h"

#include <memory>

#include <QThread>

DictionaryInstallJob* DictionaryInstallJob::start(DictCenter& center, DictionaryFileChoice choice)
{
    auto* job = new DictionaryInstallJob;
    auto installed = std::make_shared<bool>(false);
    QThread* thread = QThread::create([&center, choice = std::move(choice), installed] {
        *installed = installDictionaryFile(center, choice);
    });
    thread->setParent(job);
    connect(thread, &QThread::finished, job, [job, installed] {
        emit job->finished(*installed);
        job->deleteLater();
    });
    thread->start();
    return job;
}
