// Interlinear translation of about 2,000 characters of Japanese prose through the reverse files
// built from Debian's edict and the generated kanjiSamples.txt: the build of edict.r once, then
// the time per translation (the first one extends the finders' catalogs; edict.r is freed and
// loaded again after each, as the centre does).

#include "BenchSupport.h"
#include "dictset/InterlinearLayout.h"
#include "dictset/ReverseFileBuild.h"
#include "dictset/ReverseFinders.h"
#include "japanese/EncodingTable.h"
#include "japanese/FileEncodingConversion.h"
#include "kanji/KanjiResources.h"
#include "util/files/DataFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QString>

#include <benchmark/benchmark.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kEdict = "/usr/share/edict/edict";
constexpr int kFrameWidth = 600;

// The edict copy in Shift-JIS, as the start-up leaves it; empty when it cannot be made.
const std::string& edictCopy()
{
    static const std::string path = [] {
        std::error_code error;
        const std::string copy = benchFolder() + "/edict";
        if (benchFolder().empty() || !fs::copy_file(kEdict, copy, error)
            || convertFileToShiftJIS(copy.c_str(), Encoding::EUCJP, copy.c_str(), nullptr, "") != 0)
            return std::string();
        return copy;
    }();
    return path;
}

QString prose()
{
    std::ifstream file(YOMIRA_SOURCE_DIR "/tests/dictset/data/reading-prose.txt");
    std::stringstream text;
    text << file.rdbuf();
    return QString::fromStdString(text.str());
}

void BuildEdictReverseFile(benchmark::State& state)
{
    if (edictCopy().empty()) {
        state.SkipWithError("edict is missing: run scripts/setup.sh");
        return;
    }
    const MemoryPeak memory;
    for (auto _ : state)
        benchmark::DoNotOptimize(createTranslDict(edictCopy(), benchFolder() + "/edict.r"));
    state.counters["peak_mb"] = memory.aboveStartMegabytes();
}
BENCHMARK(BuildEdictReverseFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void TranslateProse(benchmark::State& state)
{
    const QString text = prose();
    if (edictCopy().empty() || !fs::exists(kanjiSamplesFilePath()) || text.size() < 2000) {
        state.SkipWithError("edict, kanjiSamples.txt or the prose is missing");
        return;
    }
    gDataFolder = benchFolder() + "/";
    createTranslDict(edictCopy(), benchFolder() + "/edict.r");
    createTranslDict(kanjiSamplesFilePath(), benchFolder() + "/Main.r");
    ReverseFinders finders;
    const WordTranslator translateWord = [&](const QString& words, int* fit) {
        return translateWordByReverseFiles(finders, words, fit);
    };
    const MemoryPeak memory;
    Latencies latencies;
    for (auto _ : state) {
        latencies.time([&] {
            benchmark::DoNotOptimize(layOutInterlinear(text, kFrameWidth, translateWord));
            closeEdictReverseFile(finders);
        });
    }
    latencies.report(state);
    state.counters["peak_mb"] = memory.aboveStartMegabytes();
    state.counters["characters"] = static_cast<double>(text.size());
}
BENCHMARK(TranslateProse)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
