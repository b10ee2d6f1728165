#include "support/ProgramRun.h"

#include <limits>

#include <QDir>
#include <QFileInfo>

#include "util/process/ChildProcess.h"
#include "util/process/Defaults.h"

namespace yomira::test {

namespace {

// The folder above the settings file this process uses now (its own, or a test's private one).
QString settingsFolder()
{
    QDir organisation = QFileInfo(userSettings().fileName()).dir();
    organisation.cdUp();
    return organisation.path();
}

} // namespace

ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    // The program reads the test's settings, never the user's.
    const ChildOutcome outcome = runChild({ .program = program,
        .arguments = arguments,
        .environment = { QStringLiteral("XDG_CONFIG_HOME=") + settingsFolder() },
        .timeLimit = std::chrono::milliseconds(timeoutMs),
        .keptOutputBytes = std::numeric_limits<qsizetype>::max() });
    ProgramRun run;
    run.out = outcome.out.toStdString();
    run.err = outcome.err.toStdString();
    if (outcome.end == ChildOutcome::End::Exited)
        run.exitCode = outcome.exitCode;
    else if (outcome.end == ChildOutcome::End::NotStarted)
        run.exitCode = 127; // as a shell says it
    return run;
}

} // namespace yomira::test
