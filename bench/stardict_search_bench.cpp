// Styled searches of a real StarDict dictionary (freedict-jpn-eng, converted from Debian's
// dictd files at start): 50 headwords typed character by character, one search per keystroke
// as the word page runs them, and the 638 entries of 水. And its loading: the first, which
// builds the catalog and the headword gram index, and a later one, which opens them.

#include "BenchSupport.h"
#include "formats/stardict/DictdToStarDict.h"
#include "engine/index/GramIndex.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/stardict/StarDict.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kIndex = "/usr/share/dictd/freedict-jpn-eng.index";
constexpr const char* kData = "/usr/share/dictd/freedict-jpn-eng.dict.dz";
constexpr int kTypedWords = 50;

// The dictionary converted once for the program; null when the Debian files are missing.
StarDict* dictionary()
{
    static const std::unique_ptr<StarDict> dict = []() -> std::unique_ptr<StarDict> {
        if (!std::filesystem::exists(kIndex) || !std::filesystem::exists(kData)
            || benchFolder().empty())
            return nullptr;
        const DictdConversion conversion
            = convertDictdToStarDict(kIndex, kData, benchFolder().c_str());
        if (!conversion.ok)
            return nullptr;
        auto made = std::make_unique<StarDict>(conversion.folder.c_str());
        if (!made->IsValid() || made->MakeIndex(nullptr) == 0)
            return nullptr;
        return made;
    }();
    return dict.get();
}

int32_t search(StarDict& dict, const std::string& query)
{
    CStyleTextHandler output(1 << 20, 4000);
    std::string key(1, static_cast<char>(query.size()));
    key += query;
    return dict.Search(reinterpret_cast<const unsigned char*>(key.data()), output, nullptr,
        nullptr, nullptr, SearchSettings {});
}

// Every prefix, cut at character borders, of headwords spread evenly over the index.
std::vector<std::string> typedPrefixes(StarDict& dict)
{
    const auto index = dict.LoadIdx();
    std::vector<std::string> headwords;
    if (!index)
        return {};
    IdxRecordWalker walker(index->data(), static_cast<int64_t>(index->size()));
    while (const auto record = walker.next())
        headwords.emplace_back(record->headword);
    std::vector<std::string> prefixes;
    const size_t step = headwords.size() / kTypedWords;
    for (size_t at = step / 2; at < headwords.size() && step > 0; at += step) {
        const std::string& word = headwords[at];
        for (size_t end = 1; end <= word.size(); ++end) {
            if (end == word.size() || (static_cast<unsigned char>(word[end]) & 0xC0) != 0x80)
                prefixes.push_back(word.substr(0, end));
        }
    }
    return prefixes;
}

void TypedPrefixes(benchmark::State& state)
{
    StarDict* dict = dictionary();
    if (!dict) {
        state.SkipWithError("freedict-jpn-eng is missing: install dict-freedict-jpn-eng");
        return;
    }
    const std::vector<std::string> prefixes = typedPrefixes(*dict);
    Latencies latencies;
    size_t next = 0;
    for (auto _ : state) {
        latencies.time([&] { benchmark::DoNotOptimize(search(*dict, prefixes[next])); });
        next = (next + 1) % prefixes.size();
    }
    latencies.report(state);
    state.counters["searches"] = static_cast<double>(prefixes.size());
}
BENCHMARK(TypedPrefixes)->Iterations(2000)->Unit(benchmark::kMillisecond);

void Water(benchmark::State& state)
{
    StarDict* dict = dictionary();
    if (!dict) {
        state.SkipWithError("freedict-jpn-eng is missing: install dict-freedict-jpn-eng");
        return;
    }
    Latencies latencies;
    for (auto _ : state)
        latencies.time([&] { benchmark::DoNotOptimize(search(*dict, "水")); });
    latencies.report(state);
}
BENCHMARK(Water)->Iterations(50)->Unit(benchmark::kMillisecond);

// A load of the dictionary's folder; first: with the index files a load makes removed.
void load(benchmark::State& state, bool first)
{
    StarDict* dict = dictionary();
    if (!dict) {
        state.SkipWithError("freedict-jpn-eng is missing: install dict-freedict-jpn-eng");
        return;
    }
    const std::string idx = dict->IdxPath();
    const std::filesystem::path folder = std::filesystem::path(idx).parent_path();
    Latencies latencies;
    for (auto _ : state) {
        if (first) {
            std::filesystem::remove(dict->CtlPath());
            std::filesystem::remove(gramIndexPath(idx));
        }
        latencies.time([&] {
            StarDict loaded(folder.c_str());
            benchmark::DoNotOptimize(loaded.MakeIndex(nullptr));
        });
    }
    latencies.report(state);
}

void FirstLoad(benchmark::State& state)
{
    load(state, true);
}
BENCHMARK(FirstLoad)->Iterations(30)->Unit(benchmark::kMillisecond);

void LaterLoad(benchmark::State& state)
{
    load(state, false);
}
BENCHMARK(LaterLoad)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
