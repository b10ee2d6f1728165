#include "dictset/SearchService.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include <QCoreApplication>
#include <QLocale>
#include <QRunnable>
#include <QThread>
#include <QTimer>

#include "dictset/DictOwner.h"
#include "dictset/HeadwordMerge.h"
#include "util/process/PoolHandOff.h"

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

    // The dictionary's outcome has not come in (nor been given up on).
    bool awaits(size_t position) const { return position >= merged && !waiting[position]; }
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
        // Its own token, so that the dictionary alone can be stopped at its time limit.
        const CancelToken task = token.child();
        const auto end = std::make_shared<std::atomic<TaskEnd>>(TaskEnd::Running);
        QRunnable* runnable = QRunnable::create([this, id, position, dict = run->dicts[position],
                                                    task, end, request] {
            takeOverFromPool();
            const CancelScope scope(task);
            if (task.isCancelled())
                return;
            QMetaObject::invokeMethod(
                this, [this, id, position, task, end] { dictStarted(id, position, task, end); },
                Qt::QueuedConnection);
            auto outcome = std::make_shared<DictOutcome>(searchOneDict(*dict, request));
            TaskEnd running = TaskEnd::Running;
            if (!end->compare_exchange_strong(running, TaskEnd::Searched)) {
                mPool.reserveThread();
                return;
            }
            if (task.isCancelled())
                return;
            // Delivered on the service's thread; dropped with the service.
            QMetaObject::invokeMethod(
                this, [this, id, position, outcome] { dictFinished(id, position, outcome); },
                Qt::QueuedConnection);
        });
        markPoolHandOff();
        mPool.start(runnable);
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
