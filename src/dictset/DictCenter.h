#pragma once

// The one object through which the program reaches the set of loaded dictionaries: it owns the
// dictionary owner and the background indexer, forwards list queries, activation, status lists
// and searches, watches the Dicts folder (dictionaries whose files went away are dropped, new
// files are opened and indexed in the background) and installs, converts and re-indexes
// dictionary files, and lists the user dictionary once it holds rows (an empty one is left out
// at the load). Every change of the set, order or state of dictionaries is announced by
// dictListIsModified, on the main thread, with the object that made it (the centre or the
// indexer).
//
//   DictCenter& center = DictCenter::sharedInstance();
//   center.startLoadingDicts();        // the window may show now; the indexer follows the load
//   center.whenLoaded(window, [] { ... });
//   center.installDict("/tmp/enamdict", {}, nullptr);
//
// Dictionaries are handed out as pointers the caller never frees; they stay valid while the
// dictionary is in the list.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "dictset/DictOwner.h"
#include "dictset/Indexer.h"
#include "dictset/InterlinearLayout.h"
#include "engine/prefs/UserDictList.h"
#include "japanese/EncodingTable.h"
#include "util/files/FolderWatcher.h"
#include "util/process/CancelToken.h"
#include "util/process/MainThreadGate.h"
#include "util/process/PoolCall.h"
#include "util/text/AttributedText.h"

class CProgressT;
class CResults;
class CStyleTextHandler;
struct ReverseFinders;

class DictCenter : public QObject {
    Q_OBJECT

public:
    // The language number that stands for the proper-name dictionaries (kind 'enam').
    static constexpr int kNamesLanguage = 4;
    // The 16-bit active flags of every list position.
    using StatusArray = std::span<int16_t, CDictOwner::kMaxDicts>;

    // The process's centre, made on the first call (on the main thread, during start-up); it
    // also becomes the word lists' finder of dictionaries by short name.
    static DictCenter& sharedInstance();

    // An owner with no dictionaries, the indexer, and a watcher on gDictsFolder when it names a
    // folder.
    explicit DictCenter(QObject* parent = nullptr);
    // stopBackgroundWork, then the owner with its dictionaries.
    ~DictCenter() override;

    // Before the application quits (main thread): a running start-up load is cancelled and
    // waited for (waitForLoad), the folder is no longer watched, the list changes that
    // conversion threads ask of the main thread are refused from now on, and the conversions
    // and the indexer's thread are waited for. A converted file stays in the Dicts folder, to
    // be opened at the next start.
    void stopBackgroundWork();
    // Asks the start-up load, the index build and each conversion running in the background to
    // stop, each through its own token; a half-built index is left for the next start.
    // Searches and other jobs go on.
    void cancelBackgroundWork();

    CDictOwner& owner() { return *mOwner; }
    Indexer& indexer() { return *mIndexer; }

    // --- The folder ---
    // Drops the dictionaries whose files are gone, opens the new files of gDictsFolder (no
    // subfolders) and starts the indexer for them; dictListIsModified when the list changed.
    // Files whose names say no dictionary kind are named in the log and the windows' status
    // line, with the naming rule (nameUnreadFiles). During an indexer run the change waits for
    // its end, during loadDicts for the load's.
    void folderIsChanged();
    // What the windows are told of the files in the Dicts folder whose names say no dictionary
    // kind: all their names, in one message, and how to name them.
    static QString unnamedFilesMessage(const QStringList& fileNames);

    // --- Queries ---
    int countDicts() const { return mOwner->Count(); }
    int numberOfDictionaries() const { return countDicts(); }
    int numberOfActiveDictionaries() const;
    int numberOfDisabledDictionaries() const;
    // kNamesLanguage counts the 'enam' dictionaries; another language those translating from or
    // to it.
    int countDicts(int language) const;
    // Source and target both the language.
    int countExplDicts(int language) const;
    bool hasDictsWithLang(int language) const;
    bool hasDictsWithLang(int first, int second) const;
    CZDict* getDict(int index) const { return mOwner->GetDict(index); }
    // The owner's reading index when the identifier is its stamp, else the first listed
    // dictionary of that stamp (the dictID of its result rows); null when none.
    CZDict* getDictByID(int32_t identifier) const;
    CZDict* getDictByName(const char* name) const { return mOwner->FindDict(name); }
    // A name equal ignoring case, or an EPWING book whose path holds the pattern, at once;
    // else the first dictionary not translating from Russian whose name holds the pattern
    // ignoring case. Null for a null pattern or none.
    CZDict* getDictByShortName(const char* pattern) const;
    // The path equal ignoring case; null when none.
    CZDict* dictAtPath(const QString& path) const;
    // Empty when there is no dictionary at the index.
    QString dictPathAtIndex(int index) const;
    int indexOfDict(const CZDict* dict) const { return mOwner->IndexOf(dict); }
    CZDict* activeDictionary(int n) const;
    CZDict* disabledDictionary(int n) const;
    // Among the active dictionaries with rows in the results, the position of the one at the
    // index; -1 when it is inactive or has none.
    int resultiveIndexOfDictIndex(const RequestResults& results, int index) const;
    // The data folder's "list/wordList.txt" (empty without a data folder); a Dicts/wordList.txt
    // of an earlier version is moved there when none is there yet.
    std::string wordListFile() const;
    bool canIndex() const { return !mIndexer->isBusy(); }

    // --- Activation and status ---
    void setActive(int index, bool active) { mOwner->SetActive(index, active); }
    void setActiveAll(bool active);
    // -1 activates all; kNamesLanguage exactly the 'enam' dictionaries; another language those
    // of it that are explanatory (expl) or translating (not expl), and never the 'enam' ones.
    void setActiveByLang(int language, bool explanatory);
    // The dictionaries setActiveByLang would activate, in list order; no flag changes.
    std::vector<const CZDict*> dictsByLang(int language, bool explanatory) const;
    std::string dictStatus() const { return mOwner->StatusList(); }
    // The active flags into values (0 past the list): the count.
    int dictStatus(StatusArray values) const;
    int setDictStatus(StatusArray values);
    // LoadStatus, then dictListIsModified: 1 when LoadStatus answered non-zero.
    int16_t loadDictStatus(const char* statusList, bool reorder);
    // The list's flags and order as the user left them, into the settings at once: the
    // command-line search reads them while the window runs.
    void saveDictStatus();
    bool searchTillSuccess() const { return mOwner->SearchTillSuccess(); }
    void setSearchTillSuccess(bool flag) { mOwner->SetSearchTillSuccess(flag); }

    // --- Searches ---
    int64_t doSearch(const QString& query, CStyleTextHandler& output, CProgressT* progress);
    int64_t doSearch(const SearchRequest& request, CStyleTextHandler& output, CProgressT* progress);
    // The search in that dictionary alone, active or not; no active flag changes. 0 when the
    // dictionary is not listed.
    int64_t doSearch(
        const QString& query, CZDict* dict, CStyleTextHandler& output, CProgressT* progress);
    int doKanjiSearch(const QString& query, std::span<int32_t> kanji);
    // The names dictionary ("enamdict")'s first entry line beginning with the longest known
    // start of the Shift-JIS text, matched at word starts, as Shift-JIS into buffer (length
    // bytes with its NUL): the line's length, 0 when there is no names dictionary or no such
    // line. fitLen (may be null) gets the bytes of the text matched, 0 when none.
    //   tryTranslateAsName("かやの谷へ行く", &fit, line, 256)
    //       -> "かやの谷 [かやのだに] /(p) Kayanodani/", fit 8
    int64_t tryTranslateAsName(
        const char* text, int16_t* fitLen, char* buffer, int16_t length) const;
    // "gloss\treading" of the entry of the EDICT dictionary ("edict") whose headword, else
    // reading, is the word (CDictIndex::FindOwnEntry); nothing without one. Any thread.
    //   edictOwnEntry("コーヒー") -> "coffee\tコーヒー" (of "珈琲 [コーヒー]")
    std::optional<QString> edictOwnEntry(const QString& word) const;
    // The reverse-translation file "edict.r" is in the data folder.
    bool canTranslate();

    // --- Translation (DictCenterTranslate.cpp) ---
    // The text word by word in columns of reading, word and gloss, rows wrapped to the frame
    // width in points (the text view's Transliterate command); the reverse-translation files
    // are built on first use. Nothing for an empty text. Any thread: translations take turns;
    // a cancelled job's stops early (layOutInterlinear).
    std::optional<AttributedText> translate(
        const QString& text, int frameWidth, const LayoutProgress& progressed = {});
    // The first reading of the word (firstReadingOfWord): "本" gives "ほん".
    std::optional<QString> transliterate(const QString& word) const;
    // The centre's two reverse-translation finders, made on first use.
    ReverseFinders& reverseFinders();

    // --- Loading and list changes ---
    // The start-up load at once on the calling thread (tools, tests): the number loaded, then
    // dictsLoaded. The indexer is not started.
    int loadDicts();
    // The start-up load with the windows up (main thread): the kanji and user dictionaries at
    // once (CDictOwner::BeginLoad), the rest on a worker into a list of its own, which takes
    // its place whole on the main thread at the end; then dictListIsModified, dictsLoaded and
    // the indexer for what has no index (not after a cancelled load). Until then the list
    // holds the kanji dictionary alone and the folder's changes wait.
    void startLoadingDicts();
    // A load started by startLoadingDicts has not ended.
    bool isLoading() const { return mLoad != nullptr; }
    // The call on the main thread once no load is running: at once when none is, else at the
    // load's end, unless the context is destroyed first.
    void whenLoaded(const QObject* context, std::function<void()> call);
    // Main thread: waits for the running load and ends it at once, without the event loop.
    void waitForLoad();
    int16_t loadDict(const char* name) { return mOwner->LoadDict(name, nullptr); }
    // Starts the indexer when a listed dictionary has no index.
    void runIndexerThread();
    bool deleteDict(const CZDict* dict) { return mOwner->DeleteDict(indexOfDict(dict)); }
    bool deleteDictAtIndex(int index) { return mOwner->DeleteDict(index); }
    bool moveDict(int from, int to) { return mOwner->MoveDict(from, to); }

    // --- State and the word list ---
    // At termination: the status list, the preferences, then the study list's place and marks.
    void saveState();
    // The line as the word list takes it: blanks, tabs and line ends cut at both ends.
    static QString wordListLine(const QString& line);

    // --- Installation and re-indexing (DictCenterInstall.cpp) ---
    // A file whose name gives a dictionary kind, confirmed by the user (replace or install).
    bool canInstallDict(const QString& path);
    // Installs one file into the Dicts folder under the name (the source's file name when
    // empty; only a plain file name is taken): a DSL file is converted to UTF-8 ".dsl8", a
    // dictd ".dict.dz" with its ".index" becomes a StarDict dictionary, a kanjidic replaces
    // the kanji dictionary's file, a Wadoku file not in Shift-JIS X0213 is converted on a
    // thread of its own; any other is copied, opened and indexed with the reporter (the main
    // window's bar when null). An extraction folder (an unpacked archive below the system's
    // temporary folder) is removed after a Wadoku conversion of a source inside it. True when
    // a dictionary was opened or the conversion started.
    bool installDict(const QString& source, const QString& name, CProgressT* progress,
        const QString& extractionFolder = {});
    // A StarDict dictionary where it stays (its folder or data file): indexed at once, put in
    // the place of one of that file name or appended.
    bool installStartDict(const QString& path);
    // The folder's first entry whose name holds ".dict" (ignoring case); empty when none.
    static QString mainStarDictFileInFolder(const QString& folder);
    // Rebuilds the index of the listed dictionary of that file name: a StarDict's catalog at
    // once, any other on the indexer (the kanji dictionary staying listed meanwhile). False
    // when none is listed.
    bool reIndex(const QString& path);
    // Drops the indexes of the dictionaries at the positions (EPWING books and StarDict
    // dictionaries left alone, the kanji dictionary rebuilt apart) and runs the indexer.
    bool reIndexSet(const QList<int>& positions);
    bool canReIndexSet(const QList<int>& positions) const;
    // The extension is "zip", "bz2", "gz" or "tar", ignoring case.
    static bool isArchivePath(const QString& path);
    // The installation alerts for the path, shown from the main thread without waiting.
    void failAlert(const QString& path);
    void successAlert(const QString& path);

signals:
    void dictListIsModified(QObject* poster);
    // A load of the set ended; the list is the set's (main thread).
    void dictsLoaded();

protected:
    // The worker's part of startLoadingDicts: FinishLoad into the staging owner. Tests hold
    // it back; a class that replaces it calls stopBackgroundWork in its own destructor.
    virtual int loadOnWorker(
        CDictOwner& staging, CDictOwner::LoadStart start, const CancelToken& cancel);

private:
    // installDict's steps.
    bool installKanjidic(const QString& source, const QString& destination, CProgressT* progress);
    bool installDictd(const QString& source);
    // The status line, or the alert and the end of the program, after a kanjidic rebuild.
    void kanjidicRebuilt(Indexer::KanjiOutcome outcome);
    void convertAndCreate(const QString& source, const QString& destination,
        CFStringEncoding encoding, const QString& extractionFolder);
    // Copies the source into the destination's place in one step: false (after the copy-error
    // panel) when the copy failed.
    bool copyIntoPlace(const QString& source, const QString& destination);
    // Takes the listed dictionary of that file name out, with its ".idxn" file.
    void dropInstalled(const QString& destination);
    // A folder change waits while an installation writes into the Dicts folder.
    void endInstall();
    // The list is the set's now: what waited for the load runs. A complete load names the
    // files of the folder it could not read for their names, as each start does.
    void loadEnded(bool complete);
    // Names, in one status line, the unread files of a scan that are not named yet; a file
    // stays named while it is there, and is named again when it comes back.
    void nameUnreadFiles(const std::vector<std::string>& unread);
    // The background load's list takes its place (main thread).
    void endBackgroundLoad();
    // The user dictionary went from no rows to some: it is listed (CDictOwner::ListUserDict),
    // or, while the set loads, at the load's end.
    void listUserDict();
    class UserDictRowsWatcher;

    std::unique_ptr<CDictOwner> mOwner;
    std::unique_ptr<Indexer> mIndexer;
    std::unique_ptr<DRFileNotificationSubscription> mWatcher;
    // A burst of changes becomes one folderIsChanged.
    QTimer mFolderTimer;
    bool mFolderChangeWaiting = false;
    // The files of the folder named as no dictionary that are still there.
    std::set<std::string> mUnnamedReported;
    // The load writes into the folder (the kanjidic's copy, conversions, indexes) and lets
    // events run while it does: a rescan then would open its half-made files a second time.
    bool mLoading = false;
    // startLoadingDicts's worker, its token and the staging owner it fills.
    struct BackgroundLoad {
        std::unique_ptr<CDictOwner> staging;
        CDictOwner::LoadStart start;
        CancelToken cancel;
        // Set by the worker as it ends, before its end is queued to the main thread.
        std::atomic<bool> finished { false };
        std::optional<PoolCall> run;
    };
    std::unique_ptr<BackgroundLoad> mLoad;
    // What installs and conversions on other threads ask of the main thread.
    MainThreadGate mMainThread;
    std::atomic<int> mInstalling { 0 };
    struct Conversion {
        PoolCall run;
        CancelToken cancel;
    };
    std::vector<Conversion> mConversions;
    std::atomic<bool> mCanTranslate { false };
    // Shared only so that it may stay an incomplete type here; translations hold the mutex.
    std::shared_ptr<ReverseFinders> mReverseFinders;
    std::mutex mTranslating;
    // Last: the watcher this centre installed goes first.
    const UserDictWatcher::Installed mUserDictWatcher;
};
