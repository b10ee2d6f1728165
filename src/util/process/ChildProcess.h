#pragma once

// Runs a program as a child process and waits for its end: an argument list, never a shell
// line; its input empty; both output streams kept through pipes. A child past its time limit,
// or whose job is cancelled (isJobCancelled() on the waiting thread), is killed together with
// the processes it started. Started with the C library's fork and exec rather than QProcess,
// whose own start hides every later hand-over between threads from ThreadSanitizer.
//
//   const ChildOutcome tar = runChild({ .program = QStandardPaths::findExecutable("tar"),
//       .arguments = { "-x", "-f", archive, "-C", folder } });
//   if (!tar.succeeded())
//       qWarning() << "tar failed:" << tar.exitCode << tar.err;

#include <chrono>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ChildProgram {
    // A path (no search of PATH: QStandardPaths::findExecutable finds one).
    QString program {};
    QStringList arguments {};
    // Where it starts; empty: our own current folder.
    QString folder {};
    // "NAME=value" entries added to our environment, or replacing the same name's.
    QStringList environment {};
    // None: as long as it takes (its job can still be cancelled).
    std::optional<std::chrono::milliseconds> timeLimit {};
    // Each stream keeps at most this much; the rest is read and dropped, so that a child that
    // prints without end neither blocks nor fills the memory.
    qsizetype keptOutputBytes = 16 * 1024 * 1024;
};

struct ChildOutcome {
    enum class End {
        Exited, // exitCode holds its status
        Crashed, // ended by a signal it did not get from us
        NotStarted, // startError holds the reason (errno)
        PastTimeLimit,
        Cancelled,
    };

    End end = End::NotStarted;
    int exitCode = -1;
    int startError = 0;
    QByteArray out;
    QByteArray err;

    bool succeeded() const { return end == End::Exited && exitCode == 0; }
};

ChildOutcome runChild(const ChildProgram& program);
