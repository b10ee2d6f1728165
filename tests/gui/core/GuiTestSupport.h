#pragma once

// Fixtures of the view tests: a private preferences file, and a data folder in a temporary
// folder, both of which put back what they changed when they go; jobs run on a worker; and
// waits that let the event loop run.

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

#include "support/ProcessSettings.h"
#include "support/QStringPrinters.h"

class PrivateSettings {
public:
    PrivateSettings()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
            QString::fromStdString(mFolder.path().string()));
    }
    ~PrivateSettings() { restoreProcessSettingsFolder(); }
    PrivateSettings(const PrivateSettings&) = delete;
    PrivateSettings& operator=(const PrivateSettings&) = delete;

private:
    yomira::test::TempDir mFolder;
};

using yomira::test::TemporaryDataFolder;

// Handles the main thread's events until the job has ended, then those still pending.
inline void handleEventsUntilEnded(const std::future<void>& job)
{
    while (job.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

// Runs the job on a worker while the main thread handles the events it posts.
inline void runOnWorker(const std::function<void()>& job)
{
    handleEventsUntilEnded(std::async(std::launch::async, job));
}

// Runs the job on a worker while the main thread handles no event at all: true when the job
// ended within ten seconds, that is without waiting for the main thread. Afterwards the main
// thread handles what the job posted (and so frees a job that did wait).
inline bool endsWithoutTheMainThread(const std::function<void()>& job)
{
    const std::future<void> done = std::async(std::launch::async, job);
    const bool ended = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    handleEventsUntilEnded(done);
    return ended;
}

// Runs the event loop until done() holds or the time is up: whether it holds.
inline bool waitUntil(
    const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limit.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

// Runs the event loop for a while, so that late events would arrive.
inline void settle(std::chrono::milliseconds time = std::chrono::milliseconds(700))
{
    waitUntil([] { return false; }, time);
}
