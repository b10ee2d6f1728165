// Speed of the EDICT key index on the whole Debian EDICT, converted once to Shift-JIS in a
// temporary folder: building the index (page cache warm), searching single words rendered
// into styled text, and scanning every key of the index for a string.

#include "BenchSupport.h"
#include "engine/index/DictCoder.h"
#include "engine/index/DictIndex.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/index/IndexPart.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "japanese/FileEncodingConversion.h"
#include "util/process/Progress.h"
#include "util/process/UserInput.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kEdict = "/usr/share/edict/edict";

// 50 English and 50 Japanese words that EDICT holds.
const char* const kWords[] = { "dog", "cat", "house", "water", "tree", "book", "eat", "drink",
    "run", "walk", "red", "blue", "mountain", "river", "rain", "snow", "sun", "moon", "star",
    "fish", "bird", "horse", "cow", "rice", "tea", "money", "school", "teacher", "student",
    "friend", "family", "mother", "father", "child", "city", "country", "language", "music", "song",
    "car", "train", "station", "road", "door", "window", "table", "chair", "paper", "pen", "light",
    "日本", "犬", "猫", "家", "水", "木", "本", "食べる", "飲む", "走る", "歩く", "赤い", "青い",
    "山", "川", "雨", "雪", "太陽", "月", "星", "魚", "鳥", "馬", "牛", "米", "お茶", "金", "学校",
    "先生", "学生", "友達", "家族", "母", "父", "子供", "都市", "国", "言語", "音楽", "歌", "車",
    "電車", "駅", "道", "ドア", "窓", "テーブル", "椅子", "紙", "ペン" };

// The Shift-JIS copy, made once per process and removed at exit.
const std::string& sjisEdict()
{
    static const std::string path = [] {
        if (!std::filesystem::exists(kEdict) || benchFolder().empty())
            return std::string();
        const std::string copy = benchFolder() + "/edict";
        if (convertFileToShiftJIS(kEdict, Encoding::EUCJP, copy.c_str(), nullptr, "edict") != 0)
            return std::string();
        // Indexed once, so that the search benchmarks time searches only.
        CDictIndex dict(copy.c_str());
        CProgressT progress;
        return dict.LoadIndex(&progress) ? copy : std::string();
    }();
    return path;
}

bool edictMissing(benchmark::State& state)
{
    if (!sjisEdict().empty())
        return false;
    state.SkipWithError("edict is missing or does not convert: install the edict package");
    return true;
}

// One whole build: reading every line into the sorters and writing ".idxn" and ".idxl".
void BuildKeyIndex(benchmark::State& state)
{
    if (edictMissing(state))
        return;
    const MemoryPeak memory;
    CDictIndex dict(sjisEdict().c_str());
    // Records the dictionary's size, which the index header holds: else every build would
    // leave an index that the next benchmark's LoadIndex finds stale and builds again.
    dict.CheckIndexHeader();
    for (auto _ : state) {
        const int32_t keys = dict.BuildIndex(nullptr);
        if (keys <= 0) {
            state.SkipWithError("the build failed");
            return;
        }
        benchmark::DoNotOptimize(keys);
    }
    // The sorters' memory: the dictionary itself is read through a 64000-byte buffer.
    state.counters["build_memory_mb"] = memory.aboveStartMegabytes();
    state.SetBytesProcessed(state.iterations() * dict.GetDataSize());
}
BENCHMARK(BuildKeyIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

// The queries of the word list as length-prefixed Shift-JIS.
std::vector<std::vector<unsigned char>> wordQueries()
{
    std::vector<std::vector<unsigned char>> queries;
    for (const char* word : kWords) {
        std::vector<unsigned char> query(256, 0);
        fromUnicodeToPString(
            QString::fromUtf8(word), query.data(), Encoding::ShiftJISX0213, nullptr);
        queries.push_back(std::move(query));
    }
    return queries;
}

// The index lookups of a search alone: each word's key found in its section. memory_mb is the
// peak above what was resident before the index was loaded.
void LookupWords(benchmark::State& state)
{
    if (edictMissing(state))
        return;
    const MemoryPeak memory;
    CDictIndex dict(sjisEdict().c_str());
    CProgressT progress;
    if (!dict.LoadIndex(&progress)) {
        state.SkipWithError("the index cannot be loaded");
        return;
    }
    const auto queries = wordQueries();
    Latencies latencies;
    size_t next = 0;
    for (auto _ : state) {
        const auto& query = queries[next++ % queries.size()];
        latencies.time([&] {
            QueryCandidates candidates {};
            const SearchMode mode = SearchMode::AnyMatch; // the default setting
            const int count = dict.BestCandidate(query.data(), candidates, nullptr, nullptr, mode);
            COffsetArray found;
            benchmark::DoNotOptimize(
                dict.LookupCandidates(candidates, count, nullptr, nullptr, found, mode));
        });
    }
    latencies.report(state);
    state.counters["memory_mb"] = memory.aboveStartMegabytes();
}
BENCHMARK(LookupWords)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// One search per iteration, cycling through the word list; median_us and p95_us are the median
// and the 95th percentile of a search, memory_mb the peak above what was resident before the
// index was loaded. Argument 0 searches with the default settings (keys containing the word); 1 in
// WholeWord mode, where only keys equal to the word count.
void SearchSingleWords(benchmark::State& state)
{
    if (edictMissing(state))
        return;
    SearchSettings settings;
    if (state.range(0) == 1)
        settings.mode = SearchMode::WholeWord;
    const MemoryPeak memory;
    CDictIndex dict(sjisEdict().c_str());
    CProgressT progress;
    if (!dict.LoadIndex(&progress)) {
        state.SkipWithError("the index cannot be loaded");
        return;
    }
    const auto queries = wordQueries();
    CStyleTextHandler handler(0x20000, 10000);
    Latencies latencies;
    size_t next = 0;
    for (auto _ : state) {
        const auto& query = queries[next++ % queries.size()];
        handler.Reset();
        int16_t fit = 255;
        int64_t total = 0;
        latencies.time([&] {
            benchmark::DoNotOptimize(
                dict.Search(query.data(), handler, nullptr, &fit, &total, settings));
        });
    }
    latencies.report(state);
    state.counters["memory_mb"] = memory.aboveStartMegabytes();
}
BENCHMARK(SearchSingleWords)->Arg(0)->Arg(1)->ArgName("wholeWords")->Iterations(1000);

// Keys answered as the views' key filter does: behind a lock.
class LockedKeys : public UserInput {
public:
    bool isKeyDown(int keyCode) const override
    {
        std::lock_guard lock(mMutex);
        return keyCode < 0;
    }

private:
    mutable std::mutex mMutex;
};

// The key index of the copy as one section, and the search for keys holding "dog" in it.
struct WholeIndexScan {
    WholeIndexScan()
    {
        const std::string index = sjisEdict() + ".idxn";
        part.OpenIndex(index.c_str(), CPart::kLoadAlways);
        part.SetSection(256, static_cast<int64_t>(std::filesystem::file_size(index)));
        CDictCoder().NormalizeKey(query, query, true);
    }
    auto run(int16_t* best) { return part.FindString(query, best, nullptr, SearchMode::AnyMatch); }

    CPart part;
    unsigned char query[256] = { 3, 'd', 'o', 'g' };
};

// A string scan over every record of the key index, which polls for a cancel as it goes.
// Argument 1 installs a UserInput, as the application does; 0 runs with the default one.
void ScanIndexForString(benchmark::State& state)
{
    if (edictMissing(state))
        return;
    const UserInput::Installed input(
        state.range(0) == 1 ? std::make_shared<LockedKeys>() : UserInput::current());
    WholeIndexScan scan;
    int64_t found = 0;
    for (auto _ : state) {
        int16_t best = 0;
        found = scan.run(&best)->GetCount();
    }
    state.counters["addresses"] = static_cast<double>(found);
}
BENCHMARK(ScanIndexForString)->Arg(0)->Arg(1)->ArgName("input")->Unit(benchmark::kMillisecond);

// How soon a cancelled string scan stops: another thread cancels the scan's token a
// millisecond into it (the whole scan takes a few); median_us and p95_us are the times from the
// cancel to the scan's return, late_cancels the scans that ended before the cancel came.
void CancelAStringScan(benchmark::State& state)
{
    if (edictMissing(state))
        return;
    WholeIndexScan scan;
    Latencies latencies;
    int lateCancels = 0;
    for (auto _ : state) {
        const CancelToken token;
        std::atomic<std::chrono::steady_clock::time_point> cancelled {};
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            cancelled = std::chrono::steady_clock::now();
            token.cancel();
        });
        {
            const CancelScope job(token);
            int16_t best = 0;
            benchmark::DoNotOptimize(scan.run(&best));
        }
        const auto returned = std::chrono::steady_clock::now();
        canceller.join();
        if (cancelled.load() > returned)
            ++lateCancels;
        else
            latencies.add(
                std::chrono::duration<double, std::micro>(returned - cancelled.load()).count());
    }
    latencies.report(state);
    state.counters["late_cancels"] = lateCancels;
}
BENCHMARK(CancelAStringScan)->Unit(benchmark::kMillisecond)->Iterations(200);

// The addresses the index finds for a word as a search looks them up: the query split into
// its words, each coded and found in the section of its script.
int32_t lookUpQuery(CDictIndex& dict, const char* word, SearchMode mode)
{
    std::vector<unsigned char> query(256, 0);
    fromUnicodeToPString(QString::fromUtf8(word), query.data(), Encoding::ShiftJISX0213, nullptr);
    QueryCandidates candidates {};
    const int count = dict.BestCandidate(query.data(), candidates, nullptr, nullptr, mode);
    COffsetArray found;
    return dict.LookupCandidates(candidates, count, nullptr, nullptr, found, mode);
}

// Short keys, each reaching thousands of keys of its section: one and two kana, one kanji,
// two letters.
const char* const kShortKeys[] = { "た", "たべ", "カ", "い", "食", "wa", "te", "co", "la" };
const SearchMode kLookupModes[]
    = { SearchMode::BeginsWith, SearchMode::Contains, SearchMode::EndsWith };

// The index of the copy, loaded once, with every section searched twice already, as a
// window's index is after its first keystrokes (the first searches of a section are timed
// below).
CDictIndex* warmIndex()
{
    static const std::unique_ptr<CDictIndex> dict = []() -> std::unique_ptr<CDictIndex> {
        auto made = std::make_unique<CDictIndex>(sjisEdict().c_str());
        CProgressT progress;
        if (!made->LoadIndex(&progress))
            return nullptr;
        for (const char* word : { "cat", "dog", "ねこ", "いぬ", "水", "犬" })
            lookUpQuery(*made, word, SearchMode::AnyMatch);
        return made;
    }();
    return dict.get();
}

// The key look-up of a search alone (what runs before its entries are matched) for a short
// key in a mode, on warm sections: wall and process CPU per look-up (work handed to pool
// threads counts), the addresses found.
void LookupShortKeys(benchmark::State& state)
{
    if (edictMissing(state))
        return;
    CDictIndex* dict = warmIndex();
    if (!dict) {
        state.SkipWithError("the index cannot be loaded");
        return;
    }
    const char* word = kShortKeys[state.range(0)];
    const SearchMode mode = kLookupModes[state.range(1)];
    state.SetLabel(word);
    Latencies latencies(CLOCK_PROCESS_CPUTIME_ID);
    int32_t found = 0;
    for (auto _ : state)
        latencies.time([&] { found = lookUpQuery(*dict, word, mode); });
    latencies.report(state);
    state.counters["addresses"] = found;
}
BENCHMARK(LookupShortKeys)
    ->ArgsProduct(
        { benchmark::CreateDenseRange(0, static_cast<int64_t>(std::size(kShortKeys)) - 1, 1),
            { 0, 1, 2 } })
    ->ArgNames({ "key", "mode" })
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);

// The first two searches of a section on a freshly loaded index, as a window's first
// keystrokes of a script meet them (the keys begin with these words), in begins-with mode:
// first_* and second_* are the wall and process CPU microseconds and the minor page faults of
// each (medians).
void FirstSearchesOfASection(benchmark::State& state)
{
    if (edictMissing(state))
        return;
    static const char* const kTyped[][2] = { { "wa", "wat" }, { "た", "たべ" }, { "食", "食べ" } };
    const auto& typed = kTyped[state.range(0)];
    state.SetLabel(typed[0]);
    std::vector<double> times[6];
    // Touching fresh memory is what the second search mostly pays for on some machines.
    const auto minorFaults = [] {
        rusage usage {};
        ::getrusage(RUSAGE_THREAD, &usage);
        return static_cast<double>(usage.ru_minflt);
    };
    for (auto _ : state) {
        state.PauseTiming();
        CDictIndex dict(sjisEdict().c_str());
        CProgressT progress;
        if (!dict.LoadIndex(&progress)) {
            state.SkipWithError("the index cannot be loaded");
            return;
        }
        state.ResumeTiming();
        // On a thread of its own, as a pool thread searches: its heap is fresh memory.
        std::thread([&] {
            for (size_t step = 0; step < 2; ++step) {
                const double faultsStart = minorFaults();
                const double cpuStart = cpuMicros(CLOCK_PROCESS_CPUTIME_ID);
                const auto start = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(lookUpQuery(dict, typed[step], SearchMode::BeginsWith));
                const auto end = std::chrono::steady_clock::now();
                times[2 * step].push_back(
                    std::chrono::duration<double, std::micro>(end - start).count());
                times[2 * step + 1].push_back(cpuMicros(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
                times[4 + step].push_back(minorFaults() - faultsStart);
            }
        }).join();
    }
    const char* const names[] = { "first_us", "first_cpu_us", "second_us", "second_cpu_us",
        "first_faults", "second_faults" };
    for (size_t i = 0; i < std::size(times); ++i) {
        std::sort(times[i].begin(), times[i].end());
        state.counters[names[i]] = times[i][times[i].size() / 2];
    }
}
BENCHMARK(FirstSearchesOfASection)
    ->DenseRange(0, 2)
    ->ArgName("section")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
