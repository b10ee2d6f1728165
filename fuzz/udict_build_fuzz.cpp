// Feeds arbitrary bytes as the text of a universal dictionary to its index build (the catalog,
// the word collection and the written index), then searches what was built.

#include "LearntDecoders.h"
#include "MemoryFile.h"
#include "engine/dict/Results.h"
#include "formats/udict/UDict.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "util/process/Progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Japanese texts are read as EUC-JP or Shift-JIS.
    static const bool learnt = (learnEveryFirstByte(Encoding::EUCJP),
        learnEveryFirstByte(Encoding::ShiftJISX0213), true);
    (void)learnt;
    static MemoryFile text("words.txt");
    if (!text.write(data, size))
        return 0;
    std::error_code error;
    std::filesystem::remove(text.path() + ".idxn", error);
    UDict dict(text.path().c_str(), DictKind::Universal);
    CProgressT progress;
    // 0: the index was written, and is then loaded as a later start would load it.
    if (dict.BuildIndex(&progress) != 0 || !dict.LoadIndex())
        return 0;
    for (const char* query : { "cat", "ねこ", "black cat" })
        dict.FindEntries(QString::fromUtf8(query), nullptr, nullptr);
    return 0;
}
