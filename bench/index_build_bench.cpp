// Whole key-index builds of Debian's edict and enamdict and of a 3-million-line EDICT file made
// here from edict (each line's headword numbered, so that every headword is a key of its own),
// copied into a temporary folder and indexed once before the timed builds. Besides the time,
// each build reports the threads it started (threads_started) and how many cores it kept busy
// on average (cores_busy: the CPU time of every thread over the wall time).

#include "BenchSupport.h"
#include "engine/index/DictIndex.h"
#include "util/process/Progress.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <dlfcn.h>
#include <pthread.h>

#include <benchmark/benchmark.h>

namespace {

std::atomic<int> gThreadsStarted { 0 };

} // namespace

// Every thread of the process starts here, also those of libstdc++ and Qt: the count is the
// figure the benchmark is after, so the program puts itself before the C library's own.
extern "C" int pthread_create(
    pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    gThreadsStarted.fetch_add(1, std::memory_order_relaxed);
    return create(thread, attributes, start, argument);
}

namespace {

constexpr int kManyLines = 3'000'000;

// A copy of the Debian file in the bench folder, converted to Shift-JIS where it converts and
// indexed once, as on the program's first use (enamdict holds characters Shift-JIS lacks and
// is indexed as Debian ships it); empty when it is missing.
std::string sjisCopy(const char* name)
{
    const std::string source = std::string("/usr/share/edict/") + name;
    const std::string copy = benchFolder() + "/" + name;
    std::error_code error;
    if (benchFolder().empty()
        || !std::filesystem::copy_file(
            source, copy, std::filesystem::copy_options::overwrite_existing, error))
        return std::string();
    CDictIndex dict(copy.c_str());
    CProgressT progress;
    dict.LoadIndex(&progress);
    return copy;
}

// kManyLines lines of edict's entries, taken round and round, each headword followed by the
// line's number: "食べる1234 [たべる] /(v1) to eat/".
std::string manyLinesCopy(const std::string& edict)
{
    if (edict.empty())
        return edict;
    std::ifstream in(edict, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string_view> entries;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line(text.data() + start, end - start);
        const size_t space = line.find(' ');
        // The title line begins with an ideographic space: no headword of its own.
        if (space != std::string_view::npos && space > 0 && line[0] != '\x81')
            entries.push_back(line);
    }
    if (entries.empty())
        return std::string();
    const std::string copy = benchFolder() + "/edict-3m";
    std::ofstream out(copy, std::ios::binary);
    for (int n = 0; n < kManyLines; ++n) {
        const std::string_view entry = entries[static_cast<size_t>(n) % entries.size()];
        const size_t space = entry.find(' ');
        out << entry.substr(0, space) << n << entry.substr(space) << '\n';
    }
    return out ? copy : std::string();
}

const std::string& fixture(int which)
{
    static const std::string edict = sjisCopy("edict");
    static const std::string enamdict = sjisCopy("enamdict");
    if (which == 0)
        return edict;
    if (which == 1)
        return enamdict;
    static const std::string many = manyLinesCopy(edict);
    return many;
}

void BuildIndex(benchmark::State& state)
{
    const std::string& path = fixture(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("edict or enamdict is missing or does not convert: install edict");
        return;
    }
    CDictIndex dict(path.c_str());
    // Records the dictionary's size, which the header holds, so that each build is whole.
    dict.CheckIndexHeader();
    int threads = 0;
    double cpuMicros = 0;
    double wallMicros = 0;
    for (auto _ : state) {
        const int startedBefore = gThreadsStarted.load();
        const double cpuStart = ::cpuMicros(CLOCK_PROCESS_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        const int32_t keys = dict.BuildIndex(nullptr);
        wallMicros += std::chrono::duration<double, std::micro>(
            std::chrono::steady_clock::now() - start)
                          .count();
        cpuMicros += ::cpuMicros(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        threads += gThreadsStarted.load() - startedBefore;
        if (keys <= 0) {
            state.SkipWithError("the build failed");
            return;
        }
    }
    state.counters["threads_started"]
        = benchmark::Counter(threads, benchmark::Counter::kAvgIterations);
    state.counters["cores_busy"] = wallMicros > 0 ? cpuMicros / wallMicros : 0;
    state.SetBytesProcessed(state.iterations() * dict.GetDataSize());
}
BENCHMARK(BuildIndex)
    ->ArgName("file") // 0 edict, 1 enamdict, 2 three million lines
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
