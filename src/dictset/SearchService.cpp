#include "dictset/SearchService.h"

#include <algorithm>
#include <vector>

#include <QThread>

#include "dictset/DictOwner.h"
#include "dictset/HeadwordMerge.h"

namespace {

// Dictionary searches mostly wait for the disk or walk memory: a few at once are enough.
constexpr int kMostTasks = 4;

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
    const bool wasBusy = isBusy();
    if (mRun)
        mRun->token.cancel();
    auto run = std::make_unique<Run>(Run { ++mLastRequest, CancelToken(),
        dictsToSearch(mOwner, request), {}, 0, HeadwordMerge(request.settings.mode) });
    run->waiting.resize(run->dicts.size());
    const uint64_t id = run->id;
    const CancelToken token = run->token;
    for (size_t position = 0; position < run->dicts.size(); ++position) {
        CZDict* dict = run->dicts[position];
        mPool.start([this, id, position, dict, token, request] {
            const CancelScope scope(token);
            if (token.isCancelled())
                return;
            auto outcome = std::make_shared<DictOutcome>(searchOneDict(*dict, request));
            if (token.isCancelled())
                return;
            // Delivered on the service's thread; dropped with the service.
            QMetaObject::invokeMethod(
                this, [this, id, position, outcome] { dictFinished(id, position, outcome); },
                Qt::QueuedConnection);
        });
    }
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
        run.merge.add(*run.dicts[run.merged], std::move(*run.waiting[run.merged]));
        run.waiting[run.merged].reset();
        ++run.merged;
    }
    if (run.merged == run.dicts.size()) {
        endRun();
        return;
    }
    if (run.merged > before)
        emit progressed(request, snapshotOf(run.merge.results()));
}

void SearchService::endRun()
{
    const std::unique_ptr<Run> run = std::move(mRun);
    emit finished(run->id, std::make_shared<const RequestResults>(run->merge.take()));
    // A listener may have started the next request already.
    if (!mRun)
        emit busyChanged(false);
}
