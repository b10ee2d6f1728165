#pragma once

// Runs a program of the build with an argument list (no shell) and keeps what it printed.

#include <string>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace yomira::test {

struct ProgramRun {
    int exitCode = -1; // -1 when it did not finish normally in time
    std::string out;
    std::string err;
};

inline ProgramRun runProgram(
    const QString& program, const QStringList& arguments, int timeoutMs = 300000)
{
    QProcess process;
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

} // namespace yomira::test
