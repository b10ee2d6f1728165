// Feeds arbitrary bytes to the kanji index reader as the ".idxn" file of a kanjidic of 4096
// bytes whose stamp the input's first four bytes give: every count, offset and table entry must
// be checked before the global kanji tables are touched, and a file that passes must leave
// every list entry a kanji number or -1.

#include "kanji/KanjiIndexFile.h"
#include "kanji/KanjiTables.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int64_t kKanjidicSize = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int32_t stamp = static_cast<int32_t>(
        (uint32_t { data[0] } << 24) | (uint32_t { data[1] } << 16) | (data[2] << 8) | data[3]);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto content = decodeKanjiIndex(bytes, stamp, kKanjidicSize, gKanjiTables);
    if (!content)
        return 0;
    const int32_t n = content->counts.kanjiCount;
    for (int32_t k = 0; k < n; ++k) {
        if (kByStrokes[k] >= n || kByRadical[k] >= n || kByGakken[k] >= n
            || content->lineOffsets[static_cast<size_t>(k)] >= kKanjidicSize)
            std::abort();
    }
    for (const int32_t kanji : content->codeTable) {
        if (kanji < 0 || kanji >= n)
            std::abort();
    }
    return 0;
}
