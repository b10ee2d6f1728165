#include "support/ProgramRun.h"

#include <limits>

#include "util/process/ChildProcess.h"

namespace yomira::test {

ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    const ChildOutcome outcome = runChild({ .program = program,
        .arguments = arguments,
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
