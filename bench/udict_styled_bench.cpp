// The styled search of one universal dictionary, ENAMDICT of the warm data folder, for the
// short keystrokes that are its slowest in the window's search: one row per query and
// mode, each search as a task of the search service runs it (the first fit), timed in thread
// CPU. Its dictionary, word index and pair index are copied, with their times, into the bench
// folder, so that nothing is rebuilt or written in the user's folder. Under callgrind,
// --toggle-collect='UDict::SearchString*' counts the searches alone (the warm-up goes through
// the headword search). FirstInsideSearch times the first contains search after a load.

#include "BenchSupport.h"
#include "dictset/HeadwordMerge.h"
#include "dictset/StyledSearch.h"
#include "engine/dict/SearchRequest.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/udict/UDictCreator.h"
#include "util/files/DataFolder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCryptographicHash>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

namespace fs = std::filesystem;

struct Keystroke {
    const char* query;
    SearchMode mode;
};

const Keystroke kKeystrokes[] = {
    { "食", SearchMode::Contains },
    { "い", SearchMode::EndsWith },
    { "カ", SearchMode::EndsWith },
    { "た", SearchMode::EndsWith },
    { "が", SearchMode::EndsWith },
    { "と", SearchMode::EndsWith },
    { "さ", SearchMode::BeginsWith },
    { "い", SearchMode::Contains },
    { "た", SearchMode::BeginsWith },
    { "あ", SearchMode::BeginsWith },
    { "co", SearchMode::BeginsWith },
};

// The warm folder's enamdict and its indexes copied with their times; empty without them.
std::string enamdictCopy()
{
    static const std::string path = []() -> std::string {
        const char* given = std::getenv("YOMIRA_BENCH_DATA");
        const fs::path source = given && *given ? fs::path(given) / "Dicts"
                                                : fs::path(libraryFolder()) / "Yomira" / "Dicts";
        if (benchFolder().empty())
            return {};
        std::error_code error;
        for (const char* name : { "enamdict", "enamdict.idxn", "enamdict.idxn-grams" }) {
            const fs::path copy = fs::path(benchFolder()) / name;
            fs::copy_file(source / name, copy, fs::copy_options::overwrite_existing, error);
            if (!error)
                fs::last_write_time(copy, fs::last_write_time(source / name), error);
            if (error)
                return {};
        }
        return benchFolder() + "/enamdict";
    }();
    return path;
}

void StyledKeystroke(benchmark::State& state)
{
    if (enamdictCopy().empty()) {
        state.SkipWithError("no warm data folder: run scripts/default-dicts.sh");
        return;
    }
    const auto dict
        = createUDict(enamdictCopy().c_str(), DictKind::Enamdic, UDictRoad::NamedLoader);
    if (!dict->MakeIndex(nullptr)) {
        state.SkipWithError("the copied index does not load");
        return;
    }
    const Keystroke& keystroke = kKeystrokes[state.range(0)];
    SearchRequest request = SearchRequest::fromUser(QString::fromUtf8(keystroke.query));
    request.settings.mode = keystroke.mode;
    request.languageFilter = false;
    // What a process's first search of the mode checks once.
    benchmark::DoNotOptimize(dict->FindEntries(request.query, nullptr, nullptr, request.settings));
    state.SetLabel(
        std::string(keystroke.query) + " mode " + std::to_string(static_cast<int>(keystroke.mode)));
    Latencies latencies(CLOCK_THREAD_CPUTIME_ID);
    DictOutcome outcome;
    for (auto _ : state)
        latencies.time([&] { outcome = searchStyledInDict(*dict, request, kFirstStyledFit); });
    latencies.report(state);
    state.counters["found"] = static_cast<double>(outcome.found);
    state.counters["written"] = outcome.written;
    // The text's digest in the label, so that two builds' outputs can be compared.
    if (outcome.text) {
        const QByteArray text(outcome.text->GetText(), outcome.text->GetLength());
        QByteArray runs;
        for (int i = 0; i < outcome.text->GetRunCount(); ++i)
            runs.append(reinterpret_cast<const char*>(&outcome.text->GetRun(i)),
                static_cast<qsizetype>(sizeof(ScrpSTElement)));
        state.SetLabel(std::string(keystroke.query) + " mode "
            + std::to_string(static_cast<int>(keystroke.mode)) + " fit "
            + std::to_string(outcome.result.fit) + " whole "
            + std::to_string(outcome.result.wholeMatch) + " text "
            + QCryptographicHash::hash(text + runs, QCryptographicHash::Md5).toHex().toStdString());
    }
}
BENCHMARK(StyledKeystroke)
    ->DenseRange(0, static_cast<int64_t>(std::size(kKeystrokes)) - 1)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// The first contains search of 食 after the dictionary was loaded afresh (a new mapping of its
// indexes, as in a new process), the given milliseconds after the load: the time a user takes
// to type, in which the load's work on other threads can end. Timed in wall time.
void FirstInsideSearch(benchmark::State& state)
{
    if (enamdictCopy().empty()) {
        state.SkipWithError("no warm data folder: run scripts/default-dicts.sh");
        return;
    }
    SearchRequest request = SearchRequest::fromUser(QStringLiteral("食"));
    request.settings.mode = SearchMode::Contains;
    request.languageFilter = false;
    Latencies latencies;
    for (auto _ : state) {
        const auto dict
            = createUDict(enamdictCopy().c_str(), DictKind::Enamdic, UDictRoad::NamedLoader);
        if (!dict->MakeIndex(nullptr)) {
            state.SkipWithError("the copied index does not load");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        latencies.time(
            [&] { benchmark::DoNotOptimize(searchStyledInDict(*dict, request, kFirstStyledFit)); });
    }
    latencies.report(state);
}
BENCHMARK(FirstInsideSearch)->Arg(0)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
