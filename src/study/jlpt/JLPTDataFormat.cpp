/*
 * Writes and reads the word data file: a gzip stream of CR-ended lines, one length byte per line,
 * then a tail of level counts, word count, greatest length and tag. Reading starts from the end,
 * because only the tail tells where the lengths and the stream lie. readTrailer must therefore run
 * before inflateDataStream, which takes its sizes from the trailer. Both expect the head in plain
 * order, so a permuted file goes through permuteHead first.
 */
#include "study/jlpt/JLPTDataFormat.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include <zlib.h>

namespace {

constexpr int kHalfHead = JLPTData::kHeadBytes / 2;
// gzip framing for zlib's window bits.
constexpr int kGzipWindowBits = 15 + 16;
constexpr size_t kTagBytes = sizeof JLPTData::kTag - 1;

uint32_t readLittleEndian32(const unsigned char* bytes)
{
    // Each byte is widened before the shift, so a top byte of 0x80 or more never reaches the sign
    // bit of an int.
    return uint32_t { bytes[0] } | uint32_t { bytes[1] } << 8 | uint32_t { bytes[2] } << 16
        | uint32_t { bytes[3] } << 24;
}

void appendLittleEndian32(QByteArray& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

// Adds in 64 bits, since four large counts can exceed the int32_t range; a negative count gives
// nothing.
std::optional<int64_t> sumOfCounts(const JLPTData::LevelCounts& counts)
{
    int64_t sum = 0;
    for (const int32_t count : counts) {
        if (count < 0)
            return std::nullopt;
        sum += count;
    }
    return sum;
}

std::optional<QByteArray> gzipped(const QByteArray& plain)
{
    z_stream stream {};
    if (deflateInit2(
            &stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 9, Z_DEFAULT_STRATEGY)
        != Z_OK)
        return std::nullopt;
    // deflateBound needs the initialized stream, and a buffer of that size lets the single
    // Z_FINISH call below complete.
    QByteArray out(
        static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(plain.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const auto written = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    out.truncate(written);
    return out;
}

} // namespace

// Swaps the two halves of the head in place. The swap is its own inverse, so the same call
// permutes and restores; in a short file, bytes without a partner stay where they are.
void permuteHead(std::span<char> bytes)
{
    for (size_t i = 0; i < static_cast<size_t>(kHalfHead) && i + kHalfHead < bytes.size(); ++i)
        std::swap(bytes[i], bytes[i + kHalfHead]);
}

std::optional<JLPTTrailer> readTrailer(std::span<const char> plainFile)
{
    const auto size = static_cast<int64_t>(plainFile.size());
    if (size < JLPTData::kTrailerTailBytes)
        return std::nullopt;
    const auto* end = reinterpret_cast<const unsigned char*>(plainFile.data()) + size;
    if (std::memcmp(end - kTagBytes, JLPTData::kTag, kTagBytes) != 0)
        return std::nullopt;
    // From here the level counts lie at offsets 0, 4, 8 and 12, the word count at 16 and the
    // greatest length at 20, in the order buildDataFile appends them.
    const unsigned char* tail = end - JLPTData::kTrailerTailBytes;
    JLPTTrailer trailer;
    for (int level = 0; level < JLPTData::kLevelCount; ++level) {
        const uint32_t count = readLittleEndian32(tail + 4 * level);
        if (count > INT32_MAX)
            return std::nullopt;
        trailer.levelCounts[static_cast<size_t>(level)] = static_cast<int32_t>(count);
    }
    const uint32_t wordCount = readLittleEndian32(tail + 4 * JLPTData::kLevelCount);
    const std::optional<int64_t> sum = sumOfCounts(trailer.levelCounts);
    // The word count is stored besides the level counts, so a mismatch reveals a damaged tail
    // before the count is used to step back to the lengths.
    if (!sum || *sum != wordCount)
        return std::nullopt;
    // The line lengths must lie inside the file after at least a byte of stream.
    if (static_cast<int64_t>(wordCount) + JLPTData::kTrailerTailBytes >= size)
        return std::nullopt;
    trailer.wordCount = static_cast<int32_t>(wordCount);
    trailer.greatestLength = tail[4 * JLPTData::kLevelCount + 4];
    const unsigned char* lengths = tail - wordCount;
    trailer.lineLengths.assign(lengths, tail);
    trailer.streamBytes = size - JLPTData::kTrailerTailBytes - wordCount;
    return trailer;
}

std::optional<QByteArray> inflateDataStream(
    std::span<const char> plainFile, const JLPTTrailer& trailer)
{
    const int64_t streamBytes = trailer.streamBytes;
    // Each length includes the line's CR, so the sum is the size of the inflated text and serves
    // as its upper limit.
    const int64_t linesBytes = std::accumulate(
        trailer.lineLengths.begin(), trailer.lineLengths.end(), int64_t { 0 });
    if (streamBytes <= 0 || streamBytes > static_cast<int64_t>(plainFile.size()))
        return std::nullopt;
    z_stream stream {};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plainFile.data()));
    stream.avail_in = static_cast<uInt>(streamBytes);
    QByteArray lines;
    char chunk[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_OK || result == Z_STREAM_END)
            lines.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
        // Stops a stream that yields more than the lengths account for, at most one chunk past the
        // limit.
        if (lines.size() > linesBytes)
            result = Z_DATA_ERROR;
        // Input used up before the stream's end: it is cut short.
        if (result == Z_BUF_ERROR || (result == Z_OK && stream.avail_in == 0 && stream.avail_out))
            result = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return lines;
}

std::optional<QByteArray> buildDataFile(
    std::span<const QByteArray> lines, const JLPTData::LevelCounts& levelCounts, DataFileHead head)
{
    const std::optional<int64_t> sum = sumOfCounts(levelCounts);
    if (!sum || *sum != static_cast<int64_t>(lines.size()) || *sum > INT32_MAX)
        return std::nullopt;
    QByteArray plain;
    QByteArray lengths;
    uint8_t greatest = 0;
    for (const QByteArray& line : lines) {
        // The CR counts towards kMaxLineBytes, hence the minus one. A CR or LF inside a line would
        // split it for readers that go by line ends.
        if (line.isEmpty() || line.size() > JLPTData::kMaxLineBytes - 1 || line.contains('\r')
            || line.contains('\n'))
            return std::nullopt;
        plain.append(line).append('\r');
        // A 20-byte line is stored as 21.
        const auto length = static_cast<uint8_t>(line.size() + 1);
        lengths.append(static_cast<char>(length));
        greatest = std::max(greatest, length);
    }
    std::optional<QByteArray> file = gzipped(plain);
    if (!file)
        return std::nullopt;
    file->append(lengths);
    for (const int32_t count : levelCounts)
        appendLittleEndian32(*file, static_cast<uint32_t>(count));
    appendLittleEndian32(*file, static_cast<uint32_t>(*sum));
    file->append(static_cast<char>(greatest));
    file->append(JLPTData::kTag, static_cast<qsizetype>(kTagBytes));
    // Comes last, as the swap works on the finished file's first bytes.
    if (head == DataFileHead::Permuted)
        permuteHead(*file);
    return file;
}

JLPTData::LevelCounts levelStartsOf(const JLPTData::LevelCounts& levelCounts)
{
    JLPTData::LevelCounts starts {};
    int32_t start = 0;
    // Runs from the last index down because words are numbered from the easiest level: counts {4,
    // 3, 2, 1} give starts {6, 3, 1, 0}.
    for (int level = JLPTData::kLevelCount - 1; level >= 0; --level) {
        starts[static_cast<size_t>(level)] = start;
        start += levelCounts[static_cast<size_t>(level)];
    }
    return starts;
}
