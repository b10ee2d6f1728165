#pragma once

// What the benchmark programs share: the memory the process has taken, per-call latencies and
// a temporary folder for the copies of the Debian data they work on.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

// Removes the folder once the process has ended, however it ends: a fatal stop leaves by
// _Exit and a signal skips the exit handlers, and a copy of the data folder weighs hundreds of
// megabytes. A child waits for the end of a pipe that only this process writes to (the end is
// closed on exec, so programs it starts do not hold it), then runs rm; between fork and exec
// it makes only the calls that are safe there.
inline void removeWhenProcessEnds(const char* folder)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    if (::fork() == 0) {
        ::close(ends[1]);
        // Ctrl+C and a closed terminal reach the whole group: the child stays to clean up.
        ::signal(SIGINT, SIG_IGN);
        ::signal(SIGTERM, SIG_IGN);
        ::signal(SIGHUP, SIG_IGN);
        // Not holding the output open, for whoever reads it through a pipe.
        for (const int standard : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO })
            ::close(standard);
        char byte = 0;
        while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
        }
        const char* const arguments[] = { "rm", "-rf", "--", folder, nullptr };
        ::execv("/bin/rm", const_cast<char* const*>(arguments));
        ::_exit(127);
    }
    ::close(ends[0]);
}

// A folder made on first use and removed when the process exits (at once on a normal exit, by
// removeWhenProcessEnds otherwise); empty when it cannot be made.
inline const std::string& benchFolder()
{
    // A plain array, so that it outlives the exit handler that removes the folder.
    static char folder[] = "/tmp/yomira-bench-XXXXXX";
    static const std::string path = [] {
        if (!::mkdtemp(folder))
            return std::string();
        removeWhenProcessEnds(folder);
        std::atexit([] { std::filesystem::remove_all(folder); });
        return std::string(folder);
    }();
    return path;
}

// A field of /proc/self/status in megabytes: "VmRSS" now, "VmHWM" the peak so far; 0 when it
// cannot be read.
inline double statusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024;
    }
    return 0;
}

// The peak resident memory from its construction on, above what was resident then: freed
// heap is handed back first and the kernel's high-water mark reset, so that an earlier
// benchmark's peak does not count.
class MemoryPeak {
public:
    MemoryPeak()
    {
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        mStart = statusMegabytes("VmRSS");
    }
    double aboveStartMegabytes() const { return statusMegabytes("VmHWM") - mStart; }

private:
    double mStart = 0;
};

// The CPU time the clock has counted, in microseconds.
inline double cpuMicros(clockid_t clock)
{
    timespec now {};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The CPU time the calling thread has spent, in microseconds.
inline double threadCpuMicros()
{
    return cpuMicros(CLOCK_THREAD_CPUTIME_ID);
}

// The time of each call, reported as the median and the 95th percentile in microseconds; for
// calls timed here also their CPU time (cpu_median_us, cpu_p95_us), which a loaded machine
// stretches far less than the wall time: the calling thread's, or with CLOCK_PROCESS_CPUTIME_ID
// that of every thread (work handed to a pool).
class Latencies {
public:
    explicit Latencies(clockid_t cpuClock = CLOCK_THREAD_CPUTIME_ID)
        : mCpuClock(cpuClock)
    {
    }

    template <typename Call> void time(Call&& call)
    {
        const double cpuStart = cpuMicros(mCpuClock);
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto end = std::chrono::steady_clock::now();
        mCpuMicros.push_back(cpuMicros(mCpuClock) - cpuStart);
        add(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // A latency measured by the caller.
    void add(double micros) { mMicros.push_back(micros); }
    void report(benchmark::State& state)
    {
        reportPercentiles(state, mMicros, "");
        reportPercentiles(state, mCpuMicros, "cpu_");
    }

private:
    static void reportPercentiles(
        benchmark::State& state, std::vector<double>& micros, const std::string& prefix)
    {
        if (micros.empty())
            return;
        std::sort(micros.begin(), micros.end());
        state.counters[prefix + "median_us"] = micros[micros.size() / 2];
        state.counters[prefix + "p95_us"] = micros[micros.size() * 95 / 100];
    }

    clockid_t mCpuClock;
    std::vector<double> mMicros;
    std::vector<double> mCpuMicros;
};
