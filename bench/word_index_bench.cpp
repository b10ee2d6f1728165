// Speed of the universal dictionary's word index on the whole Debian ENAMDICT (EUC-JP),
// copied once into a temporary folder: building the index (page cache warm), with the memory
// the build takes, and headword searches in the default, the "contains" and the whole-word
// search modes.

#include "BenchSupport.h"
#include "engine/index/DictIndex.h"
#include "formats/udict/UDictCreator.h"
#include "util/process/Progress.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kEnamdict = "/usr/share/edict/enamdict";

// Family and given names in romaji and kana.
const char* const kNames[] = { "tanaka", "suzuki", "sato", "takahashi", "watanabe", "ito",
    "yamamoto", "nakamura", "kobayashi", "kato", "yoshida", "yamada", "sasaki", "yamaguchi",
    "matsumoto", "inoue", "kimura", "hayashi", "shimizu", "taro", "たなか", "すずき", "さとう",
    "やまだ", "なかむら", "きむら", "はやし", "しみず", "たろう", "はなこ" };

// The copy, made once per process and removed at exit.
const std::string& enamdictCopy()
{
    static const std::string path = [] {
        if (!std::filesystem::exists(kEnamdict) || benchFolder().empty())
            return std::string();
        const std::string copy = benchFolder() + "/enamdict";
        std::filesystem::copy_file(kEnamdict, copy);
        return copy;
    }();
    return path;
}

std::unique_ptr<UDict> openEnamdict(benchmark::State& state, bool indexed)
{
    if (enamdictCopy().empty()) {
        state.SkipWithError("enamdict is missing: install the enamdict package");
        return nullptr;
    }
    auto dict = createUDict(enamdictCopy().c_str(), DictKind::Enamdic, UDictRoad::Factory);
    CProgressT progress;
    if (indexed && !dict->MakeIndex(&progress)) {
        state.SkipWithError("the index cannot be built");
        return nullptr;
    }
    return dict;
}

// One whole build: every record read, the words collected, sorted and written.
void BuildWordIndex(benchmark::State& state)
{
    const MemoryPeak memory;
    const auto dict = openEnamdict(state, false);
    if (!dict)
        return;
    CProgressT progress;
    for (auto _ : state) {
        if (dict->BuildIndex(&progress) != 0) {
            state.SkipWithError("the build failed");
            return;
        }
    }
    // The peak above what was resident before the dictionary was opened.
    state.counters["build_memory_mb"] = memory.aboveStartMegabytes();
    state.SetBytesProcessed(state.iterations() * dict->GetDataSize());
}
BENCHMARK(BuildWordIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

// One headword search per iteration, cycling through the names; median_us is the median.
// The argument is the search mode ("search:showCompound"): 0 the default, 1 "contains" (the
// catalog narrows the scan only to the query's script), 4 whole words.
void SearchHeadwords(benchmark::State& state)
{
    const auto dict = openEnamdict(state, true);
    if (!dict)
        return;
    SearchSettings settings = currentSearchSettings();
    settings.mode = searchModeFromNumber(static_cast<int16_t>(state.range(0)));
    std::vector<double> micros;
    size_t next = 0;
    for (auto _ : state) {
        const QString query = QString::fromUtf8(kNames[next++ % std::size(kNames)]);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(dict->FindEntries(query, nullptr, nullptr, settings));
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
}
BENCHMARK(SearchHeadwords)->Arg(0)->Arg(1)->Arg(4)->ArgName("mode")->Iterations(300);

} // namespace
