/*
 * Reads memory figures from Linux's /proc files and offers a guarded sleep. freeMemoryBytes gets
 * the system-wide figure from readAvailableMemory and, for a labelled call, sets the process's own
 * from appResidentBytes beside it. A failed read is logged and shows in the returned number, not
 * as an exception.
 */
#include "util/process/SystemInfo.h"

#include "util/process/LogFile.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include <unistd.h>

namespace {

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

// The "MemAvailable" line of /proc/meminfo, in bytes; false when it cannot be read.
bool readAvailableMemory(uint64_t& bytes)
{
    FILE* meminfo = std::fopen("/proc/meminfo", "r");
    if (!meminfo)
        return false;
    char line[256];
    bool found = false;
    unsigned long long kilobytes = 0;
    // sscanf returns 0 for a line with another prefix, so the loop reads on; found is tested
    // first, which ends it at the match.
    while (!found && std::fgets(line, sizeof line, meminfo))
        found = std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1;
    std::fclose(meminfo);
    bytes = kilobytes * 1024;
    return found;
}

} // namespace

int64_t appResidentBytes()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    long long totalPages = 0;
    long long residentPages = 0;
    const bool read = statm && std::fscanf(statm, "%lld %lld", &totalPages, &residentPages) == 2;
    // Saved before fclose and sysconf, either of which may change errno.
    const int readError = errno;
    if (statm)
        std::fclose(statm);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!read || pageSize <= 0) {
        logPrintf("Error reading /proc/self/statm: %s\n", std::strerror(readError));
        return -1;
    }
    // The file counts pages: 1000 pages of 4096 bytes give 4096000.
    return residentPages * pageSize;
}

uint64_t freeMemoryBytes(const char* label)
{
    uint64_t available = 0;
    if (!readAvailableMemory(available))
        logPrintf("Failed to fetch vm statistics");
    if (label) {
        const int64_t resident = appResidentBytes();
        const double usedMegabytes = static_cast<double>(resident) / kBytesPerMegabyte;
        // Compared as doubles, because a resident size of -1 converted to unsigned would become a
        // huge number.
        if (static_cast<double>(available) > static_cast<double>(resident))
            logPrintf("%s: free: %.3f used_by_app: %.3fM ", label,
                static_cast<double>(available) / kBytesPerMegabyte, usedMegabytes);
        else
            logPrintf("%s: used_by_app: %.3fM ", label, usedMegabytes);
    }
    return available;
}

void sleepSeconds(double seconds)
{
    if (seconds > 0 && std::isfinite(seconds))
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
