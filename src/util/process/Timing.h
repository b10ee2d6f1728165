#pragma once

// Small clocks for measuring searches, index builds and file loads. Nothing here reaches the
// user: marks and statistics lines go to the log file, and only while it is enabled.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Seconds on a monotonic clock with an arbitrary origin; for intervals only.
double currentTimeSeconds();

// Wall-clock seconds since the whole second of the process's first call; the first call thus
// answers the fraction of the current second (below 1).
double elapsedSeconds();

// Sets the process-wide start time to currentTimeSeconds().
void startStopwatch();

// currentTimeSeconds() - start; a negative start measures from startStopwatch() instead.
double stopwatchSeconds(double start);

// A stopwatch with up to 100 labelled marks that can be written to the log: after
// ResetMarks(), AddMark("load") and, 0.4 s later, AddMark("index"), DumpMarks() logs
// "index: 0.400 s (0.400)" below the line of "load".
class CStopwatch {
public:
    static constexpr int kMaxMarks = 100;
    static constexpr size_t kMaxLabelBytes = 255;

    explicit CStopwatch(int64_t capacity = 20);

    void Restart();
    double GetElapsed() const;

    // Restarts the stopwatch and empties the marks; the next mark sets the origin.
    void ResetMarks();
    // Records the time since the origin under the label (cut to 255 bytes; empty when null).
    // Ignored once 100 marks are held.
    void AddMark(const char* label);
    // Logs one line per mark, "label: mark s" or "label: mark s (mark - previous)", with the
    // previous mark carried across dumps of the process; then empties the marks.
    void DumpMarks();

    int GetMarkCount() const { return mMarkCount < 0 ? 0 : mMarkCount; }
    double GetMark(int index) const { return mMarks.at(index); }
    const std::string& GetLabel(int index) const { return mLabels.at(index); }

private:
    double mStart;
    int64_t mCapacity;
    std::array<double, kMaxMarks> mMarks {};
    double mOrigin = 0;
    std::array<std::string, kMaxMarks> mLabels;
    int32_t mMarkCount = -1; // -1: the next mark sets the origin
};

// The process-wide profiler: adds a mark with the label and, with dump set, logs the marks.
// Any thread.
void profileMark(const char* label, bool dump);

// A throughput counter for search and loading statistics. Times are elapsedSeconds(), memory
// the process's resident bytes.
struct TimingStats {
    int32_t count = 0;
    double seconds = 0;
    double bytes = 0;
    double start = 0;
    double lapStart = 0;
    double lastMark = 0;
    int64_t startMemory = 0;
    int64_t lapMemory = 0;
    double lastInterval = 0;
    double reportTime = 0;

    // Empties every field but the report time.
    void Reset();
    // Resets, then starts the first lap now.
    void Start();
    // Starts a new lap now.
    void Restart();
    // Ends the lap: adds its interval to the seconds and, when bytes > 0, one item and the
    // bytes; reports under the label when one is given. Returns the interval.
    double Stop(double bytes, const char* label);
    // Reports the time since the last Stop or Lap.
    void Lap(const char* label);
    // Logs a statistics line under the label ("x" when null); its own time goes to reportTime.
    void Report(const char* label);
};

extern TimingStats gTimingStats;

// Compares n bytes with ASCII letters lowered; the difference of the first differing pair,
// else 0. Zero bytes do not stop it: compareNoCase("ABC", "abd", 3) is 'c' - 'd' = -1.
int compareNoCase(const void* a, const void* b, size_t n);
