// The status list and named sets of the dictionary owner.

#include "dictset/DictOwner.h"

#include <QByteArray>

#include "dictset/DictSets.h"
#include "dictset/LineList.h"
#include "formats/stardict/StarDict.h"
#include "util/text/CStrings.h"

namespace {

// The dictionary's former name (StarDict::FormerName), empty for other kinds.
std::string formerNameOf(const CZDict& dict)
{
    const auto* starDict = dynamic_cast<const StarDict*>(&dict);
    return starDict ? starDict->FormerName() : std::string();
}

} // namespace

// The base class fills mStoredStatusList through its registration; when that variant stays
// invalid, mStatusList keeps what it held.
int32_t CDictOwner::LoadItems()
{
    const int32_t loaded = CPrefs::LoadItems();
    if (mStoredStatusList.isValid())
        mStatusList = mStoredStatusList.toByteArray().toStdString();
    return loaded;
}

int32_t CDictOwner::SaveItems()
{
    // The base class writes the variant, not mStatusList, so the copy comes first. Flags changed
    // since the last SaveStatus are not in it.
    mStoredStatusList = QByteArray::fromStdString(mStatusList);
    return CPrefs::SaveItems();
}

int CDictOwner::LoadStatus(const char* text, bool reorder)
{
    assertMainThread();
    if (text && *text != '\0')
        mStatusList = text;
    if (mStatusList.empty())
        return -1;

    std::lock_guard lock(mListMutex);
    CLineList lines(&mStatusList);
    char name[CLineList::kLineSize];
    long active = 0;
    int position = 0;
    // position counts lines applied, not lines read: a line that names no listed dictionary is
    // skipped without using up a place.
    while (position < static_cast<int>(mDicts.size()) && lines.ReadLine(name, &active)) {
        int found = indexOfNameLocked(name);
        if (found < 0)
            found = indexOfFormerNameLocked(name);
        if (found < 0)
            continue;
        mDicts[static_cast<size_t>(found)]->SetActive(active != 0);
        // A swap, not a move: with A B C listed and the lines C, A, the first gives C B A and the
        // second C A B.
        if (reorder && found != position)
            std::swap(mDicts[static_cast<size_t>(found)], mDicts[static_cast<size_t>(position)]);
        ++position;
    }
    // Looked up by file name, whatever the active flags; an empty status list returns earlier and
    // leaves the old answer.
    mHasNamesDict = findDictLocked("enamdict") || findDictLocked("j_places");
    return 0;
}

int CDictOwner::indexOfFormerNameLocked(const char* name)
{
    for (size_t index = 0; index < mDicts.size(); ++index) {
        const std::string former = formerNameOf(*mDicts[index]);
        // Once SaveStatus has written a line under the present name, the former name's line no
        // longer counts, though it stays in the list.
        if (!former.empty() && compareStringsNoCase(former.c_str(), name) == 0
            && compareStringsNoCase(former.c_str(), mDicts[index]->GetName()) != 0
            && !CLineList(&mStatusList).FindLine(mDicts[index]->GetName()))
            return static_cast<int>(index);
    }
    return -1;
}

int CDictOwner::SaveStatus()
{
    assertMainThread();
    // Built apart because the old lines are still read from mStatusList below. With B on and A off
    // listed, old lines A 1, C 0 become B 1, A 0, C 0.
    std::string rebuilt;
    CLineList newLines(&rebuilt);
    {
        std::lock_guard lock(mListMutex);
        for (const std::shared_ptr<CZDict>& dict : mDicts)
            newLines.AppendLine(dict->GetName(), dict->IsActive() ? 1 : 0);
    }
    // Dictionaries not loaded now keep their lines, and so their flags when they come back.
    CLineList oldLines(&mStatusList);
    char name[CLineList::kLineSize];
    long active = 0;
    while (oldLines.ReadLine(name, &active)) {
        if (!newLines.FindLine(name))
            newLines.AppendLine(name, active);
    }
    mStatusList = std::move(rebuilt);
    return 0;
}

void CDictOwner::ForgetStatus()
{
    assertMainThread();
    mStatusList.clear();
    mStoredStatusList = QVariant();
}

int CDictOwner::SaveDictSet(const char* name)
{
    if (!name)
        return -1;
    DictSets::store(QString::fromUtf8(name), QByteArray::fromStdString(mStatusList));
    return 0;
}
