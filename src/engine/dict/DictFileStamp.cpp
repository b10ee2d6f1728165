/*
 * Packs the known length and the file time into one number, so one comparison covers both.
 */
#include "engine/dict/DictFileStamp.h"

#include <sys/stat.h>

#include "engine/dict/ZDict.h"

DictFileStamp dictFileStamp(const CZDict* dictionary)
{
    DictFileStamp stamp;
    if (!dictionary)
        return stamp;
    stamp.active = dictionary->IsActive();
    int64_t time = 0;
    struct stat info;
    if (const char* path = dictionary->GetPath(); path && ::stat(path, &info) == 0)
        time = static_cast<int64_t>(info.st_mtime & 0xFF);
    // Lengths below 4 GB stay clear of the time: length 1000, time 2 give 2 x 2^32 + 1000.
    stamp.value = dictionary->knownLength() + (time << 32);
    return stamp;
}
