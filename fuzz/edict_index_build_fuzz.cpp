// Feeds arbitrary bytes as an EDICT text to the key-index build: the index files it writes
// from the text must read back, and searches over them must stay inside what they hold.

#include "MemoryFile.h"
#include "PoolQueue.h"
#include "engine/index/DictIndex.h"
#include "engine/styled/StyleTextHandler.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "util/process/Progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PoolQueueEmptiedAtEnd emptied;
    static MemoryFile text("edict");
    if (!text.write(data, size))
        return 0;
    // Every input builds its index afresh.
    std::error_code error;
    for (const char* suffix : { ".idxn", ".idxl" })
        std::filesystem::remove(text.path() + suffix, error);
    CProgressT progress;
    CDictIndex dictionary(text.path().c_str());
    if (!dictionary.LoadIndex(&progress))
        return 0;
    // One output for the run, emptied per input: a fresh one clears its whole buffer.
    static CStyleTextHandler handler(8192, 200);
    handler.Reset();
    for (const char* query : { "\x03"
                               "dog",
             "\x02\x8C\xA2" }) {
        int16_t fit = 255;
        int64_t total = 0;
        dictionary.Search(
            reinterpret_cast<const unsigned char*>(query), handler, nullptr, &fit, &total);
    }
    return 0;
}
