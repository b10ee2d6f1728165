// Speed of the file viewer's line index on Debian's edict (18.9 MB, EUC-JP): the first scan
// of a copy, the second opening that reads its ".idxl", reading a page of lines, and a search
// of every line.

#include "engine/dict/CFileBlock.h"

#include <filesystem>
#include <system_error>

#include <QString>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

namespace {

constexpr const char* kEdict = "/usr/share/edict/edict";

// A copy of edict in the bench folder (the system's own folder keeps no index); empty when
// edict is missing.
std::string edictCopy(benchmark::State& state)
{
    static const std::string copy = [] {
        const std::string target = benchFolder() + "/edict";
        std::error_code error;
        if (benchFolder().empty() || !std::filesystem::exists(kEdict)
            || !std::filesystem::copy_file(
                kEdict, target, std::filesystem::copy_options::overwrite_existing, error))
            return std::string();
        return target;
    }();
    if (copy.empty())
        state.SkipWithError("/usr/share/edict/edict is missing: install edict");
    return copy;
}

// The copy with its line index built; empty when edict is missing.
std::string indexedEdict(benchmark::State& state, CFileBlock& block)
{
    const std::string path = edictCopy(state);
    if (!path.empty()) {
        block.setPath(path, Encoding::EUCJP);
        block.calcOffsets(nullptr, nullptr);
    }
    return path;
}

void ScanEdict(benchmark::State& state)
{
    const std::string path = edictCopy(state);
    if (path.empty())
        return;
    CFileBlock block;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path + ".idxl");
        state.ResumeTiming();
        block.setPath(path, Encoding::EUCJP);
        block.calcOffsets(nullptr, nullptr);
        benchmark::DoNotOptimize(block.lineCount());
    }
    state.counters["lines"] = static_cast<double>(block.lineCount());
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(block.fileSize()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ScanEdict)->Unit(benchmark::kMillisecond);

void OpenEdictIndexed(benchmark::State& state)
{
    CFileBlock block;
    const std::string path = indexedEdict(state, block);
    if (path.empty())
        return;
    for (auto _ : state) {
        block.setPath(path, Encoding::EUCJP);
        block.calcOffsets(nullptr, nullptr);
        benchmark::DoNotOptimize(block.lineCount());
    }
    state.counters["cached"] = block.source() == CFileBlock::Source::Cached ? 1 : 0;
}
BENCHMARK(OpenEdictIndexed)->Unit(benchmark::kMillisecond);

// A page of 40 lines at a position spread over the file.
void ReadEdictPage(benchmark::State& state)
{
    CFileBlock block;
    if (indexedEdict(state, block).empty())
        return;
    char line[65536];
    int64_t first = 0;
    for (auto _ : state) {
        for (int64_t i = first; i < first + 40; ++i)
            benchmark::DoNotOptimize(block.getLine(i, line, sizeof line));
        first = (first + 7919) % (block.lineCount() - 40);
    }
}
BENCHMARK(ReadEdictPage)->Unit(benchmark::kMicrosecond);

// A word on no line: every line is read and decoded.
void SearchEdictThrough(benchmark::State& state)
{
    CFileBlock block;
    if (indexedEdict(state, block).empty())
        return;
    const QString absent = QStringLiteral("存在しない語句");
    for (auto _ : state)
        benchmark::DoNotOptimize(block.findString(absent, 0, block.lineCount()));
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(block.fileSize()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(SearchEdictThrough)->Unit(benchmark::kMillisecond);

} // namespace
