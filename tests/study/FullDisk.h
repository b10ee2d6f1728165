#pragma once

// Runs a job as if the disk filled up: the process may not write files beyond the size while
// it runs (an unwritable folder does not stop root, who runs the tests in containers).

#include <sys/resource.h>

#include <csignal>
#include <functional>

inline void withFileSizeLimit(rlim_t bytes, const std::function<void()>& job)
{
    struct rlimit saved { };
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    job();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
}
