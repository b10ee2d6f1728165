// Which class opens a dictionary file, and the order in which the start-up finds and lists the
// dictionaries of the folders.

#include "dictset/DictOwner.h"
#include "dictset/SystemDataFolders.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <utility>

#include "dictset/DictFileCopy.h"
#include "dictset/DictFileFilter.h"
#include "dictset/DictSetLogging.h"
#include "dictset/SetAsideFiles.h"
#include "engine/prefs/UserDictList.h"
#include "formats/cdic/CDictionary.h"
#include "formats/cdic/COxford.h"
#include "formats/edict/EngDict.h"
#include "formats/stardict/StarDict.h"
#include "formats/udict/UDictCreator.h"
#include "formats/userdict/UserDict.h"
#include "japanese/EncodingDetection.h"
#include "japanese/FileEncodingConversion.h"
#include "kanji/KanjiDict.h"
#include "util/files/DataFolder.h"
#include "util/files/DirIterator.h"
#include "util/files/FilePaths.h"
#include "util/process/CancelToken.h"
#include "util/process/FatalError.h"
#include "util/process/LogFile.h"
#include "util/process/Progress.h"
#include "util/process/Timing.h"
#include "util/text/CStrings.h"

namespace {

// The parts are looked for anywhere in the text and in either letter case, so a folder's name in a
// path counts as much as the file's own.
bool containsAnyNoCase(const std::string& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts) {
        if (strcasestrWrapper(text.c_str(), part))
            return true;
    }
    return false;
}

bool isSymbolicLink(const std::string& path)
{
    std::error_code error;
    // With an error code given, a failed check answers false instead of throwing, so an unreadable
    // path does not end the folder walk.
    return std::filesystem::is_symlink(std::filesystem::u8path(path), error);
}

// Kanjidic and EDICT files are searched as Shift-JIS: a file in another Japanese encoding is
// rewritten first. The converter replaces the file only once the whole conversion succeeded.
bool ensureShiftJIS(const std::string& path, CProgressT* progress)
{
    CEncodingDetector detector;
    const CFStringEncoding encoding = detectJapaneseFileEncoding(detector, path.c_str());
    // Zero means that no Japanese encoding was found: the file is refused rather than searched in
    // an unknown one.
    if (encoding == 0) {
        qCWarning(lcDictSet) << "No Japanese text in" << path.c_str();
        return false;
    }
    // An encoding the converter does not take is no failure; the file is opened as it stands.
    if (!CJapaneseEncodings().IsConvertible(encoding))
        return true;
    // Source and target are the same path: on success the file itself is changed, not a copy
    // beside it.
    const int16_t status = convertFileToShiftJIS(
        path.c_str(), encoding, path.c_str(), progress, "Converting to SJIS");
    if (status != 0)
        qCWarning(lcDictSet) << "Converting" << path.c_str() << "to Shift-JIS failed:" << status;
    return status == 0;
}

std::unique_ptr<CZDict> createEngDict(const char* path, DictKindCode kind)
{
    auto dict = std::make_unique<TEngDict>(path);
    // TEngDict serves several kinds of file, so the kind found from the file name has to be set on
    // it.
    dict->SetKind(kind);
    return dict;
}

// The named loader's classes: fewer kinds than the factory's.
std::unique_ptr<CZDict> createNamedDict(const std::string& path, DictKindCode kind)
{
    switch (kind) {
    case DictKind::EdictGlossary:
    case DictKind::Wadoku:
        return std::make_unique<TEngDict>(path.c_str());
    case DictKind::Edict:
        return createEngDict(path.c_str(), kind);
    case DictKind::Kanjidic: {
        auto dict = std::make_unique<TKanjiDict>(path.c_str());
        // The global only borrows the dictionary, whose owner is the returned pointer and later
        // the list. CreateDict does not set it, so the global follows the kanjidic that was loaded
        // by name.
        gKanjiDict = dict.get();
        return dict;
    }
    case DictKind::StarDict:
        return std::make_unique<StarDict>(path.c_str());
    case DictKind::Dictd:
        return std::make_unique<CDictionary>(path.c_str());
    default:
        return createUDict(path.c_str(), kind, UDictRoad::NamedLoader);
    }
}

// The shipped kanjidic (and its index, when shipped) becomes the user's when the Dicts folder
// has none.
void copyBundledKanjidic()
{
    // With an empty folder name the joined path could end up relative to the working folder.
    if (gDictsFolder.empty() || gBundledDictsFolder.empty())
        return;
    const std::string target = joinedPath(gDictsFolder, "kanjidic");
    const std::string source = joinedPath(gBundledDictsFolder, "kanjidic");
    // A kanjidic the user already has is left alone, whatever its age. If the copy fails,
    // findDictFile still reaches the shipped one, as the bundled folder is among those it
    // searches.
    if (fileExists(target.c_str()) || !fileExists(source.c_str()))
        return;
    // The index goes second and only after a successful copy, so a failure brings no index for a
    // dictionary that is not there.
    if (copyDictFile(source, target, nullptr) && fileExists((source + ".idxn").c_str()))
        copyDictFile(source + ".idxn", target + ".idxn", nullptr);
}

// The bundle's file in the system's folders, else in the user's "Dictionaries/"; empty when
// neither has it.
std::string systemDictionaryPath(const char* bundleFile)
{
    // The system's folders come first, so an installed bundle hides the one in the user's folder.
    std::vector<std::string> folders = systemDataFolders("yomira/Dictionaries/");
    if (!gDataFolder.empty())
        folders.push_back(joinedPath(gDataFolder, "Dictionaries/"));
    for (const std::string& folder : folders) {
        std::string path = joinedPath(folder, bundleFile);
        if (fileExists(path.c_str()))
            return path;
    }
    return {};
}

// The user dictionary's adapter, when the model holds rows: an empty one is not listed.
std::unique_ptr<CZDict> userDictWithRows()
{
    // Null is an ordinary answer: FinishLoad then skips the row, and ListUserDict reports that
    // nothing was added.
    if (UserDictList::sharedInstance()->count() == 0)
        return nullptr;
    return std::make_unique<CUserDict>();
}

} // namespace

// Cuts the colon-separated list into pieces and appends the folder to each absolute one; relative
// and empty pieces are dropped, as the XDG rules ask. Of "/a::b:/c" the pieces are "/a", "", "b"
// and "/c", and only the first and the last are kept. Whether the folders exist is not tested.
std::vector<std::string> systemDataFolders(const char* folder)
{
    const char* variable = std::getenv("XDG_DATA_DIRS");
    const std::string list = variable && *variable ? variable : "/usr/local/share/:/usr/share/";
    std::vector<std::string> folders;
    size_t start = 0;
    // After a trailing colon start equals the size, which gives one more, empty piece; start then
    // becomes size + 1 and the loop ends.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string dataFolder = list.substr(start, end - start);
        if (!dataFolder.empty() && dataFolder.front() == '/')
            folders.push_back(joinedPath(dataFolder, folder));
        start = end + 1;
    }
    return folders;
}

double ownerElapsedSeconds()
{
    // The first call fixes the origin for the rest of the run. BeginLoad calls the function for
    // this effect alone, so that FinishLoad's log lines have a start to count from; a second load
    // goes on counting from the same origin.
    static const double origin = currentTimeSeconds();
    return currentTimeSeconds() - origin;
}

// Chooses the class by the kind that the file name gives, and neither indexes nor lists the
// dictionary: that is left to OpenDict, IndexDicts and storeLoaded. A null path ends at the first
// test, since isDictionaryFile refuses it. Names ending in ".dic" are let through here.
std::unique_ptr<CZDict> CDictOwner::CreateDict(const char* path) const
{
    if (!isDictionaryFile(path, true) || IsSetAside(path))
        return nullptr;
    if (fileSize(path) == 0) {
        // Index files built from an empty file would list it, empty, at every later start.
        std::error_code error;
        // An index file that does not exist is no error to remove, and one that cannot be removed
        // does not stop the load.
        for (const char* suffix : { ".idxn", ".idxl" })
            std::filesystem::remove(std::string(path) + suffix, error);
        qCWarning(lcDictSet) << "Left out the empty dictionary file" << path;
        return nullptr;
    }
    const DictKindCode kind = dictKindFromFileName(path);
    switch (kind) {
    case DictKind::EdictGlossary:
    case DictKind::Wadoku:
    case DictKind::Edict:
        return createEngDict(path, kind);
    case DictKind::Kanjidic:
        return std::make_unique<TKanjiDict>(path);
    case DictKind::StarDict:
        return std::make_unique<StarDict>(path);
    case DictKind::Dictd:
        return std::make_unique<CDictionary>(path);
    default:
        return createUDict(path, kind, UDictRoad::Factory);
    }
}

std::unique_ptr<CZDict> CDictOwner::OpenDict(const char* path) const
{
    // Asked before the file is opened, so that a listed dictionary is not opened and indexed a
    // second time. E-books apart, the file name decides, so a namesake in another folder counts as
    // loaded too.
    if (!path || IsLoaded(path))
        return nullptr;
    std::unique_ptr<CZDict> dict = CreateDict(path);
    if (dict)
        dict->MakeIndex(nullptr); // a failure leaves it unindexed, for the indexer
    return dict;
}

std::string CDictOwner::findDictFile(const char* name)
{
    const std::string extraFolder = extraDictsFolder();
    const std::string* const folders[]
        = { &gDictsFolder, &extraFolder, &gBundledDictsFolder, &gResourceFolder };
    // The first folder that has the file wins: the user's Dicts folder, then the extra one, and
    // only then the bundled and resource folders.
    for (const std::string* folder : folders) {
        if (folder->empty())
            continue; // never a path relative to the working folder
        std::string path = joinedPath(*folder, name);
        if (fileExists(path.c_str()))
            return path;
    }
    return {};
}

bool CDictOwner::storeLoaded(std::unique_ptr<CZDict>&& dict)
{
    AddDict(std::move(dict));
    // AddDict moves from its argument only when the list has room, so a pointer still set
    // afterwards was refused. A null dictionary would read as stored, which is why the callers
    // test for null first.
    const bool stored = !dict;
    dict.reset(); // refused by a full list
    return stored;
}

// Loads one dictionary by its plain file name: finds the file, converts it where its kind needs
// Shift-JIS, creates the dictionary, indexes it and hands it to the list. A result of -1 leaves
// the list as it was.
int CDictOwner::LoadDict(const char* name, CProgressT* progress)
{
    if (!name || !*name)
        return -1;
    const std::string path = findDictFile(name);
    if (path.empty() || IsSetAside(path.c_str()))
        return -1;
    const DictKindCode kind = dictKindFromFileName(path.c_str());
    // The conversion has to come before the dictionary is created, since it replaces the file
    // under the same path.
    if ((kind == DictKind::Kanjidic || kind == DictKind::Edict || strcasestrWrapper(name, "main.w"))
        && !ensureShiftJIS(path, progress))
        return -1;
    std::unique_ptr<CZDict> dict = createNamedDict(path, kind);
    if (!dict)
        return -1;
    // When the kanji index is left to the first search, the kanjidic is listed without one, and
    // that is no failure.
    if (kind == DictKind::Kanjidic && IndexesKanjiAtFirstSearch()) {
        storeLoaded(std::move(dict));
        return 0;
    }
    const int indexed = dict->MakeIndex(progress);
    // A failed index counts only for a caller that passes a progress, as BeginLoad does for the
    // kanjidic. With a null one, as for edict in FinishLoad, the dictionary is listed unindexed
    // and IndexDicts tries again.
    if (progress && !indexed) {
        qCWarning(lcDictSet) << "No index for" << path.c_str();
        return -1; // the kanji dictionary takes gKanjiDict with it
    }
    storeLoaded(std::move(dict));
    return 0;
}

int CDictOwner::LoadDicts(KanjiIndexing kanji)
{
    // On this list both halves need the main thread, since both change the list; on a staging list
    // the thread check lets FinishLoad add dictionaries from elsewhere.
    return FinishLoad(BeginLoad(kanji));
}

// Empties the list, readies the folders and loads the kanjidic, without which the start ends in a
// fatal error. The returned LoadStart carries the extra folder, the count so far and the user
// dictionary over to FinishLoad.
CDictOwner::LoadStart CDictOwner::BeginLoad(KanjiIndexing kanji)
{
    assertMainThread();
    mKanjiIndexing = kanji;
    // Taken from the end, so that no rows have to move up.
    while (Count() > 0)
        DeleteDict(Count() - 1);
    LoadItems();
    LoadStart start;
    start.extraFolder = extraDictsFolder();
    // Written back as well, so that later readers of the setting get the same form with its slash.
    if (!start.extraFolder.empty() && start.extraFolder.back() != '/') {
        start.extraFolder += '/';
        setExtraDictsFolder(start.extraFolder);
    }
    // Has to precede the load below: findDictFile then meets the copy in the Dicts folder first,
    // and a conversion to Shift-JIS rewrites that copy, not the shipped file.
    copyBundledKanjidic();
    profileMark("CDictOwner::LoadDicts in", false);
    ownerElapsedSeconds();
    {
        // Loading is a job of its own: its panel's Cancel stops the index build it runs.
        const CancelScope job { CancelToken() };
        std::unique_ptr<CProgressT> progress = ProgressFactory::current()->create(
            QStringLiteral("Loading dictionaries"), QStringLiteral("kanjidic"));
        if (LoadDict("kanjidic", progress.get()) != 0) {
            // Where it was looked for, so that a program started outside its build tree says
            // which resources it lacks.
            std::string message = "Can't find Kanjidic: no kanjidic in " + gDictsFolder;
            if (!gBundledDictsFolder.empty())
                message += " nor in " + gBundledDictsFolder;
            FatalError(message.c_str());
        }
        profileMark("\tkanjidic loaded", false);
        progress->Stop();
        ++start.loaded;
    }
    // Only created here; FinishLoad lists it after edict, which gives the order kanjidic, edict,
    // user dictionary.
    start.userDict = userDictWithRows();
    return start;
}

// Adds the user dictionary to a list that was loaded without it. False when the list is full, when
// it is already there, or when it still has no rows.
bool CDictOwner::ListUserDict()
{
    assertMainThread();
    if (Count() >= kMaxDicts)
        return false;
    for (int index = 0; index < Count(); ++index) {
        if (DictKind(index) == DictKind::User)
            return false;
    }
    std::unique_ptr<CZDict> user = userDictWithRows();
    if (!user)
        return false;
    // The session's flags go into the status list first, which then gives back the user
    // dictionary's own saved flag: switched off, it stays off.
    SaveStatus();
    if (!storeLoaded(std::move(user)))
        return false;
    LoadStatus(nullptr, false);
    return true;
}

// Fills the list that BeginLoad started. The order of the scans matters: e-books apart, the first
// file of a name is kept, so a dictionary in a system folder wins over its namesake in the Dicts
// folder.
int CDictOwner::FinishLoad(LoadStart start, const CancelToken& job)
{
    // Cancelling it stops the index builds it runs.
    const CancelScope scope(job);
    int loaded = start.loaded;
    if (LoadDict("edict", nullptr) == 0)
        ++loaded;
    profileMark("\tedict loaded", false);
    qCInfo(lcDictSet, "Loaded main dictionaries: %.3f s", ownerElapsedSeconds());
    if (start.userDict)
        storeLoaded(std::move(start.userDict));

    // The rows from here on are sorted by path at the end, the ones before keep their places. With
    // kanjidic, edict and the user dictionary listed this is 3, and rows 0 to 2 stay in front.
    const int firstFolderDict = Count();
    for (const std::string& folder : systemDataFolders("yomira/Dicts/"))
        loaded += ScanFolder(folder, false);
    loaded += ScanFolder(gStarDictFolder, true);
    qCInfo(lcDictSet, "Loaded dictionaries from Stardict folder: %.3f s", ownerElapsedSeconds());
    loaded += ScanFolder(gDictsFolder, false);
    qCInfo(lcDictSet, "Loaded dictionaries from Dicts folder: %.3f s", ownerElapsedSeconds());
    // The same folder again would yield only files that are already listed.
    if (start.extraFolder != gDictsFolder)
        loaded += ScanFolder(start.extraFolder, false);
    // The sort-key XML bundles are kept only with a current index; they are not counted.
    for (const char* bundleFile : { "New Oxford American Dictionary.dict/Contents/dict_body",
             "Oxford American Writers Thesaurus.dict/Contents/dict_body" }) {
        const std::string path = systemDictionaryPath(bundleFile);
        // The room is tested before the file is opened, as an index built for a dictionary the
        // list then refuses would be wasted.
        if (path.empty() || Count() >= kMaxDicts)
            continue;
        auto oxford = std::make_unique<COxford>(path.c_str(), false);
        if (oxford->MakeIndex(nullptr))
            storeLoaded(std::move(oxford));
    }
    LoadEpwingFolder(); // its dictionaries are not counted
    SortByPath(firstFolderDict, Count() - 1);
    profileMark("CDictOwner::LoadDicts out", false);
    return loaded;
}

// Shares the open dictionaries instead of copying them, so that IsLoaded on the staging list knows
// their files. mKnown marks where they end: with 5 dictionaries here, rows 5 and up are the ones
// staging loads.
std::unique_ptr<CDictOwner> CDictOwner::MakeStaging() const
{
    auto staging = std::make_unique<CDictOwner>(StagingTag {});
    std::lock_guard lock(mListMutex);
    staging->mDicts = mDicts;
    staging->mKnown = mDicts.size();
    staging->mSetAside = mSetAside;
    return staging;
}

// Takes over the rows that staging has gained. Staging is left empty with mKnown at 0, so a second
// call adopts nothing.
void CDictOwner::AdoptLoaded(CDictOwner& staging)
{
    assertMainThread();
    std::vector<std::shared_ptr<CZDict>> loaded;
    size_t known = 0;
    {
        // This lock ends before the list's own is taken: the two are not held together, so they
        // need no fixed order.
        std::lock_guard stagingLock(staging.mListMutex);
        loaded.swap(staging.mDicts);
        known = std::exchange(staging.mKnown, 0);
    }
    // The refused ones are destroyed once the list is unlocked.
    std::lock_guard lock(mListMutex);
    // The list may have changed since MakeStaging, so the file and the room are tested again for
    // each row. With known at 5 and 7 rows loaded, rows 5 and 6 are tried.
    for (size_t position = known; position < loaded.size(); ++position) {
        if (indexOfFileLocked(loaded[position]->GetPath()) < 0
            && static_cast<int>(mDicts.size()) < kMaxDicts)
            mDicts.push_back(std::move(loaded[position]));
    }
}

// Lists the dictionaries found in a folder. With ScanIndexes::Open each is indexed as it is
// opened; otherwise it is only created, for IndexDicts to index later, and unnamed, when given,
// collects the files whose name tells no kind.
int CDictOwner::ScanFolder(const std::string& folder, bool recursive, ScanIndexes indexes,
    std::vector<std::string>* unnamed)
{
    if (folder.empty())
        return 0;
    // Decided once for the whole walk: in such a folder only paths with ".dict" are opened, and as
    // StarDict, whatever kind their names would give.
    const bool starDictFolder = folder.find("/stardict") != std::string::npos;
    CDirIterator walker(folder, recursive);
    std::string path;
    int added = 0;
    while (walker.Next(path) == 0) {
        const char* name = fileNamePart(path.c_str());
        // Matched against the whole path, so everything below a "res" or "unused" folder is left
        // out, and ".idx" covers both ".idxn" and ".idxl".
        if (name[0] == '.' || containsAnyNoCase(path, { "/unused/", "/res/", ".idx", "abrv" }))
            continue;
        if (pathIsDirectory(path.c_str())) {
            // Recursive walks descend by themselves; flat ones look into eijiro folders only.
            // A link to a folder is never followed.
            if (!recursive && endsWithNoCase(name, "eijiro") && !isSymbolicLink(path))
                ScanFolder(path, false, indexes, unnamed);
            continue;
        }
        // Asked before a file is opened, since with a full list its opening and indexing would be
        // for nothing.
        if (Count() >= kMaxDicts)
            break;
        if (starDictFolder) {
            // A rescan meets the listed dictionaries again.
            if (path.find(".dict") == std::string::npos || IsLoaded(path.c_str()))
                continue;
            auto dict = std::make_unique<StarDict>(path.c_str());
            if (!dict->IsValid()) {
                qCWarning(lcDictSet, "Invalid StarDICT %d   %s valid=%d", Count(), path.c_str(),
                    dict->IsValid());
                continue;
            }
            if (indexes == ScanIndexes::Open)
                dict->MakeIndex(nullptr);
            added += storeLoaded(std::move(dict));
        } else if (indexes == ScanIndexes::Open) {
            if (std::unique_ptr<CZDict> dict = OpenDict(path.c_str()))
                added += storeLoaded(std::move(dict));
        } else if (!IsLoaded(path.c_str())) {
            // CreateDict also gives null for files it leaves out on purpose, so excluded and empty
            // ones are sorted out again before a path goes into unnamed.
            if (std::unique_ptr<CZDict> dict = CreateDict(path.c_str()))
                added += storeLoaded(std::move(dict));
            else if (unnamed && isDictionaryFile(path.c_str(), true) && fileSize(path.c_str()) > 0
                && dictKindFromFileName(path.c_str()) == DictKind::Unknown)
                unnamed->push_back(path);
        }
    }
    return added;
}

int CDictOwner::IndexDicts(CProgressT* progress)
{
    int dropped = 0;
    for (int index = 0; index < Count();) {
        CZDict* dict = GetDict(index);
        // A kanjidic that waits for its first search has no index by intent and must not be
        // dropped for it.
        const bool later = IndexesKanjiAtFirstSearch() && dict->GetKind() == DictKind::Kanjidic;
        if (later || dict->IsIndexed() || dict->MakeIndex(progress)) {
            ++index;
            continue;
        }
        // Comes before DeleteDict, which may destroy the dictionary while its path is still
        // needed.
        SetAsideFailed(*dict);
        DeleteDict(index); // the next one moves into this place
        ++dropped;
    }
    if (progress)
        progress->Stop();
    return dropped;
}

void CDictOwner::SetAsideFailed(const CZDict& dict) const
{
    const char* path = dict.GetPath();
    if (!path || !mSetAside)
        return;
    // A build its job cancelled is no fault of the file: it is tried again at the next start.
    if (isJobCancelled()) {
        mSetAside->setAsideForSession(path);
        qCInfo(lcDictSet) << "Left out" << path << ": its index build was cancelled";
        return;
    }
    if (!mSetAside->setAside(path))
        return;
    qCWarning(lcDictSet) << "Dropped" << path << ": its index failed; left alone until it changes";
}

bool CDictOwner::IsSetAside(const char* path) const
{
    return path && mSetAside && mSetAside->isSetAside(path);
}

int64_t CDictOwner::UnindexedSize() const
{
    int64_t size = 0;
    for (int index = 0; index < Count(); ++index) {
        CZDict* dict = GetDict(index);
        // Count() and GetDict lock the list separately, so a row can be gone between the two;
        // GetDict then gives null.
        if (dict && !dict->IsIndexed())
            size += dict->GetDataSize();
    }
    return size;
}

void CDictOwner::LogActiveDicts() const
{
    logPrintf("CDictOwner: active dictionaries list {\n");
    for (int index = 0; index < Count(); ++index) {
        if (IsActive(index))
            logPrintf("    %s\t", DictName(index));
    }
    logPrintf("\n}\n");
}
