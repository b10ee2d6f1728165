#pragma once

// Spans of work on threads, for finding what a search waits for: which task ran on which
// thread from when to when. Off unless turned on (a benchmark does); then every span closed
// goes into one buffer that take() empties. While off a span costs one relaxed atomic load.
//
//   setTaskTracing(true);
//   { const TraceSpan span("edict", 1); search(); }
//   for (const TracedSpan& s : takeTracedSpans()) print(s.what, s.index, s.thread, s.begin);

#include <cstdint>
#include <vector>

struct TracedSpan {
    const char* what; // a static text
    int index; // what it is about (a dictionary's place, a piece), or -1
    int thread; // a small number per thread, in the order threads first traced
    double begin; // microseconds on a monotonic clock
    double end;
    double cpu; // the thread's CPU microseconds within the span (0: not measured)
};

void setTaskTracing(bool on);
bool taskTracing();
// Records a span that began and ended at the times (microseconds, traceMicros()), in which
// the thread spent cpu microseconds.
void traceSpan(const char* what, int index, double begin, double end, double cpu = 0);
double traceMicros();
// The calling thread's CPU time in microseconds.
double traceThreadCpuMicros();
// The spans recorded since the last call, in the order they were closed.
std::vector<TracedSpan> takeTracedSpans();

class TraceSpan {
public:
    TraceSpan(const char* what, int index)
        : mWhat(taskTracing() ? what : nullptr)
        , mIndex(index)
        , mBegin(mWhat ? traceMicros() : 0)
        , mCpu(mWhat ? traceThreadCpuMicros() : 0)
    {
    }
    ~TraceSpan()
    {
        if (mWhat)
            traceSpan(mWhat, mIndex, mBegin, traceMicros(), traceThreadCpuMicros() - mCpu);
    }
    TraceSpan(const TraceSpan&) = delete;
    TraceSpan& operator=(const TraceSpan&) = delete;

private:
    const char* mWhat;
    int mIndex;
    double mBegin;
    double mCpu;
};
