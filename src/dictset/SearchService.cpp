#include "dictset/SearchService.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QLocale>
#include <QRunnable>
#include <QThread>
#include <QTimer>

#include "dictset/DictOwner.h"
#include "dictset/HeadwordMerge.h"
#include "dictset/SearchedText.h"
#include "dictset/StyledSearch.h"
#include "engine/dict/ZDict.h"
#include "engine/index/IndexPart.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/ReadingCompare.h"
#include "util/process/TaskTrace.h"
#include "util/process/ThreadHandOff.h"

namespace {

// The room of a styled request's text (as the windows' own look-ups had).
constexpr int64_t kStyledTextBytes = 0x20000;
constexpr int64_t kStyledTextRuns = 10000;

// Each listener gets its own copy of the results so far; the service keeps merging its own.
SearchService::Results snapshotOf(const RequestResults& results)
{
    auto copy = std::make_shared<RequestResults>();
    copy->query = results.query;
    copy->merged = std::make_unique<CResults>();
    copy->merged->CopyFrom(results.merged.get());
    for (const DictSearchResult& part : results.dicts) {
        SearchResult result;
        result.fit = part.result.fit;
        result.wholeMatch = part.result.wholeMatch;
        if (part.result.rows) {
            result.rows = std::make_unique<CResults>();
            result.rows->CopyFrom(part.result.rows.get());
        }
        copy->dicts.push_back({ part.dict, std::move(result) });
    }
    copy->failures = results.failures;
    return copy;
}

} // namespace

// Whichever comes first of a task's own end and its time limit wins: a task given up on gave
// its pool thread back, and takes one again when it finally ends.
enum class SearchService::TaskEnd { Running, Searched, GivenUp };

struct SearchService::Run {
    uint64_t id;
    CancelToken token;
    // Held for the run, so a dictionary taken out of the list meanwhile outlives its search.
    std::vector<std::shared_ptr<CZDict>> dicts;
    // Outcomes that came in before every dictionary ahead of them had.
    std::vector<std::shared_ptr<DictOutcome>> waiting;
    size_t merged = 0;
    HeadwordMerge merge;
    SearchRequest request;
    // A styled request's text and the join writing it; unset for a headword request.
    std::unique_ptr<CStyleTextHandler> text;
    std::optional<StyledJoin> styled;
    // The styled text is closed by the join (not when it is all written beforehand).
    bool closesText = false;
    // One task of its own searches (startWhole), not one per dictionary.
    bool whole = false;

    // The dictionary's outcome has not come in (nor been given up on).
    bool awaits(size_t position) const { return position >= merged && !waiting[position]; }
};

SearchService::SearchService(CDictOwner& owner, QObject* parent)
    : QObject(parent)
    , mOwner(owner)
{
    mPool.setMaxThreadCount(std::min(kMostDictTasks, std::max(QThread::idealThreadCount(), 1)));
    // A service searches keystroke after keystroke: the key index files what the next search
    // needs while the first runs.
    CPart::SetFilingAhead(true);
}

SearchService::~SearchService()
{
    cancel();
    mPool.waitForDone();
}

uint64_t SearchService::submit(const SearchRequest& request)
{
    return startReadFromStart(request, [this](const SearchRequest& searched) {
        auto run = std::make_unique<Run>(Run { 0, CancelToken(), dictsToSearch(mOwner, searched),
            {}, 0, HeadwordMerge(searched.settings.mode), searched, nullptr, std::nullopt, false,
            false });
        run->merge.setQuery(searched.query);
        return run;
    });
}

uint64_t SearchService::submitStyled(const SearchRequest& request)
{
    // The conjugation table of "たべる 1" is asked by the whole text.
    auto text = std::make_unique<CStyleTextHandler>(kStyledTextBytes, kStyledTextRuns);
    const bool reachesDicts = styledSearchReachesDicts(mOwner, request, *text);
    auto written = std::make_shared<std::unique_ptr<CStyleTextHandler>>(std::move(text));
    SearchRequest asked = request;
    asked.readFromStart = asked.readFromStart && reachesDicts;
    return startReadFromStart(asked, [this, reachesDicts, written](const SearchRequest& searched) {
        std::vector<std::shared_ptr<CZDict>> dicts;
        if (reachesDicts)
            dicts = dictsToSearch(mOwner, searched);
        auto run = std::make_unique<Run>(
            Run { 0, CancelToken(), std::move(dicts), {}, 0, HeadwordMerge(searched.settings.mode),
                searched, std::move(*written), std::nullopt, reachesDicts, false });
        run->styled.emplace(searched, *run->text);
        return run;
    });
}

uint64_t SearchService::startReadFromStart(const SearchRequest& request,
    const std::function<std::unique_ptr<Run>(const SearchRequest&)>& makeRun)
{
    if (!request.readFromStart)
        return start(makeRun(request));
    if (!isReadFromStart(request.query, request.settings.mode)) {
        SearchRequest trimmed = request;
        trimmed.query = trimDelimiters(request.query);
        return start(makeRun(trimmed));
    }
    // The leading word is worked out on the pool: the dictionaries answer whether they have it.
    auto searched = std::make_shared<SearchRequest>(request);
    return startWhole([this, searched] { searched->query = searchedTextOf(mOwner, *searched); },
        [this, searched, makeRun](uint64_t id) { start(makeRun(*searched), id); });
}

uint64_t SearchService::submitKanji(const QString& query, size_t room)
{
    auto found = std::make_shared<std::vector<int32_t>>(room);
    return startWhole(
        [this, query, found] {
            const int count = mOwner.DoKanjiSearch(query, *found);
            found->resize(static_cast<size_t>(std::clamp<int64_t>(count, 0, found->size())));
        },
        [this, found](uint64_t request) { emit kanjiFound(request, found); });
}

uint64_t SearchService::submitRows(std::vector<RowOrder> rows)
{
    auto articles = std::make_shared<std::vector<RowArticle>>();
    return startWhole(
        [rows = std::move(rows), articles] {
            for (const RowOrder& row : rows) {
                if (isJobCancelled())
                    return;
                RowArticle& article = articles->emplace_back(RowArticle { row.dict, {}, {}, {} });
                // A book renders a headword's article itself.
                if (row.record.items < 1) {
                    article.book = row.dict->ContentForResult(row.found, row.record);
                    if (article.book)
                        continue;
                }
                if (!row.key)
                    continue;
                auto text = std::make_shared<CStyleTextHandler>(kArticleBytes, kArticleStyleRuns);
                article.found = searchRowEntries(*row.dict, row.key->data(), row.record, *text);
                article.text = std::move(text);
            }
        },
        [this, articles](uint64_t request) { emit rowsWritten(request, articles); });
}

uint64_t SearchService::startWhole(
    std::function<void()> work, std::function<void(uint64_t)> deliver)
{
    const SearchRequest none;
    const uint64_t id = start(std::make_unique<Run>(Run { 0, CancelToken(), {}, {}, 0,
        HeadwordMerge(none.settings.mode), none, nullptr, std::nullopt, false, true }));
    const CancelToken token = mRun->token;
    QRunnable* runnable = QRunnable::create(
        handedOver([this, id, token, work = std::move(work), deliver = std::move(deliver)] {
            const CancelScope scope(token);
            if (token.isCancelled())
                return;
            work();
            if (token.isCancelled())
                return;
            // Delivered on the service's thread; dropped with the service.
            postToThreadOf(this, [this, id, deliver] {
                if (!mRun || mRun->id != id)
                    return;
                mRun.reset();
                deliver(id);
                // A listener may have started the next request already.
                if (!mRun)
                    setBusy(false);
            });
        }));
    mPool.start(runnable);
    return id;
}

uint64_t SearchService::start(std::unique_ptr<Run> run, std::optional<uint64_t> id)
{
    if (mRun)
        mRun->token.cancel();
    run->id = id.value_or(++mLastRequest);
    run->waiting.resize(run->dicts.size());
    for (size_t position = 0; position < run->dicts.size(); ++position)
        startTask(*run, position,
            run->styled ? likelyStyledFit(run->request, run->dicts, position) : 0, false);
    mRun = std::move(run);
    const uint64_t started = mRun->id;
    setBusy(true);
    if (mRun->dicts.empty() && !mRun->whole)
        postToThreadOf(this, [this, started] {
            if (mRun && mRun->id == started)
                endRun();
        });
    return started;
}

void SearchService::setBusy(bool busy)
{
    if (busy == mBusyTold)
        return;
    mBusyTold = busy;
    emit busyChanged(busy);
}

void SearchService::startTask(const Run& run, size_t position, int16_t fit, bool again)
{
    const uint64_t id = run.id;
    // Its own token, so that the dictionary alone can be stopped at its time limit.
    const CancelToken task = run.token.child();
    const auto end = std::make_shared<std::atomic<TaskEnd>>(TaskEnd::Running);
    const bool styled = run.styled.has_value();
    const double queued = taskTracing() ? traceMicros() : 0;
    QRunnable* runnable = QRunnable::create(handedOver([this, id, position,
                                                           dict = run.dicts[position], task, end,
                                                           request = run.request, styled, fit,
                                                           again, queued] {
        const int traced = static_cast<int>(position);
        if (queued > 0)
            traceSpan("queued", traced, queued, traceMicros());
        const CancelScope scope(task);
        if (task.isCancelled())
            return;
        postToThreadOf(
            this, [this, id, position, task, end] { dictStarted(id, position, task, end); });
        const double began = queued > 0 ? traceMicros() : 0;
        const double cpu = queued > 0 ? traceThreadCpuMicros() : 0;
        auto outcome = std::make_shared<DictOutcome>(styled
                ? searchStyledInDict(*dict, request, fit)
                : searchOneDict(*dict, request));
        const double searched = queued > 0 ? traceMicros() : 0;
        if (queued > 0)
            traceSpan(
                again ? "again" : "search", traced, began, searched, traceThreadCpuMicros() - cpu);
        TaskEnd running = TaskEnd::Running;
        if (!end->compare_exchange_strong(running, TaskEnd::Searched)) {
            mPool.reserveThread();
            return;
        }
        if (task.isCancelled())
            return;
        // Delivered on the service's thread; dropped with the service.
        postToThreadOf(this, [this, id, position, outcome, searched] {
            if (searched > 0)
                traceSpan("handover", static_cast<int>(position), searched, traceMicros());
            dictFinished(id, position, outcome);
        });
    }));
    mPool.start(runnable);
}

void SearchService::cancel()
{
    if (!mRun)
        return;
    mRun->token.cancel();
    mRun.reset();
    setBusy(false);
}

void SearchService::waitForDone()
{
    mPool.waitForDone();
}

void SearchService::setDictTimeLimit(std::chrono::milliseconds limit)
{
    mDictTimeLimit = limit;
}

void SearchService::dictStarted(uint64_t request, size_t position, const CancelToken& task,
    const std::shared_ptr<std::atomic<TaskEnd>>& end)
{
    QTimer::singleShot(mDictTimeLimit, this, [this, request, position, task, end] {
        TaskEnd running = TaskEnd::Running;
        if (!end->compare_exchange_strong(running, TaskEnd::GivenUp))
            return;
        // Told to stop; whatever it finds later is dropped, and a thread of the pool takes its
        // place, so a dictionary deaf to its token holds up no other search.
        task.cancel();
        mPool.releaseThread();
        if (!mRun || mRun->id != request || !mRun->awaits(position))
            return;
        auto outcome = std::make_shared<DictOutcome>();
        outcome->failure = QCoreApplication::translate("Yomira", "no answer within %1 s")
                               .arg(QLocale().toString(mDictTimeLimit.count() / 1000.0));
        dictFinished(request, position, outcome);
    });
}

void SearchService::dictFinished(
    uint64_t request, size_t position, const std::shared_ptr<DictOutcome>& outcome)
{
    if (!mRun || mRun->id != request || mRun->token.isCancelled() || !mRun->awaits(position))
        return;
    const TraceSpan span("join", static_cast<int>(position));
    Run& run = *mRun;
    run.waiting[position] = outcome;
    const size_t before = run.merged;
    while (run.merged < run.dicts.size() && run.waiting[run.merged]) {
        if (!joinNext(run))
            break;
        ++run.merged;
    }
    if (run.merged == run.dicts.size()) {
        endRun();
        return;
    }
    if (run.merged > before && !run.styled)
        emit progressed(request, snapshotOf(run.merge.results()));
}

bool SearchService::joinNext(Run& run)
{
    CZDict& dict = *run.dicts[run.merged];
    DictOutcome outcome = std::move(*run.waiting[run.merged]);
    run.waiting[run.merged].reset();
    if (!run.styled) {
        run.merge.add(dict, std::move(outcome));
        return true;
    }
    if (run.styled->needsSearchAgain(dict, outcome)) {
        startTask(run, run.merged, run.styled->fitFor(dict), true);
        return false;
    }
    run.styled->add(dict, std::move(outcome));
    return true;
}

void SearchService::endRun()
{
    const TraceSpan span("finish", -1);
    const std::unique_ptr<Run> run = std::move(mRun);
    if (run->styled) {
        const int64_t entries = run->closesText ? run->styled->finish(false) : 0;
        emit styledFinished(run->id, entries, StyledText(std::move(run->text)));
    } else {
        emit finished(run->id, std::make_shared<const RequestResults>(run->merge.take()));
    }
    // A listener may have started the next request already.
    if (!mRun)
        setBusy(false);
}
