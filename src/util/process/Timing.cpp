/*
 * Measures time on two clocks and logs the results. The stopwatch functions, CStopwatch and
 * profileMark use the steady clock, while elapsedSeconds and TimingStats follow the system clock,
 * so their values must not be mixed. CStopwatch gathers marks until DumpMarks writes them.
 * TimingStats works in laps: Start or Restart opens one, Stop adds it to the totals, and Report
 * prints them. A byte comparison that ignores ASCII case stands apart from the rest.
 */
#include "util/process/Timing.h"

#include "util/process/LogFile.h"
#include "util/process/SystemInfo.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>

TimingStats gTimingStats;

namespace {

std::atomic<double> gStopwatchStart { 0 };
std::atomic<int64_t> gElapsedOrigin { 0 };
// The mark before the next one DumpMarks writes, carried across dumps; negative before the
// first mark of the process.
std::atomic<float> gPreviousDumpedMark { -1 };

unsigned char lowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

} // namespace

double currentTimeSeconds()
{
    const auto sinceOrigin = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceOrigin).count();
}

double elapsedSeconds()
{
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    const int64_t wholeSeconds = duration_cast<seconds>(sinceEpoch).count();
    const double fraction
        = duration_cast<microseconds>(sinceEpoch - seconds(wholeSeconds)).count() / 1000000.0;
    // The first call stores the origin; compare_exchange hands every later call the stored one.
    int64_t origin = 0;
    // When this stores the origin, the local one stays 0 and the whole seconds cancel out below;
    // otherwise it receives the stored origin. With 100 stored and a clock at 103.25, the answer
    // is 3.25.
    gElapsedOrigin.compare_exchange_strong(origin, wholeSeconds);
    return static_cast<double>(wholeSeconds - (origin ? origin : wholeSeconds)) + fraction;
}

void startStopwatch()
{
    gStopwatchStart = currentTimeSeconds();
}

double stopwatchSeconds(double start)
{
    return currentTimeSeconds() - (start < 0 ? gStopwatchStart.load() : start);
}

CStopwatch::CStopwatch(int64_t capacity)
    : mStart(currentTimeSeconds())
    , mCapacity(capacity)
{
}

void CStopwatch::Restart()
{
    mStart = currentTimeSeconds();
}

double CStopwatch::GetElapsed() const
{
    return currentTimeSeconds() - mStart;
}

void CStopwatch::ResetMarks()
{
    mCapacity = 20;
    Restart();
    mMarkCount = -1;
    mOrigin = GetElapsed();
}

void CStopwatch::AddMark(const char* label)
{
    if (mMarkCount >= kMaxMarks)
        return;
    const double elapsed = GetElapsed();
    // Negative after construction or ResetMarks, so the first mark becomes the origin and is
    // itself recorded as 0.
    if (mMarkCount < 0) {
        mOrigin = elapsed;
        mMarkCount = 0;
    }
    mMarks[mMarkCount] = elapsed - mOrigin;
    mLabels[mMarkCount]
        = label ? std::string(label, strnlen(label, kMaxLabelBytes)) : std::string();
    ++mMarkCount;
}

void CStopwatch::DumpMarks()
{
    for (int i = 0; i < mMarkCount; ++i) {
        // Marks of 0 and 0.4 log a difference of 0.400 on the second line. If a new round then
        // starts at 0, its first line shows -0.400.
        const float previous = gPreviousDumpedMark.exchange(static_cast<float>(mMarks[i]));
        // A previous mark of 0 is a real one: every round of marks starts at 0.
        if (previous < 0)
            logPrintf("%s: %.3f s\n", mLabels[i].c_str(), mMarks[i]);
        else
            logPrintf("%s: %.3f s (%.3f)\n", mLabels[i].c_str(), mMarks[i], mMarks[i] - previous);
    }
    // Set to 0, not -1, so marks added after a dump still count from the same origin.
    mMarkCount = 0;
}

void profileMark(const char* label, bool dump)
{
    static CStopwatch profiler = [] {
        CStopwatch stopwatch;
        stopwatch.ResetMarks();
        return stopwatch;
    }();
    // The start-up marks come from the main thread and the dictionary load's worker at once.
    static std::mutex marking;
    const std::lock_guard lock(marking);
    profiler.AddMark(label);
    if (dump)
        profiler.DumpMarks();
}

void TimingStats::Reset()
{
    const double keptReportTime = reportTime;
    *this = TimingStats();
    reportTime = keptReportTime;
}

void TimingStats::Start()
{
    Reset();
    // Start and lap share one reading, so the first lap begins exactly at the start.
    start = lapStart = lastMark = elapsedSeconds();
    startMemory = lapMemory = appResidentBytes();
    // Reset keeps the report time, so it is cleared here.
    reportTime = 0;
}

void TimingStats::Restart()
{
    lapStart = elapsedSeconds();
    lapMemory = appResidentBytes();
    lastMark = lapStart;
}

double TimingStats::Stop(double addedBytes, const char* label)
{
    // Read before Report, so the time spent logging stays out of the interval.
    const double now = elapsedSeconds();
    const double interval = now - lapStart;
    // lapStart is not moved: a second Stop without Restart adds the same stretch again. Laps of 2
    // s and 3 s with a Restart between them total 5 s.
    seconds += interval;
    lastInterval = interval;
    if (addedBytes > 0) {
        ++count;
        bytes += addedBytes;
    }
    if (label)
        Report(label);
    lastMark = now;
    return interval;
}

void TimingStats::Lap(const char* label)
{
    const double now = elapsedSeconds();
    // Counted from the last mark, not the lap's start; the totals stay as they are.
    lastInterval = now - lastMark;
    Report(label);
    lastMark = now;
}

void TimingStats::Report(const char* label)
{
    const double reportStart = elapsedSeconds();
    if (const LogStream log = openLogStream()) {
        const double memoryChange = static_cast<double>(appResidentBytes() - lapMemory);
        std::fprintf(log.get(), "%s: %.3f s, total %.3f s, %d items, %.0f bytes, memory %+.3fM\n",
            label ? label : "x", lastInterval, seconds, count, bytes, memoryChange / 1024 / 1024);
    }
    // Added even when no log stream was opened.
    reportTime += elapsedSeconds() - reportStart;
}

int compareNoCase(const void* a, const void* b, size_t n)
{
    const auto* left = static_cast<const unsigned char*>(a);
    // Unsigned bytes make values above 127 sort after ASCII.
    const auto* right = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < n; ++i) {
        const int difference = lowerAscii(left[i]) - lowerAscii(right[i]);
        if (difference != 0)
            return difference;
    }
    return 0;
}
