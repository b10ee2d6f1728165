// Loading the generated KanjiKana reading list: time per load, and the memory the first load
// takes (the growth of the process's peak resident size, which a fresh process reaches in
// that load), against the list's own bytes.

#include "BenchSupport.h"
#include "japanese/KanjiKana.h"
#include "util/containers/KeyedStrings.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

void LoadKanjiKanaList(benchmark::State& state)
{
    const std::string path = kanjiKanaDictPath().toStdString();
    if (path.empty() || !std::filesystem::exists(path)) {
        state.SkipWithError("the list is missing: build the target yomira_kanjikana_data");
        return;
    }
    // The loader prints its count on every load: standard output is muted meanwhile.
    std::fflush(stdout);
    const int savedOutput = ::dup(STDOUT_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(nowhere, STDOUT_FILENO);
    const double residentBefore = statusMegabytes("VmRSS");
    double peakGrowth = -1;
    int64_t listBytes = 0;
    for (auto _ : state) {
        LDictionary dictionary;
        benchmark::DoNotOptimize(loadKanjiKanaDict(dictionary, path.c_str()));
        if (peakGrowth < 0) {
            peakGrowth = statusMegabytes("VmHWM") - residentBefore;
            listBytes = dictionary.GetCount() == 0
                ? 0
                : static_cast<int64_t>(dictionary.ItemPtr(dictionary.GetCount())
                    + dictionary.GetItemSize(dictionary.GetCount()) - dictionary.ItemPtr(1));
        }
    }
    std::fflush(stdout);
    ::dup2(savedOutput, STDOUT_FILENO);
    ::close(savedOutput);
    ::close(nowhere);
    state.counters["list_mb"] = static_cast<double>(listBytes) / (1024 * 1024);
    state.counters["peak_growth_mb"] = peakGrowth;
}
BENCHMARK(LoadKanjiKanaList)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
