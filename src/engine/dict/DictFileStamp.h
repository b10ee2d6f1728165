#pragma once

// What the dictionary set remembers to tell that a dictionary's file changed.
//
//   DictFileStamp before = dictFileStamp(dict);
//   ... later: dictFileStamp(dict).value != before.value  -> the file changed

#include <cstdint>

class CZDict;

struct DictFileStamp {
    // The known file length plus the low 8 bits of the file's modification time (seconds)
    // shifted left by 32.
    int64_t value = 0;
    bool active = false;
};

// The stamp of the dictionary: {0, false} for null; a file that cannot be stat'ed adds no time,
// leaving the known length alone.
DictFileStamp dictFileStamp(const CZDict* dictionary);
