#pragma once

// The unzip thread: a whole archive unpacked into a folder as a job on the process's shared
// pool, reporting through a reporter of the ProgressFactory, with a call on the main thread when
// it is done.
//
//   runUnzipThread(archive, folder, [](int result) { ... });   // result 0: all unpacked

#include <functional>

#include <QString>

// Makes the destination with its missing parents and, when it exists then, starts a job
// unpacking the archive into it (existing files replaced). done (may be empty) runs on the main
// thread afterwards with unzipAllWithProgress's answer. False, nothing started, when the
// destination could not be made. Main thread only; a job still waiting for a pool thread when
// the application goes never runs.
bool runUnzipThread(
    const QString& archive, const QString& destination, std::function<void(int result)> done = {});
