#pragma once

// Builds the indexes of dictionaries on a background thread while the program stays usable.
// The dictionaries of a run are out of the owner's list until it ends, so no new search reaches
// them, and each is held for searching while its index is built, so a search that began before
// it left the list ends first. At the end, in one call on the main thread, they are appended
// again, every main window hears FinishProgress, dictListIsModified is emitted with the
// indexer, and the success alert names the first dictionary indexed.
//
//   indexer.run();                  // every listed dictionary without an index
//   indexer.initDict(std::move(d)); // one dictionary that is not in the list
//
// A request made while a run is busy waits for its end and is then handled, together with the
// other waiting requests, in one further run.

#include <atomic>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>
#include <QThread>

#include "dictset/MProgress.h"
#include "util/process/CancelToken.h"

class CDictOwner;
class CZDict;

class Indexer : public ProgressTarget {
    Q_OBJECT

public:
    explicit Indexer(CDictOwner& owner, QObject* parent = nullptr);
    // Waits for a running thread; the dictionaries it held are destroyed with it.
    ~Indexer() override;
    // Waits until the thread of a run has ended; the run's end still comes through the event
    // loop. Main thread only.
    void waitForThread();

    bool isBusy() const { return mBusy; }
    // The reporter: the windows read its status text and percentage.
    const MProgress& progress() const { return mProgress; }

    // Takes every listed dictionary without an index out of the list, from the last position
    // to the first, and indexes them in that order. Main thread only.
    void run();
    // Indexes the dictionary, which must not be in the list; null does nothing. Any thread.
    void initDict(std::shared_ptr<CZDict> dict);
    // Asks the running run to stop (its own token: searches and other jobs go on); the
    // dictionaries not yet indexed are dropped as failed. Nothing when no run is busy.
    void cancel();

    // The reporter's calls, on the main thread.
    void start() override;
    void update() override;
    void setInfo(const QString& line) override;
    // Nothing: the run's end reaches the windows from endRun, with the dictionaries back.
    void finished() override { }

signals:
    // The list changed at the end of a run; the poster is the indexer.
    void dictListIsModified(QObject* poster);
    // A run is over and its thread joined; isBusy is false.
    void runEnded();

private:
    // Takes the listed dictionaries without an index out of the list, last position first.
    void takeUnindexed(std::vector<std::shared_ptr<CZDict>>& dicts);
    void startRun(std::vector<std::shared_ptr<CZDict>> dicts);
    // The thread body: builds each index, destroying the dictionaries that fail.
    void finishLoadDictionaries();
    // On the main thread once the thread is done: the dictionaries back into the list, the
    // windows refreshed, the notification, the alert; then the waiting requests.
    void endRun();

    CDictOwner& mOwner;
    MProgress mProgress { this };
    std::vector<std::shared_ptr<CZDict>> mDictList; // null for those whose index failed
    std::atomic<bool> mBusy { false };
    std::unique_ptr<QThread> mThread;
    // The running run's token; each run gets a new one.
    CancelToken mCancel;
    // Requests made while busy.
    std::vector<std::shared_ptr<CZDict>> mWaiting;
    bool mRunWaiting = false;
};
