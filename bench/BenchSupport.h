#pragma once

// What the benchmark programs share: the memory the process has taken and a temporary folder
// for the copies of the Debian data they work on.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>

// The peak resident memory of the process so far, in megabytes.
inline double peakResidentMegabytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// A folder made on first use and removed when the process exits; empty when it cannot be made.
inline const std::string& benchFolder()
{
    // A plain array, so that it outlives the exit handler that removes the folder.
    static char folder[] = "/tmp/yomira-bench-XXXXXX";
    static const std::string path = [] {
        if (!::mkdtemp(folder))
            return std::string();
        std::atexit([] { std::filesystem::remove_all(folder); });
        return std::string(folder);
    }();
    return path;
}
