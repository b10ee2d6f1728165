// Feeds arbitrary bytes to the ".idx" word index reader of the ".dict" to text converter:
// headwords ending in NUL, each followed by a big-endian offset and size into a small fixed
// ".dict" file. Any headword length, offset or size must be cut, skipped or read within the
// files, and the output written beside them.

#include "MemoryFile.h"
#include "util/files/CZFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr char kArticles[] = "dog\n a domestic animal\ncat\n another one\n";

struct Files {
    Files()
    {
        if (!dictionary.write(kArticles, sizeof kArticles - 1))
            std::abort();
    }
    MemoryFile dictionary { "words.dict" };
    MemoryFile index { "words.idx" };
    MemoryFile text { "words" }; // the converter's output
};

Files& files()
{
    static Files files;
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!files().index.write(data, size))
        return 0;
    CZFile dictionary(files().dictionary.path().c_str());
    dictionary.IdxDictToText();
    return 0;
}
