/*
 * Keeps the program's list of dictionaries in step with the files on disk and answers questions
 * about it. Queries, activation and searches go to the one CDictOwner, mostly as walks over its
 * positions. Loading, indexing and conversion run on other threads, and their results enter the
 * list on the main thread. A start-up load fills a staging owner, which endBackgroundLoad adopts
 * before loadEnded lets the waiting work run. mLoading, mInstalling and the indexer's busy state
 * hold folder rescans back; mFolderChangeWaiting remembers that one is due. Call
 * stopBackgroundWork before the program ends, since the shared centre is not destroyed.
 */
#include "dictset/DictCenter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

#include "dictset/DictSetLogging.h"
#include "dictset/FreedMemory.h"
#include "engine/dict/Results.h"
#include "engine/names/DictKinds.h"
#include "engine/prefs/StudyListService.h"
#include "engine/prefs/WordListServices.h"
#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"
#include "util/process/ThreadHandOff.h"
#include "util/process/Timing.h"
#include "util/process/UiBridge.h"
#include "util/text/CStrings.h"
#include "util/text/StringUtils.h"
#include "util/text/YomiraText.h"

namespace {

// A changed folder rarely changes alone: a copy, an unpacked archive or a move touch it
// several times in a row.
constexpr int kFolderSettleMilliseconds = 300;

// Lets code that knows only DictByShortNameFinder reach the centre's lookup. It keeps a plain
// reference, so the centre must outlive it; sharedInstance meets this by never deleting its
// centre.
class CenterFinder : public DictByShortNameFinder {
public:
    explicit CenterFinder(const DictCenter& center)
        : mCenter(center)
    {
    }
    CDict* find(const char* shortName) const override
    {
        return mCenter.getDictByShortName(shortName);
    }

private:
    const DictCenter& mCenter;
};

// A null text answers false. The pattern is not checked here: getDictByShortName has already
// turned a null one away.
bool containsNoCase(const char* text, const char* pattern)
{
    return text && strcasestrWrapper(text, pattern);
}

} // namespace

// Only passes the news on. The list itself is changed later by listUserDict, in a call posted to
// the centre's thread, so whoever adds the rows never touches the list from here.
class DictCenter::UserDictRowsWatcher : public UserDictWatcher {
public:
    explicit UserDictRowsWatcher(DictCenter& center)
        : mCenter(&center)
    {
    }
    void firstRowsAdded() const override
    {
        // On the centre's thread, which owns the list, once the change of the rows is over.
        if (DictCenter* center = mCenter)
            postToThreadOf(center, [center] { center->listUserDict(); });
    }

private:
    // Centres made and destroyed out of order (tests) may put this watcher back after its
    // centre is gone.
    QPointer<DictCenter> mCenter;
};

DictCenter& DictCenter::sharedInstance()
{
    // The initializer of a static local runs once even when several threads arrive together, so
    // exactly one centre is made and the finder is installed once, before any caller gets the
    // reference.
    static DictCenter* const center = [] {
        auto* made = new DictCenter; // lives as long as the process
        DictByShortNameFinder::install(std::make_shared<const CenterFinder>(*made));
        return made;
    }();
    return *center;
}

DictCenter::DictCenter(QObject* parent)
    : QObject(parent)
    , mOwner(std::make_unique<CDictOwner>())
    , mIndexer(std::make_unique<Indexer>(*mOwner))
    , mUserDictWatcher(std::make_shared<const UserDictRowsWatcher>(*this))
{
    profileMark("DictCenter::init in ", false);
    connect(mIndexer.get(), &Indexer::dictListIsModified, this, &DictCenter::dictListIsModified);
    connect(mIndexer.get(), &Indexer::kanjidicRebuilt, this, &DictCenter::kanjidicRebuilt);
    // The flag is cleared before the call because folderIsChanged may have to set it again, for
    // instance when an installation is still under way. Clearing it afterwards would lose that
    // second wait.
    connect(mIndexer.get(), &Indexer::runEnded, this, [this] {
        if (std::exchange(mFolderChangeWaiting, false))
            folderIsChanged();
    });
    profileMark("DictCenter::init  out", false);

    // Starting a running timer begins its interval anew, so the rescan comes 300 ms after the last
    // notification: changes at 0, 100 and 250 ms give one call at about 550 ms.
    mFolderTimer.setSingleShot(true);
    mFolderTimer.setInterval(kFolderSettleMilliseconds);
    connect(&mFolderTimer, &QTimer::timeout, this, &DictCenter::folderIsChanged);
    if (!gDictsFolder.empty()) {
        mWatcher
            = DRFileNotificationSubscription::initForDirectory(QString::fromStdString(gDictsFolder),
                [this](DRFileNotificationSubscription&) { mFolderTimer.start(); });
    }
    // Called for its side effect: it sets mCanTranslate from what the data folder holds now.
    canTranslate();
    // The study list's lists and place, which the JLPT page and the player take from here on.
    StudyListService::current()->ensureCreated();
}

// The workers use this object and its members, so they must have ended before the members are
// destroyed.
DictCenter::~DictCenter()
{
    stopBackgroundWork();
}

void DictCenter::stopBackgroundWork()
{
    // Cancelling first keeps the wait short. waitForLoad then runs the normal end of the load,
    // signals included, but as a cancelled one: no scan for unread files and no indexer run.
    if (mLoad) {
        mLoad->cancel.cancel();
        waitForLoad();
    }
    // The order matters: ending the load may start the folder timer, and so may the watcher. With
    // both out of the way, the stop below is final.
    mWatcher.reset();
    mFolderTimer.stop();
    // A conversion thread may be waiting for the main thread, which is about to wait for it.
    mMainThread.close();
    for (Conversion& conversion : mConversions)
        conversion.run.waitUntilEnded();
    mConversions.clear();
    mIndexer->waitForThread();
}

// Only asks, and returns without waiting. The load still ends through endBackgroundLoad, and
// mConversions keeps its entries; stopBackgroundWork is the call that waits.
void DictCenter::cancelBackgroundWork()
{
    if (mLoad)
        mLoad->cancel.cancel();
    for (const Conversion& conversion : mConversions)
        conversion.cancel.cancel();
    mIndexer->cancel();
}

// Works in two passes, first removals and then additions, and announces both with one signal. A
// call that comes too early only leaves the flag, which is taken up again at the end of an indexer
// run or of a load.
void DictCenter::folderIsChanged()
{
    // The files of the dictionaries being indexed or installed must not be opened a second
    // time.
    if (mIndexer->isBusy() || mInstalling > 0 || mLoading) {
        mFolderChangeWaiting = true;
        return;
    }
    int removed = 0;
    // Runs from the end because a deletion moves the later dictionaries down one position. Going
    // upwards, the dictionary after each removed one would be skipped.
    for (int index = mOwner->Count() - 1; index >= 0; --index) {
        const CZDict* dict = mOwner->GetDict(index);
        // The user dictionary's rows are the model's, saved or not.
        if (dict && dict->GetKind() != DictKind::User && !fileExists(dict->GetPath())
            && mOwner->DeleteDict(index))
            ++removed;
    }
    std::vector<std::string> unnamed;
    const int added = gDictsFolder.empty()
        ? 0
        : mOwner->ScanFolder(gDictsFolder, false, CDictOwner::ScanIndexes::Leave, &unnamed);
    // Called even when the scan found nothing unread: the empty list then clears mUnnamedReported,
    // so a file that left the folder can be named again on its return.
    nameUnreadFiles(unnamed);
    if (added)
        runIndexerThread();
    if (removed || added) {
        qCInfo(lcDictSet) << "Dicts folder changed:" << removed << "removed," << added << "added";
        emit dictListIsModified(this);
    }
}

void DictCenter::nameUnreadFiles(const std::vector<std::string>& unread)
{
    QStringList names;
    for (const std::string& path : unread) {
        // Compares with the previous scan, so this must come before the set is replaced below.
        // Example: scans finding {a}, {a, b}, {b}, {a, b} name a, then b, then nothing, then a
        // again.
        if (!mUnnamedReported.contains(path))
            names << QString::fromUtf8(fileNamePart(path.c_str()));
    }
    mUnnamedReported = std::set<std::string>(unread.begin(), unread.end());
    if (names.isEmpty())
        return;
    // One line for all: files copied in together must not hide each other.
    const QString message = unnamedFilesMessage(names);
    qCWarning(lcDictSet).noquote() << message;
    toMainWindows(WindowMessage::SetStatus, message);
}

QString DictCenter::unnamedFilesMessage(const QStringList& fileNames)
{
    QStringList quoted;
    for (const QString& name : fileNames)
        quoted << u'\'' + name + u'\'';
    const QString unread = fileNames.size() == 1
        ? yomiraText(QT_TRANSLATE_NOOP(
            "Yomira", "%1 in Dicts is not read: its name says no dictionary kind."))
        : yomiraText(QT_TRANSLATE_NOOP(
            "Yomira", "%1 in Dicts are not read: their names say no dictionary kind."));
    // The names go in with a single arg call and the rule is appended afterwards, so a "%1" within
    // a file name is not taken for a placeholder.
    return unread.arg(quoted.join(QStringLiteral(", "))) + u' '
        + yomiraText(QT_TRANSLATE_NOOP("Yomira",
            "An EDICT file's name begins with \"edict\", a names file's with \"enamdict\", a "
            "kanji file's with \"kanjidic\"; a tab-separated word list ends in \".txt\", "
            "StarDict files in \".ifo\", \".idx\" and \".dict\" (README: Adding "
            "dictionaries)."));
}

int DictCenter::numberOfActiveDictionaries() const
{
    int count = 0;
    for (int index = 0; index < mOwner->Count(); ++index)
        count += mOwner->IsActive(index);
    return count;
}

int DictCenter::numberOfDisabledDictionaries() const
{
    return mOwner->Count() - numberOfActiveDictionaries();
}

int DictCenter::countDicts(int language) const
{
    int count = 0;
    for (int index = 0; index < mOwner->Count(); ++index) {
        const CZDict* dict = mOwner->GetDict(index);
        if (!dict)
            continue;
        // The names dictionaries are counted by kind, not by language. The kNamesLanguage number
        // never reaches HasLanguage here.
        if (language == kNamesLanguage)
            count += dict->GetKind() == DictKind::Enamdic;
        else
            count += dict->HasLanguage(static_cast<int16_t>(language));
    }
    return count;
}

int DictCenter::countExplDicts(int language) const
{
    int count = 0;
    for (int index = 0; index < mOwner->Count(); ++index) {
        const CZDict* dict = mOwner->GetDict(index);
        count += dict && dict->GetSourceLanguage() == language
            && dict->GetTargetLanguage() == language;
    }
    return count;
}

// Unlike countDicts, this has no case for kNamesLanguage: the number goes to HasLanguage as it is.
bool DictCenter::hasDictsWithLang(int language) const
{
    for (int index = 0; index < mOwner->Count(); ++index) {
        const CZDict* dict = mOwner->GetDict(index);
        if (dict && dict->HasLanguage(static_cast<int16_t>(language)))
            return true;
    }
    return false;
}

// The direction does not matter: a dictionary from first to second answers for (second, first)
// too. With both numbers equal it finds the explanatory dictionaries of that language.
bool DictCenter::hasDictsWithLang(int first, int second) const
{
    for (int index = 0; index < mOwner->Count(); ++index) {
        const CZDict* dict = mOwner->GetDict(index);
        if (!dict)
            continue;
        const int source = dict->GetSourceLanguage();
        const int target = dict->GetTargetLanguage();
        if ((source == first && target == second) || (source == second && target == first))
            return true;
    }
    return false;
}

CZDict* DictCenter::getDictByShortName(const char* pattern) const
{
    if (!pattern)
        return nullptr;
    // The first partial match is only kept in reserve while the walk goes on, so a full match
    // further down still wins. Example: with "My edict" listed before "edict", the pattern "EDICT"
    // gives the second, but "My edict" if it stands alone.
    CZDict* remembered = nullptr;
    for (int index = 0; index < mOwner->Count(); ++index) {
        CZDict* dict = mOwner->GetDict(index);
        const char* name = dict ? dict->GetName() : nullptr;
        if (!name || !*name)
            continue;
        if (strcasecmp(name, pattern) == 0)
            return dict;
        // This path test is case-sensitive, unlike both name tests, and returns at once: such a
        // book listed earlier wins over an equal name listed later.
        if (dict->GetKind() == DictKind::Epwing && dict->GetPath()
            && std::strstr(dict->GetPath(), pattern))
            return dict;
        if (!remembered && dict->GetSourceLanguage() != DictLanguage::Russian
            && containsNoCase(name, pattern))
            remembered = dict;
    }
    return remembered;
}

CZDict* DictCenter::dictAtPath(const QString& path) const
{
    if (path.isNull())
        return nullptr;
    for (int index = 0; index < mOwner->Count(); ++index) {
        CZDict* dict = mOwner->GetDict(index);
        if (dict && Utils::isEqualToStringCaseInsensitive(QString::fromUtf8(dict->GetPath()), path))
            return dict;
    }
    return nullptr;
}

QString DictCenter::dictPathAtIndex(int index) const
{
    const CZDict* dict = mOwner->GetDict(index);
    return dict ? QString::fromUtf8(dict->GetPath()) : QString();
}

// Counts active dictionaries only, from 0. n drops by one at each of them and the one met at 0 is
// the answer; a negative n, or one past the last, gives null.
CZDict* DictCenter::activeDictionary(int n) const
{
    for (int index = 0; index < mOwner->Count(); ++index) {
        if (mOwner->IsActive(index) && n-- == 0)
            return mOwner->GetDict(index);
    }
    return nullptr;
}

CZDict* DictCenter::disabledDictionary(int n) const
{
    for (int index = 0; index < mOwner->Count(); ++index) {
        if (!mOwner->IsActive(index) && n-- == 0)
            return mOwner->GetDict(index);
    }
    return nullptr;
}

// Turns a list position into a position among the dictionaries that show results. Example: of four
// dictionaries the first and last are active with rows, the second is active without rows and the
// third is inactive; index 3 then gives 1.
int DictCenter::resultiveIndexOfDictIndex(const RequestResults& results, int index) const
{
    const CZDict* wanted = mOwner->GetDict(index);
    if (!wanted || !wanted->IsActive() || !results.hasRowsOf(wanted))
        return -1;
    int position = 0;
    for (int other = 0; other < index; ++other) {
        const CZDict* dict = mOwner->GetDict(other);
        position += dict && dict->IsActive() && results.hasRowsOf(dict);
    }
    return position;
}

// Although const, this may move a file on disk. The path is returned even when the move failed or
// no list exists yet, so callers must not take the file for granted.
std::string DictCenter::wordListFile() const
{
    const std::string path = dataFolderPath("list/wordList.txt");
    if (path.empty())
        return path;
    // The words once kept beside the dictionaries move over, once: a list already there is
    // never replaced.
    const QString old = QString::fromStdString(joinedPath(gDictsFolder, "wordList.txt"));
    const QString now = QString::fromStdString(path);
    if (!gDictsFolder.empty() && QFileInfo(old).isFile() && !QFileInfo::exists(now)) {
        // The rename does not create folders, so the "list" folder has to exist before it.
        QDir().mkpath(QFileInfo(now).absolutePath());
        if (!QFile::rename(old, now))
            qCWarning(lcDictSet) << "Could not move the word list" << old << "to" << now;
    }
    return path;
}

void DictCenter::setActiveAll(bool active)
{
    mOwner->SetAllActive(active);
    mOwner->LogActiveDicts();
}

namespace {

// The one rule behind both setActiveByLang and dictsByLang, which keeps the two in agreement. For
// -1 and for names dictionaries the explanatory flag has no effect. Otherwise a Japanese-Japanese
// dictionary fits Japanese only with the flag set, and a Japanese-English one fits Japanese or
// English only with it clear.
bool fitsLanguage(const CZDict& dict, int language, bool explanatory)
{
    if (language == -1)
        return true;
    if (dict.GetKind() == DictKind::Enamdic)
        return language == DictCenter::kNamesLanguage;
    const int source = dict.GetSourceLanguage();
    const int target = dict.GetTargetLanguage();
    return (source == language || target == language)
        && (explanatory ? source == target : source != target);
}

} // namespace

void DictCenter::setActiveByLang(int language, bool explanatory)
{
    if (language == -1) {
        setActiveAll(true);
        return;
    }
    // Each dictionary's flag is written, not just those that fit: whatever was active before and
    // does not fit is switched off.
    for (int index = 0; index < mOwner->Count(); ++index) {
        if (const CZDict* dict = mOwner->GetDict(index))
            mOwner->SetActive(index, fitsLanguage(*dict, language, explanatory));
    }
    mOwner->LogActiveDicts();
}

std::vector<const CZDict*> DictCenter::dictsByLang(int language, bool explanatory) const
{
    std::vector<const CZDict*> dicts;
    for (int index = 0; index < mOwner->Count(); ++index) {
        const CZDict* dict = mOwner->GetDict(index);
        if (dict && fitsLanguage(*dict, language, explanatory))
            dicts.push_back(dict);
    }
    return dicts;
}

// Fills the whole array, not just the listed positions, so no old values remain past the end of
// the list.
int DictCenter::dictStatus(StatusArray values) const
{
    for (int index = 0; index < CDictOwner::kMaxDicts; ++index)
        values[index] = mOwner->IsActive(index) ? 1 : 0;
    return mOwner->Count();
}

int DictCenter::setDictStatus(StatusArray values)
{
    // Reads only as many values as there are dictionaries; the rest of the array is ignored. No
    // signal is sent from here, unlike in loadDictStatus.
    for (int index = 0; index < mOwner->Count(); ++index)
        mOwner->SetActive(index, values[index] != 0);
    return mOwner->Count();
}

int16_t DictCenter::loadDictStatus(const char* statusList, bool reorder)
{
    const int result = mOwner->LoadStatus(statusList, reorder);
    emit dictListIsModified(this);
    return result != 0 ? 1 : 0;
}

int64_t DictCenter::doSearch(const QString& query, CStyleTextHandler& output, CProgressT* progress)
{
    return mOwner->DoSearch(query, output, progress);
}

int64_t DictCenter::doSearch(
    const SearchRequest& request, CStyleTextHandler& output, CProgressT* progress)
{
    return mOwner->DoSearch(request, output, progress);
}

int64_t DictCenter::doSearch(
    const QString& query, CZDict* dict, CStyleTextHandler& output, CProgressT* progress)
{
    if (indexOfDict(dict) < 0)
        return 0;
    return mOwner->DoSearch(SearchRequest::inDictionary(query, dict), output, progress);
}

int DictCenter::doKanjiSearch(const QString& query, std::span<int32_t> kanji)
{
    return mOwner->DoKanjiSearch(query, kanji);
}

// Looks at the disk on each call and stores the answer, so a file that appeared or went away since
// the last call is noticed only by calling again.
bool DictCenter::canTranslate()
{
    mCanTranslate = !gDataFolder.empty() && fileExists(joinedPath(gDataFolder, "edict.r").c_str());
    return mCanTranslate;
}

// Leaves mLoad empty, so isLoading stays false throughout; mLoading alone holds the folder's
// changes back.
int DictCenter::loadDicts()
{
    mLoading = true;
    const int loaded = mOwner->LoadDicts();
    loadEnded(true);
    return loaded;
}

void DictCenter::startLoadingDicts()
{
    if (mLoad)
        return;
    // Set before BeginLoad so that a folder change arriving from here on waits for loadEnded.
    mLoading = true;
    mLoad = std::make_unique<BackgroundLoad>();
    mLoad->start = mOwner->BeginLoad();
    mLoad->staging = mOwner->MakeStaging();
    // The worker may hold this reference because endBackgroundLoad waits for the run to end before
    // the BackgroundLoad is freed.
    BackgroundLoad& load = *mLoad;
    load.run.emplace(
        [this, &load] {
            // A guard, so that the end is reported however the load is left. The flag must be set
            // before the call is posted: endBackgroundLoad returns at once when it finds it unset,
            // and nothing would call it again.
            const auto ended = qScopeGuard([this, &load] {
                load.finished = true;
                postToThreadOf(this, [this] { endBackgroundLoad(); });
            });
            loadOnWorker(*load.staging, std::move(load.start), load.cancel);
        },
        // The load hands its token down itself; a search of the main thread's is not its job.
        std::nullopt);
}

// Runs on the worker thread and touches only the staging owner, never mOwner, which the main
// thread goes on using. Being virtual, it must not still be running when a derived class's part
// has been destroyed.
int DictCenter::loadOnWorker(
    CDictOwner& staging, CDictOwner::LoadStart start, const CancelToken& cancel)
{
    return staging.FinishLoad(std::move(start), cancel);
}

void DictCenter::whenLoaded(const QObject* context, std::function<void()> call)
{
    if (!isLoading()) {
        call();
        return;
    }
    // Single-shot, so that a later load does not repeat the call. The context counts only for a
    // call that has to wait; the immediate one above does not look at it.
    connect(this, &DictCenter::dictsLoaded, context, std::move(call), Qt::SingleShotConnection);
}

void DictCenter::waitForLoad()
{
    if (!mLoad)
        return;
    mLoad->run->waitUntilEnded();
    // Ends the load directly instead of waiting for the queued call, which later finds mLoad empty
    // and does nothing.
    endBackgroundLoad();
}

void DictCenter::endBackgroundLoad()
{
    // The worker's end may still be queued after waitForLoad ended the load.
    if (!mLoad || !mLoad->finished)
        return;
    // Taken out of the member first, so isLoading is already false for whoever hears the signals
    // below, while the staging owner lives until the end of this method.
    const std::unique_ptr<BackgroundLoad> load = std::move(mLoad);
    // The finished flag is set while the worker is still on its way out, so its real end has to be
    // awaited before its data is used and freed.
    load->run->waitUntilEnded();
    mOwner->AdoptLoaded(*load->staging);
    returnFreedMemory();
    emit dictListIsModified(this);
    loadEnded(!load->cancel.isCancelled());
    // Asked again, because a listener of dictsLoaded may have cancelled since the check above.
    if (!load->cancel.isCancelled())
        runIndexerThread();
}

void DictCenter::loadEnded(bool complete)
{
    // Must come first: listUserDict does nothing while this is set.
    mLoading = false;
    // Rows added while the set loaded: the load's start found none.
    listUserDict();
    // What changed meanwhile is looked at once the folder has settled.
    if (std::exchange(mFolderChangeWaiting, false))
        mFolderTimer.start();
    mOwner->LogActiveDicts();
    // The load's marks reach the log now: the start-up's other dumps may all come before.
    profileMark("DictCenter::dictionaries loaded", true);
    emit dictsLoaded();
    if (complete && !gDictsFolder.empty()) {
        // Into a copy of the list: the scan finds what the load left unread and changes nothing
        // in the set, whose changes are the folder watcher's.
        std::vector<std::string> unread;
        mOwner->MakeStaging()->ScanFolder(
            gDictsFolder, false, CDictOwner::ScanIndexes::Leave, &unread);
        nameUnreadFiles(unread);
    }
}

// Called by the rows watcher and by loadEnded. A call during a load can be dropped because
// loadEnded makes it again, on the list that stays.
void DictCenter::listUserDict()
{
    if (mLoading)
        return;
    if (mOwner->ListUserDict())
        emit dictListIsModified(this);
}

void DictCenter::runIndexerThread()
{
    if (mOwner->UnindexedSize() > 0)
        mIndexer->run();
}

void DictCenter::saveDictStatus()
{
    mOwner->SaveStatus();
    mOwner->SaveItems();
}

void DictCenter::saveState()
{
    mOwner->SaveStatus();
    mOwner->SaveItems();
    StudyListService::current()->saveState();
}

// Example: " 猫\r\n" has four characters; first stops at 1 and end at 2, which leaves "猫". For a
// line of blanks only, first reaches end, the second loop does not run and the result is empty.
QString DictCenter::wordListLine(const QString& word)
{
    // Only these four: an ideographic space belongs to a Japanese entry.
    const auto isTrimmed
        = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    qsizetype first = 0;
    qsizetype end = word.size();
    while (first < end && isTrimmed(word[first]))
        ++first;
    while (end > first && isTrimmed(word[end - 1]))
        --end;
    return word.mid(first, end - first);
}
