// The handwriting recogniser on the noisy drawings of the evaluation set (three of every 13th
// kanji), as the pad recognises them. Goal: a mean of at most 5 ms per character (95th
// percentile 10 ms), one core, Release.
// Reads the build's handwriting data (share/yomira) and the Debian kanjidic.

#include "BenchSupport.h"

#include "HandwritingEvaluation.h"

#include "handwriting/HandwritingDatabase.h"
#include "handwriting/KanjiMap.h"
#include "handwriting/Recognition.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

struct Drawings {
    std::unique_ptr<TKanjiDict> dict;
    std::vector<StrokeContext> drawings;
    std::string missing; // why there is nothing to time
};

// The kanji data and the kanji map loaded, the drawings made; the database is not touched.
const Drawings& drawings()
{
    static const Drawings loaded = [] {
        Drawings result;
        QLoggingCategory::setFilterRules(QStringLiteral("yomira.handwriting.info=false"));
        const std::string data = resourcesPath().toStdString();
        const std::string kanjidic = "/usr/share/edict/kanjidic";
        std::error_code error;
        if (data.empty() || !std::filesystem::is_regular_file(data + "kanjiData.cdb", error)
            || benchFolder().empty()
            || !std::filesystem::copy_file(kanjidic, benchFolder() + "/kanjidic", error)) {
            result.missing = "the generated handwriting data or the kanjidic is missing";
            return result;
        }
        // What the database writes (its variants, when built) goes to the bench's folder.
        gDataFolder = benchFolder() + "/";
        result.dict = std::make_unique<TKanjiDict>((benchFolder() + "/kanjidic").c_str());
        gKanjiDict = result.dict.get();
        if (result.dict->MakeIndex(nullptr) != 1 || loadKanjiMap(gKanjiMap) <= 0) {
            result.missing = "the kanjidic or kanjimap.dat cannot be read";
            return result;
        }
        for (const SetKanji& entry : setOfKanji(kanjiOfSet(kEvaluationOffset))) {
            for (int d = 0; d < kDrawingsPerKanji; ++d) {
                StrokeContext& drawing = result.drawings.emplace_back();
                drawNoisily(drawing, entry.strokes, drawingSeed(entry.kanji, d), kNoisyPadWidth,
                    kNoisyPadHeight);
            }
        }
        return result;
    }();
    return loaded;
}

// The drawings, the database loaded; null, the benchmark skipped, when there are none.
const Drawings* drawingsToRecognise(benchmark::State& state)
{
    const Drawings& set = drawings();
    if (!set.missing.empty()) {
        state.SkipWithError(set.missing.c_str());
        return nullptr;
    }
    if (gHandwritingDB.kanjiCount() == 0)
        gHandwritingDB.load();
    return &set;
}

void recogniseOne(StrokeContext drawing)
{
    std::array<int32_t, kMaxCandidates> out {};
    benchmark::DoNotOptimize(
        recognizeHandwriting(drawing, kNoisyPadWidth, kNoisyPadHeight, out.data(), kPadCandidates));
}

// Per iteration one character, the database loaded beforehand. The drawings are taken in
// steps across the set, which runs from simple kanji to complex ones: a run shorter than
// the set still times every part of it.
void BM_RecognizeCharacter(benchmark::State& state)
{
    const Drawings* set = drawingsToRecognise(state);
    if (!set)
        return;
    // A prime step reaches every drawing unless it divides the set's size.
    const size_t step = set->drawings.size() % 97 == 0 ? 1 : 97;
    size_t next = 0;
    for (auto _ : state) {
        recogniseOne(set->drawings[next]);
        next = (next + step) % set->drawings.size();
    }
    state.counters["drawings"] = static_cast<double>(set->drawings.size());
}
BENCHMARK(BM_RecognizeCharacter)->Unit(benchmark::kMillisecond);

double threadCpuMicros()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Per iteration every drawing once, each timed alone in CPU time (the copy the recogniser
// works on is made outside the timing): the mean, median and 95th percentile per character.
void BM_EachCharacter(benchmark::State& state)
{
    const Drawings* set = drawingsToRecognise(state);
    if (!set)
        return;
    Latencies latencies;
    double total = 0;
    size_t timed = 0;
    for (auto _ : state) {
        for (const StrokeContext& drawing : set->drawings) {
            state.PauseTiming();
            auto copy = std::make_unique<StrokeContext>(drawing);
            std::array<int32_t, kMaxCandidates> out {};
            state.ResumeTiming();
            const double start = threadCpuMicros();
            benchmark::DoNotOptimize(recognizeHandwriting(
                *copy, kNoisyPadWidth, kNoisyPadHeight, out.data(), kPadCandidates));
            const double micros = threadCpuMicros() - start;
            latencies.add(micros);
            total += micros;
            ++timed;
        }
    }
    latencies.report(state);
    state.counters["mean_us"] = timed > 0 ? total / static_cast<double>(timed) : 0;
}
BENCHMARK(BM_EachCharacter)->Unit(benchmark::kMillisecond)->Iterations(2);

// The first recognition of a process: the compact database is read first. The drawing is one
// from the middle of the stroke-count order, where most records are compared.
void BM_FirstRecognitionWithLoad(benchmark::State& state)
{
    const Drawings& set = drawings();
    if (!set.missing.empty()) {
        state.SkipWithError(set.missing.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<CKanjiDataBase>();
        std::array<int32_t, kMaxCandidates> out {};
        StrokeContext drawing = set.drawings[set.drawings.size() / 2];
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            db->Recognize(drawing, kNoisyPadWidth, kNoisyPadHeight, out.data(), kPadCandidates));
    }
}
BENCHMARK(BM_FirstRecognitionWithLoad)->Unit(benchmark::kMillisecond);

} // namespace
