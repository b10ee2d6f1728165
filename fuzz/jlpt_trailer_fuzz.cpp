// Feeds arbitrary bytes to the JLPT data file's reader as a whole file: the head put back,
// the trailer read (its counts add up, its lengths lie inside the file, the stream before it
// is not empty) and the stream inflated from memory.

#include "study/jlpt/JLPTDataFormat.h"

#include <cstdint>
#include <cstdlib>
#include <numeric>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray stored = file;
    permuteHead(file);
    permuteHead(file);
    if (file != stored)
        std::abort();
    permuteHead(file);

    const std::span<const char> bytes(file.constData(), static_cast<size_t>(file.size()));
    const std::optional<JLPTTrailer> trailer = readTrailer(bytes);
    if (!trailer)
        return 0;
    const int64_t sum
        = std::accumulate(trailer->levelCounts.begin(), trailer->levelCounts.end(), int64_t { 0 });
    if (sum != trailer->wordCount || trailer->lineLengths.size() != size_t(trailer->wordCount)
        || trailer->streamBytes < 1
        || trailer->streamBytes + trailer->wordCount + JLPTData::kTrailerTailBytes
            != static_cast<int64_t>(size))
        std::abort();
    (void)inflateDataStream(bytes, *trailer);
    return 0;
}
