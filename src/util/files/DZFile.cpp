#include "util/files/DZFile.h"

#include "util/files/FileLogging.h"
#include "util/files/PosixIO.h"
#include "util/files/ReplacementFile.h"
#include "util/text/CStrings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDictFile, "yomira.engine.file")

namespace {

constexpr int kGzipFlagHeaderCrc = 0x02;
constexpr int kGzipFlagExtra = 0x04;
constexpr int kGzipFlagName = 0x08;
constexpr int kGzipFlagComment = 0x10;
constexpr int kGzipMethodDeflate = 8;
// "RA" subfield head: id (2), length (2), version (2), chunk length (2), chunk count (2).
constexpr int64_t kRandomAccessHead = 10;
// The fewest bytes a deflate chunk holding content takes (a block header, one literal and the
// end of the block): smaller sizes in a chunk table are damage, found once when opening.
constexpr int64_t kMinimumChunkSize = 3;

uint16_t littleEndian16(const unsigned char* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t littleEndian32(const unsigned char* bytes)
{
    return littleEndian16(bytes) | (static_cast<uint32_t>(littleEndian16(bytes + 2)) << 16);
}

// pread until count bytes came or the file ended: the count read, -1 on error.
int64_t readFullyAt(int descriptor, void* destination, int64_t count, int64_t offset)
{
    auto* out = static_cast<unsigned char*>(destination);
    return transferFully(count,
        [&](int64_t done) { return ::pread(descriptor, out + done, count - done, offset + done); });
}

// Sequential reads through the gzip header, which may hold names of any length.
class HeaderReader {
public:
    HeaderReader(int descriptor, int64_t fileSize)
        : mDescriptor(descriptor)
        , mFileSize(fileSize)
    {
    }

    bool read(void* destination, int64_t count)
    {
        if (count > mFileSize - mOffset
            || readFullyAt(mDescriptor, destination, count, mOffset) != count)
            return false;
        mOffset += count;
        return true;
    }

    bool skip(int64_t count)
    {
        if (count > mFileSize - mOffset)
            return false;
        mOffset += count;
        return true;
    }

    bool skipPastNul()
    {
        unsigned char block[512];
        for (;;) {
            const int64_t want = std::min<int64_t>(sizeof block, mFileSize - mOffset);
            if (want <= 0 || readFullyAt(mDescriptor, block, want, mOffset) != want)
                return false;
            const void* nul = std::memchr(block, 0, want);
            if (nul) {
                mOffset += static_cast<const unsigned char*>(nul) - block + 1;
                return true;
            }
            mOffset += want;
        }
    }

    int64_t offset() const { return mOffset; }

private:
    int mDescriptor;
    int64_t mFileSize;
    int64_t mOffset = 0;
};

int64_t modifiedNanoseconds(const struct stat& info)
{
    return int64_t { info.st_mtim.tv_sec } * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// Heads an inflated copy: the dictzip file it was made from, as it stood, and the content size.
struct InflatedCopyHeader {
    char magic[8];
    uint32_t version;
    uint32_t reserved;
    int64_t sourceSize;
    int64_t sourceModified;
    int64_t contentSize;

    bool operator==(const InflatedCopyHeader&) const = default;
};
static_assert(sizeof(InflatedCopyHeader) == 40);

constexpr char kInflatedCopyMagic[8] = { 'Y', 'M', 'R', 'I', 'N', 'F', 'L', '\0' };
constexpr uint32_t kInflatedCopyVersion = 1;

InflatedCopyHeader inflatedCopyHeader(int64_t sourceSize, int64_t sourceModified, int64_t size)
{
    InflatedCopyHeader header {};
    std::memcpy(header.magic, kInflatedCopyMagic, sizeof header.magic);
    header.version = kInflatedCopyVersion;
    header.sourceSize = sourceSize;
    header.sourceModified = sourceModified;
    header.contentSize = size;
    return header;
}

} // namespace

bool isDictzipPath(const char* path)
{
    return path && (endsWithNoCase(path, ".dz") || endsWithNoCase(path, ".gz"));
}

DZFile::DZFile(bool compressed)
    : mCompressed(compressed)
{
}

DZFile::~DZFile()
{
    DZFile::Close();
    if (mInflaterReady)
        inflateEnd(&mInflater);
}

int DZFile::Open(const char* path, int flags)
{
    DZFile::Close();
    if (!path)
        return -1;
    const int descriptor = ::open(path, flags | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return -1;
    struct stat info;
    if (::fstat(descriptor, &info) != 0) {
        ::close(descriptor);
        return -1;
    }
    mDescriptor = descriptor;
    mOffset = 0;
    mOpenedPath = path;
    mReadOnly = (flags & O_ACCMODE) == O_RDONLY;
    mCutReported = false;
    mDevice = info.st_dev;
    mInode = info.st_ino;
    mOpenedSize = info.st_size;
    mModifiedNanoseconds = modifiedNanoseconds(info);
    if (!mCompressed) {
        mSize = info.st_size;
        return descriptor;
    }
    if ((flags & O_ACCMODE) == O_WRONLY)
        return descriptor;
    mDamageReported = false;
    if (!loadChunkTable(info.st_size)) {
        qCWarning(lcDictFile) << "not a readable dictzip file:" << path;
        DZFile::Close();
        return -1;
    }
    return descriptor;
}

// Loads the chunk table of the "RA" subfield. The header comes from downloaded files, so
// every size is checked before it is used.
bool DZFile::loadChunkTable(int64_t fileSize)
{
    HeaderReader header(mDescriptor, fileSize);
    unsigned char fixed[12];
    if (!header.read(fixed, sizeof fixed) || fixed[0] != 0x1F || fixed[1] != 0x8B
        || fixed[2] != kGzipMethodDeflate || !(fixed[3] & kGzipFlagExtra))
        return false;
    const int flags = fixed[3];
    const int64_t extraLength = littleEndian16(fixed + 10);
    if (extraLength < kRandomAccessHead)
        return false;
    std::vector<unsigned char> extra(extraLength);
    if (!header.read(extra.data(), extraLength))
        return false;
    if (extra[0] != 'R' || extra[1] != 'A' || littleEndian16(&extra[4]) != 1)
        return false;
    const int64_t chunkLength = littleEndian16(&extra[6]);
    const int64_t chunkCount = littleEndian16(&extra[8]);
    if (chunkLength == 0 || extraLength < kRandomAccessHead + 2 * chunkCount)
        return false;
    const int64_t outputSize = chunkLength + chunkLength / 9 + 12;

    std::vector<int64_t> offsets(chunkCount + 1, 0);
    for (int64_t i = 0; i < chunkCount; ++i) {
        const int64_t compressedSize = littleEndian16(&extra[kRandomAccessHead + 2 * i]);
        if (compressedSize > outputSize || compressedSize < kMinimumChunkSize)
            return false;
        offsets[i + 1] = offsets[i] + compressedSize;
    }
    // Further subfields may follow "RA"; the whole extra field was read above.
    if ((flags & kGzipFlagName) && !header.skipPastNul())
        return false;
    if ((flags & kGzipFlagComment) && !header.skipPastNul())
        return false;
    if ((flags & kGzipFlagHeaderCrc) && !header.skip(2))
        return false;
    for (int64_t& offset : offsets)
        offset += header.offset();
    if (offsets.back() > fileSize)
        return false;

    unsigned char trailer[4];
    if (readFullyAt(mDescriptor, trailer, 4, fileSize - 4) != 4)
        return false;

    // The content size must agree with the table, since chunks are found by division.
    const int64_t contentSize = littleEndian32(trailer);
    const bool sizeFits = chunkCount == 0
        ? contentSize == 0
        : contentSize > (chunkCount - 1) * chunkLength && contentSize <= chunkCount * chunkLength;
    if (!sizeFits)
        return false;

    mSize = contentSize;
    mChunkLength = chunkLength;
    mChunkCount = chunkCount;
    mChunkOffsets = std::move(offsets);
    mChunkBuffer = std::make_unique_for_overwrite<unsigned char[]>(outputSize);
    mInflating = -1;
    mCachedChunks.clear();
    mReadsChunks = true;
    return true;
}

void DZFile::dropChunkTable()
{
    mReadsChunks = false;
    mChunkOffsets.clear();
    mChunkOffsets.shrink_to_fit();
    mChunkBuffer.reset();
    mInflating = -1;
    mCachedChunks.clear();
    if (mInflatedCopy >= 0)
        ::close(mInflatedCopy);
    mInflatedCopy = -1;
}

int DZFile::Close()
{
    dropChunkTable();
    if (mDescriptor < 0)
        return 0;
    const int result = ::close(mDescriptor);
    mDescriptor = -1;
    return result;
}

int64_t DZFile::Size() const
{
    return mSize;
}

int64_t DZFile::dread(int64_t offset, void* destination, int64_t count)
{
    const int64_t got = positionalRead(offset, destination, count);
    if (got >= 0)
        mOffset = offset + got;
    return got;
}

int64_t DZFile::positionalRead(int64_t offset, void* destination, int64_t count)
{
    if (mDescriptor < 0 || offset < 0 || count < 0)
        return -1;
    if (!mReadsChunks) {
        const int64_t got = readFullyAt(mDescriptor, destination, count, offset);
        // Short of what the file held at opening: someone cut it since.
        if (mReadOnly && got >= 0 && got < std::min(count, mOpenedSize - offset)) {
            reportCutShort();
            return -1;
        }
        return got;
    }

    if (offset >= mSize)
        return 0;
    count = std::min(count, mSize - offset);
    if (mInflatedCopy >= 0
        && readFullyAt(mInflatedCopy, destination, count,
               static_cast<int64_t>(sizeof(InflatedCopyHeader)) + offset)
            == count)
        return count;
    auto* out = static_cast<unsigned char*>(destination);
    int64_t chunk = offset / mChunkLength;
    int64_t within = offset % mChunkLength;
    int64_t remaining = count;
    const std::lock_guard lock(mChunkLock);
    while (remaining > 0 && chunk < mChunkCount) {
        const ChunkView held
            = chunkBytes(chunk, std::min(within + remaining, chunkContentLength(chunk)));
        if (!held.bytes)
            return -1;
        if (within >= held.length)
            break;
        const int64_t take = std::min(remaining, held.length - within);
        std::memcpy(out + (count - remaining), held.bytes + within, take);
        remaining -= take;
        within = 0;
        ++chunk;
    }
    return count - remaining;
}

int64_t DZFile::chunkContentLength(int64_t chunk) const
{
    return std::min(mChunkLength, mSize - chunk * mChunkLength);
}

DZFile::ChunkView DZFile::chunkBytes(int64_t chunk, int64_t needed)
{
    const auto cached = std::find_if(mCachedChunks.begin(), mCachedChunks.end(),
        [chunk](const CachedChunk& held) { return held.number == chunk; });
    if (cached != mCachedChunks.end()) {
        mCachedChunks.splice(mCachedChunks.begin(), mCachedChunks, cached);
    } else {
        try {
            // The least recently used entry is reused: its buffer usually has the room already.
            if (mCachedChunks.size() >= kCachedChunks)
                mCachedChunks.splice(
                    mCachedChunks.begin(), mCachedChunks, std::prev(mCachedChunks.end()));
            else
                mCachedChunks.emplace_front();
            CachedChunk& entry = mCachedChunks.front();
            entry.number = -1;
            entry.inflated = 0;
            entry.bytes.resize(static_cast<size_t>(chunkContentLength(chunk)) + 1);
            entry.number = chunk;
        } catch (const std::bad_alloc&) {
            // No room for the chunk: this read fails, the file stays usable.
            if (!mCachedChunks.empty() && mCachedChunks.front().number < 0)
                mCachedChunks.pop_front();
            return {};
        }
    }
    CachedChunk& entry = mCachedChunks.front();
    if (entry.inflated < needed && !inflateUpTo(entry, needed)) {
        // Read again from its start next time, like any chunk not held.
        entry.number = -1;
        entry.inflated = 0;
        mCachedChunks.splice(mCachedChunks.end(), mCachedChunks, mCachedChunks.begin());
        return {};
    }
    return { entry.bytes.data(), entry.inflated };
}

void DZFile::reportCutShort()
{
    if (!mCutReported.exchange(true))
        qCWarning(lcDictFile) << "dictionary file cut short while open:" << mOpenedPath.c_str();
}

bool DZFile::changedSinceOpen() const
{
    if (mDescriptor < 0)
        return false;
    struct stat now;
    if (::stat(mOpenedPath.c_str(), &now) != 0)
        return true;
    return now.st_dev != mDevice || now.st_ino != mInode || now.st_size != mOpenedSize
        || modifiedNanoseconds(now) != mModifiedNanoseconds;
}

// Every chunk starts on a full flush, so a chunk begun afresh resets the inflater: a damaged
// chunk cannot spoil the next one. A chunk read on from where the last read stopped goes on
// with the inflater as it was.
bool DZFile::inflateUpTo(CachedChunk& entry, int64_t needed)
{
    // Entries read one after another usually lie close together: a little more than asked for
    // spares the next read its own call.
    constexpr int64_t kInflateStep = 4096;
    const int64_t chunk = entry.number;
    if (mInflating != chunk || entry.inflated == 0) {
        mInflating = -1;
        entry.inflated = 0;
        const int64_t begin = mChunkOffsets[chunk];
        const int64_t length = mChunkOffsets[chunk + 1] - begin;
        if (readFullyAt(mDescriptor, mChunkBuffer.get(), length, begin) != length) {
            reportCutShort();
            return false;
        }
        // Made for the first chunk: most files opened are not compressed.
        if (!mInflaterReady)
            mInflaterReady = inflateInit2(&mInflater, -MAX_WBITS) == Z_OK;
        if (!mInflaterReady || inflateReset(&mInflater) != Z_OK)
            return false;
        mInflater.next_in = mChunkBuffer.get();
        mInflater.avail_in = static_cast<uInt>(length);
        mInflating = chunk;
    }
    // Positions are computed from chunkLength: a chunk of another length is damaged. The last
    // step has room for one byte more, which only a chunk too long fills.
    const int64_t expected = chunkContentLength(chunk);
    const int64_t target = std::min(expected, std::max(needed, entry.inflated + kInflateStep));
    const int64_t room = target == expected ? expected + 1 : target;
    mInflater.next_out = entry.bytes.data() + entry.inflated;
    mInflater.avail_out = static_cast<uInt>(room - entry.inflated);
    const int result = inflate(&mInflater, Z_SYNC_FLUSH);
    entry.inflated = room - mInflater.avail_out;
    if ((result != Z_OK && result != Z_STREAM_END) || entry.inflated != target) {
        mInflating = -1;
        // Once per opening: a damaged chunk is read again by every search.
        if (!mDamageReported)
            qCWarning(lcDictFile) << "damaged dictzip chunk" << chunk << "in"
                                  << mOpenedPath.c_str();
        mDamageReported = true;
        return false;
    }
    if (entry.inflated == expected)
        mInflating = -1;
    return true;
}

bool DZFile::writeInflatedCopy(const std::string& copyPath)
{
    if (!mReadsChunks || readsInflatedCopy())
        return false;
    ReplacementFile copy(copyPath);
    if (!copy.IsValid())
        return false;
    const InflatedCopyHeader header = inflatedCopyHeader(mOpenedSize, mModifiedNanoseconds, mSize);
    if (!copy.Write({ reinterpret_cast<const char*>(&header), sizeof header }))
        return false;
    // Chunk by chunk through the cache, so that the memory taken stays one chunk's.
    std::vector<char> piece(static_cast<size_t>(mChunkLength));
    for (int64_t written = 0; written < mSize;) {
        const int64_t got = positionalRead(written, piece.data(), mChunkLength);
        if (got <= 0 || !copy.Write({ piece.data(), static_cast<size_t>(got) }))
            return false;
        written += got;
    }
    // A copy of a file rewritten in place meanwhile could mix both states.
    if (changedSinceOpen())
        return false;
    return copy.Commit();
}

bool DZFile::attachInflatedCopy(const std::string& copyPath)
{
    if (!mReadsChunks || readsInflatedCopy())
        return false;
    const int descriptor = ::open(copyPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info;
    InflatedCopyHeader header {};
    if (::fstat(descriptor, &info) != 0 || info.st_size != static_cast<off_t>(sizeof header) + mSize
        || readFullyAt(descriptor, &header, sizeof header, 0) != sizeof header
        || header != inflatedCopyHeader(mOpenedSize, mModifiedNanoseconds, mSize)) {
        ::close(descriptor);
        return false;
    }
    mInflatedCopy = descriptor;
    return true;
}

int64_t DZFile::dwrite(const void* bytes, int64_t count)
{
    if (mDescriptor < 0 || count < 0)
        return -1;
    const auto* data = static_cast<const unsigned char*>(bytes);
    const int64_t done = transferFully(count, [&](int64_t written) {
        return ::pwrite(mDescriptor, data + written, count - written, mOffset + written);
    });
    if (done > 0)
        mOffset += done;
    return done;
}

int64_t DZFile::contentOffset() const
{
    return mDescriptor < 0 ? -1 : mOffset;
}

int64_t DZFile::seekContent(int64_t offset)
{
    if (mDescriptor < 0 || offset < 0)
        return -1;
    if (mReadsChunks && offset >= mSize)
        return -1;
    mOffset = offset;
    return offset;
}
