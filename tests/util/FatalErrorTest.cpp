/*
 * Runs FatalError in the child processes of death tests and checks the message and the exit status
 * they leave.
 */
#include "util/process/FatalError.h"

#include <unistd.h>

#include <gtest/gtest.h>

TEST(FatalErrorDeathTest, PrintsTheMessageAndExitsWithFailure)
{
    // The message goes to standard output; the death test reads standard error.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            FatalError("CDictIndex: CreateSorters fails");
        },
        testing::ExitedWithCode(EXIT_FAILURE), "^FatalError CDictIndex: CreateSorters fails$");
}

TEST(FatalErrorDeathTest, EndsWithTheStatusTheProgramSet)
{
    // The status is set inside the child, so it does not carry over to other tests.
    EXPECT_EXIT(
        {
            setFatalExitStatus(2);
            FatalError("radTab.res is missing");
        },
        testing::ExitedWithCode(2), "");
}
