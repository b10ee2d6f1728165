#include "engine/index/GramIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>

#include <sys/stat.h>
#include <zlib.h>

#include <QFile>
#include <QLoggingCategory>

#include "util/files/ReplacementFile.h"
#include "util/process/CancelToken.h"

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
    mBuckets.reserve(2 * codes);
}

void GramIndexBuilder::add(uint32_t position, std::span<const uint64_t> codes)
{
    // The hashes are kept here and bucketed at write time, when the table size is known.
    mPositions.push_back(position);
    const size_t start = mBuckets.size();
    for (size_t i = 0; i < codes.size(); ++i) {
        mBuckets.push_back(static_cast<uint32_t>(singleHash(codes[i]) >> 32));
        if (i + 1 < codes.size())
            mBuckets.push_back(static_cast<uint32_t>(pairHash(codes[i], codes[i + 1]) >> 32));
    }
    std::sort(mBuckets.begin() + static_cast<std::ptrdiff_t>(start), mBuckets.end());
    mBuckets.erase(
        std::unique(mBuckets.begin() + static_cast<std::ptrdiff_t>(start), mBuckets.end()),
        mBuckets.end());
    mRecordEnds.push_back(mBuckets.size());
}

bool GramIndexBuilder::write(const std::string& path, const IndexedFileStamp& stamp) const
{
    // Counts and byte offsets are 32-bit.
    if (mBuckets.size() > UINT32_MAX / 8)
        return false;
    const uint32_t bits = bucketBitsFor(mPositions.size());
    const uint32_t buckets = 1u << bits;
    const auto bucketOf = [bits](uint32_t hash) { return hash >> (32 - bits); };
    // Counted, then filled in record order, so that each bucket lists ascending positions.
    std::vector<uint32_t> starts(buckets + 1, 0);
    size_t record = 0;
    uint32_t lastBucket = UINT32_MAX;
    uint32_t lastRecord = UINT32_MAX;
    const auto forEachPosting = [&](auto visit) {
        record = 0;
        lastBucket = UINT32_MAX;
        lastRecord = UINT32_MAX;
        for (size_t at = 0; at < mBuckets.size(); ++at) {
            while (at >= mRecordEnds[record])
                ++record;
            const uint32_t bucket = bucketOf(mBuckets[at]);
            // Two hashes of one record may share a bucket: the record is listed once.
            if (bucket == lastBucket && record == lastRecord)
                continue;
            lastBucket = bucket;
            lastRecord = static_cast<uint32_t>(record);
            visit(bucket, mPositions[record]);
        }
    };
    forEachPosting([&](uint32_t bucket, uint32_t) { ++starts[bucket + 1]; });
    for (uint32_t b = 0; b < buckets; ++b)
        starts[b + 1] += starts[b];
    const uint64_t postingCount = starts[buckets];
    std::vector<uint32_t> postings(postingCount);
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    forEachPosting([&](uint32_t bucket, uint32_t position) { postings[next[bucket]++] = position; });
    // Each bucket's positions as gaps of 7 bits a byte; the table then holds byte offsets.
    std::vector<unsigned char> encoded;
    encoded.reserve(postingCount * 2);
    std::vector<uint32_t> offsets(buckets + 1, 0);
    for (uint32_t b = 0; b < buckets; ++b) {
        uint32_t previous = 0;
        for (uint32_t i = starts[b]; i < starts[b + 1]; ++i) {
            for (uint32_t gap = postings[i] - previous;; gap >>= 7) {
                encoded.push_back(
                    static_cast<unsigned char>((gap & 0x7F) | (gap > 0x7F ? 0x80 : 0)));
                if (gap <= 0x7F)
                    break;
            }
            previous = postings[i];
        }
        offsets[b + 1] = static_cast<uint32_t>(encoded.size());
    }
    // The offsets grow bucket by bucket: when the last fits 32 bits, every one did.
    if (encoded.size() > UINT32_MAX)
        return false;

    GramFileHeader header {};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = GramIndex::kVersion;
    header.bucketBits = bits;
    header.indexedSize = stamp.size;
    header.indexedModified = stamp.modifiedNanoseconds;
    header.postingBytes = encoded.size();
    const auto offsetBytes = static_cast<int64_t>(offsets.size() * sizeof(uint32_t));
    const auto postingBytes = static_cast<int64_t>(encoded.size());
    header.fileSize = sizeof header + static_cast<uint64_t>(offsetBytes + postingBytes);
    uLong crc = checksumOf(reinterpret_cast<const unsigned char*>(offsets.data()), offsetBytes);
    if (postingBytes > 0)
        crc = crc32_combine(crc, checksumOf(encoded.data(), postingBytes), postingBytes);
    header.checksum = static_cast<uint32_t>(crc);

    ReplacementFile replacement(path);
    if (!replacement.IsValid())
        return false;
    {
        std::ofstream out(replacement.TemporaryPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(offsets.data()), offsetBytes);
        out.write(reinterpret_cast<const char*>(encoded.data()), postingBytes);
        out.close();
        if (!out) {
            qCWarning(lcGramIndex) << "cannot write" << path.c_str();
            return false;
        }
    }
    return replacement.Commit();
}

bool GramIndex::open(const std::string& path, const IndexedFileStamp& stamp)
{
    mFile.unmap();
    mBucketStarts = nullptr;
    mPostings = nullptr;
    if (stamp.size < 0 || !mFile.map(path.c_str()))
        return false;
    GramFileHeader header {};
    const auto reject = [this] {
        mFile.unmap();
        return false;
    };
    if (mFile.size() < static_cast<int64_t>(sizeof header))
        return reject();
    std::memcpy(&header, mFile.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion
        || header.indexedSize != stamp.size || header.indexedModified != stamp.modifiedNanoseconds
        || header.bucketBits < kMinBucketBits || header.bucketBits > kMaxBucketBits
        || header.postingBytes > UINT32_MAX)
        return reject();
    const uint64_t buckets = uint64_t { 1 } << header.bucketBits;
    const uint64_t expected
        = sizeof header + (buckets + 1) * sizeof(uint32_t) + header.postingBytes;
    if (header.fileSize != expected || static_cast<uint64_t>(mFile.size()) != expected)
        return reject();
    mBucketBits = header.bucketBits;
    mBucketStarts = reinterpret_cast<const uint32_t*>(mFile.data() + sizeof header);
    mPostings = reinterpret_cast<const unsigned char*>(mBucketStarts + buckets + 1);
    mChecksum = header.checksum;
    return true;
}

bool GramIndex::intact() const
{
    if (!isOpen())
        return false;
    const std::lock_guard lock(mCheck);
    if (mChecked)
        return mIntact;
    const unsigned char* body = mFile.data() + sizeof(GramFileHeader);
    const int64_t length = mFile.size() - static_cast<int64_t>(sizeof(GramFileHeader));
    // The first search pays for reading the whole file (tens of milliseconds for a large
    // one, most of it faulting the pages in), so a cancelled search stops it and the next one
    // checks again. The bucket table is walked after, when its pages are in.
    const std::optional<uint32_t> checksum = checksumOf(body, length, isJobCancelled);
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
    if (codes.empty() || !intact())
        return std::nullopt;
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
    std::vector<uint32_t> held;
    decodeBucket(lists[0], [&](uint32_t position) { held.push_back(position); });
    std::vector<uint32_t> kept;
    for (size_t i = 1; i < lists.size() && !held.empty(); ++i) {
        if (lists[i].data() == lists[i - 1].data())
            continue;
        kept.clear();
        size_t at = 0;
        decodeBucket(lists[i], [&](uint32_t position) {
            while (at < held.size() && held[at] < position)
                ++at;
            if (at < held.size() && held[at] == position)
                kept.push_back(position);
        });
        held.swap(kept);
    }
    return held;
}
