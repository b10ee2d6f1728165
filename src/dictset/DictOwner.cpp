/*
 * Keeps the open dictionaries in one ordered list, mDicts, and finds, moves and removes them by
 * row, pointer, name or path. The main thread makes the changes while other threads may read, so
 * access goes through mListMutex: the methods with Locked in their names expect it to be held
 * already, and the others take it before calling them. A removed dictionary is marked withdrawn
 * and handed out as a shared pointer, so whoever still holds it can finish with it. A staging list
 * is exempt from the thread rule and saves nothing when it ends.
 */
#include "dictset/DictOwner.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <QCoreApplication>
#include <QThread>

#include "dictset/SetAsideFiles.h"
#include "util/files/FilePaths.h"
#include "util/text/CStrings.h"
#include "util/text/PascalStrings.h"

namespace {

// The direction counts: the same two languages the other way round are a different pair.
bool sameLanguages(const CDict& a, const CDict& b)
{
    return a.GetSourceLanguage() == b.GetSourceLanguage()
        && a.GetTargetLanguage() == b.GetTargetLanguage();
}

} // namespace

void CDictOwner::assertMainThread() const
{
    // Other threads hand their changes of the list to the main thread; they only read it.
    [[maybe_unused]] const QCoreApplication* application = QCoreApplication::instance();
    // Q_ASSERT tests this in debug builds only. A staging list passes on any thread, and so does a
    // call made before the application object exists, when there is no thread to compare with.
    Q_ASSERT(mStaging || !application || QThread::currentThread() == application->thread());
}

CDictOwner::CDictOwner()
    : mSetAside(std::make_shared<SetAsideFiles>())
{
    mReadingLookup.emplace(std::make_shared<const KanaDictReadingLookup>(mKanaDict));
    AddObject("CDictOwner:dictsStatusList", &mStoredStatusList);
}

// Creates no set-aside list and registers no status list; MakeStaging lets it share the set-aside
// list of the real one.
CDictOwner::CDictOwner(StagingTag)
    : mStaging(true)
{
}

CDictOwner::~CDictOwner()
{
    // The stored status and items belong to the real list, so a staging one ends without saving.
    if (mStaging)
        return;
    SaveStatus();
    SaveItems();
}

// Moves from dict only when there is room; a refused dictionary stays with the caller, which
// storeLoaded relies on. The result is the size of the list in either case, so it does not by
// itself tell whether the dictionary went in.
int CDictOwner::AddDict(std::unique_ptr<CZDict>&& dict)
{
    assertMainThread();
    std::lock_guard lock(mListMutex);
    if (dict && static_cast<int>(mDicts.size()) < kMaxDicts)
        mDicts.push_back(std::move(dict));
    return static_cast<int>(mDicts.size());
}

int CDictOwner::AddTakenDict(std::shared_ptr<CZDict>&& dict)
{
    assertMainThread();
    std::lock_guard lock(mListMutex);
    if (dict && static_cast<int>(mDicts.size()) < kMaxDicts) {
        // Takes back the mark that removeAtLocked set, before the dictionary is in the list again.
        dict->SetWithdrawn(false);
        mDicts.push_back(std::move(dict));
    }
    return static_cast<int>(mDicts.size());
}

int CDictOwner::Count() const
{
    std::lock_guard lock(mListMutex);
    return static_cast<int>(mDicts.size());
}

bool CDictOwner::IsValidIndex(int index) const
{
    std::lock_guard lock(mListMutex);
    return isValidIndexLocked(index);
}

bool CDictOwner::isValidIndexLocked(int index) const
{
    return index >= 0 && index < static_cast<int>(mDicts.size());
}

// The lock ends with the call and does not keep the dictionary alive. Code that must outlast a
// removal takes SharedDict instead.
CZDict* CDictOwner::GetDict(int index) const
{
    std::lock_guard lock(mListMutex);
    return isValidIndexLocked(index) ? mDicts[static_cast<size_t>(index)].get() : nullptr;
}

std::shared_ptr<CZDict> CDictOwner::SharedDict(int index) const
{
    std::lock_guard lock(mListMutex);
    return isValidIndexLocked(index) ? mDicts[static_cast<size_t>(index)] : nullptr;
}

DictKindCode CDictOwner::DictKind(int index) const
{
    std::lock_guard lock(mListMutex);
    return isValidIndexLocked(index) ? mDicts[static_cast<size_t>(index)]->GetKind() : 0;
}

const char* CDictOwner::DictName(int index) const
{
    std::lock_guard lock(mListMutex);
    return isValidIndexLocked(index) ? mDicts[static_cast<size_t>(index)]->GetName() : nullptr;
}

bool CDictOwner::IsActive(int index) const
{
    std::lock_guard lock(mListMutex);
    return isValidIndexLocked(index) && mDicts[static_cast<size_t>(index)]->IsActive();
}

void CDictOwner::SetActive(int index, bool active)
{
    assertMainThread();
    std::lock_guard lock(mListMutex);
    if (isValidIndexLocked(index))
        mDicts[static_cast<size_t>(index)]->SetActive(active);
}

int CDictOwner::SetAllActive(bool active)
{
    assertMainThread();
    std::lock_guard lock(mListMutex);
    for (const std::shared_ptr<CZDict>& dict : mDicts)
        dict->SetActive(active);
    return static_cast<int>(mDicts.size());
}

int CDictOwner::IndexOf(const CDict* dict) const
{
    std::lock_guard lock(mListMutex);
    return indexOfLocked(dict);
}

int CDictOwner::indexOfLocked(const CDict* dict) const
{
    const auto found = std::find_if(mDicts.begin(), mDicts.end(),
        [dict](const std::shared_ptr<CZDict>& held) { return held.get() == dict; });
    return dict && found != mDicts.end() ? static_cast<int>(found - mDicts.begin()) : -1;
}

int CDictOwner::IndexOfFile(const char* path) const
{
    std::lock_guard lock(mListMutex);
    return indexOfFileLocked(path);
}

int CDictOwner::indexOfFileLocked(const char* path) const
{
    if (!path)
        return -1;
    const char* fileName = fileNamePart(path);
    // Every e-book names its text file alike ("honmon"): books are told apart by their folder.
    std::error_code error;
    // Resolves links and dots even where the end of the path does not exist, so two spellings of
    // one folder compare equal. Worked out once for the whole search; if it fails, no e-book
    // matches.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    const auto found
        = std::find_if(mDicts.begin(), mDicts.end(), [&](const std::shared_ptr<CZDict>& dict) {
              const char* dictPath = dict->GetPath();
              if (!dictPath)
                  return false;
              if (dict->GetKind() == DictKind::Epwing) {
                  std::error_code failed;
                  return !error && std::filesystem::weakly_canonical(dictPath, failed) == canonical
                      && !failed;
              }
              // The other kinds go by the file name alone, in exact letter case: "/a/edict" and
              // "/b/edict" count as the same file.
              return std::strcmp(fileNamePart(dictPath), fileName) == 0;
          });
    return found != mDicts.end() ? static_cast<int>(found - mDicts.begin()) : -1;
}

bool CDictOwner::IsLoaded(const char* path) const
{
    return IndexOfFile(path) >= 0;
}

CZDict* CDictOwner::FindDict(const char* name) const
{
    std::lock_guard lock(mListMutex);
    return findDictLocked(name);
}

CZDict* CDictOwner::findDictLocked(const char* name) const
{
    if (!name || *name == '\0')
        return nullptr;
    // A name with a slash is compared with whole paths, one without it with file names: "edict"
    // finds "/d/edict", "/x/edict" does not.
    const bool wholePath = std::strchr(name, '/') != nullptr;
    for (const std::shared_ptr<CZDict>& dict : mDicts) {
        const char* path = dict->GetPath();
        if (!path || (!wholePath && !std::strchr(path, '/')))
            continue;
        if (std::strcmp(wholePath ? path : fileNamePart(path), name) == 0)
            return dict.get();
    }
    return nullptr;
}

CZDict* CDictOwner::FindDictP(const unsigned char* name) const
{
    if (!name)
        return nullptr;
    char text[kPascalBufferSize];
    return FindDict(pascalToCString(name, text));
}

int CDictOwner::IndexOfName(const char* name) const
{
    std::lock_guard lock(mListMutex);
    return indexOfNameLocked(name);
}

int CDictOwner::indexOfNameLocked(const char* name) const
{
    // A missing name gives row 0, even for an empty list, and only an unknown one gives -1.
    if (!name || *name == '\0')
        return 0;
    const auto found
        = std::find_if(mDicts.begin(), mDicts.end(), [name](const std::shared_ptr<CZDict>& dict) {
              return compareStringsNoCase(dict->GetName(), name) == 0;
          });
    return found != mDicts.end() ? static_cast<int>(found - mDicts.begin()) : -1;
}

std::shared_ptr<CZDict> CDictOwner::RemoveAt(int index)
{
    assertMainThread();
    std::lock_guard lock(mListMutex);
    return removeAtLocked(index);
}

std::shared_ptr<CZDict> CDictOwner::removeAtLocked(int index)
{
    if (!isValidIndexLocked(index))
        return nullptr;
    const auto position = mDicts.begin() + index;
    // Moved out before the erase, so the dictionary lives on in the result and the caller can let
    // go of it after unlocking.
    std::shared_ptr<CZDict> removed = std::move(*position);
    mDicts.erase(position);
    removed->SetWithdrawn(true);
    return removed;
}

std::shared_ptr<CZDict> CDictOwner::RemoveFile(const char* path)
{
    assertMainThread();
    std::lock_guard lock(mListMutex);
    return removeAtLocked(indexOfFileLocked(path));
}

bool CDictOwner::DeleteDict(int index)
{
    // The dictionary is destroyed after the list is unlocked.
    return RemoveAt(index) != nullptr;
}

bool CDictOwner::DeleteDictFile(const char* path)
{
    return RemoveFile(path) != nullptr;
}

// Shifts only the rows between the two places, and the others keep their order. In A B C D, from 1
// to 3 gives A C D B, and from 3 to 1 gives A D B C. Both rows must be valid; equal ones change
// nothing.
void CDictOwner::moveLocked(int from, int to)
{
    const auto begin = mDicts.begin();
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else if (to < from)
        std::rotate(begin + to, begin + from, begin + from + 1);
}

// In A B C D E, moving row 1 to 3 lowers the target to 2 and gives A C B D E, with B just before
// D. Moving it to 4, the last row, gives A C D E B.
bool CDictOwner::MoveDict(int from, int to)
{
    assertMainThread();
    std::lock_guard lock(mListMutex);
    if (!isValidIndexLocked(from) || !isValidIndexLocked(to))
        return false;
    // Dropped onto a row below, it lands before that row, unless the row is the last one.
    if (from < to && to < static_cast<int>(mDicts.size()) - 1)
        --to;
    moveLocked(from, to);
    return true;
}

// In A B C D, putting D after A goes from 3 to 0 + 1 and gives A D B C; putting A after C goes
// from 0 to 2 and gives B C A D. When other is null or not listed, the dictionary goes to the
// front.
bool CDictOwner::MoveDictAfter(const CDict* dict, const CDict* other)
{
    assertMainThread();
    std::lock_guard lock(mListMutex);
    const int from = indexOfLocked(dict);
    if (from < 0)
        return false;
    const int after = indexOfLocked(other);
    // Once the dictionary is out of the way, a row above it moves up by one.
    moveLocked(from, after < 0 ? 0 : (after < from ? after + 1 : after));
    return true;
}

// Gathers the dictionaries of one language pair without sorting the pairs: where a row differs
// from the one before it, the next later row that matches that one is brought up. With pairs A and
// B, A1 B1 A2 B2 becomes A1 A2 B1 B2.
int CDictOwner::GroupByLanguages()
{
    assertMainThread();
    std::lock_guard lock(mListMutex);
    for (auto current = mDicts.begin(); current != mDicts.end(); ++current) {
        if (current == mDicts.begin())
            continue;
        const CZDict& previous = **(current - 1);
        if (sameLanguages(**current, previous))
            continue;
        const auto next = std::find_if(
            current + 1, mDicts.end(), [&previous](const std::shared_ptr<CZDict>& dict) {
                return sameLanguages(*dict, previous);
            });
        // Rotating keeps the passed-over rows in their order, and current stays usable because the
        // vector does not change its size.
        if (next != mDicts.end())
            std::rotate(current, next, next + 1);
    }
    return static_cast<int>(mDicts.size());
}

void CDictOwner::SortByPath(int first, int last)
{
    assertMainThread();
    std::lock_guard lock(mListMutex);
    // Clamped to the list; when first is then above last, as after a load that found no folder
    // dictionaries, nothing moves.
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(mDicts.size()) - 1);
    const auto pathBefore = [this](int a, int b) {
        const char* pathA = mDicts[static_cast<size_t>(a)]->GetPath();
        const char* pathB = mDicts[static_cast<size_t>(b)]->GetPath();
        return pathA && pathB && compareStringsNoCase(pathA, pathB) < 0;
    };
    // A selection sort that moves the smallest up instead of swapping: equal paths keep their
    // order.
    for (int position = first; position < last; ++position) {
        int smallest = position;
        for (int candidate = position + 1; candidate <= last; ++candidate) {
            if (pathBefore(candidate, smallest))
                smallest = candidate;
        }
        moveLocked(smallest, position);
    }
}
