#include "dictset/Indexer.h"

#include <algorithm>
#include <utility>

#include <QScopeGuard>
#include <QStringList>

#include "dictset/DictOwner.h"
#include "dictset/DictSetLogging.h"
#include "dictset/FreedMemory.h"
#include "dictset/InstallAlerts.h"
#include "kanji/KanjiDict.h"
#include "util/process/ThreadHandOff.h"
#include "util/process/Timing.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

Indexer::Indexer(CDictOwner& owner, QObject* parent)
    : ProgressTarget(parent)
    , mOwner(owner)
{
}

Indexer::~Indexer()
{
    waitForThread();
}

void Indexer::waitForThread()
{
    if (mRun)
        mRun->waitUntilEnded();
}

void Indexer::run()
{
    if (mBusy) {
        mRunWaiting = true;
        return;
    }
    std::vector<std::shared_ptr<CZDict>> dicts;
    takeUnindexed(dicts);
    if (dicts.empty())
        profileMark("Indexer::nothing to do", true);
    startRun(std::move(dicts));
}

void Indexer::takeUnindexed(std::vector<std::shared_ptr<CZDict>>& dicts)
{
    // From the end, so the positions still to visit stay valid.
    for (int index = mOwner.Count() - 1; index >= 0; --index) {
        const CZDict* dict = mOwner.GetDict(index);
        if (dict && !dict->IsIndexed())
            dicts.push_back(mOwner.RemoveAt(index));
    }
}

void Indexer::initDict(std::shared_ptr<CZDict> dict, Report report)
{
    if (!dict)
        return;
    // The requests and the run list belong to the main thread.
    runOnMainThreadBlocking([&] {
        if (report == Report::InstallAlert)
            mInstallAlerts.push_back(dict.get());
        if (mBusy) {
            mWaiting.push_back(std::move(dict));
            return;
        }
        std::vector<std::shared_ptr<CZDict>> dicts;
        dicts.push_back(std::move(dict));
        startRun(std::move(dicts));
    });
}

void Indexer::rebuildKanjidic(std::shared_ptr<CZDict> kanjiDict)
{
    if (!kanjiDict)
        return;
    if (mBusy) {
        mKanjiWaiting = std::move(kanjiDict);
        return;
    }
    const char* path = kanjiDict->GetPath();
    mKanjiRebuild = KanjiRebuild { kanjiDict, path ? path : "", nullptr };
    startRun({});
}

void Indexer::cancel()
{
    mCancel.cancel();
}

void Indexer::startRun(std::vector<std::shared_ptr<CZDict>> dicts)
{
    toMainWindows(WindowMessage::UpdateDictList);
    mDictList = std::move(dicts);
    mBusy = true;
    mCancel = CancelToken();
    mRun.emplace(
        [this] {
            const auto ended = qScopeGuard([this] { postToThreadOf(this, [this] { endRun(); }); });
            if (mKanjiRebuild)
                mKanjiRebuild->built
                    = TKanjiDict::BuildApart(mKanjiRebuild->path.c_str(), &mProgress);
            finishLoadDictionaries();
        },
        mCancel);
}

void Indexer::finishLoadDictionaries()
{
    for (std::shared_ptr<CZDict>& dict : mDictList) {
        // A search that began before the dictionary left the list ends before its index changes.
        const auto held = dict->HoldForChange();
        if (!dict->MakeIndex(&mProgress)) {
            mOwner.SetAsideFailed(*dict);
            dict.reset();
        }
    }
}

void Indexer::endRun()
{
    mRun->waitUntilEnded();
    mRun.reset();
    adoptKanjiRebuild();

    QStringList indexed;
    QStringList installed;
    for (std::shared_ptr<CZDict>& dict : mDictList) {
        if (!dict)
            continue;
        const QString name = QString::fromUtf8(dict->GetName());
        const bool alert = std::erase(mInstallAlerts, dict.get()) > 0;
        mOwner.AddTakenDict(std::move(dict));
        if (!dict)
            (alert ? installed : indexed) << name;
        dict.reset(); // refused by a full list
    }
    mDictList.clear();
    // Those that failed are gone; their entries would only match a later allocation.
    std::erase_if(mInstallAlerts, [this](const CZDict* asked) {
        return std::ranges::find_if(mWaiting, [asked](const auto& waiting) {
            return waiting.get() == asked;
        }) == mWaiting.end();
    });
    toMainWindows(WindowMessage::FinishProgress);
    if (!indexed.isEmpty()) {
        toMainWindows(WindowMessage::SetStatus,
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "Indexed and added: %1"))
                .arg(indexed.join(QStringLiteral(", "))));
    }
    profileMark("finishLoadDictionaries thread done", true);
    emit dictListIsModified(this);
    for (const QString& name : installed) {
        postToThreadOf(this, [name] { showInstallSuccessAlert(name.toUtf8().constData()); });
    }
    mBusy = false;
    returnFreedMemory();
    emit runEnded();

    // A listener (a folder change that waited) may have started the next run: what waits stays
    // queued for that run's end, or this run's call would be replaced under it.
    if (mBusy || (mWaiting.empty() && !mRunWaiting && !mKanjiWaiting))
        return;
    std::vector<std::shared_ptr<CZDict>> waiting = std::move(mWaiting);
    mWaiting.clear();
    if (std::shared_ptr<CZDict> kanjiDict = std::move(mKanjiWaiting)) {
        const char* path = kanjiDict->GetPath();
        mKanjiRebuild = KanjiRebuild { std::move(kanjiDict), path ? path : "", nullptr };
    }
    if (std::exchange(mRunWaiting, false))
        takeUnindexed(waiting);
    startRun(std::move(waiting));
}

void Indexer::adoptKanjiRebuild()
{
    if (!mKanjiRebuild)
        return;
    const KanjiRebuild rebuild = std::exchange(mKanjiRebuild, std::nullopt).value();
    auto* kanjiDict = dynamic_cast<TKanjiDict*>(rebuild.dict.get());
    KanjiOutcome outcome = KanjiOutcome::Failed;
    if (!rebuild.built) {
        if (mCancel.isCancelled())
            outcome = KanjiOutcome::Cancelled;
    } else if (kanjiDict) {
        // Waits for the searches already in it; the kanji panels read on this thread.
        const DictChangeHold change(*kanjiDict);
        kanjiDict->AdoptIndex(*rebuild.built);
        outcome = KanjiOutcome::Rebuilt;
    }
    emit kanjidicRebuilt(outcome);
}

void Indexer::start()
{
    // A status that is not UTF-8 goes as a null text: the windows keep the status they show.
    const std::string status = mProgress.Message();
    QString text;
    if (QByteArrayView(status).isValidUtf8())
        text = status.empty() ? QStringLiteral("") : QString::fromStdString(status);
    toMainWindows(WindowMessage::StartProgress, text);
}

void Indexer::update()
{
    toMainWindows(WindowMessage::UpdateProgress, {}, static_cast<int>(mProgress.GetValue()));
}

void Indexer::setInfo(const QString& line)
{
    toMainWindows(WindowMessage::SetStatus, line);
}
