#pragma once

// What the benchmark programs share: the memory the process has taken, per-call latencies and
// a temporary folder for the copies of the Debian data they work on.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

#include <benchmark/benchmark.h>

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

// The time of each call, reported as the median and the 95th percentile in microseconds.
class Latencies {
public:
    template <typename Call> void time(Call&& call)
    {
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto end = std::chrono::steady_clock::now();
        add(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // A latency measured by the caller.
    void add(double micros) { mMicros.push_back(micros); }
    void report(benchmark::State& state)
    {
        if (mMicros.empty())
            return;
        std::sort(mMicros.begin(), mMicros.end());
        state.counters["median_us"] = mMicros[mMicros.size() / 2];
        state.counters["p95_us"] = mMicros[mMicros.size() * 95 / 100];
    }

private:
    std::vector<double> mMicros;
};
