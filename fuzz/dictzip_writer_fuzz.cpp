// Compresses arbitrary bytes with the dictzip writer and reads them back through DZFile: the
// content must come back byte for byte. The first byte says how often the rest is repeated:
// once for most values, so that an input's work follows its size; 1 + 2048 × (value - 251)
// times for the four highest, so that short inputs cross chunk boundaries too, up to a second
// chunk and a part of a third (further chunks take the same path, at level 9 for a long time).
// One writer serves the run, as a converter writing many files keeps one: setting up level 9's
// tables per input cost more than compressing it.

#include "MemoryFile.h"
#include "formats/dictzip/DictzipWriter.h"
#include "util/files/DZFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <fcntl.h>

namespace {

constexpr size_t kMaxContent = 2 * kDictzipChunkLength + 1000;
constexpr uint8_t kFirstRepeating = 252;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Kept for the run (its room too): a fresh string of up to 118 KB per input is mapped and
    // unmapped by the sanitizer's allocator each time. The read-back buffer below stays exact,
    // so that a read past it is still caught.
    static std::string content;
    content.clear();
    const size_t repeats
        = data[0] < kFirstRepeating ? 1 : 1 + 2048 * size_t { data[0] - kFirstRepeating + 1u };
    content.reserve(std::min(kMaxContent, repeats * (size - 1)));
    for (size_t i = 0; i < repeats && content.size() < kMaxContent && size > 1; ++i)
        content.append(reinterpret_cast<const char*>(data + 1), size - 1);
    content.resize(std::min(content.size(), kMaxContent));

    static MemoryFile input("roundtrip.dict");
    if (!input.write(content.data(), content.size()))
        return 0;
    static const std::string output = scratchFolder() + "/roundtrip.dict.dz";
    static DictzipWriter writer;
    if (writer.write(input.path().c_str(), output.c_str(), false) != 0)
        std::abort();
    DZFile file(true);
    if (file.Open(output.c_str(), O_RDONLY) < 0
        || file.Size() != static_cast<int64_t>(content.size()))
        std::abort();
    // Not cleared first: the read must fill every byte of it.
    const auto back = std::make_unique_for_overwrite<char[]>(content.size());
    if (!content.empty()
        && file.dread(0, back.get(), static_cast<int64_t>(content.size()))
            != static_cast<int64_t>(content.size()))
        std::abort();
    if (content.compare(0, content.size(), back.get(), content.size()) != 0)
        std::abort();
    return 0;
}
