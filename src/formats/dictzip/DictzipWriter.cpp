/*
 * Turns one input file into a gzip file with a chunk table in its header, passing the data chunk
 * by chunk through one zlib stream. The input is measured first, since its chunk count fixes the
 * header's length; then a temporary output receives the header with zero sizes, the chunks, the
 * final block and the trailer, and at last the header again with the real sizes. The compressor
 * outlives each file, so its stream has to be brought back to the start before the next one. Files
 * of one writer share that stream and must be written one after another.
 */
#include "formats/dictzip/DictzipWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLoggingCategory>

#include "util/files/PosixIO.h"
#include "util/files/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

Q_LOGGING_CATEGORY(lcDictzip, "yomira.dictzip")

// On the heap, where it stays: zlib's state points back at its stream.
struct DictzipWriter::Deflater {
    // Zeroed, because deflateInit2 reads the allocator fields: null there selects zlib's own
    // allocation.
    z_stream stream {};
    bool initialised = false;

    ~Deflater()
    {
        // A stream that was never set up has no state to free.
        if (initialised)
            deflateEnd(&stream);
    }

    // The stream at the start of a new file: set up once, reset after; false (logged) when
    // zlib refused.
    bool ready()
    {
        // A reset keeps the allocated state and drops what the last file left, even when that file
        // failed halfway. If the reset is refused, initialised stays true and the destructor still
        // frees the state.
        if (initialised) {
            if (deflateReset(&stream) == Z_OK)
                return true;
        } else if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9,
                       Z_DEFAULT_STRATEGY)
            == Z_OK) {
            // Set after success alone, so a refused set-up is tried again on the next write.
            initialised = true;
            return true;
        }
        qCWarning(lcDictzip, "Cannot initialize deflation engine: %s",
            stream.msg ? stream.msg : "");
        return false;
    }
};

namespace {

constexpr size_t kInputBufferSize = 65536;
// A chunk that fills this buffer is refused, so an accepted one has at most 65534 bytes and its
// size fits the table's 16 bits.
constexpr size_t kOutputBufferSize = 65535;
constexpr size_t kFixedHeaderSize = 22; // up to and with the chunk count
constexpr unsigned char kFlagsExtraAndName = 4 | 8;
constexpr unsigned char kMaximumCompression = 2;
constexpr unsigned char kUnixSystem = 3;

class Descriptor {
public:
    explicit Descriptor(int descriptor)
        : mDescriptor(descriptor)
    {
    }
    ~Descriptor()
    {
        if (mDescriptor >= 0)
            ::close(mDescriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return mDescriptor; }
    // The close result; the descriptor is gone either way.
    int close()
    {
        const int result = ::close(mDescriptor);
        // The destructor must not close the number again: the system may have given it to another
        // file by then.
        mDescriptor = -1;
        return result;
    }

private:
    int mDescriptor;
};

void putLittleEndian16(unsigned char* at, uint32_t value)
{
    at[0] = static_cast<unsigned char>(value & 0xFF);
    at[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

void putLittleEndian32(unsigned char* at, uint32_t value)
{
    putLittleEndian16(at, value & 0xFFFF);
    putLittleEndian16(at + 2, value >> 16);
}

bool writeAll(int descriptor, const void* bytes, size_t count)
{
    const auto* from = static_cast<const char*>(bytes);
    // A single write may take fewer bytes than asked, so each call goes on from the bytes already
    // done.
    const int64_t written = transferFully(static_cast<int64_t>(count),
        [&](int64_t done) { return ::write(descriptor, from + done, count - done); });
    if (written != static_cast<int64_t>(count)) {
        qCWarning(lcDictzip, "fwrite(3) failed: %s", std::strerror(errno));
        return false;
    }
    return true;
}

// The header with every chunk size 0: gzip's fixed fields, the "RA" subfield and the name.
std::vector<unsigned char> dictzipHeader(uint32_t chunkCount, uint32_t mtime, const char* name)
{
    // The 10 is 4 bytes of subfield id and length plus three 16-bit values: version, chunk length
    // and chunk count. At the limit of 32762 chunks this gives 65534; one chunk more would give
    // 65536, which 16 bits cannot hold.
    const uint32_t extraLength = 2 * chunkCount + 10;
    const size_t nameLength = std::strlen(name) + 1;
    // For 2 chunks and the name "foo.dict" this is 22 + 4 + 9 = 35 bytes, the name's NUL included.
    // Gzip readers find the end of the name by that NUL.
    std::vector<unsigned char> header(kFixedHeaderSize + 2 * chunkCount + nameLength, 0);
    unsigned char* at = header.data();
    at[0] = 0x1F;
    at[1] = 0x8B;
    at[2] = Z_DEFLATED;
    at[3] = kFlagsExtraAndName;
    putLittleEndian32(at + 4, mtime);
    at[8] = kMaximumCompression;
    at[9] = kUnixSystem;
    putLittleEndian16(at + 10, extraLength);
    at[12] = 'R';
    at[13] = 'A';
    // The subfield's own length leaves out its 2-byte id and this 2-byte length: 14 becomes 10 for
    // 2 chunks.
    putLittleEndian16(at + 14, extraLength - 4);
    putLittleEndian16(at + 16, 1);
    putLittleEndian16(at + 18, kDictzipChunkLength);
    putLittleEndian16(at + 20, chunkCount);
    std::memcpy(at + kFixedHeaderSize + 2 * chunkCount, name, nameLength);
    return header;
}

// What the header needs to know of the input before the first byte is written.
struct InputShape {
    uint64_t size = 0;
    uint32_t mtime = 0;
    uint32_t chunkCount = 0;
};

// The input's size, time and chunk count; nothing (logged) when it cannot be read or needs
// more chunks than the 16-bit header holds.
std::optional<InputShape> inputShape(int input, const char* inputPath)
{
    struct stat info { };
    if (::fstat(input, &info) != 0) {
        qCWarning(lcDictzip, "Cannot open \"%s\" for read: %s", inputPath, std::strerror(errno));
        return std::nullopt;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    // Rounded up: 58315 bytes need 1 chunk, 58316 need 2, and an empty file needs none.
    const uint64_t chunks = (size + kDictzipChunkLength - 1) / kDictzipChunkLength;
    if (chunks > kDictzipMaxChunks) {
        qCWarning(lcDictzip, "dict_data_zip: \"%s\" needs %llu chunks, a dictzip file holds %u",
            inputPath, static_cast<unsigned long long>(chunks), kDictzipMaxChunks);
        return std::nullopt;
    }
    return InputShape { size, static_cast<uint32_t>(info.st_mtime), static_cast<uint32_t>(chunks) };
}

// Compresses the open input into the open output through the stream, which is at the start
// of a file; false (logged) on any failure.
bool compress(z_stream& stream, int input, int output, const char* inputPath,
    const InputShape& shape, bool printProgress)
{
    const uint64_t size = shape.size;
    const uint32_t chunkCount = shape.chunkCount;
    const char* slash = std::strrchr(inputPath, '/');
    // The stored name is the part after the last slash, "foo.dict" for "/data/foo/foo.dict". A
    // path without a slash is stored whole.
    std::vector<unsigned char> header
        = dictzipHeader(chunkCount, shape.mtime, slash ? slash + 1 : inputPath);
    const auto progress = [printProgress](const char* format, auto... values) {
        if (printProgress)
            std::printf(format, values...);
    };
    progress("%lu chunks * %u per chunk = %lu (filesize = %lu)\n",
        static_cast<unsigned long>(chunkCount), kDictzipChunkLength,
        static_cast<unsigned long>(uint64_t { chunkCount } * kDictzipChunkLength),
        static_cast<unsigned long>(size));
    progress("(data = %d, extra = %d, header = %d)\n", static_cast<int>(2 * chunkCount),
        static_cast<int>(2 * chunkCount + 10), static_cast<int>(header.size()));

    // Holds the place: the chunk sizes are still 0 and become known only as the chunks are
    // compressed.
    if (!writeAll(output, header.data(), header.size()))
        return false;

    // Only what read and deflate filled is used: no clearing per file.
    const auto in = std::make_unique_for_overwrite<unsigned char[]>(kInputBufferSize);
    const auto out = std::make_unique_for_overwrite<unsigned char[]>(kOutputBufferSize);
    uLong crc = crc32(0L, Z_NULL, 0);
    uint64_t total = 0;
    for (uint32_t chunk = 0;; ++chunk) {
        // Short reads are gathered into a full chunk. A reader finds a chunk by dividing the
        // offset by the chunk length, so no chunk but the last may be shorter.
        const int64_t got = transferFully(kDictzipChunkLength, [&](int64_t done) {
            return ::read(input, in.get() + done, kDictzipChunkLength - done);
        });
        if (got < 0) {
            qCWarning(
                lcDictzip, "Cannot open \"%s\" for read: %s", inputPath, std::strerror(errno));
            return false;
        }
        // End of the input. An empty file leaves here at once, with no chunks and a checksum over
        // nothing.
        if (got == 0)
            break;
        // The header was sized by the file's size when it was opened.
        if (chunk >= chunkCount) {
            qCWarning(lcDictzip, "dict_data_zip: \"%s\" grew while it was compressed", inputPath);
            return false;
        }
        // Gzip's checksum covers the uncompressed bytes, so it is taken from the input buffer
        // before deflate.
        crc = crc32(crc, in.get(), static_cast<uInt>(got));
        total += static_cast<uint64_t>(got);
        stream.next_in = in.get();
        stream.avail_in = static_cast<uInt>(got);
        stream.next_out = out.get();
        stream.avail_out = kOutputBufferSize;
        // A full flush ends the chunk on a byte boundary and makes deflate forget the earlier
        // data, so a reader can start inflating at any chunk. A plain sync flush would keep
        // references back into previous chunks.
        if (deflate(&stream, Z_FULL_FLUSH) != Z_OK) {
            qCWarning(lcDictzip, "deflate: %s", stream.msg ? stream.msg : "");
            return false;
        }
        // A full output buffer may hide output still pending: the chunk size would be wrong.
        if (stream.avail_out == 0 || stream.avail_in != 0) {
            qCWarning(lcDictzip, "deflate: chunk %u of \"%s\" does not fit %zu bytes", chunk,
                inputPath, kOutputBufferSize);
            return false;
        }
        const size_t compressed = kOutputBufferSize - stream.avail_out;
        // Chunk 1, the second, has its size at bytes 24 and 25. The check of chunk against
        // chunkCount above keeps this store out of the name that follows the table.
        putLittleEndian16(
            header.data() + kFixedHeaderSize + 2 * chunk, static_cast<uint32_t>(compressed));
        if (!writeAll(output, out.get(), compressed))
            return false;
    }
    // Catches a shrunken input and growth that stays within the last chunk: 60000 bytes growing to
    // 60010 still make 2 chunks, so the check in the loop does not see it.
    if (total != size) {
        qCWarning(lcDictzip, "dict_data_zip: \"%s\" changed while it was compressed", inputPath);
        return false;
    }
    progress("total: %lu chunks, %lu bytes\n", static_cast<unsigned long>(chunkCount),
        static_cast<unsigned long>(size));

    stream.next_in = nullptr;
    stream.avail_in = 0;
    stream.next_out = out.get();
    stream.avail_out = kOutputBufferSize;
    // Ends the deflate stream with its final block. These bytes follow the last chunk and have no
    // entry in the table.
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        qCWarning(lcDictzip, "deflate: %s", stream.msg ? stream.msg : "");
        return false;
    }
    const size_t finalBytes = kOutputBufferSize - stream.avail_out;
    if (!writeAll(output, out.get(), finalBytes))
        return false;
    progress("(wrote %d bytes, final, crc = %lx)\n", static_cast<int>(finalBytes),
        static_cast<unsigned long>(crc));
    unsigned char trailer[8];
    putLittleEndian32(trailer, static_cast<uint32_t>(crc));
    // Gzip stores the length modulo 2^32. The chunk limit keeps it at or below 1910516030, so
    // nothing is cut off here.
    putLittleEndian32(trailer + 4, static_cast<uint32_t>(size & 0xFFFFFFFF));
    if (!writeAll(output, trailer, sizeof trailer))
        return false;

    // The header again, now with the chunk sizes.
    if (::lseek(output, 0, SEEK_SET) != 0) {
        qCWarning(lcDictzip, "fwrite(3) failed: %s", std::strerror(errno));
        return false;
    }
    // The header has the same length as the first time, so it covers exactly the old one and
    // leaves the first chunk untouched.
    return writeAll(output, header.data(), header.size());
}

} // namespace

// Sets up no zlib state yet; ready does that on the first write.
DictzipWriter::DictzipWriter()
    : mDeflater(std::make_unique<Deflater>())
{
}

// Defined here, where Deflater is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
DictzipWriter::~DictzipWriter() = default;

int dict_data_zip(const char* inputPath, const char* outputPath, bool printProgress)
{
    return DictzipWriter().write(inputPath, outputPath, printProgress);
}

int DictzipWriter::write(const char* inputPath, const char* outputPath, bool printProgress)
{
    if (!inputPath || !outputPath)
        return -1;
    Descriptor input(::open(inputPath, O_RDONLY | O_CLOEXEC));
    if (input.get() < 0) {
        qCWarning(lcDictzip, "Cannot open \"%s\" for read: %s", inputPath, std::strerror(errno));
        return -1;
    }
    // Comes before the output is created, so an input with too many chunks leaves nothing to clean
    // up.
    const auto shape = inputShape(input.get(), inputPath);
    if (!shape)
        return -1;
    // Declared before output, so on an early return the descriptor is closed before the
    // replacement is destroyed.
    ReplacementFile replacement(outputPath);
    // There is no O_CREAT: the temporary has to exist already once the replacement is valid.
    Descriptor output(replacement.IsValid()
            ? ::open(replacement.TemporaryPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)
            : -1);
    if (output.get() < 0) {
        qCWarning(lcDictzip, "Cannot open \"%s\"for write: %s", outputPath, std::strerror(errno));
        return -1;
    }
    if (!mDeflater->ready()
        || !compress(mDeflater->stream, input.get(), output.get(), inputPath, *shape,
            printProgress))
        return -1;
    // Closed by hand rather than by the destructor, because a write error may show up only at
    // close, and it must stop the rename.
    if (output.close() != 0) {
        qCWarning(lcDictzip, "fclose(3) failed: %s", std::strerror(errno));
        return -1;
    }
    if (!replacement.Commit()) {
        qCWarning(lcDictzip, "Cannot open \"%s\"for write: %s", outputPath, std::strerror(errno));
        return -1;
    }
    return 0;
}

int dictzipFile(const char* path)
{
    if (!path)
        return -1;
    // Leaves printProgress at its default, so the progress lines go to standard output.
    return dict_data_zip(path, (std::string(path) + ".dz").c_str());
}
