// Searches across the default dictionary set as the user meets them: a copy of the warm data
// folder the set-up fills (kanjidic, edict, enamdict and the three freedict StarDict folders,
// indexes built), 50 words typed character by character (kanji, kana, Latin), one search per
// keystroke in begins-with, contains and ends-with, every dictionary searched (one after the
// other, and as the windows run it, through the search service's pool, one window or two at
// once); how soon a long search ends once cancelled; the start-up of the set; and
// `yomira-search WORD` as a whole process on the same folder.
//
// The data folder is $YOMIRA_BENCH_DATA, else the user's (the set-up's scripts/default-dicts.sh
// fills it). It is copied, with its files' times, so that nothing the benchmark builds lands in
// the user's folder.

#include "BenchSupport.h"
#include "dictset/DictOwner.h"
#include "dictset/HeadwordMerge.h"
#include "dictset/SearchService.h"
#include "dictset/SearchedText.h"
#include "dictset/StyledSearch.h"
#include "engine/dict/Dict.h"
#include "engine/dict/Results.h"
#include "engine/dict/SearchRequest.h"
#include "engine/index/GramIndex.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/stardict/StarDict.h"
#include "formats/udict/UDict.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/CancelToken.h"
#include "util/process/Defaults.h"
#include "util/process/Progress.h"
#include "util/process/TaskTrace.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Kanji, kana and Latin words a learner looks up, each typed one character at a time.
const char* const kWords[] = {
    "食べる", "水", "日本語", "学校", "電話", "図書館", "新聞", "勉強", "天気", "自動車", "経済",
    "大学", "病院", "先生", "時間", "映画", "山登り", //
    "たべる", "みず", "にほんご", "がっこう", "でんわ", "ありがとう", "さくら", "ねこ", "いぬ",
    "ひらがな", "カタカナ", "コンピュータ", "テレビ", "すし", "おいしい", "ともだち", "きれい", //
    "water", "house", "computer", "friend", "language", "school", "beautiful", "train", "book",
    "music", "mountain", "weather", "student", "telephone", "river", "eat",
};

std::string sourceDataFolder()
{
    const char* given = std::getenv("YOMIRA_BENCH_DATA");
    if (given && *given)
        return given;
    return libraryFolder().empty() ? std::string() : libraryFolder() + "Yomira";
}

// The source's Dicts copied below the bench folder, modification times kept (a StarDict index
// is rebuilt when older than its dictionary). The copy's data folder; empty when there is none.
std::string copiedDataFolder()
{
    static const std::string folder = []() -> std::string {
        const fs::path source = fs::path(sourceDataFolder()) / "Dicts";
        std::error_code error;
        if (benchFolder().empty() || !fs::is_regular_file(source / "edict", error)
            || !fs::is_directory(source / "stardict", error))
            return {};
        const fs::path target = fs::path(benchFolder()) / "Yomira" / "Dicts";
        fs::create_directories(target, error);
        fs::copy(source, target, fs::copy_options::recursive, error);
        if (error)
            return {};
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            const fs::path copy = target / fs::relative(entry.path(), source);
            fs::last_write_time(copy, fs::last_write_time(entry.path()), error);
        }
        return (fs::path(benchFolder()) / "Yomira").string();
    }();
    return folder;
}

// Points the data folders at the copy, once: whether there is one. Nothing is copied without
// the resources, which loading the set needs (the kanji tables).
bool usingCopiedFolder()
{
    static const bool ready = [] {
        if (resourcesPath().isEmpty() || copiedDataFolder().empty())
            return false;
        keepDefaultsInMemory(true);
        setUpDataFolders(benchFolder() + "/", resourcesPath().toStdString());
        return true;
    }();
    return ready;
}

// A dictionary set over the copy, loaded and indexed.
std::unique_ptr<CDictOwner> loadSet()
{
    auto made = std::make_unique<CDictOwner>();
    made->LoadDicts();
    CProgressT progress;
    made->IndexDicts(&progress);
    return made;
}

// The dictionary set over the copy, loaded and indexed once for the program.
CDictOwner* loadedSet()
{
    static const std::unique_ptr<CDictOwner> owner = []() -> std::unique_ptr<CDictOwner> {
        if (!usingCopiedFolder())
            return nullptr;
        auto made = loadSet();
        return made->Count() > 0 ? std::move(made) : nullptr;
    }();
    return owner.get();
}

std::vector<QString> typedPrefixes()
{
    std::vector<QString> prefixes;
    for (const char* word : kWords) {
        const QString whole = QString::fromUtf8(word);
        for (qsizetype length = 1; length <= whole.size(); ++length)
            prefixes.push_back(whole.left(length));
    }
    return prefixes;
}

SearchRequest everyDictionary(const QString& query, SearchMode mode)
{
    SearchRequest request = SearchRequest::fromUser(query);
    request.settings.mode = mode;
    request.allDictionaries = true;
    request.languageFilter = false;
    return request;
}

// Why the rows over the set are skipped: the resources folder or the data folder is missing.
const char* missingData()
{
    static const std::string message = [] {
        if (!resourcesPath().isEmpty())
            return std::string("no default data folder: run scripts/setup.sh (or set "
                               "YOMIRA_BENCH_DATA to a data folder with Dicts/)");
        const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        return "no resources: share/yomira is in no folder above " + program.toStdString()
            + " (set YOMIRA_RESOURCES to a build's share/yomira)";
    }();
    return message.c_str();
}

// The set's dictionary at the benchmark's argument (its place in the list), named in the row's
// label; null, the row skipped, without the data.
CZDict* dictOfArgument(benchmark::State& state, int argument)
{
    CDictOwner* owner = loadedSet();
    if (!owner || state.range(argument) >= owner->Count()) {
        state.SkipWithError(missingData());
        return nullptr;
    }
    const int index = static_cast<int>(state.range(argument));
    state.SetLabel(owner->DictName(index));
    return owner->GetDict(index);
}

// Times search(owner, request) for every prefix in the mode: per keystroke latency, and the
// process's resident peak.
template <typename Search> void timeTypedPrefixes(benchmark::State& state, Search search)
{
    CDictOwner* owner = loadedSet();
    if (!owner) {
        state.SkipWithError(missingData());
        return;
    }
    const auto mode = static_cast<SearchMode>(state.range(0));
    const std::vector<QString> prefixes = typedPrefixes();
    Latencies latencies;
    size_t next = 0;
    for (auto _ : state) {
        const SearchRequest request = everyDictionary(prefixes[next], mode);
        latencies.time([&] { search(*owner, request); });
        next = (next + 1) % prefixes.size();
    }
    latencies.report(state);
    state.counters["searches"] = static_cast<double>(prefixes.size());
    state.counters["process_peak_mb"] = statusMegabytes("VmHWM");
}

// The headword list the word page shows first.
void TypedHeadwords(benchmark::State& state)
{
    timeTypedPrefixes(state, [](CDictOwner& owner, const SearchRequest& request) {
        benchmark::DoNotOptimize(owner.FindHeadwords(request, nullptr));
    });
}

// The articles of every dictionary (the styled text of the word page).
void TypedArticles(benchmark::State& state)
{
    timeTypedPrefixes(state, [](CDictOwner& owner, const SearchRequest& request) {
        CStyleTextHandler output(0x100000, 30000);
        benchmark::DoNotOptimize(owner.DoSearch(request, output, nullptr));
    });
}

// The application the search service's queued signals need, made once.
void startApplication()
{
    static int argc = 1;
    static char name[] = "set_search_bench";
    static char* argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
}

// With $YOMIRA_BENCH_TRACE=N, the N slowest keystrokes' spans (which thread searched which
// dictionary or piece from when to when, the hand-overs and the join) go to stderr, in
// milliseconds from the submit, with the CPU milliseconds the thread spent in each.
class KeystrokeTraces {
public:
    KeystrokeTraces()
    {
        const char* given = std::getenv("YOMIRA_BENCH_TRACE");
        mShown = given ? std::atoi(given) : 0;
        setTaskTracing(mShown > 0);
    }
    ~KeystrokeTraces() { setTaskTracing(false); }
    KeystrokeTraces(const KeystrokeTraces&) = delete;
    KeystrokeTraces& operator=(const KeystrokeTraces&) = delete;

    void begin()
    {
        if (mShown > 0) {
            takeTracedSpans();
            mStart = traceMicros();
        }
    }
    void end(const CDictOwner& owner, const SearchRequest& request)
    {
        if (mShown <= 0)
            return;
        Keystroke& keystroke = mKeystrokes.emplace_back(
            Keystroke { request.query.toStdString(), traceMicros() - mStart, {}, {} });
        keystroke.spans = takeTracedSpans();
        for (TracedSpan& span : keystroke.spans) {
            span.begin -= mStart;
            span.end -= mStart;
        }
        for (const std::shared_ptr<CZDict>& dict : dictsToSearch(owner, request))
            keystroke.names.emplace_back(dict->GetName());
    }
    // The CPU milliseconds on the keystroke's critical path had every thread a core of its
    // own: the longest dictionary search, with its pieces counted as their busiest thread's
    // share (what the wall time would be on an idle machine, apart from waits).
    static double criticalCpu(const std::vector<TracedSpan>& spans)
    {
        double longest = 0;
        for (const TracedSpan& search : spans) {
            if (std::string_view(search.what) != "search"
                && std::string_view(search.what) != "again")
                continue;
            std::map<int, double> piecesByThread;
            for (const TracedSpan& chunk : spans) {
                if (std::string_view(chunk.what) == "chunk" && chunk.begin >= search.begin
                    && chunk.end <= search.end)
                    piecesByThread[chunk.thread] += chunk.cpu;
            }
            double busiest = 0;
            for (const auto& [thread, cpu] : piecesByThread)
                busiest = std::max(busiest, cpu);
            const auto own = piecesByThread.find(search.thread);
            const double serial = search.cpu - (own == piecesByThread.end() ? 0 : own->second);
            longest = std::max(longest, serial + busiest);
        }
        return longest / 1000;
    }

    void print(benchmark::State& state)
    {
        if (mKeystrokes.empty())
            return;
        std::vector<double> critical;
        for (const Keystroke& keystroke : mKeystrokes)
            critical.push_back(criticalCpu(keystroke.spans));
        std::sort(critical.begin(), critical.end());
        state.counters["critical_cpu_median_ms"] = critical[critical.size() / 2];
        state.counters["critical_cpu_p95_ms"] = critical[critical.size() * 95 / 100];
        const int mode = static_cast<int>(state.range(0));
        std::sort(mKeystrokes.begin(), mKeystrokes.end(),
            [](const Keystroke& a, const Keystroke& b) { return a.micros > b.micros; });
        for (size_t at = 0; at < std::min<size_t>(mShown, mKeystrokes.size()); ++at) {
            const Keystroke& keystroke = mKeystrokes[at];
            std::fprintf(stderr, "mode %d %s %.2f ms (critical path %.2f ms CPU)\n", mode,
                keystroke.prefix.c_str(), keystroke.micros / 1000, criticalCpu(keystroke.spans));
            for (const TracedSpan& span : keystroke.spans) {
                const bool dictSpan = std::string_view(span.what) != "piece"
                    && std::string_view(span.what) != "chunk"
                    && std::string_view(span.what) != "pieces joined" && span.index >= 0
                    && static_cast<size_t>(span.index) < keystroke.names.size();
                std::fprintf(stderr, "  %7.2f %7.2f %6.2f cpu %6.2f  t%-2d %-13s %s\n",
                    span.begin / 1000, span.end / 1000, (span.end - span.begin) / 1000,
                    span.cpu / 1000, span.thread, span.what,
                    dictSpan ? keystroke.names[static_cast<size_t>(span.index)].c_str()
                             : std::to_string(span.index).c_str());
            }
        }
        mKeystrokes.clear();
    }

private:
    struct Keystroke {
        std::string prefix;
        double micros;
        std::vector<TracedSpan> spans;
        std::vector<std::string> names;
    };
    int mShown = 0;
    double mStart = 0;
    std::vector<Keystroke> mKeystrokes;
};

// The articles as the windows get them: a styled request submitted to the search service
// (its own pool, one task per dictionary, in parallel) until its text is delivered. The CPU
// figures count every thread of the process.
void ServiceArticles(benchmark::State& state)
{
    CDictOwner* owner = loadedSet();
    if (!owner) {
        state.SkipWithError(missingData());
        return;
    }
    startApplication();
    SearchService service(*owner);
    QEventLoop loop;
    QObject::connect(&service, &SearchService::styledFinished, &loop, &QEventLoop::quit);
    const auto mode = static_cast<SearchMode>(state.range(0));
    const std::vector<QString> prefixes = typedPrefixes();
    Latencies latencies(CLOCK_PROCESS_CPUTIME_ID);
    KeystrokeTraces traces;
    size_t next = 0;
    for (auto _ : state) {
        const SearchRequest request = everyDictionary(prefixes[next], mode);
        latencies.time([&] {
            traces.begin();
            service.submitStyled(request);
            loop.exec();
            traces.end(*owner, request);
        });
        next = (next + 1) % prefixes.size();
    }
    latencies.report(state);
    state.counters["process_peak_mb"] = statusMegabytes("VmHWM");
    traces.print(state);
}

// Two windows at once: two services (as two word pages have) each submit a styled request for
// another word at the same moment; timed until both texts are delivered. A dictionary whose
// searches take turns makes the second wait for the first.
void TwoWindowsArticles(benchmark::State& state)
{
    CDictOwner* owner = loadedSet();
    if (!owner) {
        state.SkipWithError(missingData());
        return;
    }
    startApplication();
    SearchService first(*owner);
    SearchService second(*owner);
    QEventLoop loop;
    int finished = 0;
    for (SearchService* service : { &first, &second }) {
        QObject::connect(service, &SearchService::styledFinished, &loop, [&] {
            if (++finished == 2)
                loop.quit();
        });
    }
    const auto mode = static_cast<SearchMode>(state.range(0));
    const std::vector<QString> prefixes = typedPrefixes();
    Latencies latencies(CLOCK_PROCESS_CPUTIME_ID);
    size_t next = 0;
    for (auto _ : state) {
        finished = 0;
        latencies.time([&] {
            first.submitStyled(everyDictionary(prefixes[next], mode));
            second.submitStyled(
                everyDictionary(prefixes[(next + prefixes.size() / 2) % prefixes.size()], mode));
            loop.exec();
        });
        next = (next + 1) % prefixes.size();
    }
    latencies.report(state);
}

// Where the slow keystrokes of the styled search spend their time: each dictionary searched
// for each prefix in the mode as a service task does (ahead with the likely fit, again when
// the join asks for another), one after the other on this thread; the row's latencies are the
// sums, "searched_again" counts the second searches, and the slowest twelve keystrokes are
// written to stderr with each dictionary's CPU milliseconds.
void SlowKeystrokes(benchmark::State& state)
{
    struct Keystroke {
        QString prefix;
        double total = 0;
        std::vector<std::pair<std::string, double>> dicts;
    };
    std::vector<Keystroke> keystrokes;
    int searchedAgain = 0;
    timeTypedPrefixes(state, [&](CDictOwner& owner, const SearchRequest& request) {
        Keystroke& keystroke = keystrokes.emplace_back(Keystroke { request.query, 0, {} });
        const auto timed = [&](const std::string& name, CZDict& dict, int16_t fit) {
            const double start = threadCpuMicros();
            DictOutcome outcome = searchStyledInDict(dict, request, fit);
            const double spent = (threadCpuMicros() - start) / 1000;
            keystroke.total += spent;
            keystroke.dicts.emplace_back(name, spent);
            return outcome;
        };
        CStyleTextHandler text(0x20000, 10000);
        if (!styledSearchReachesDicts(owner, request, text))
            return;
        StyledJoin join(request, text);
        const std::vector<std::shared_ptr<CZDict>> dicts = dictsToSearch(owner, request);
        for (size_t position = 0; position < dicts.size(); ++position) {
            CZDict& dict = *dicts[position];
            const int16_t ahead = likelyStyledFit(request, dicts, position);
            DictOutcome outcome = timed(dict.GetName(), dict, ahead);
            const int16_t fit = join.fitFor(dict);
            if (fit != ahead && dict.StyledSearchReadsFit()) {
                outcome = timed("again", dict, fit);
                ++searchedAgain;
            }
            join.add(dict, std::move(outcome));
        }
        join.finish(false);
    });
    state.counters["searched_again"] = searchedAgain;
    std::sort(keystrokes.begin(), keystrokes.end(),
        [](const Keystroke& a, const Keystroke& b) { return a.total > b.total; });
    for (size_t index = 0; index < std::min<size_t>(12, keystrokes.size()); ++index) {
        std::fprintf(stderr, "mode %d %-8s %6.2f ms:", static_cast<int>(state.range(0)),
            keystrokes[index].prefix.toUtf8().constData(), keystrokes[index].total);
        for (const auto& [name, spent] : keystrokes[index].dicts)
            std::fprintf(stderr, " %.12s %.2f", name.c_str(), spent);
        std::fprintf(stderr, "\n");
    }
}

// Times search(owner, dict, request) of one dictionary (argument 1, in list order) for every
// prefix in the mode (argument 0), the request in that dictionary alone.
template <typename Search> void timeOneDictionary(benchmark::State& state, Search search)
{
    CZDict* dict = dictOfArgument(state, 1);
    if (!dict)
        return;
    CDictOwner& owner = *loadedSet();
    const auto mode = static_cast<SearchMode>(state.range(0));
    const std::vector<QString> prefixes = typedPrefixes();
    Latencies latencies;
    size_t next = 0;
    for (auto _ : state) {
        SearchRequest request = SearchRequest::inDictionary(prefixes[next], dict);
        request.settings.mode = mode;
        request.languageFilter = false;
        latencies.time([&] { search(owner, *dict, request); });
        next = (next + 1) % prefixes.size();
    }
    latencies.report(state);
}

// One row per dictionary and mode: where the set's time goes.
void perDictionary(benchmark::internal::Benchmark* bench)
{
    bench->Iterations(static_cast<benchmark::IterationCount>(typedPrefixes().size()))
        ->Unit(benchmark::kMillisecond)
        ->ArgNames({ "mode", "dict" })
        ->ArgsProduct({ { static_cast<int64_t>(SearchMode::Contains),
                            static_cast<int64_t>(SearchMode::EndsWith) },
            { 0, 1, 2, 3, 4, 5 } });
}

// Each dictionary's own headword pass.
void OneDictionary(benchmark::State& state)
{
    timeOneDictionary(state, [](CDictOwner&, CZDict& dict, const SearchRequest& request) {
        int16_t fit = 1;
        benchmark::DoNotOptimize(dict.FindEntries(request.query, nullptr, &fit, request.settings));
    });
}
BENCHMARK(OneDictionary)->Apply(perDictionary);

// Each dictionary's article pass alone: the styled text DoSearch writes for it.
void OneDictionaryArticles(benchmark::State& state)
{
    timeOneDictionary(state, [](CDictOwner& owner, CZDict&, const SearchRequest& request) {
        CStyleTextHandler output(0x100000, 30000);
        benchmark::DoNotOptimize(owner.DoSearch(request, output, nullptr));
    });
}
BENCHMARK(OneDictionaryArticles)->Apply(perDictionary);

// The time from a search's cancel to its end, for each dictionary of the set (argument 1, in
// list order) in long searches: contains or ends-with (argument 0), near keys (Alt) on, one
// common character, which reaches many entries; the headword pass or the articles (argument 2:
// 0 or 1), each as a task of the search service runs it (held for searching, under its own
// token, on a thread of its own). Each search is cancelled 5 ms after it began; those over
// before that count in "ended_first" and are not timed, so the row holds only searches the
// cancel cut short (median, p95 and the longest, "max_us"). Each is the first search of a
// freshly loaded set (loaded outside the timing): what a dictionary builds on its first search
// is built then.
void CancelLongSearch(benchmark::State& state)
{
    if (!dictOfArgument(state, 1))
        return;
    SearchRequest request = SearchRequest::fromUser(QString());
    request.settings.mode = static_cast<SearchMode>(state.range(0));
    request.settings.nearKeys = true;
    request.languageFilter = false;
    const bool articles = state.range(2) != 0;
    const char* const queries[] = { "a", "e", "o", "の", "ー", "人", "ア", "и" };
    using Clock = std::chrono::steady_clock;
    Latencies latencies;
    double longest = 0;
    int endedFirst = 0;
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<CDictOwner> cold = loadSet();
        CZDict* const dict = cold->GetDict(static_cast<int>(state.range(1)));
        state.ResumeTiming();
        request.query = QString::fromUtf8(queries[next]);
        next = (next + 1) % std::size(queries);
        const CancelToken token;
        std::atomic<bool> began = false;
        Clock::time_point ended;
        std::thread search([&] {
            const CancelScope scope(token);
            began = true;
            benchmark::DoNotOptimize(articles
                    ? searchStyledInDict(*dict, request, kFirstStyledFit)
                    : searchOneDict(*dict, request));
            ended = Clock::now();
        });
        while (!began)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const Clock::time_point cancelled = Clock::now();
        token.cancel();
        search.join();
        if (ended < cancelled) {
            ++endedFirst;
        } else {
            const double micros = std::chrono::duration<double, std::micro>(ended - cancelled).count();
            latencies.add(micros);
            longest = std::max(longest, micros);
        }
    }
    latencies.report(state);
    // Percentiles of a handful of searches say little: the count timed tells.
    state.counters["timed"] = static_cast<double>(state.iterations()) - endedFirst;
    if (longest > 0)
        state.counters["max_us"] = longest;
    state.counters["ended_first"] = endedFirst;
    state.counters["process_peak_mb"] = statusMegabytes("VmHWM");
}
BENCHMARK(CancelLongSearch)
    ->Iterations(24)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({ "mode", "dict", "articles" })
    ->ArgsProduct({ { static_cast<int64_t>(SearchMode::Contains),
                        static_cast<int64_t>(SearchMode::EndsWith) },
        { 0, 1, 2, 3, 4, 5 }, { 0, 1 } });

// Building the character-pair index of each dictionary that has one (its file removed
// first), one row per dictionary in list order (the argument): build time and file size.
void BuildGramIndex(benchmark::State& state)
{
    CZDict* dict = dictOfArgument(state, 0);
    if (!dict)
        return;
    auto* udict = dynamic_cast<UDict*>(dict);
    auto* stardict = dynamic_cast<StarDict*>(dict);
    const std::string path = udict ? gramIndexPath(udict->IndexPath())
        : stardict                 ? gramIndexPath(stardict->IdxPath())
                                   : std::string();
    if (path.empty()) {
        state.SkipWithError("this dictionary answers contains through its key index");
        return;
    }
    const MemoryPeak memory;
    for (auto _ : state) {
        std::filesystem::remove(path);
        benchmark::DoNotOptimize(udict ? udict->LoadKeyGrams() : stardict->LoadHeadwordGrams());
    }
    std::error_code error;
    state.counters["file_mb"] = static_cast<double>(fs::file_size(path, error)) / (1 << 20);
    state.counters["build_peak_mb"] = memory.aboveStartMegabytes();
}
BENCHMARK(BuildGramIndex)->DenseRange(0, 5)->Iterations(3)->Unit(benchmark::kMillisecond);

// One iteration per prefix: each keystroke is measured once per run.
void perPrefix(benchmark::internal::Benchmark* bench)
{
    bench->Iterations(static_cast<benchmark::IterationCount>(typedPrefixes().size()))
        ->Unit(benchmark::kMillisecond)
        ->ArgName("mode");
    for (const SearchMode mode :
        { SearchMode::BeginsWith, SearchMode::Contains, SearchMode::EndsWith })
        bench->Arg(static_cast<int64_t>(mode));
}
BENCHMARK(TypedHeadwords)->Apply(perPrefix);
BENCHMARK(TypedArticles)->Apply(perPrefix);
BENCHMARK(ServiceArticles)->Apply(perPrefix);
BENCHMARK(TwoWindowsArticles)->Apply(perPrefix);
BENCHMARK(SlowKeystrokes)->Apply(perPrefix);

// Sentences a reader pastes, of at most 40 characters: each answered as the word page answers
// it, the searched text worked out from the sentence's start and its headwords found.
const char* const kPastedSentences[] = {
    "雨が降っています。",
    "彼は学生です",
    "猫が好きです。",
    "昨日はレストランに行きました。",
    "日本語を勉強する。",
    "お茶を飲みます。",
    "はい、そうです。",
    "特に好きです。",
    "食べました。",
    "花が咲いた。",
    "私は毎朝コーヒーを飲んでから会社に行きます。",
    "東京は日本の首都です。",
    "子供たちが公園で遊んでいる。",
    "明日は雨が降るでしょう。",
    "この本はとても面白かったです。",
    "電車が遅れて会議に間に合わなかった。",
    "山田さんは医者になりたいと言っていた。",
    "窓を開けてもいいですか。",
    "駅までどのくらいかかりますか。",
    "気をつけてください。",
    "腹が立っている。",
    "昨日は友達と一緒に新しいレストランで美味しい日本料理を食べに行",
    "ice cream van",
    "look up the word",
    "The quick brown fox jumps over the lazy dog.",
};

// Times the word page's answer to each text in turn, as it answers a keystroke or a paste: the
// searched text worked out (the decision whether the text is a word, its leading parts and
// their dictionary forms), then its headwords found.
void timeWindowsAnswers(benchmark::State& state, const std::vector<QString>& texts)
{
    CDictOwner* owner = loadedSet();
    if (!owner) {
        state.SkipWithError(missingData());
        return;
    }
    Latencies latencies;
    size_t next = 0;
    for (auto _ : state) {
        latencies.time([&] {
            SearchRequest request = SearchRequest::fromUser(texts[next]);
            request.query = searchedTextOf(*owner, request);
            benchmark::DoNotOptimize(owner->FindHeadwords(request, nullptr));
        });
        next = (next + 1) % texts.size();
    }
    latencies.report(state);
    state.counters["texts"] = static_cast<double>(texts.size());
}

std::vector<QString> pastedSentences()
{
    std::vector<QString> sentences;
    for (const char* sentence : kPastedSentences)
        sentences.push_back(QString::fromUtf8(sentence));
    return sentences;
}

void PastedSentences(benchmark::State& state)
{
    timeWindowsAnswers(state, pastedSentences());
}
// Each sentence four times.
BENCHMARK(PastedSentences)
    ->Iterations(4 * std::size(kPastedSentences))
    ->Unit(benchmark::kMillisecond);

// Short sentences and inflected verbs typed without a full stop, each typed one character at a
// time, as the words of kWords are.
const char* const kUnmarkedTexts[] = {
    "見た",
    "読んだ",
    "書いた",
    "食べました",
    "読みます",
    "行きました",
    "読んでいる",
    "食べている",
    "花が咲いた",
    "本を読む",
    "本を読みます",
    "花が好き",
    "雨が降る",
    "東京に行く",
    "日本語を勉強する",
    "友達と映画を見た",
    "猫が好きです",
};

// Every keystroke of the words a learner looks up and of the unmarked texts.
const std::vector<QString>& typedTexts()
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> typed = typedPrefixes();
        for (const char* text : kUnmarkedTexts) {
            const QString whole = QString::fromUtf8(text);
            for (qsizetype length = 1; length <= whole.size(); ++length)
                typed.push_back(whole.left(length));
        }
        return typed;
    }();
    return texts;
}

// Each keystroke answered as the word page answers it (the begins-with mode of the preferences).
void TypedTexts(benchmark::State& state)
{
    timeWindowsAnswers(state, typedTexts());
}
// Each keystroke twice.
BENCHMARK(TypedTexts)
    ->Iterations(static_cast<benchmark::IterationCount>(2 * typedTexts().size()))
    ->Unit(benchmark::kMillisecond);

// One dictionary's answer (argument 0, in list order) whether a leading part of a pasted sentence
// is one of its words, for every part the sentences try, the latency of each answer: what the
// sentence rule spends in that dictionary for each part it asks about.
void WordOfSentence(benchmark::State& state)
{
    CZDict* dict = dictOfArgument(state, 0);
    if (!dict)
        return;
    std::vector<QString> parts;
    for (const char* sentence : kPastedSentences) {
        for (const QString& part : searchedTexts(QString::fromUtf8(sentence)))
            parts.push_back(part);
    }
    const SearchSettings settings = currentSearchSettings();
    Latencies latencies;
    size_t next = 0;
    int64_t words = 0;
    for (auto _ : state) {
        latencies.time([&] { words += dict->HasWord(parts[next], settings) ? 1 : 0; });
        next = (next + 1) % parts.size();
    }
    latencies.report(state);
    state.counters["parts"] = static_cast<double>(parts.size());
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(WordOfSentence)->DenseRange(0, 5)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Loading and indexing the warm set in this process: what a start spends before its search.
void LoadWarmSet(benchmark::State& state)
{
    if (!loadedSet()) {
        state.SkipWithError(missingData());
        return;
    }
    Latencies latencies;
    for (auto _ : state)
        latencies.time([] { benchmark::DoNotOptimize(loadSet()->Count()); });
    latencies.report(state);
}
BENCHMARK(LoadWarmSet)->Iterations(10)->Unit(benchmark::kMillisecond);

// What the set holds in memory: resident megabytes of this process before a set is loaded,
// after loading it and after one styled search of 食べる in each of begins-with, contains and
// ends-with, and of those last the private (anonymous) ones. Meaningful only as the program's
// first row:
// --benchmark_filter=ResidentAfterSearches.
void ResidentAfterSearches(benchmark::State& state)
{
    if (!usingCopiedFolder()) {
        state.SkipWithError(missingData());
        return;
    }
    for (auto _ : state) {
        state.counters["before_mb"] = statusMegabytes("VmRSS");
        const std::unique_ptr<CDictOwner> owner = loadSet();
        state.counters["loaded_mb"] = statusMegabytes("VmRSS");
        for (const SearchMode mode :
            { SearchMode::BeginsWith, SearchMode::Contains, SearchMode::EndsWith }) {
            CStyleTextHandler output(0x100000, 30000);
            benchmark::DoNotOptimize(
                owner->DoSearch(everyDictionary(QStringLiteral("食べる"), mode), output, nullptr));
        }
        state.counters["searched_mb"] = statusMegabytes("VmRSS");
        // The rest is mapped index pages, shared with the page cache.
        state.counters["searched_anon_mb"] = statusMegabytes("RssAnon");
    }
}
BENCHMARK(ResidentAfterSearches)->Iterations(1)->Unit(benchmark::kMillisecond);

// The program the command-line rows run: $YOMIRA_SEARCH_PROGRAM when set (another build's, for
// paired runs), else this build's.
std::string searchProgram()
{
    const char* given = std::getenv("YOMIRA_SEARCH_PROGRAM");
    return given && *given ? given : YOMIRA_SEARCH_PROGRAM;
}

// Runs `PROGRAM --data DATA WORD`, its output thrown away, and waits for it: false when it did
// not start. usage gets the child's resource use.
bool runSearchProgram(const std::string& program, const std::string& data, const char* word,
    rusage& usage)
{
    std::vector<std::string> arguments { program, "--data", data, word };
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const bool started
        = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started)
        ::wait4(child, &status, 0, &usage);
    return started;
}

// `yomira-search --data COPY WORD` from spawn to exit.
void CommandLineSearch(benchmark::State& state, const char* word)
{
    const std::string program = searchProgram();
    if (!usingCopiedFolder() || !fs::exists(program)) {
        state.SkipWithError("yomira-search or the default data folder is missing");
        return;
    }
    const std::string data = copiedDataFolder();
    Latencies latencies;
    for (auto _ : state) {
        latencies.time([&] {
            rusage usage {};
            if (!runSearchProgram(program, data, word, usage))
                state.SkipWithError("yomira-search could not be started");
        });
    }
    latencies.report(state);
}
BENCHMARK_CAPTURE(CommandLineSearch, water, "water")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommandLineSearch, taberu, "食べる")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// A data folder as the set-up leaves it: the dictionaries of the source's Dicts without the
// files the program makes beside them (indexes, key grams, StarDict's .ctl and inflated text);
// edict and enamdict as Debian ships them when installed (the program converts edict in place).
// False when there is no source or the copy fails.
bool copyFreshDataFolder(const fs::path& data)
{
    const fs::path source = fs::path(sourceDataFolder()) / "Dicts";
    std::error_code error;
    fs::remove_all(data, error);
    if (!fs::is_directory(source, error) || !fs::create_directories(data / "Dicts", error))
        return false;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path copy = data / "Dicts" / fs::relative(entry.path(), source);
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            fs::create_directories(copy, error);
            continue;
        }
        const std::string extension = entry.path().extension().string();
        if (extension == ".idxn" || extension == ".idxl" || extension == ".idxn-grams"
            || extension == ".idx-grams" || extension == ".idx-text" || extension == ".ctl")
            continue;
        const fs::path shipped = fs::path("/usr/share/edict") / name;
        const bool debian = (name == "edict" || name == "enamdict") && fs::exists(shipped);
        fs::copy_file(debian ? shipped : entry.path(), copy, error);
        if (error)
            return false;
    }
    return true;
}

// The first `yomira-search --data FRESH 水` on a fresh data folder: every index is built by
// this call. The copy is made outside the timing; max_rss_mb is the child's peak resident
// memory.
void FirstCommandLineSearch(benchmark::State& state)
{
    const std::string program = searchProgram();
    const fs::path data = fs::path(benchFolder()) / "Fresh";
    if (benchFolder().empty() || !fs::exists(program) || !copyFreshDataFolder(data)) {
        state.SkipWithError("yomira-search or the default data folder is missing");
        return;
    }
    Latencies latencies;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copyFreshDataFolder(data);
        state.ResumeTiming();
        latencies.time([&] {
            rusage usage {};
            if (!runSearchProgram(program, data.string(), "水", usage))
                state.SkipWithError("yomira-search could not be started");
            peak = std::max(peak, static_cast<double>(usage.ru_maxrss) / 1024);
        });
    }
    latencies.report(state);
    state.counters["max_rss_mb"] = peak;
}
BENCHMARK(FirstCommandLineSearch)->Iterations(3)->Unit(benchmark::kMillisecond);

// EDICT alone for the short keys whose searches are the slowest keystrokes (argument: the row
// of the table): the key look-up, the matching pieces (CPU summed over their threads, and
// wall from the first piece's start to the last one's end), the merge of their rankings and
// the writing of the kept lines, as medians over the iterations. The output's digest is in the
// label, so that two builds' results can be compared.
void EdictShortKeys(benchmark::State& state)
{
    struct ShortKey {
        const char* query;
        SearchMode mode;
    };
    static const ShortKey kKeys[] = { { "た", SearchMode::BeginsWith },
        { "wa", SearchMode::BeginsWith }, { "カ", SearchMode::BeginsWith },
        { "い", SearchMode::BeginsWith }, { "te", SearchMode::Contains },
        { "co", SearchMode::Contains }, { "la", SearchMode::Contains } };
    CDictOwner* owner = loadedSet();
    CZDict* edict = nullptr;
    for (int index = 0; owner && index < owner->Count() && !edict; ++index) {
        if (QString::fromUtf8(owner->DictName(index)).compare("edict", Qt::CaseInsensitive) == 0)
            edict = owner->GetDict(index);
    }
    if (!edict) {
        state.SkipWithError(missingData());
        return;
    }
    const ShortKey& key = kKeys[state.range(0)];
    SearchRequest request = SearchRequest::inDictionary(QString::fromUtf8(key.query), edict);
    request.settings.mode = key.mode;
    request.languageFilter = false;
    setTaskTracing(true);
    std::map<std::string, std::vector<double>> parts;
    DictOutcome outcome;
    for (auto _ : state) {
        takeTracedSpans();
        const double start = traceMicros();
        outcome = searchStyledInDict(*edict, request, kFirstStyledFit);
        const double end = traceMicros();
        double first = end;
        double last = start;
        double piecesCpu = 0;
        for (const TracedSpan& span : takeTracedSpans()) {
            const std::string what = span.what;
            if (what == "chunk") {
                first = std::min(first, span.begin);
                last = std::max(last, span.end);
                piecesCpu += span.cpu;
            } else if (what == "merged" || what == "written") {
                parts[what + "_ms"].push_back((span.end - span.begin) / 1000);
            }
        }
        parts["total_ms"].push_back((end - start) / 1000);
        parts["lookup_ms"].push_back((std::min(first, end) - start) / 1000);
        parts["pieces_wall_ms"].push_back(std::max(last - first, 0.0) / 1000);
        parts["pieces_cpu_ms"].push_back(piecesCpu / 1000);
    }
    setTaskTracing(false);
    for (auto& [name, values] : parts) {
        std::sort(values.begin(), values.end());
        state.counters[name] = values[values.size() / 2];
    }
    std::string label = std::string(key.query) + " mode " + std::to_string(int(key.mode));
    if (outcome.text) {
        QByteArray bytes(outcome.text->GetText(), outcome.text->GetLength());
        for (int i = 0; i < outcome.text->GetRunCount(); ++i)
            bytes.append(reinterpret_cast<const char*>(&outcome.text->GetRun(i)),
                static_cast<qsizetype>(sizeof(ScrpSTElement)));
        label += " found " + std::to_string(outcome.found) + " written "
            + std::to_string(outcome.written) + " text "
            + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
    }
    state.SetLabel(label);
}
BENCHMARK(EdictShortKeys)->DenseRange(0, 6)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
