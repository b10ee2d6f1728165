#include "dictset/Indexer.h"

#include <utility>

#include "dictset/DictOwner.h"
#include "dictset/DictSetLogging.h"
#include "dictset/InstallAlerts.h"
#include "util/process/Timing.h"
#include "util/process/UiBridge.h"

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
    if (mThread)
        mThread->wait();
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

void Indexer::initDict(std::shared_ptr<CZDict> dict)
{
    if (!dict)
        return;
    // The requests and the run list belong to the main thread.
    runOnMainThreadBlocking([&] {
        if (mBusy) {
            mWaiting.push_back(std::move(dict));
            return;
        }
        std::vector<std::shared_ptr<CZDict>> dicts;
        dicts.push_back(std::move(dict));
        startRun(std::move(dicts));
    });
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
    mThread.reset(QThread::create([this, cancel = mCancel] {
        const CancelScope run(cancel);
        finishLoadDictionaries();
    }));
    connect(mThread.get(), &QThread::finished, this, &Indexer::endRun, Qt::QueuedConnection);
    mThread->start();
}

void Indexer::finishLoadDictionaries()
{
    for (std::shared_ptr<CZDict>& dict : mDictList) {
        // A search that began before the dictionary left the list ends before its index changes.
        const auto held = dict->HoldForChange();
        if (!dict->MakeIndex(&mProgress)) {
            qCWarning(lcDictSet) << "Dropped" << dict->GetPath() << ": its index failed";
            dict.reset();
        }
    }
}

void Indexer::endRun()
{
    mThread->wait();
    mThread.reset();

    QString firstName;
    for (std::shared_ptr<CZDict>& dict : mDictList) {
        if (!dict)
            continue;
        const QString name = QString::fromUtf8(dict->GetName());
        mOwner.AddTakenDict(std::move(dict));
        if (!dict && firstName.isNull())
            firstName = name;
        dict.reset(); // refused by a full list
    }
    mDictList.clear();
    toMainWindows(WindowMessage::FinishProgress);
    profileMark("finishLoadDictionaries thread done", true);
    emit dictListIsModified(this);
    if (!firstName.isNull()) {
        QMetaObject::invokeMethod(
            this, [firstName] { showInstallSuccessAlert(firstName.toUtf8().constData()); },
            Qt::QueuedConnection);
    }
    mBusy = false;
    emit runEnded();

    if (mWaiting.empty() && !mRunWaiting)
        return;
    std::vector<std::shared_ptr<CZDict>> waiting = std::move(mWaiting);
    mWaiting.clear();
    if (std::exchange(mRunWaiting, false))
        takeUnindexed(waiting);
    startRun(std::move(waiting));
}

void Indexer::start()
{
    toMainWindows(WindowMessage::StartProgress, QString::fromStdString(mProgress.Message()));
}

void Indexer::update()
{
    toMainWindows(WindowMessage::UpdateProgress, {}, static_cast<int>(mProgress.GetValue()));
}

void Indexer::setInfo(const QString& line)
{
    toMainWindows(WindowMessage::SetStatus, line);
}
