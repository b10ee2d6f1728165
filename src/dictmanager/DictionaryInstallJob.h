#pragma once

// One installation of a chosen file as a job on the process's shared pool, so that unpacking,
// copying and indexing never hold up the windows. It reports once on the main thread and then
// deletes itself.
//
//   auto* job = DictionaryInstallJob::start(center, { path, encoding, sample });
//   connect(job, &DictionaryInstallJob::finished, window, [](bool installed) { ... });

#include <QObject>

#include "dictmanager/install/DictionaryFileInstall.h"

class DictionaryInstallJob : public QObject {
    Q_OBJECT

public:
    static DictionaryInstallJob* start(DictCenter& center, DictionaryFileChoice choice);

signals:
    void finished(bool installed);

private:
    DictionaryInstallJob() = default;
};
