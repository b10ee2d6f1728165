#include "util/process/FatalError.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Read by whichever thread stops the process.
std::atomic<int> gFatalExitStatus { EXIT_FAILURE };

} // namespace

void FatalError(const char* message)
{
    std::printf("FatalError %s", message ? message : "");
    endProcessFatally("");
}

void endProcessFatally(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
    // _Exit, not exit: the caller may be a worker thread, and running static destructors under
    // the other threads' feet would turn a clean stop into a crash.
    std::_Exit(gFatalExitStatus.load());
}

void setFatalExitStatus(int status)
{
    gFatalExitStatus.store(status);
}
