/*
 * Runs real programs through runChild and checks what it reports: both output streams, the exit
 * code and the way the run ended. A table covers ordinary endings and failed starts. Two timed
 * tests then check that killing a child takes its own children along, and that a process left
 * behind does not delay the result.
 */
#include <chrono>
#include <csignal>
#include <thread>

#include <QDir>

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "util/process/CancelToken.h"
#include "util/process/ChildProcess.h"

using namespace yomira::test;
using namespace std::chrono_literals;
using End = ChildOutcome::End;

namespace {

// An exit code other than -1 appears only with Exited. Arguments reach the program without a
// shell, so $HOME stays as written and the empty last argument leaves a blank before the line
// break. In the last case a million bytes are written and 10 kept; the rest must still be drained,
// or the child would block before writing "done".
TEST(ChildProcess, KeepsBothStreamsAndHowItEnded)
{
    const struct {
        const char* name;
        ChildProgram program;
        End end;
        int exitCode;
        QByteArray out;
        QByteArray err;
    } cases[] = {
        { "both streams", { "/bin/sh", { "-c", "printf out; printf err >&2; exit 3" } },
            End::Exited, 3, "out", "err" },
        { "arguments as they are", { "/bin/echo", { "one two", "$HOME;", "`id`", "a\"b'c", "" } },
            End::Exited, 0, "one two $HOME; `id` a\"b'c \n", "" },
        { "an empty input", { "/bin/cat" }, End::Exited, 0, "", "" },
        { "no such program", { "/no/such/program" }, End::NotStarted, -1, "", "" },
        { "no program at all", {}, End::NotStarted, -1, "", "" },
        { "not a program", { "/etc/passwd" }, End::NotStarted, -1, "", "" },
        { "a signal of its own", { "/bin/sh", { "-c", "kill -SEGV $$" } }, End::Crashed, -1, "",
            "" },
        { "a folder to start in", { "/bin/pwd", {}, "/usr/share" }, End::Exited, 0, "/usr/share\n",
            "" },
        { "a missing folder", { "/bin/pwd", {}, "/no/such/folder" }, End::NotStarted, -1, "", "" },
        { "an environment of its own",
            { "/bin/sh", { "-c", "printf %s \"$LC_ALL:$YOMIRA_CHILD_TEST\"" }, {},
                { "LC_ALL=C", "YOMIRA_CHILD_TEST=a=b" } },
            End::Exited, 0, "C:a=b", "" },
        { "output past the kept size",
            { .program = "/bin/sh",
                .arguments = { "-c", "head -c 1000000 /dev/zero; echo done >&2" },
                .keptOutputBytes = 10 },
            End::Exited, 0, QByteArray(10, '\0'), "done\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildOutcome outcome = runChild(c.program);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
        // The start error is set exactly when the program never ran.
        EXPECT_EQ(outcome.startError != 0, c.end == End::NotStarted);
        EXPECT_EQ(outcome.succeeded(), c.end == End::Exited && c.exitCode == 0);
    }
}

// A child that outlives its time, or whose job is cancelled, is killed with what it started:
// the shell's own child would otherwise write its mark after the run returned.
TEST(ChildProcess, AChildPastItsTimeOrCancelledIsKilledWithItsChildren)
{
    TempDir dir;
    const QString mark = QString::fromStdString(dir.file("mark").string());
    // The shell takes the argument after the script as $0, so the path needs no quoting inside the
    // script. The mark is due one second after the start.
    const ChildProgram program { "/bin/sh", { "-c", "(sleep 1; touch \"$0\") & sleep 30", mark } };
    const auto runWithin = [&](std::chrono::milliseconds limit) {
        const auto started = std::chrono::steady_clock::now();
        ChildProgram limited = program;
        limited.timeLimit = limit;
        const ChildOutcome outcome = runChild(limited);
        // Ten seconds is well below the shell's own sleep of 30, so waiting for it to finish would
        // fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
        return outcome;
    };

    EXPECT_EQ(runWithin(200ms).end, End::PastTimeLimit);

    CancelToken token;
    // The thread holds a copy of the token, so cancelling the copy has to reach the original.
    std::thread canceller([token] {
        std::this_thread::sleep_for(200ms);
        token.cancel();
    });
    {
        // runChild is given no token; the scope is what connects it to this one.
        const CancelScope job(token);
        EXPECT_EQ(runWithin(60s).end, End::Cancelled);
    }
    canceller.join();

    // Waits past the moment when either run's mark was due, or its absence would prove nothing.
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(QDir().exists(mark));
}

// A program that leaves a process behind holding its output ends the run when it ends itself.
TEST(ChildProcess, AProcessLeftBehindDoesNotHoldTheRun)
{
    const auto started = std::chrono::steady_clock::now();
    const ChildOutcome outcome = runChild({ "/bin/sh", { "-c", "echo started; sleep 5 &" } });
    // The sleeping process keeps the output open for five seconds, so waiting for the stream to
    // close would exceed the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_EQ(outcome.end, End::Exited);
    EXPECT_EQ(outcome.out, "started\n");
}

} // namespace
