/*
 * Runs one installation as a pool job: the first callable does the work and stores the outcome,
 * the second emits it and schedules the job's deletion.
 */
#include "dictmanager/DictionaryInstallJob.h"

#include <memory>

#include "util/process/PoolJob.h"

DictionaryInstallJob* DictionaryInstallJob::start(DictCenter& center, DictionaryFileChoice choice)
{
    auto* job = new DictionaryInstallJob;
    // Both callables share ownership of the flag, since start() returns without waiting for them.
    // The center is captured by reference and must outlive the work.
    auto installed = std::make_shared<bool>(false);
    PoolJob::run(
        job,
        [&center, choice = std::move(choice), installed] {
            *installed = installDictionaryFile(center, choice);
        },
        [job, installed] {
            emit job->finished(*installed);
            job->deleteLater();
        });
    return job;
}
