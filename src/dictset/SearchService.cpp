#include "dictset/SearchService.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QThread>

#include "dictset/DictOwner.h"
#include "dictset/HeadwordMerge.h"
#include "dictset/StyledSearch.h"
#include "engine/StyleTextHandler.h"

namespace {

// Dictionary searches mostly wait for the disk or walk memory: a few at once are enough.
constexpr int kMostTasks = 4;
// The room of a styled request's text (as the windows' own look-ups had).
constexpr int64_t kStyledTextBytes = 0x20000;
constexpr int64_t kStyledTextRuns = 10000;

// Each listener gets its own copy of the results so far; the service keeps merging its own.
SearchService::Results snapshotOf(const RequestResults& results)
{
    auto copy = std::make_shared<RequestResults>();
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

struct SearchService::Run {
    uint64_t id;
    CancelToken token;
    std::vector<CZDict*> dicts;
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
};

SearchService::SearchService(CDictOwner& owner, QObject* parent)
    : QObject(parent)
    , mOwner(owner)
{
    mPool.setMaxThreadCount(std::min(kMostTasks, std::max(QThread::idealThreadCount(), 1)));
}

SearchService::~SearchService()
{
    cancel();
    mPool.waitForDone();
}

uint64_t SearchService::submit(const SearchRequest& request)
{
    return start(std::make_unique<Run>(Run { 0, CancelToken(), dictsToSearch(mOwner, request), {},
        0, HeadwordMerge(request.settings.mode), request, nullptr, std::nullopt, false }));
}

uint64_t SearchService::submitStyled(const SearchRequest& request)
{
    auto text = std::make_unique<CStyleTextHandler>(kStyledTextBytes, kStyledTextRuns);
    std::vector<CZDict*> dicts;
    const bool reachesDicts = styledSearchReachesDicts(mOwner, request, *text);
    if (reachesDicts)
        dicts = dictsToSearch(mOwner, request);
    auto run = std::make_unique<Run>(Run { 0, CancelToken(), std::move(dicts), {}, 0,
        HeadwordMerge(request.settings.mode), request, std::move(text), std::nullopt,
        reachesDicts });
    run->styled.emplace(request, *run->text);
    return start(std::move(run));
}

uint64_t SearchService::start(std::unique_ptr<Run> run)
{
    const bool wasBusy = isBusy();
    if (mRun)
        mRun->token.cancel();
    run->id = ++mLastRequest;
    run->waiting.resize(run->dicts.size());
    const uint64_t id = run->id;
    for (size_t position = 0; position < run->dicts.size(); ++position)
        startTask(*run, position, run->styled ? kFirstStyledFit : 0);
    mRun = std::move(run);
    if (!wasBusy)
        emit busyChanged(true);
    if (mRun->dicts.empty())
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                if (mRun && mRun->id == id)
                    endRun();
            },
            Qt::QueuedConnection);
    return id;
}

void SearchService::startTask(const Run& run, size_t position, int16_t fit)
{
    const uint64_t id = run.id;
    const CancelToken token = run.token;
    CZDict* dict = run.dicts[position];
    const bool styled = run.styled.has_value();
    mPool.start([this, id, position, dict, token, request = run.request, styled, fit] {
        const CancelScope scope(token);
        if (token.isCancelled())
            return;
        auto outcome = std::make_shared<DictOutcome>(styled
                ? searchStyledInDict(*dict, request, fit)
                : searchOneDict(*dict, request));
        if (token.isCancelled())
            return;
        // Delivered on the service's thread; dropped with the service.
        QMetaObject::invokeMethod(
            this, [this, id, position, outcome] { dictFinished(id, position, outcome); },
            Qt::QueuedConnection);
    });
}

void SearchService::cancel()
{
    if (!mRun)
        return;
    mRun->token.cancel();
    mRun.reset();
    emit busyChanged(false);
}

void SearchService::waitForDone()
{
    mPool.waitForDone();
}

void SearchService::dictFinished(
    uint64_t request, size_t position, const std::shared_ptr<DictOutcome>& outcome)
{
    if (!mRun || mRun->id != request || mRun->token.isCancelled())
        return;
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
    const int16_t fit = run.styled->fitFor(dict);
    if (outcome.shortestFit != fit && !outcome.failure) {
        // Searched ahead of the dictionaries before it, which now ask for a longer match.
        startTask(run, run.merged, fit);
        return false;
    }
    run.styled->add(dict, std::move(outcome));
    return true;
}

void SearchService::endRun()
{
    const std::unique_ptr<Run> run = std::move(mRun);
    if (run->styled) {
        const int64_t entries = run->closesText ? run->styled->finish(false) : 0;
        emit styledFinished(run->id, entries, StyledText(std::move(run->text)));
    } else {
        emit finished(run->id, std::make_shared<const RequestResults>(run->merge.take()));
    }
    // A listener may have started the next request already.
    if (!mRun)
        emit busyChanged(false);
}
