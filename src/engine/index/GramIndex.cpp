#include "engine/index/GramIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QFile>
#include <QLoggingCategory>

#include "engine/index/Varint.h"
#include "util/files/PosixIO.h"
#include "util/files/ReplacementFile.h"
#include "util/process/CancelToken.h"
#include "util/process/PoolCall.h"

Q_LOGGING_CATEGORY(lcGramIndex, "yomira.engine.gramindex")

namespace {

constexpr char kMagic[8] = { 'Y', 'M', 'G', 'R', 'A', 'M', 'S', '\n' };
constexpr uint32_t kMinBucketBits = 10;
constexpr uint32_t kMaxBucketBits = 24;

// The header as it lies at the start of the file, in this machine's byte order (the magic's
// order tells another machine's file apart through the checksum and sizes).
struct GramFileHeader {
    char magic[8];
    uint32_t version;
    uint32_t bucketBits;
    int64_t indexedSize;
    int64_t indexedModified;
    uint64_t postingBytes; // the postings, each bucket's ascending positions as varint gaps
    uint64_t fileSize;
    uint32_t checksum; // of everything after the header
    uint32_t reserved;
};
static_assert(sizeof(GramFileHeader) == 56);

uint64_t mixed(uint64_t value)
{
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDULL;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ULL;
    value ^= value >> 33;
    return value;
}

uint64_t singleHash(uint64_t code)
{
    return mixed(code * 0x9E3779B97F4A7C15ULL + 1);
}

uint64_t pairHash(uint64_t first, uint64_t second)
{
    return mixed(mixed(first + 2) ^ (second * 0x9E3779B97F4A7C15ULL));
}

// The CRC-32 of the bytes, read in pieces: nothing when stop() answers true before a piece.
// A piece of a mapped file not yet read in costs a page fault per page, slow on virtual
// machines: small pieces let a stop be heard soon.
template <typename Stop>
std::optional<uint32_t> checksumOf(const unsigned char* bytes, int64_t length, Stop stop)
{
    constexpr int64_t kPiece = 32 * 1024;
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        if (stop())
            return std::nullopt;
        const auto piece = static_cast<uInt>(std::min(length, kPiece));
        crc = crc32(crc, bytes, piece);
        bytes += piece;
        length -= piece;
    }
    return static_cast<uint32_t>(crc);
}

uint32_t checksumOf(const unsigned char* bytes, int64_t length)
{
    return *checksumOf(bytes, length, [] { return false; });
}

// Far fewer distinct characters and pairs than records in a large dictionary: a bucket per
// four records keeps most of them apart at a small table.
uint32_t bucketBitsFor(size_t records)
{
    const auto wanted = static_cast<uint32_t>(std::bit_width(records / 4));
    return std::clamp(wanted, kMinBucketBits, kMaxBucketBits);
}

// Whether a header is of this version, made for the stamped file, and its sizes add up.
bool headerFits(const GramFileHeader& header, const IndexedFileStamp& stamp)
{
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != GramIndex::kVersion
        || header.indexedSize != stamp.size || header.indexedModified != stamp.modifiedNanoseconds
        || header.bucketBits < kMinBucketBits || header.bucketBits > kMaxBucketBits
        || header.postingBytes > UINT32_MAX)
        return false;
    const uint64_t buckets = uint64_t { 1 } << header.bucketBits;
    return header.fileSize == sizeof header + (buckets + 1) * sizeof(uint32_t) + header.postingBytes;
}

bool readHeader(const std::string& path, GramFileHeader& header)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const int64_t read = transferFully(sizeof header, [&](int64_t done) {
        return ::pread(descriptor, reinterpret_cast<char*>(&header) + done,
            sizeof header - static_cast<size_t>(done), done);
    });
    ::close(descriptor);
    return read == sizeof header;
}

} // namespace

IndexedFileStamp IndexedFileStamp::of(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return { static_cast<int64_t>(status.st_size),
        static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec };
}

std::string gramIndexPath(const std::string& indexPath)
{
    // The folder scans pass over extensions beginning with "id", as over the index itself.
    return indexPath + "-grams";
}

void GramIndexBuilder::reserve(size_t records, size_t codes)
{
    mPositions.reserve(records);
    mRecordEnds.reserve(records);
    // A code and the pair it starts: two hashes each.
    if (2 * codes > mHashCapacity)
        hashRoom(2 * codes - mHashCount);
}

uint32_t* GramIndexBuilder::hashRoom(size_t more)
{
    if (mHashCount + more > mHashCapacity) {
        const size_t capacity = std::max({ mHashCount + more, 2 * mHashCapacity, size_t { 64 } });
        auto grown = std::make_unique_for_overwrite<uint32_t[]>(capacity);
        if (mHashCount > 0)
            std::memcpy(grown.get(), mHashes.get(), mHashCount * sizeof(uint32_t));
        mHashes = std::move(grown);
        mHashCapacity = capacity;
    }
    return mHashes.get() + mHashCount;
}

void GramIndexBuilder::add(uint32_t position, std::span<const uint64_t> codes)
{
    // The hashes are kept here and bucketed at write time, when the table size is known; a
    // record's hashes that share a bucket are listed once there.
    mPositions.push_back(position);
    if (!codes.empty()) {
        // Each code, and the pair it starts but for the last. The record's room is made at
        // once: one growth check for the record rather than one per hash.
        const size_t count = 2 * codes.size() - 1;
        uint32_t* out = hashRoom(count);
        mHashCount += count;
        for (size_t i = 0; i + 1 < codes.size(); ++i) {
            *out++ = static_cast<uint32_t>(singleHash(codes[i]) >> 32);
            *out++ = static_cast<uint32_t>(pairHash(codes[i], codes[i + 1]) >> 32);
        }
        *out = static_cast<uint32_t>(singleHash(codes.back()) >> 32);
    }
    mRecordEnds.push_back(mHashCount);
}

std::optional<GramIndexBuilder::FileImage> GramIndexBuilder::fileImage(
    const IndexedFileStamp& stamp) const
{
    const uint32_t bits = bucketBitsFor(mPositions.size());
    const uint32_t buckets = 1u << bits;
    const auto bucketOf = [bits](uint32_t hash) { return hash >> (32 - bits); };
    // Record numbers are kept in 32 bits below, UINT32_MAX meaning none.
    if (mPositions.size() >= UINT32_MAX)
        return std::nullopt;
    // Each bucket lists its records in record order, each once, as gaps from the position
    // it listed before (the first from 0): sized in one pass, written in a second straight
    // into the file's bytes. Per bucket: the record it listed last, that record's position,
    // and its byte count, then where its next posting goes (one table, one allocation).
    // Not filled here: each pass sets what it reads first. The smallest table, that of every
    // dictionary under a few thousand records, is kept on the stack.
    std::array<uint32_t, 3u << kMinBucketBits> smallTable;
    std::unique_ptr<uint32_t[]> largeTable;
    if (bits > kMinBucketBits)
        largeTable = std::make_unique_for_overwrite<uint32_t[]>(3 * size_t { buckets });
    uint32_t* const table = largeTable ? largeTable.get() : smallTable.data();
    const std::span<uint32_t> lastRecord(table, buckets);
    const std::span<uint32_t> lastPosition(table + buckets, buckets);
    const std::span<uint32_t> next(table + 2 * size_t { buckets }, buckets);
    const auto forEachPosting = [&](auto visit) {
        std::fill(lastRecord.begin(), lastRecord.end(), UINT32_MAX);
        std::fill(lastPosition.begin(), lastPosition.end(), 0);
        size_t at = 0;
        for (uint32_t record = 0; record < mPositions.size(); ++record) {
            const uint32_t position = mPositions[record];
            for (; at < mRecordEnds[record]; ++at) {
                const uint32_t bucket = bucketOf(mHashes[at]);
                if (lastRecord[bucket] == record)
                    continue;
                visit(bucket, position - lastPosition[bucket]);
                lastRecord[bucket] = record;
                lastPosition[bucket] = position;
            }
        }
    };
    // Byte offsets are 32-bit: a bucket's count can only wrap when the whole is refused.
    uint64_t postingBytes = 0;
    std::fill(next.begin(), next.end(), 0);
    forEachPosting([&](uint32_t bucket, uint32_t gap) {
        const uint32_t length = varintLength(gap);
        next[bucket] += length;
        postingBytes += length;
    });
    if (postingBytes > UINT32_MAX)
        return std::nullopt;
    uint32_t start = 0;
    for (uint32_t& bytes : next)
        start += std::exchange(bytes, start);

    const size_t offsetBytes = (size_t { buckets } + 1) * sizeof(uint32_t);
    FileImage image;
    image.size = sizeof(GramFileHeader) + offsetBytes + postingBytes;
    image.bytes = std::make_unique_for_overwrite<unsigned char[]>(image.size);
    unsigned char* const offsets = image.bytes.get() + sizeof(GramFileHeader);
    // Each bucket's start, then the end of the last.
    std::memcpy(offsets, next.data(), next.size_bytes());
    const auto end = static_cast<uint32_t>(postingBytes);
    std::memcpy(offsets + next.size_bytes(), &end, sizeof end);
    unsigned char* const postings = offsets + offsetBytes;
    forEachPosting([&](uint32_t bucket, uint32_t gap) {
        next[bucket] = static_cast<uint32_t>(putVarint(postings + next[bucket], gap) - postings);
    });

    GramFileHeader header {};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = GramIndex::kVersion;
    header.bucketBits = bits;
    header.indexedSize = stamp.size;
    header.indexedModified = stamp.modifiedNanoseconds;
    header.postingBytes = postingBytes;
    header.fileSize = image.size;
    header.checksum = checksumOf(offsets, static_cast<int64_t>(offsetBytes + postingBytes));
    std::memcpy(image.bytes.get(), &header, sizeof header);
    return image;
}

bool GramIndexBuilder::write(const std::string& path, const IndexedFileStamp& stamp) const
{
    const std::optional<FileImage> image = fileImage(stamp);
    return image && writeImage(path, *image);
}

bool GramIndexBuilder::writeImage(const std::string& path, const FileImage& image)
{
    ReplacementFile replacement(path);
    if (!replacement.IsValid())
        return false;
    if (!replacement.Write({ reinterpret_cast<const char*>(image.bytes.get()), image.size })) {
        qCWarning(lcGramIndex) << "cannot write" << path.c_str();
        return false;
    }
    return replacement.Commit();
}

bool GramIndex::open(const std::string& path, const IndexedFileStamp& stamp)
{
    close();
    // The header first: an index made for another state of the file is passed over without
    // reading the rest.
    GramFileHeader header {};
    if (stamp.size < 0 || !readHeader(path, header) || !headerFits(header, stamp)
        || !mFile.map(path.c_str()))
        return false;
    if (attach({ mFile.data(), static_cast<size_t>(mFile.size()) }, stamp))
        return true;
    close();
    return false;
}

bool GramIndex::build(
    const GramIndexBuilder& builder, const std::string& path, const IndexedFileStamp& stamp)
{
    close();
    std::optional<GramIndexBuilder::FileImage> image = builder.fileImage(stamp);
    if (!image || !GramIndexBuilder::writeImage(path, *image))
        return false;
    // A large index is mapped from the file, its pages shared with the file cache, rather
    // than held in memory.
    if (static_cast<int64_t>(image->size) > MappedFile::kReadNotMapped)
        return open(path, stamp);
    mBuilt = std::move(image->bytes);
    if (!attach({ mBuilt.get(), image->size }, stamp)) {
        close();
        return false;
    }
    const std::lock_guard lock(mCheck);
    mChecked = true;
    mIntact = true;
    return true;
}

// A check begun by checkSoon() as a call on the process's pool. Its pause holds the pool thread
// (once per opened index) but wakes at once when the check is stopped; stopping also stops the
// reading at its next piece, and returns once the call has ended or was taken back unrun.
class GramIndex::BackgroundCheck {
public:
    BackgroundCheck(const GramIndex& index, std::chrono::milliseconds pause)
        : mRun(
              [this, &index, pause] {
                  {
                      std::unique_lock waiting(mLock);
                      if (mWoken.wait_for(waiting, pause, [this] { return mStopped; }))
                          return;
                  }
                  const std::lock_guard lock(index.mCheck);
                  index.checkHeld(isJobCancelled);
              },
              mStop)
    {
    }
    ~BackgroundCheck()
    {
        {
            const std::lock_guard hold(mLock);
            mStopped = true;
        }
        mWoken.notify_all();
        mStop.cancel();
        if (!mRun.takeBack())
            mRun.waitUntilEnded();
    }
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

private:
    std::mutex mLock;
    std::condition_variable mWoken;
    bool mStopped = false;
    CancelToken mStop;
    PoolCall mRun; // last: started once the rest is in place
};

GramIndex::GramIndex() = default;

GramIndex::~GramIndex() = default;

void GramIndex::close()
{
    // A check still reading the bytes stops first.
    mBackgroundCheck.reset();
    mFile.unmap();
    mBuilt.reset();
    mBytes = {};
    mBucketStarts = nullptr;
    mPostings = nullptr;
    // The next bytes taken are checked afresh.
    const std::lock_guard lock(mCheck);
    mChecked = false;
    mIntact = false;
}

bool GramIndex::attach(std::span<const unsigned char> bytes, const IndexedFileStamp& stamp)
{
    GramFileHeader header {};
    if (bytes.size() < sizeof header)
        return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (!headerFits(header, stamp))
        return false;
    const uint64_t buckets = uint64_t { 1 } << header.bucketBits;
    if (bytes.size() != header.fileSize)
        return false;
    mBytes = bytes;
    mBucketBits = header.bucketBits;
    mBucketStarts = reinterpret_cast<const uint32_t*>(bytes.data() + sizeof header);
    mPostings = reinterpret_cast<const unsigned char*>(mBucketStarts + buckets + 1);
    mChecksum = header.checksum;
    return true;
}

bool GramIndex::intact() const
{
    if (!isOpen())
        return false;
    // A check begun by checkSoon() holds the lock until its end: a cancelled search stops
    // waiting for it. (Polled with try_lock: a timed lock waits in a call ThreadSanitizer
    // does not see, so it would take the check's results for a race.)
    constexpr auto kCancelPoll = std::chrono::milliseconds(1);
    std::unique_lock lock(mCheck, std::defer_lock);
    while (!lock.try_lock()) {
        if (isJobCancelled())
            return false;
        std::this_thread::sleep_for(kCancelPoll);
    }
    return checkHeld(isJobCancelled);
}

void GramIndex::checkSoon(std::chrono::milliseconds pause)
{
    // About the cost of starting a thread: checked at once.
    constexpr size_t kCheckedHere = 256 * 1024;
    if (!isOpen())
        return;
    if (mBytes.size() <= kCheckedHere) {
        intact();
        return;
    }
    mBackgroundCheck.reset();
    mBackgroundCheck = std::make_unique<BackgroundCheck>(*this, pause);
}

template <typename Stop> bool GramIndex::checkHeld(Stop stop) const
{
    if (mChecked)
        return mIntact;
    const unsigned char* body = mBytes.data() + sizeof(GramFileHeader);
    const auto length = static_cast<int64_t>(mBytes.size() - sizeof(GramFileHeader));
    // Reading the whole file takes tens of milliseconds for a large one, most of it faulting
    // the pages in: a stop is heard between pieces, and the next call checks again. The
    // bucket table is walked after, when its pages are in.
    const std::optional<uint32_t> checksum = checksumOf(body, length, stop);
    if (!checksum)
        return false;
    const uint32_t buckets = 1u << mBucketBits;
    bool ordered = mBucketStarts[0] == 0;
    for (uint32_t b = 0; ordered && b < buckets; ++b)
        ordered = mBucketStarts[b] <= mBucketStarts[b + 1];
    const uint64_t postingBytes
        = static_cast<uint64_t>(length) - (uint64_t { buckets } + 1) * sizeof(uint32_t);
    mIntact = ordered && mBucketStarts[buckets] == postingBytes && checksum == mChecksum;
    mChecked = true;
    if (!mIntact) {
        // Removed, so that the next load of the dictionary builds it again.
        qCWarning(lcGramIndex).noquote()
            << mFile.path() << "does not match its checksum: not used, removed";
        QFile::remove(mFile.path());
    }
    return mIntact;
}

std::span<const unsigned char> GramIndex::bucket(uint64_t hash) const
{
    const uint32_t index = static_cast<uint32_t>(hash >> 32) >> (32 - mBucketBits);
    return { mPostings + mBucketStarts[index], mPostings + mBucketStarts[index + 1] };
}

namespace {

// Calls visit(position) for each position of a bucket's bytes, in order.
template <typename Visit> void decodeBucket(std::span<const unsigned char> bytes, Visit visit)
{
    uint32_t position = 0;
    uint32_t gap = 0;
    int shift = 0;
    for (const unsigned char byte : bytes) {
        gap |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if (byte & 0x80) {
            shift = std::min(shift + 7, 28);
            continue;
        }
        position += gap;
        visit(position);
        gap = 0;
        shift = 0;
    }
}

} // namespace

std::optional<std::vector<uint32_t>> GramIndex::candidates(std::span<const uint64_t> codes) const
{
    std::vector<uint32_t> held;
    if (!candidates(codes, held))
        return std::nullopt;
    return held;
}

bool GramIndex::candidates(std::span<const uint64_t> codes, std::vector<uint32_t>& held) const
{
    held.clear();
    if (codes.empty() || !intact())
        return false;
    std::vector<std::span<const unsigned char>> lists;
    if (codes.size() == 1) {
        lists.push_back(bucket(singleHash(codes[0])));
    } else {
        for (size_t i = 0; i + 1 < codes.size(); ++i)
            lists.push_back(bucket(pairHash(codes[i], codes[i + 1])));
    }
    // The shortest list first: every other one only removes from it.
    std::sort(lists.begin(), lists.end(),
        [](const auto& a, const auto& b) { return a.size() < b.size(); });
    // Each position takes a byte at least: one allocation holds them, where growing the list
    // would map and fault in fresh pages at every step for a long one.
    held.reserve(lists[0].size());
    decodeBucket(lists[0], [&](uint32_t position) { held.push_back(position); });
    // Kept in place: a position stays only when the next list holds it too. Each one held is
    // kept once at most, so the kept never overtake the ones still to read.
    for (size_t i = 1; i < lists.size() && !held.empty(); ++i) {
        if (lists[i].data() == lists[i - 1].data())
            continue;
        size_t at = 0;
        size_t kept = 0;
        decodeBucket(lists[i], [&](uint32_t position) {
            while (at < held.size() && held[at] < position)
                ++at;
            if (at < held.size() && held[at] == position)
                held[kept++] = held[at++];
        });
        held.resize(kept);
    }
    return true;
}
