#pragma once

// Runs a program of the build with an argument list (no shell) and keeps what it printed.

#include <string>

#include <QString>
#include <QStringList>

namespace yomira::test {

struct ProgramRun {
    int exitCode = -1; // -1 when it did not finish normally in time
    std::string out;
    std::string err;
};

// The program (a path: no search of PATH) with its standard input empty, reading the settings
// this process uses (XDG_CONFIG_HOME); one not ended within timeoutMs is killed.
ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs = 300000);

} // namespace yomira::test
