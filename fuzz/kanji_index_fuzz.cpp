// Feeds arbitrary bytes to the kanji index reader as the ".idxn" file of a kanjidic of 4096
// bytes whose stamp the input's first four bytes give: every count, offset and table entry must
// be checked before the global kanji tables are touched, and a file that passes must leave
// every list entry a kanji number or -1.
//
// A real file carries a key-address table of 65,536 entries (256 KB) that is mostly runs of
// one value; as input bytes it made every input 256 KB, and copying them cost the run many
// times the reading. So an input holding the header and the key-table count where the
// header's counts put them gives that table as runs instead: after the count, a 32-bit number
// of runs, then per run a 16-bit first entry and the 32-bit value it holds up to the next
// run's first entry (0 before the first run; a run whose next one starts no later covers
// nothing), then the rest of the file. Any table, descending or negative ones included, has
// such a form. A shorter input is the file as it is. Integers big-endian.

#include "kanji/KanjiIndexFile.h"
#include "kanji/KanjiTables.h"
#include "util/files/ByteOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sanitizer/asan_interface.h>

namespace {

constexpr int64_t kKanjidicSize = 4096;
constexpr int64_t kHeaderSize = 28;
constexpr int64_t kKeyCodes = 0x10000;
constexpr int64_t kRunSize = 6;

// Where the header's counts put the key-table count; -1 when the input is too short for them.
int64_t keyTableCountOffset(const uint8_t* data, size_t size)
{
    if (size < kHeaderSize)
        return -1;
    const auto count
        = [&](int at) { return int64_t { static_cast<int32_t>(readBigEndian32(data + at)) }; };
    const int64_t kanji = count(8);
    const int64_t radicals = count(16);
    const int64_t majorRadicals = count(20);
    const int64_t strokes = count(24);
    if (kanji < 0 || radicals < 0 || majorRadicals < 0 || strokes < 0)
        return -1;
    const int64_t offset
        = kHeaderSize + 44 * kanji + 4 * strokes + 6 * radicals + 4 * majorRadicals;
    return offset + 4 <= static_cast<int64_t>(size) ? offset : -1;
}

// The file an input stands for, in one buffer kept for the run (a fresh 256 KB buffer per
// input is what this form avoids); the bytes past the file are poisoned, so that a read
// beyond it is reported as it would be for a buffer of its own size.
class ExpandedFile {
public:
    QByteArrayView expand(const uint8_t* data, size_t size)
    {
        const int64_t countOffset = keyTableCountOffset(data, size);
        if (countOffset < 0)
            return fill(data, size, nullptr, 0, nullptr, 0);
        const uint8_t* runs = data + countOffset + 4;
        const uint8_t* end = data + size;
        int64_t runCount = 0;
        if (end - runs >= 4) {
            runCount = std::min<int64_t>(readBigEndian32(runs), (end - runs - 4) / kRunSize);
            runs += 4;
        } else {
            runs = end;
        }
        const uint8_t* rest = runs + runCount * kRunSize;
        return fill(data, static_cast<size_t>(countOffset + 4), runs, runCount, rest,
            static_cast<size_t>(end - rest));
    }

private:
    QByteArrayView fill(const uint8_t* head, size_t headSize, const uint8_t* runs, int64_t runCount,
        const uint8_t* rest, size_t restSize)
    {
        const size_t tableSize = runs ? 4 * kKeyCodes : 0;
        const size_t size = headSize + tableSize + restSize;
        if (size > mBytes.size()) {
            ASAN_UNPOISON_MEMORY_REGION(mBytes.data(), mBytes.size());
            mBytes.resize(size);
        }
        ASAN_UNPOISON_MEMORY_REGION(mBytes.data(), size);
        char* out = mBytes.data();
        std::memcpy(out, head, headSize);
        if (runs) {
            char* table = out + headSize;
            std::memset(table, 0, tableSize);
            for (int64_t k = 0; k < runCount; ++k) {
                const uint8_t* run = runs + k * kRunSize;
                const int64_t first = readBigEndian16(run);
                const int64_t next = k + 1 < runCount ? readBigEndian16(run + kRunSize) : kKeyCodes;
                if (next > first)
                    fillWith(table + 4 * first, 4 * (next - first), run + 2);
            }
        }
        if (restSize > 0)
            std::memcpy(out + headSize + tableSize, rest, restSize);
        ASAN_POISON_MEMORY_REGION(out + size, mBytes.size() - size);
        return QByteArrayView(out, static_cast<qsizetype>(size));
    }

    // The four bytes over and over, in copies that double: a run may be the whole table.
    static void fillWith(char* to, int64_t length, const uint8_t* value)
    {
        std::memcpy(to, value, 4);
        for (int64_t filled = 4; filled < length; filled *= 2)
            std::memcpy(to + filled, to, static_cast<size_t>(std::min(filled, length - filled)));
    }

    std::vector<char> mBytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int32_t stamp = static_cast<int32_t>(
        (uint32_t { data[0] } << 24) | (uint32_t { data[1] } << 16) | (data[2] << 8) | data[3]);
    static ExpandedFile file;
    const QByteArrayView bytes = file.expand(data, size);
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
