/*
 * Collects finished spans from all threads in one vector under a mutex, with an atomic switch
 * beside it. traceSpan does not look at the switch; TraceSpan does, once, when it is built. A span
 * already open when tracing is turned off is therefore still recorded.
 */
#include "util/process/TaskTrace.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <utility>

namespace {

std::atomic<bool> gTracing { false };
std::atomic<int> gThreadsSeen { 0 };
std::mutex gSpansLock;
std::vector<TracedSpan> gSpans;

int threadNumber()
{
    // Runs once per thread, on its first recorded span, so numbers start at 0.
    thread_local const int number = gThreadsSeen.fetch_add(1, std::memory_order_relaxed);
    return number;
}

} // namespace

void setTaskTracing(bool on)
{
    gTracing.store(on, std::memory_order_relaxed);
}

bool taskTracing()
{
    return gTracing.load(std::memory_order_relaxed);
}

double traceMicros()
{
    return std::chrono::duration<double, std::micro>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double traceThreadCpuMicros()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void traceSpan(const char* what, int index, double begin, double end, double cpu)
{
    const int thread = threadNumber();
    const std::lock_guard lock(gSpansLock);
    gSpans.push_back({ what, index, thread, begin, end, cpu });
}

std::vector<TracedSpan> takeTracedSpans()
{
    const std::lock_guard lock(gSpansLock);
    // Moves the vector out, so the lock is not held for copying spans.
    return std::exchange(gSpans, {});
}
