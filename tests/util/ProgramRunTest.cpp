// The tests' helper that runs a program: both streams, the exit code, a child that outlives its
// time, and a program that cannot start.

#include <chrono>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"

using namespace yomira::test;

namespace {

TEST(ProgramRun, KeepsBothStreamsAndTheExitCode)
{
    const struct {
        const char* program;
        QStringList arguments;
        int exitCode;
        const char* out;
        bool wroteErr;
    } cases[] = {
        { "/bin/echo", { "one two", "three" }, 0, "one two three\n", false },
        { "/bin/false", {}, 1, "", false },
        { "/bin/ls", { "/no/such/folder" }, 2, "", true },
        // The arguments reach it as they are: nothing reads them as a shell line.
        { "/bin/echo", { "$HOME;", "`id`" }, 0, "$HOME; `id`\n", false },
        // Its input is empty rather than the test's own.
        { "/bin/cat", {}, 0, "", false },
        { "/no/such/program", {}, 127, "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const ProgramRun run = runProgram(QString::fromUtf8(c.program), c.arguments, 60000);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(!run.err.empty(), c.wroteErr) << run.err;
    }
}

TEST(ProgramRun, AProgramPastItsTimeIsStoppedAndCountsAsNotFinished)
{
    const auto started = std::chrono::steady_clock::now();
    const ProgramRun run = runProgram(QStringLiteral("/bin/sleep"), { QStringLiteral("30") }, 200);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

} // namespace
