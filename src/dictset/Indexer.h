#pragma once

// Builds the indexes of dictionaries on the shared pool while the program stays usable.
// The dictionaries of a run are out of the owner's list until it ends, so no new search reaches
// them, and each is held for searching while its index is built, so a search that began before
// it left the list ends first. At the end, in one call on the main thread, they are appended
// again, every main window hears FinishProgress, dictListIsModified is emitted with the
// indexer, and the windows' status line names the dictionaries indexed. Only an install the
// user asked for gets a success alert, one per install: the indexing the program starts itself
// (new files in the folder, the first start) must not stack modal alerts.
//
//   indexer.run();                  // every listed dictionary without an index
//   indexer.initDict(std::move(d)); // one dictionary that is not in the list
//   indexer.initDict(std::move(d), Indexer::Report::InstallAlert); // the user's install
//
// A request made while a run is busy waits for its end and is then handled, together with the
// other waiting requests, in one further run.
//
// The kanji dictionary is rebuilt apart (rebuildKanjidic): it stays listed and searchable with
// its old tables while the run builds new ones, which it takes at the run's end on the main
// thread, held alone for that moment.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "dictset/MProgress.h"
#include "util/process/CancelToken.h"
#include "util/process/PoolCall.h"

class CDictOwner;
class CZDict;
class TKanjiDict;

class Indexer : public ProgressTarget {
    Q_OBJECT

public:
    // The kanji dictionary took its rebuilt tables (Rebuilt), or kept its own because the run
    // was cancelled (Cancelled) or the kanjidic could not be converted or indexed (Failed).
    enum class KanjiOutcome { Rebuilt, Cancelled, Failed };
    Q_ENUM(KanjiOutcome)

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
    // How the end of a dictionary's indexing is told: in the windows' status line, or with
    // the success alert of an install.
    enum class Report { Status, InstallAlert };
    // Indexes the dictionary, which must not be in the list; null does nothing. Any thread.
    void initDict(std::shared_ptr<CZDict> dict, Report report = Report::Status);
    // Rebuilds the kanji dictionary, which stays listed, from its kanjidic; null does nothing.
    // kanjidicRebuilt tells the outcome. Main thread only.
    void rebuildKanjidic(std::shared_ptr<CZDict> kanjiDict);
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
    // The outcome of rebuildKanjidic.
    void kanjidicRebuilt(Indexer::KanjiOutcome outcome);

private:
    // Takes the listed dictionaries without an index out of the list, last position first.
    void takeUnindexed(std::vector<std::shared_ptr<CZDict>>& dicts);
    void startRun(std::vector<std::shared_ptr<CZDict>> dicts);
    // The kanji dictionary takes what the run built for it, held alone; on the main thread.
    void adoptKanjiRebuild();
    // The thread body: builds each index, destroying the dictionaries that fail.
    void finishLoadDictionaries();
    // On the main thread once the thread is done: the dictionaries back into the list, the
    // windows refreshed, the notification, the alert; then the waiting requests.
    void endRun();

    CDictOwner& mOwner;
    MProgress mProgress { this };
    std::vector<std::shared_ptr<CZDict>> mDictList; // null for those whose index failed
    // The dictionaries, running or waiting, whose end the install alert tells. Main thread.
    std::vector<const CZDict*> mInstallAlerts;
    std::atomic<bool> mBusy { false };
    std::optional<PoolCall> mRun;
    // The running run's token; each run gets a new one.
    CancelToken mCancel;
    // The kanji dictionary rebuilt by the running run: the dictionary, its kanjidic's path and,
    // once the run built it, the rebuild.
    struct KanjiRebuild {
        std::shared_ptr<CZDict> dict;
        std::string path;
        std::unique_ptr<TKanjiDict> built;
    };
    std::optional<KanjiRebuild> mKanjiRebuild;
    // Requests made while busy.
    std::vector<std::shared_ptr<CZDict>> mWaiting;
    std::shared_ptr<CZDict> mKanjiWaiting;
    bool mRunWaiting = false;
};
