#include "engine/WordListHooks.h"

#include <mutex>

namespace {

std::mutex sHooksMutex;
DictByShortNameFinder sFinder;
WordListFileLoader sLoader;

// A copy taken under the lock, so the service runs without it and may be replaced meanwhile.
template <typename Hook> Hook installed(const Hook& hook)
{
    std::lock_guard lock(sHooksMutex);
    return hook;
}

} // namespace

void setDictByShortNameFinder(DictByShortNameFinder finder)
{
    std::lock_guard lock(sHooksMutex);
    sFinder = std::move(finder);
}

void setWordListFileLoader(WordListFileLoader loader)
{
    std::lock_guard lock(sHooksMutex);
    sLoader = std::move(loader);
}

CDict* getDictByShortName(const char* shortName)
{
    const DictByShortNameFinder finder = installed(sFinder);
    return finder && shortName ? finder(shortName) : nullptr;
}

bool loadWordListFile(const QString& path, CFStringEncoding encoding)
{
    const WordListFileLoader loader = installed(sLoader);
    return loader && loader(path, encoding);
}
