#include "dictset/DictFileFilter.h"

#include <cstring>

#include "util/files/FilePaths.h"
#include "util/text/CStrings.h"

namespace {

bool startsWithAnyNoCase(const char* text, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes) {
        if (startsWithNoCase(text, prefix))
            return true;
    }
    return false;
}

} // namespace

bool isExcludedDictFile(const char* path, bool acceptDic)
{
    if (!path)
        return true;
    const char* name = fileNamePart(path);
    if (const char* dot = std::strrchr(name, '.');
        dot && startsWithAnyNoCase(dot + 1, { "id", "kana", "si", "ext" }))
        return true;
    // ".$$$" and the temporary files earlier encoding conversions wrote ("edicttemp.$$$$"),
    // which a crash may have left behind.
    if (endsWithNoCase(name, "$$$") || startsWithNoCase(name, "wordList"))
        return true;
    if (endsWithNoCase(name, ".dz"))
        return false;
    if (endsWithNoCase(name, ".dic"))
        return !acceptDic;
    if (std::strcmp(name, "Verbs.txt") == 0
        || startsWithAnyNoCase(name, { "userdic", "kanwad", "itaijid" }))
        return true;
    // The EDICT file itself has no extension; "edict.*" are its companions.
    return startsWithNoCase(name, "edict.");
}
