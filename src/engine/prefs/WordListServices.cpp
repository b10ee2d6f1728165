/*
 * Two free helpers forward to whichever service is current at each call; the base-class defaults
 * answer null and false.
 */
#include "engine/prefs/WordListServices.h"

DictByShortNameFinder::~DictByShortNameFinder() = default;

CDict* DictByShortNameFinder::find(const char*) const
{
    return nullptr;
}

WordListFileLoader::~WordListFileLoader() = default;

bool WordListFileLoader::load(const QString&, CFStringEncoding) const
{
    return false;
}

CDict* getDictByShortName(const char* shortName)
{
    // Null stops here, so finders reached through this helper need no null check.
    return shortName ? DictByShortNameFinder::current()->find(shortName) : nullptr;
}

bool loadWordListFile(const QString& path, CFStringEncoding encoding)
{
    return WordListFileLoader::current()->load(path, encoding);
}
